// Checking the row in play: the evaluation, the wrong-guess path and the banking of a solved code.
#include "files.h"
#include "game.h"
#include "score.h"

namespace arvuri {

// Copies the code and the row in play, up to lastSlot + 1 patterns, into int arrays and scores
// them; 3 right place and 1 wrong place give 31.
std::int16_t evaluateGuess(const GameState& state) {
    const auto length = static_cast<std::size_t>(state.lastSlot + 1);
    std::array<int, kSlotsPerRow> code{};
    std::array<int, kSlotsPerRow> guess{};
    for (std::size_t k = 0; k < length; ++k) {
        code[k] = state.secretCode[k];
        guess[k] = state.guessBoard[state.currentRow * kSlotsPerRow + k];
    }
    const Score counts = score(std::span(code).first(length), std::span(guess).first(length));
    return static_cast<std::int16_t>(10 * counts.rightPlace + counts.wrongPlace);
}

void Game::tarkistaArvaus_Click() {
    // Row 2 starts at slot 16, so slots 16 to 16 + lastSlot are locked against further entry.
    const int first = state.currentRow * kSlotsPerRow;
    for (int i = first; i <= first + state.lastSlot; ++i) board.arvausPic[i].enabled = false;
    board.MnuTalleta.enabled = false;
    board.tarkistaArvausEnabled = false;

    state.guessScore = evaluateGuess(state);
    board.oikeatLbl[state.currentRow] = Label{.visible = true, .caption = std::to_string(state.guessScore / 10)};
    board.eiKohdallaLbl[state.currentRow] = Label{.visible = true, .caption = std::to_string(state.guessScore % 10)};

    // Every slot must be right: a code with lastSlot 3 needs 40.
    const int target = (state.lastSlot + 1) * 10;
    // A wrong guess on row 7, the last row, falls through to gameOver.
    if (state.guessScore < target && state.currentRow < kRowCount - 1) {
        wrongGuess();
    } else if (state.guessScore == target) {
        bankSolvedCode();
        // Length eight with no levels left is level 35, the last level.
        if (state.lastSlot == kSlotsPerRow - 1 && state.levelsLeftAtLength == 0) {
            endOfAllLevels();
        } else {
            levelChange();
        }
    } else {
        gameOver();
    }
    // Runs after every outcome, including a game that has just ended.
    alusta_kuvionapit();
}

void Game::wrongGuess() {
    playSound(files::kWrongSound);
    state.currentRow = static_cast<std::int16_t>(state.currentRow + 1);
    openGuessRow();
    board.arvausLbl[state.currentRow].visible = true;
    board.tarkistaArvausEnabled = true;
    // A wrong guess costs 100 points while the pot holds them.
    if (state.pot >= 100) {
        state.pot = static_cast<std::int16_t>(state.pot - 100);
        showStatus();
    }
}

void Game::revealCode() {
    for (int k = 0; k <= state.lastSlot; ++k) board.vastausPic[k].picture = state.secretCode[k];
}

void Game::bankSolvedCode() {
    // The clock stops first, so the events that the later sounds let run take no more off the pot
    // that was just banked.
    board.Timer1.running = false;
    revealCode();
    state.totalPoints += state.pot;
}

}  // namespace arvuri
