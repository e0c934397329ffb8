// The menu commands of the main window, against the game and the windows it opens.
#pragma once

#include "core/game.h"

namespace arvuri {

// What the commands need of the windows beyond the game's Host.
class CommandWindows {
public:
    virtual ~CommandWindows() = default;
    // Opens the top-10 window: modal returns once it has closed, modeless returns at once.
    virtual void showTop10(bool modal) = 0;
    // Unloads the main window, which writes the settings and ends the program.
    virtual void unloadMainWindow() = 0;
};

// "&Äänet": the check mark is the sound switch; it reaches the settings file at exit.
void Mnuaanet_Click(Game& game);

// "&Top 10 Tulokset...": during a level the board is hidden and its pot held until the window
// closes; otherwise the window is modal over the board.
void top10_Click(Game& game, CommandWindows& windows);

// Run when a window opened by a command closes: a pot held for it runs again.
void resumeAfterWindow(Game& game);

// "P&oistu": no question, and the game in play is not saved.
void poistu_Click(CommandWindows& windows);

}  // namespace arvuri
