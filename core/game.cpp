// The game's shared helpers: the dialog, sound, file names, the window height and gradient, the
// pot's clock and the windows opened over the board.
#include "game.h"

#include <filesystem>

#include "layout.h"
#include "messages.h"

namespace arvuri {

void fillLevelColours(GameState& state) {
    state.levelColours = {0x000000, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF, 0xC0FFFF, 0xC0E0FF, 0xC0C0FF};
}

Game::Game(Host& host, Store& store) : host(host), store(store) {}

std::string Game::showMessage(const std::string& text, MessageMode mode) {
    host.boardChanged();
    return host.showMessage(text, mode);
}

void Game::closeMessage() { host.closeMessage(); }

void Game::playSound(const std::string& fileName) {
    // Queued events run first, so a notice put up just before the sound is painted; the view
    // catches up first, so nothing the board has just disabled can be pressed from the queue.
    host.boardChanged();
    host.processEvents();
    if (board.Mnuaanet.checked) {
        host.boardChanged();
        host.playSoundFile(programFile(fileName));
    }
}

std::string Game::programFile(const std::string& fileName) const {
    return (std::filesystem::path(host.appPath()) / fileName).string();
}

void Game::applyWindowHeightRule(int row) { board.window.heightTwips = layout::windowHeightForRow(row); }

void Game::paintBoardGradient(Colour startColour) {
    board.picTausta.startColour = startColour;
    ++board.picTausta.paintings;
}

void Game::showStatus() {
    board.pottiLbl.caption = std::to_string(state.potLost ? 0 : state.pot);
    board.TasoLbl.caption = std::to_string(state.levelNumber);
    board.pisteetLbl.caption = std::to_string(state.pointsShown);
}

void Game::Timer1_Timer() {
    state.pot = static_cast<std::int16_t>(state.pot - 1);
    if (state.pot <= 0) {
        state.pot = 0;
        board.Timer1.running = false;
    }
    showStatus();
}

void Game::suspendClock() {
    if (board.Timer1.running) {
        board.Timer1.heldForWindow = true;
        board.Timer1.running = false;
    }
}

void Game::resumeClock() {
    if (board.Timer1.heldForWindow) {
        board.Timer1.heldForWindow = false;
        board.Timer1.running = true;
    }
}

bool Game::askOverBoard(const std::string& question) {
    suspendClock();
    board.window.visible = false;
    const bool consent = showMessage(question, MessageMode::question) != messages::kAnswerCancel;
    if (!consent) resumeClock();
    board.window.visible = true;
    return consent;
}

void Game::top10_Click() { openOverBoard(SecondaryWindow::topTen); }

void Game::openOverBoard(SecondaryWindow window) {
    // The running clock is the sign that a level is in play.
    const bool duringLevel = board.Timer1.running;
    if (duringLevel) {
        board.window.visible = false;
        suspendClock();
    }
    host.boardChanged();
    if (window == SecondaryWindow::topTen) {
        host.showTopTen(!duringLevel);
    } else {
        host.showAbout(!duringLevel);
    }
}

void Game::secondaryWindowClosed() {
    if (board.Timer1.heldForWindow) {
        resumeClock();
        board.window.visible = true;
    }
}

}  // namespace arvuri
