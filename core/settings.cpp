// The sound setting: read into the check mark of "&Äänet" at start-up, written back at exit.
#include "game.h"

namespace arvuri {

void Game::loadSettings() {
    const SettingsReading reading = store.readSettings();
    // A file that is there but cannot be read leaves the check mark as designed.
    if (reading.outcome == SettingsReading::Outcome::unreadable) return;
    if (reading.outcome == SettingsReading::Outcome::read) state.soundsOn = reading.soundsOn;
    // Without a file soundsOn keeps its starting 0: sounds start off on the first run.
    board.Mnuaanet.checked = state.soundsOn != 0;
}

void Game::saveSettings() {
    state.soundsOn = board.Mnuaanet.checked ? -1 : 0;
    store.writeSettings(state.soundsOn);
}

}  // namespace arvuri
