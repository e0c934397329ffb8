// The files the game keeps between runs, as the game sees them: the hall of fame, the sound
// setting and the saved game, each read and written whole. The desktop program keeps them in
// files (storage/); tests keep them in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "game_state.h"

namespace arvuri {

// One saved game. The level counters are stored one step back, so that starting the next level
// after a load replays the level that was current when the game was saved.
struct SavedGame {
    std::int32_t points = 0;
    std::int16_t levelNumber = 0;  // the level in play, minus one
    std::int16_t levelsLeft = 0;   // levelsLeftAtLength, plus one
    std::int16_t lastSlot = 0;
    double stamp = 0;           // the file's own modification time, in days since 30.12.1899
    std::int16_t soundsOn = 0;  // -1 on, 0 off

    bool operator==(const SavedGame&) const = default;
};

// What a game makes of the hall of fame stored now (nullopt when there is none, or it is damaged)
// to store in its place.
using HallOfFameMerge = std::function<HallOfFame(const std::optional<HallOfFame>& stored)>;

// What reading the sound setting found.
struct SettingsReading {
    enum class Outcome { missing, unreadable, read };
    Outcome outcome = Outcome::missing;
    std::int16_t soundsOn = 0;  // when read: -1 on, 0 off, any other value counts as on
};

class Store {
public:
    virtual ~Store() = default;

    // The ten records in order, or nullopt when the table is missing, cut short or holds a
    // record with an empty name, zero points or zero level.
    virtual std::optional<HallOfFame> readHallOfFame() = 0;
    // Stores the table that `merge` makes of the one stored now, in one step that no other game
    // sharing the files comes between. The table stored, or nullopt when an entry is not valid or
    // it could not be written; what was stored before then stays whole.
    virtual std::optional<HallOfFame> writeHallOfFame(const HallOfFameMerge& merge) = 0;

    virtual SettingsReading readSettings() = 0;
    // Fails silently.
    virtual void writeSettings(std::int16_t soundsOn) = 0;

    // Whether a saved game is there at all, loadable or not.
    virtual bool savedGameExists() = 0;
    // Replaces any saved game with this one and fills in its stamp; false on failure.
    virtual bool saveGame(SavedGame& game) = 0;
    // A saved game loads once: every attempt that reads it removes it, and a game changed after
    // it was saved is refused. nullopt when there is none, it cannot be read, or it is refused.
    virtual std::optional<SavedGame> loadGame() = 0;
};

}  // namespace arvuri
