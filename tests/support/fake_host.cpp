// The scripted Host shared by the tests.
#include "fake_host.h"

#include <cstdio>
#include <sstream>

namespace arvuri::testing {

void FakeHost::queueCode(const std::vector<int>& code) {
    for (std::size_t k = 0; k < kSlotsPerRow; ++k) {
        const int value = k < code.size() ? code[k] : 0;
        draws_.push_back((value + 0.5) / kPatternCount);
    }
}

std::string FakeHost::showMessage(const std::string& text, std::int16_t mode) {
    log.push_back("message " + std::to_string(mode) + " " + text);
    if (onMessage) onMessage(text, mode);
    if (mode != 2 && mode != 3) return "";  // messages and notices always answer ""
    if (!answers.empty()) {
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return mode == 2 ? "0" : mode == 3 ? "Pelaaja" : "";
}

void FakeHost::closeMessage() { log.push_back("close"); }
void FakeHost::processEvents() { log.push_back("events"); }
void FakeHost::playSoundFile(const std::string& path) { log.push_back("sound " + path); }
std::string FakeHost::appPath() { return folder; }
LocalDateTime FakeHost::localNow() { return now; }

double FakeHost::randomUnit() {
    if (draws_.empty()) return 0.0;
    const double x = draws_.front();
    draws_.pop_front();
    return x;
}

void FakeHost::saveHallOfFame() { log.push_back("saveHallOfFame"); }
void FakeHost::top10_Click() { log.push_back("top10"); }

void FakeHost::paintBoardGradient(Colour startColour) {
    char text[16];
    std::snprintf(text, sizeof text, "%06x", startColour);
    log.push_back(std::string("gradient ") + text);
}

std::vector<std::string> FakeHost::entries(const std::string& kind) const {
    std::vector<std::string> found;
    for (const auto& line : log) {
        if (line == kind || line.rfind(kind + " ", 0) == 0) found.push_back(line);
    }
    return found;
}

std::vector<int> codes(const std::string& text) {
    std::istringstream in(text);
    std::vector<int> result;
    for (int code; in >> code;) result.push_back(code);
    return result;
}

void enterGuess(Game& game, const std::vector<int>& guess) {
    for (std::size_t k = 0; k < guess.size(); ++k) {
        game.arvausPic_DragDrop(game.state.currentRow * kSlotsPerRow + static_cast<int>(k), guess[k]);
    }
}

}  // namespace arvuri::testing
