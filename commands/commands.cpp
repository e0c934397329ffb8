// The menu commands of the main window.
#include "commands.h"

#include "core/files.h"
#include "core/messages.h"

namespace arvuri {

void mnuStop_Click(Game& game) {
    game.board.Timer1.running = false;
    game.board.window.visible = false;
    game.showMessage(messages::kPaused, MessageMode::message);
    game.board.window.visible = true;
    // Always: a pot that had run out stops again at the next tick, unchanged.
    game.board.Timer1.running = true;
}

void MnuTalleta_Click(Game& game) {
    game.suspendClock();
    // An enabled load command is taken as the sign that a saved game exists, and so is a save
    // on disk that another game in the same folder has made since this one started.
    const bool savedGameThere = game.board.mnuLataa.enabled || game.store.savedGameExists();
    if (savedGameThere && !game.askOverBoard(messages::kSaveOverwriteQuestion)) return;
    if (!game.saveGame()) {
        game.showMessage(messages::kSaveFailed, MessageMode::message);
        game.resumeClock();
        return;
    }
    game.showMessage(messages::kGameSaved, MessageMode::message);
    game.Form_Unload();
}

void mnuLataa_Click(Game& game) {
    // A running clock means a level is in play, which loading gives up.
    if (game.board.Timer1.running && !game.askOverBoard(messages::kLoadQuestion)) return;
    if (!game.loadGame()) {
        game.showMessage(messages::kLoadFailed, MessageMode::message);
    } else {
        game.board.mnuStop.enabled = true;
        game.board.MnuTalleta.enabled = false;
        game.board.tarkistaArvausEnabled = true;
        game.showMessage(messages::gameLoaded(game.state.levelNumber + 1, game.state.totalPoints),
                         MessageMode::message);
        game.board.mnuLataa.enabled = false;
        game.uusiKierros();
    }
    game.resumeClock();
}

void Mnuaanet_Click(Game& game) { game.board.Mnuaanet.checked = !game.board.Mnuaanet.checked; }

void poistu_Click(Game& game) { game.Form_Unload(); }

void mnuOhje_Click(Game& game) {
    // What the opened program makes of the file is not looked at; a missing file says nothing.
    if (const auto error = game.host.openDocument(game.programFile(files::kHelp))) {
        game.host.showCriticalError("(" + std::to_string(error->number) + ") " + error->description);
    }
}

void about_Click(Game& game) { game.openOverBoard(SecondaryWindow::about); }

}  // namespace arvuri
