// Composing a guess: patterns dropped on slots, clicks stepping a slot, and the pattern
// buttons following the pause command's state.
#include "files.h"
#include "game.h"

namespace arvuri {

void Game::arvausPic_DragDrop(int index, int sourceIndex) {
    board.MnuTalleta.enabled = false;
    playSound(files::kClickSound);
    board.arvausPic[index].picture = static_cast<std::int16_t>(sourceIndex);
    state.guessBoard[index] = static_cast<std::int16_t>(sourceIndex);
}

void Game::arvausPic_MouseDown(int index, MouseButton button) {
    board.MnuTalleta.enabled = false;
    playSound(files::kClickSound);
    auto& code = state.guessBoard[index];
    if (button == MouseButton::left) {
        ++code;
    } else if (button == MouseButton::right) {
        --code;
    }
    if (code == kPatternCount) {
        code = 0;
    } else if (code == -1) {
        code = kPatternCount - 1;
    }
    board.arvausPic[index].picture = code;
}

void Game::alusta_kuvionapit() {
    for (auto& button : board.kuviotPic) button.enabled = board.mnuStop.enabled;
}

}  // namespace arvuri
