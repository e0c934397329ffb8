// Starting a game and its rounds: the new-game command, the level ladder, the hidden code,
// and the opening of guess rows.
#include <algorithm>
#include <cmath>

#include "game.h"
#include "messages.h"

namespace arvuri {

void Game::uuspeli_Click() {
    // A round that is running is given up only if the player says so.
    if (!board.Timer1.running || askOverBoard(messages::kNewGameQuestion)) startNewGame();
    // The new game's round runs its own clock: the hold of the question is let go.
    resumeClock();
    board.window.visible = true;
}

void Game::startNewGame() {
    board.mnuStop.enabled = true;
    board.MnuTalleta.enabled = true;
    state.lastSlot = 0;
    state.levelNumber = 0;
    state.levelsLeftAtLength = 0;
    state.totalPoints = 0;
    board.tarkistaArvausEnabled = true;
    uusiKierros();
}

void Game::uusiKierros() {
    state.currentRow = 0;
    board.tarkistaArvausEnabled = true;

    state.levelsLeftAtLength = static_cast<std::int16_t>(state.levelsLeftAtLength - 1);
    if (state.levelsLeftAtLength < 0) {
        state.lastSlot = static_cast<std::int16_t>(state.lastSlot + 1);
        state.levelsLeftAtLength = state.lastSlot;
    }

    paintBoardGradient(state.levelColours[std::clamp<int>(state.lastSlot, 0, kSlotsPerRow - 1)]);

    state.pot = static_cast<std::int16_t>(state.lastSlot * 1000);
    state.potLost = false;
    state.levelNumber = static_cast<std::int16_t>(state.levelNumber + 1);
    state.pointsShown = state.totalPoints;
    showStatus();

    for (int i = 0; i < kSlotCount; ++i) {
        state.guessBoard[i] = 0;
        board.arvausPic[i] = PictureBox{.visible = false, .enabled = true, .picture = 0};
    }
    for (int row = 0; row < kRowCount; ++row) {
        board.arvausLbl[row].visible = false;
        board.oikeatLbl[row].visible = false;
        board.eiKohdallaLbl[row].visible = false;
        board.vastausPic[row].visible = false;
        board.vastausPic[row].picture = kCoverPicture;
    }
    board.arvausLbl[state.currentRow].visible = true;

    drawSecretCode();
    showAnswerSlots();
    openGuessRow();
    alusta_kuvionapit();
    board.Timer1.running = true;
}

void Game::drawSecretCode() {
    // Every element is drawn, whatever the code length; only 0..lastSlot count.
    for (auto& code : state.secretCode) {
        const double x = host.randomUnit();
        const int drawn = static_cast<int>(std::floor(x * kPatternCount));
        code = static_cast<std::int16_t>(drawn < 0 ? 0 : drawn > 7 ? 7 : drawn);
    }
}

void Game::showAnswerSlots() {
    for (int k = 0; k <= state.lastSlot; ++k) board.vastausPic[k].visible = true;
}

void Game::openGuessRow() {
    const int first = state.currentRow * kSlotsPerRow;
    for (int i = first; i <= first + state.lastSlot; ++i) {
        if (state.currentRow > 0) {
            // A new row starts as a copy of the guess just checked.
            board.arvausPic[i].picture = board.arvausPic[i - kSlotsPerRow].picture;
            state.guessBoard[i] = state.guessBoard[i - kSlotsPerRow];
        }
        board.arvausPic[i].visible = true;
    }
    applyWindowHeightRule(state.currentRow);
}

}  // namespace arvuri
