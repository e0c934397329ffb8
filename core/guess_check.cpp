// Checking the row in play: the evaluation, the wrong-guess path and the banking of a solved code.
#include "files.h"
#include "game.h"

namespace arvuri {

namespace {
constexpr std::int16_t kCountedGuess = -1;  // a guess position already counted
constexpr std::int16_t kCountedCode = -2;   // a code position already counted
}  // namespace

std::int16_t evaluateGuess(const GameState& state) {
    std::array<std::int16_t, kSlotsPerRow> g{};
    std::array<std::int16_t, kSlotsPerRow> c{};
    const int last = state.lastSlot;
    for (int k = 0; k <= last; ++k) {
        g[k] = state.guessBoard[state.currentRow * kSlotsPerRow + k];
        c[k] = state.secretCode[k];
    }
    std::int16_t result = 0;
    // Exact matches are removed first, so they can never be counted again as misplaced.
    for (int i = 0; i <= last; ++i) {
        if (c[i] == g[i]) {
            g[i] = kCountedGuess;
            c[i] = kCountedCode;
            result = static_cast<std::int16_t>(result + 10);
        }
    }
    // Each remaining guess position takes the first unmatched code position of its pattern.
    for (int i = 0; i <= last; ++i) {
        for (int j = 0; j <= last; ++j) {
            if (i != j && c[j] == g[i]) {
                g[i] = kCountedGuess;
                c[j] = kCountedCode;
                result = static_cast<std::int16_t>(result + 1);
            }
        }
    }
    return result;
}

void Game::tarkistaArvaus_Click() {
    const int first = state.currentRow * kSlotsPerRow;
    for (int i = first; i <= first + state.lastSlot; ++i) board.arvausPic[i].enabled = false;
    board.MnuTalleta.enabled = false;
    board.tarkistaArvausEnabled = false;

    state.guessScore = evaluateGuess(state);
    board.oikeatLbl[state.currentRow] = Label{.visible = true, .caption = std::to_string(state.guessScore / 10)};
    board.eiKohdallaLbl[state.currentRow] = Label{.visible = true, .caption = std::to_string(state.guessScore % 10)};

    const int target = (state.lastSlot + 1) * 10;
    if (state.guessScore < target && state.currentRow < kRowCount - 1) {
        wrongGuess();
    } else if (state.guessScore == target) {
        bankSolvedCode();
        if (state.lastSlot == kSlotsPerRow - 1 && state.levelsLeftAtLength == 0) {
            endOfAllLevels();
        } else {
            levelChange();
        }
    } else {
        gameOver();
    }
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
        board.pottiLbl.caption = std::to_string(state.pot);
    }
}

void Game::revealCode() {
    for (int k = 0; k <= state.lastSlot; ++k) board.vastausPic[k].picture = state.secretCode[k];
}

void Game::bankSolvedCode() {
    board.Timer1.enabled = false;
    revealCode();
    state.totalPoints += state.pot;
}

}  // namespace arvuri
