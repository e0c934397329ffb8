// The saved game as the game sees it: the level counters one step back, the banked points and
// the sound switch, restored once.
#include "game.h"

namespace arvuri {

namespace {

// Whether the record describes the start of a level the ladder can reach. The game writes no
// other; a damaged file that slipped past the stamp is refused rather than played.
bool isReachable(const SavedGame& saved) {
    constexpr std::int32_t kMostPoints = 168000;  // every pot of all 35 levels, untouched
    if (saved.lastSlot < 1 || saved.lastSlot >= kSlotsPerRow) return false;
    if (saved.levelsLeft < 1 || saved.levelsLeft > saved.lastSlot + 1) return false;
    if (saved.points < 0 || saved.points > kMostPoints) return false;
    // The level number follows from the other two.
    return saved.levelNumber + 1 == levelNumberAt(saved.lastSlot, saved.levelsLeft - 1);
}

}  // namespace

bool Game::saveGame() {
    SavedGame saved;
    saved.levelsLeft = static_cast<std::int16_t>(state.levelsLeftAtLength + 1);
    saved.levelNumber = static_cast<std::int16_t>(state.levelNumber - 1);
    saved.points = state.totalPoints;
    saved.lastSlot = state.lastSlot;
    saved.soundsOn = board.Mnuaanet.checked ? -1 : 0;
    return store.saveGame(saved);
}

bool Game::loadGame() {
    const auto saved = store.loadGame();
    if (!saved || !isReachable(*saved)) return false;
    state.levelsLeftAtLength = saved->levelsLeft;
    state.levelNumber = saved->levelNumber;
    state.totalPoints = saved->points;
    state.lastSlot = saved->lastSlot;
    // The sound switch saved with the game replaces the one in use.
    board.Mnuaanet.checked = saved->soundsOn != 0;
    return true;
}

}  // namespace arvuri
