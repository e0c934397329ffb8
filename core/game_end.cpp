// What follows a solved code or the last wrong guess: the next level, the end of all levels,
// game over, and the hall of fame.
#include "files.h"
#include "game.h"
#include "messages.h"

namespace arvuri {

void Game::levelChange() {
    const bool soundsOn = board.Mnuaanet.checked;
    // With sounds on the notice stays up while the tune plays; with them off the player closes it.
    showMessage(messages::levelChange(state.pot, state.levelNumber + 1),
                soundsOn ? MessageMode::notice : MessageMode::message);
    playSound(files::kSolvedSound);
    closeMessage();
    state.pointsShown = state.totalPoints;
    showStatus();
    board.MnuTalleta.enabled = true;
    uusiKierros();
}

void Game::endOfAllLevels() {
    makeDateStamp();
    showMessage(messages::allLevelsSolved(state.pot), MessageMode::message);
    state.pointsShown = state.totalPoints;
    showStatus();
    board.tarkistaArvausEnabled = false;
    playSound(files::kSolvedSound);
    enterHallOfFame(messages::kTopTenPromptAfterAllLevels);
    board.mnuStop.enabled = false;
}

void Game::gameOver() {
    board.Timer1.running = false;
    revealCode();
    makeDateStamp();
    playSound(files::kGameOverSound);
    // The rest of the pot is lost.
    state.potLost = true;
    showStatus();
    showMessage(messages::gameOver(state.totalPoints), MessageMode::message);
    board.tarkistaArvausEnabled = false;
    enterHallOfFame(messages::kTopTenPromptAfterGameOver);
    board.mnuStop.enabled = false;
}

void Game::enterHallOfFame(const std::string& prompt) {
    if (state.totalPoints < state.hallOfFame[kHallOfFameSize - 1].points) return;
    // The file holds no result without points (such a record reads as a damaged file), so a
    // game that scored none is not entered even below a tenth place of 0 or fewer points.
    if (state.totalPoints == 0) return;
    std::string name;
    do {
        name = showMessage(messages::topTenName(prompt), MessageMode::nameEntry);
    } while (name.empty());
    insertHallOfFame(HallOfFameEntry{name, state.totalPoints, state.levelNumber, state.dateStamp});
    saveHallOfFame();
    top10_Click();
}

}  // namespace arvuri
