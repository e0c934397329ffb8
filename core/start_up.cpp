// The main window's start-up and its closing.
#include <exception>

#include "game.h"
#include "messages.h"

namespace arvuri {

void Game::Form_Load() {
    try {
        // Only whether a saved game is there is asked here; nothing is read. One that cannot
        // be opened still counts: loading it will say that it failed.
        if (!store.savedGameExists()) board.mnuLataa.enabled = false;
        board.tarkistaArvausEnabled = false;
        showStatus();
        fillLevelColours(state);
        applyWindowHeightRule(0);
        paintBoardGradient(state.levelColours[1]);
        loadSettings();
        alusta_kuvionapit();
        loadHallOfFame();
        uuspeli_Click();
    } catch (const std::exception&) {
        // The start-up stops where it failed; the window shows what was reached.
        showMessage(messages::kStartUpFailed, MessageMode::message);
        board.window.visible = true;
    }
}

void Game::Form_Unload() {
    saveSettings();
    host.endProgram();
}

}  // namespace arvuri
