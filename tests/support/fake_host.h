// A scripted Host and Store: it answers dialogs from a queue, draws the codes a test asks for,
// keeps the game's files in memory, and writes everything the game asks of it into one log, so
// tests can check order as well as content.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game.h"

namespace arvuri::testing {

// The game's files in memory. Reads and writes go into the host's log.
class FakeStore : public Store {
public:
    explicit FakeStore(std::function<void(const std::string&)> record) : record_(std::move(record)) {}

    // What reading the hall of fame finds; a successful write puts the table here, merged with
    // what was here as the game merges it.
    std::optional<HallOfFame> hallOfFame;
    bool hallOfFameWritable = true;

    SettingsReading settings;  // what reading the setting finds
    std::optional<std::int16_t> writtenSettings;

    // The saved game, as the store holds it. A save fails when saveFails is set; otherwise the
    // game's stamp becomes nextStamp. A load takes the game away; refuseLoad refuses it then.
    std::optional<SavedGame> savedGame;
    bool savedGameUnreadable = false;  // there, but cannot be read: loading fails
    bool saveFails = false;
    bool refuseLoad = false;
    double nextStamp = 46361.5;

    std::optional<HallOfFame> readHallOfFame() override;
    std::optional<HallOfFame> writeHallOfFame(const HallOfFameMerge& merge) override;
    SettingsReading readSettings() override;
    void writeSettings(std::int16_t soundsOn) override;
    bool savedGameExists() override;
    bool saveGame(SavedGame& game) override;
    std::optional<SavedGame> loadGame() override;

private:
    std::function<void(const std::string&)> record_;
};

class FakeHost : public Host {
public:
    FakeHost() = default;
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // One line per request, e.g. "message 1 Peli loppu!...", "sound /app/2.wav", "close",
    // "events", "saveHallOfFame", "top10 modal", "about modeless", "open /app/README.TXT",
    // "critical (2) ...", "end".
    std::vector<std::string> log;
    FakeStore store{[this](const std::string& line) { record(line); }};
    // When set, every log line ends in " | " and what it tells of the game at that moment.
    std::function<std::string()> annotate;

    // Answers for questions and name entries, taken in order; when none is left a question
    // answers "0" and a name entry "Pelaaja". Messages and notices answer "".
    std::deque<std::string> answers;
    // Called for every showMessage before it answers, with the game as it stands then.
    std::function<void(const std::string& text, MessageMode mode)> onMessage;
    // Called when the game closes a dialog left open.
    std::function<void()> onClose;
    // Called for every modal or modeless opening of the top-10 or about window.
    std::function<void(const std::string& request)> onWindow;
    // How often the game reported a changed board, and a look at each report.
    int boardChanges = 0;
    std::function<void()> onBoardChanged;
    // What opening a document answers.
    std::optional<ShellError> openError;

    LocalDateTime now{2026, 12, 5, 23, 44, 0};
    std::string folder = "/app";

    // Queues a code for the next drawSecretCode (eight codes; missing ones are 0).
    void queueCode(const std::vector<int>& code);

    void boardChanged() override;
    std::string showMessage(const std::string& text, MessageMode mode) override;
    void closeMessage() override;
    void showTopTen(bool modal) override;
    void showAbout(bool modal) override;
    void processEvents() override;
    void playSoundFile(const std::string& path) override;
    std::optional<ShellError> openDocument(const std::string& path) override;
    void showCriticalError(const std::string& text) override;
    void endProgram() override;
    std::string appPath() override;
    LocalDateTime localNow() override;
    double randomUnit() override;

    // The log lines that start with the given word.
    std::vector<std::string> entries(const std::string& kind) const;
    int count(const std::string& kind) const { return static_cast<int>(entries(kind).size()); }

private:
    void record(const std::string& line);
    void window(const std::string& request);
    std::deque<double> draws_;
};

// A game served by a fake host and its in-memory store.
struct FakeGame {
    FakeHost host;
    Game game{host, host.store};
};

// Eight pattern codes as a test writes them: "1 1 2 3".
std::vector<int> codes(const std::string& text);

// Places a guess in row currentRow through the game's own drop handler.
void enterGuess(Game& game, const std::vector<int>& guess);

}  // namespace arvuri::testing
