// The hall of fame as the game keeps it: read at start-up and rebuilt when it cannot be, written
// after every new entry, ranked by points, dated by the clock.
#include <array>
#include <cstdio>
#include <vector>

#include "game.h"
#include "messages.h"

namespace arvuri {

namespace {

// Ties go to the newcomer: it stands above every older entry with the same points. An entry
// with fewer points than the tenth place goes nowhere.
void insertInto(HallOfFame& table, const HallOfFameEntry& entry) {
    for (int i = 0; i < kHallOfFameSize; ++i) {
        if (entry.points >= table[i].points) {
            for (int k = kHallOfFameSize - 1; k > i; --k) table[k] = table[k - 1];
            table[i] = entry;
            return;
        }
    }
}

// The entries of the table that the stored one does not hold, best first.
std::vector<HallOfFameEntry> entriesBeyond(const HallOfFame& table, const HallOfFame& stored) {
    std::array<bool, kHallOfFameSize> matched{};
    std::vector<HallOfFameEntry> added;
    for (const auto& entry : table) {
        bool found = false;
        for (int k = 0; k < kHallOfFameSize && !found; ++k) {
            if (!matched[k] && stored[k] == entry) matched[k] = found = true;
        }
        if (!found) added.push_back(entry);
    }
    return added;
}

}  // namespace

void Game::loadHallOfFame() {
    if (auto table = store.readHallOfFame()) {
        state.hallOfFame = std::move(*table);
        storedHallOfFame_ = state.hallOfFame;
        return;
    }
    // Entries read before the failure are not kept: the whole table is the built-in one.
    showMessage(messages::kHallOfFameReadFailed, MessageMode::message);
    defaultHallOfFame();
    // Nothing of it is new: a valid table another game has stored meanwhile stands.
    storedHallOfFame_ = state.hallOfFame;
    saveHallOfFame();
}

void Game::saveHallOfFame() {
    // Another game in the same folder may have stored results since this one read the table:
    // this game's new entries are ranked into the table as it is stored now, so that none of
    // either game's results is lost. They go in from the lowest up, so that among equal points
    // the later one stays above.
    const std::vector<HallOfFameEntry> added = entriesBeyond(state.hallOfFame, storedHallOfFame_);
    const auto stored = store.writeHallOfFame([&](const std::optional<HallOfFame>& onDisk) {
        if (!onDisk) return state.hallOfFame;
        HallOfFame merged = *onDisk;
        for (auto entry = added.rbegin(); entry != added.rend(); ++entry) insertInto(merged, *entry);
        return merged;
    });
    // A failed write leaves the table in memory as it is, new entry and all; the next write
    // tries again with it.
    if (!stored) {
        showMessage(messages::kHallOfFameWriteFailed, MessageMode::message);
        return;
    }
    state.hallOfFame = *stored;
    storedHallOfFame_ = *stored;
}

void Game::defaultHallOfFame() {
    makeDateStamp();
    const std::string& date = state.dateStamp;
    state.hallOfFame = {{
        {"Zazu", 10000, 10, date},
        {"Vozu", 8000, 8, date},
        {"Dodar", 7000, 7, date},
        {"Rirav", 6000, 6, date},
        {"Dizu", 5000, 6, date},
        {"Veviz", 4000, 6, date},
        {"Vozod", 3000, 5, date},
        {"Daviv", 2000, 4, date},
        {"Revu", 1000, 3, date},
        {"Veruv", 500, 1, date},
    }};
}

void Game::insertHallOfFame(const HallOfFameEntry& entry) { insertInto(state.hallOfFame, entry); }

void Game::makeDateStamp() {
    // The date and the time are two readings of the clock, the date first.
    const LocalDateTime date = host.localNow();
    const LocalDateTime time = host.localNow();
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", date.day % 100, date.month % 100, date.year % 10000,
                  time.hour % 100, time.minute % 100);
    state.dateStamp = text;
}

}  // namespace arvuri
