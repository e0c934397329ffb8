// A scripted Host: it answers dialogs from a queue, draws the codes a test asks for, and
// writes everything the game asks of it into one log, so tests can check order as well as content.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/game.h"

namespace arvuri::testing {

class FakeHost : public Host {
public:
    // One line per request, e.g. "message 1 Peli loppu!...", "sound /app/2.wav", "close",
    // "events", "saveHallOfFame", "top10", "gradient c0ffc0".
    std::vector<std::string> log;

    // Answers for questions and name entries, taken in order; when none is left a question
    // answers "0" and a name entry "Pelaaja". Messages and notices answer "".
    std::deque<std::string> answers;
    // Called for every showMessage before it answers, with the game as it stands then.
    std::function<void(const std::string& text, std::int16_t mode)> onMessage;

    LocalDateTime now{2026, 12, 5, 23, 44, 0};
    std::string folder = "/app";

    // Queues a code for the next drawSecretCode (eight codes; missing ones are 0).
    void queueCode(const std::vector<int>& code);

    std::string showMessage(const std::string& text, std::int16_t mode) override;
    void closeMessage() override;
    void processEvents() override;
    void playSoundFile(const std::string& path) override;
    std::string appPath() override;
    LocalDateTime localNow() override;
    double randomUnit() override;
    void saveHallOfFame() override;
    void top10_Click() override;
    void paintBoardGradient(Colour startColour) override;

    // The log lines that start with the given word.
    std::vector<std::string> entries(const std::string& kind) const;
    int count(const std::string& kind) const { return static_cast<int>(entries(kind).size()); }

private:
    std::deque<double> draws_;
};

// Eight pattern codes as a test writes them: "1 1 2 3".
std::vector<int> codes(const std::string& text);

// Places a guess in row currentRow through the game's own drop handler.
void enterGuess(Game& game, const std::vector<int>& guess);

}  // namespace arvuri::testing
