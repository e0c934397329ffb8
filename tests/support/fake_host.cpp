// The scripted Host and Store shared by the tests.
#include "fake_host.h"

#include <sstream>

namespace arvuri::testing {

// A plain read, not logged: only writes and loads appear in the log.
std::optional<HallOfFame> FakeStore::readHallOfFame() { return hallOfFame; }

// Logs the attempt even when it fails. When writable, it passes the current table to the merge and
// keeps the result as the new table.
std::optional<HallOfFame> FakeStore::writeHallOfFame(const HallOfFameMerge& merge) {
    record_("saveHallOfFame");
    if (!hallOfFameWritable) return std::nullopt;
    hallOfFame = merge(hallOfFame);
    return hallOfFame;
}

SettingsReading FakeStore::readSettings() { return settings; }

void FakeStore::writeSettings(std::int16_t soundsOn) {
    record_("saveSettings " + std::to_string(soundsOn));
    writtenSettings = soundsOn;
}

// A game marked unreadable still counts as existing, just as a file that is present but cannot be
// read would.
bool FakeStore::savedGameExists() { return savedGame.has_value() || savedGameUnreadable; }

// Like the real store, this puts the stamp into the caller's game, here from nextStamp, and clears
// any earlier unreadable mark.
bool FakeStore::saveGame(SavedGame& game) {
    record_("saveGame");
    if (saveFails) return false;
    game.stamp = nextStamp;
    savedGame = game;
    savedGameUnreadable = false;
    return true;
}

// An unreadable game is left in place. Otherwise the stored game is taken away even when
// refuseLoad rejects it, so a second load finds nothing.
std::optional<SavedGame> FakeStore::loadGame() {
    record_("loadGame");
    if (savedGameUnreadable) return std::nullopt;
    const auto game = savedGame;
    savedGame.reset();
    return refuseLoad ? std::nullopt : game;
}

void FakeHost::record(const std::string& line) { log.push_back(annotate ? line + " | " + annotate() : line); }

// Each slot gets the middle of its value's interval, (v + 0.5) / kPatternCount, so that scaled by
// kPatternCount and truncated, the draw gives v back. Slots past the end of `code` are drawn as 0.
void FakeHost::queueCode(const std::vector<int>& code) {
    for (std::size_t k = 0; k < kSlotsPerRow; ++k) {
        const int value = k < code.size() ? code[k] : 0;
        draws_.push_back((value + 0.5) / kPatternCount);
    }
}

void FakeHost::boardChanged() {
    ++boardChanges;
    if (onBoardChanged) onBoardChanged();
}

std::string FakeHost::showMessage(const std::string& text, MessageMode mode) {
    record("message " + std::to_string(static_cast<int>(mode)) + " " + text);
    if (onMessage) onMessage(text, mode);
    // Messages and notices always answer "".
    if (mode != MessageMode::question && mode != MessageMode::nameEntry) return "";
    // Queued answers are used in order; once they run out, a question gets "0" and a name entry
    // gets "Pelaaja".
    if (!answers.empty()) {
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return mode == MessageMode::question ? "0" : "Pelaaja";
}

void FakeHost::closeMessage() {
    record("close");
    if (onClose) onClose();
}

void FakeHost::window(const std::string& request) {
    record(request);
    if (onWindow) onWindow(request);
}

void FakeHost::showTopTen(bool modal) { window(modal ? "top10 modal" : "top10 modeless"); }
void FakeHost::showAbout(bool modal) { window(modal ? "about modal" : "about modeless"); }
void FakeHost::processEvents() { record("events"); }
void FakeHost::playSoundFile(const std::string& path) { record("sound " + path); }

std::optional<ShellError> FakeHost::openDocument(const std::string& path) {
    record("open " + path);
    return openError;
}

void FakeHost::showCriticalError(const std::string& text) { record("critical " + text); }
void FakeHost::endProgram() { record("end"); }
std::string FakeHost::appPath() { return folder; }
LocalDateTime FakeHost::localNow() { return now; }

double FakeHost::randomUnit() {
    // An empty queue gives 0.0, the lowest draw.
    if (draws_.empty()) return 0.0;
    const double x = draws_.front();
    draws_.pop_front();
    return x;
}

std::vector<std::string> FakeHost::entries(const std::string& kind) const {
    std::vector<std::string> found;
    for (const auto& line : log) {
        // A line matches when it equals `kind` or starts with `kind` and a space, so "sound"
        // matches "sound x.wav" but not "sounds x".
        if (line == kind || line.rfind(kind + " ", 0) == 0) found.push_back(line);
    }
    return found;
}

std::vector<int> codes(const std::string& text) {
    std::istringstream in(text);
    std::vector<int> result;
    // Reads whitespace-separated integers and stops at the first token that is not a number.
    for (int code; in >> code;) result.push_back(code);
    return result;
}

void enterGuess(Game& game, const std::vector<int>& guess) {
    for (std::size_t k = 0; k < guess.size(); ++k) {
        // Slots are numbered row by row, so slot k of the current row has index currentRow ×
        // kSlotsPerRow + k.
        game.arvausPic_DragDrop(game.state.currentRow * kSlotsPerRow + static_cast<int>(k), guess[k]);
    }
}

}  // namespace arvuri::testing
