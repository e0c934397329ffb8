// The menu commands of the main window.
#include "commands.h"

namespace arvuri {

void Mnuaanet_Click(Game& game) { game.board.Mnuaanet.checked = !game.board.Mnuaanet.checked; }

void top10_Click(Game& game, CommandWindows& windows) {
    auto& timer = game.board.Timer1;
    if (timer.enabled) {
        game.board.window.visible = false;
        timer.tag = "1";
        timer.enabled = false;
        windows.showTop10(false);
    } else {
        windows.showTop10(true);
    }
}

void resumeAfterWindow(Game& game) {
    auto& timer = game.board.Timer1;
    if (timer.tagValue() == 1) {
        timer.tag = "0";
        game.board.window.visible = true;
        timer.enabled = true;
    }
}

void poistu_Click(CommandWindows& windows) { windows.unloadMainWindow(); }

}  // namespace arvuri
