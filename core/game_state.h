// The shared state of one game: what the game module and the main window keep between events.
// Widths are those the game has always used: 16-bit codes, counters and pot, 32-bit points.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "units.h"

namespace arvuri {

inline constexpr int kPatternCount = 8;
inline constexpr int kRowCount = 8;
inline constexpr int kSlotsPerRow = 8;
inline constexpr int kSlotCount = kRowCount * kSlotsPerRow;
inline constexpr int kHallOfFameSize = 10;

// The number of the level played with a code of lastSlot + 1 patterns and levelsLeftAtLength
// levels still to come at that length: every code length L from 2 up is played L times.
constexpr int levelNumberAt(int lastSlot, int levelsLeftAtLength) {
    int shorterLevels = 0;
    for (int length = 2; length <= lastSlot; ++length) shorterLevels += length;
    return shorterLevels + (lastSlot - levelsLeftAtLength) + 1;
}
static_assert(levelNumberAt(1, 1) == 1 && levelNumberAt(kSlotsPerRow - 1, 0) == 35);

// One result of the hall of fame. Names and dates are UTF-8 in memory.
struct HallOfFameEntry {
    std::string name;
    std::int32_t points = 0;
    std::int16_t level = 0;
    std::string date;

    bool operator==(const HallOfFameEntry&) const = default;
};

using HallOfFame = std::array<HallOfFameEntry, kHallOfFameSize>;

struct GameState {
    // Kept for the whole run.
    HallOfFame hallOfFame;
    std::int16_t currentRow = 0;
    std::array<std::int16_t, kSlotsPerRow> secretCode{};
    std::array<std::int16_t, kSlotCount> guessBoard{};  // index row * 8 + slot
    std::int16_t lastSlot = 0;                          // the code length is lastSlot + 1
    std::int16_t levelsLeftAtLength = 0;                // further levels at this code length
    std::int16_t levelNumber = 0;
    std::int32_t totalPoints = 0;  // reaches 168000, so it needs 32 bits
    std::string dateStamp;
    std::int16_t soundsOn = 0;  // as in Initialize.dat: -1 on, 0 off

    // The round, kept by the main window.
    std::int16_t pot = 0;
    // What the status panel shows lags on purpose in two ways: a solved level's pot reaches the
    // points shown only once its notice has been read, and a lost game shows its pot as 0.
    std::int32_t pointsShown = 0;
    bool potLost = false;
    std::int16_t guessScore = 0;                      // 10 x right place + wrong place
    std::array<Colour, kSlotsPerRow> levelColours{};  // gradient start colour by lastSlot
};

}  // namespace arvuri
