// The game's shared helpers: sound, file names, the window height, the clock, the pot's tick.
#include "game.h"

#include <cstdio>
#include <filesystem>

#include "layout.h"

namespace arvuri {

void fillLevelColours(GameState& state) {
    state.levelColours = {0x000000, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF, 0xC0FFFF, 0xC0E0FF, 0xC0C0FF};
}

Game::Game(Host& host) : host(host) {}

void Game::playSound(const std::string& fileName) {
    // Queued events run first, so a notice put up just before the sound is painted.
    host.processEvents();
    if (board.Mnuaanet.checked) host.playSoundFile(programFile(fileName));
}

std::string Game::programFile(const std::string& fileName) const {
    return (std::filesystem::path(host.appPath()) / fileName).string();
}

void Game::applyWindowHeightRule(int row) {
    board.window.heightTwips = layout::windowHeightForRow(row);
}

void Game::makeDateStamp() {
    // The date and the time are two readings of the clock, the date first.
    const LocalDateTime date = host.localNow();
    const LocalDateTime time = host.localNow();
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", date.day % 100, date.month % 100,
                  date.year % 10000, time.hour % 100, time.minute % 100);
    state.dateStamp = text;
}

void Game::closeMessage() { host.closeMessage(); }

void Game::Timer1_Timer() {
    state.pot = static_cast<std::int16_t>(state.pot - 1);
    if (state.pot <= 0) {
        state.pot = 0;
        board.Timer1.enabled = false;
    }
    board.pottiLbl.caption = std::to_string(state.pot);
}

}  // namespace arvuri
