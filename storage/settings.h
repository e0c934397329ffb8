// The sound setting in Initialize.dat: two bytes, -1 (FF FF) on and 0 off, read at start-up
// and written when the main window closes.
#pragma once

namespace arvuri {

class Game;

// Sets soundsOn from the file when it is an ordinary file (a hidden one counts as missing),
// then the check mark of Mnuaanet from soundsOn. Fails silently.
void loadSettings(Game& game);

// Copies the check mark of Mnuaanet into soundsOn and writes it at the start of the file,
// creating it when missing and never shortening it. Fails silently.
void saveSettings(Game& game);

}  // namespace arvuri
