// The menu commands of the main window, against the game and the services of its Host. The
// new-game and top-10 commands belong to the game itself (Game::uuspeli_Click, top10_Click),
// which runs them on its own too.
#pragma once

#include "core/game.h"

namespace arvuri {

// "&Pysäytä" (F12): the board hides and the pot stops until the player presses OK; the clock
// starts again afterwards in any case.
void mnuStop_Click(Game& game);

// "T&allenna Peli Ja Poistu": asks before replacing a saved game, saves, and ends the program.
// "Peruuta" or a failed save leaves the game as it was, its pot running again.
void MnuTalleta_Click(Game& game);

// "&Lataa Peli": asks before giving up a level in play, loads the saved game once and replays
// the level that was current when it was saved.
void mnuLataa_Click(Game& game);

// "&Äänet": the check mark is the sound switch; it reaches the settings file at exit.
void Mnuaanet_Click(Game& game);

// "P&oistu": no question, and the game in play is not saved.
void poistu_Click(Game& game);

// "&Näytä LUEMINUT.TXT" (F1): the desktop opens the help file; the pot is not touched.
void mnuOhje_Click(Game& game);

// "&Tietoja Arvurista...": as the top-10 list, with the about window.
void about_Click(Game& game);

}  // namespace arvuri
