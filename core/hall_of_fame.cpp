// The hall of fame as the game keeps it: read at start-up and rebuilt when it cannot be, written
// after every new entry, ranked by points, dated by the clock.
#include <cstdio>

#include "game.h"
#include "messages.h"

namespace arvuri {

void Game::loadHallOfFame() {
    if (auto table = store.readHallOfFame()) {
        state.hallOfFame = std::move(*table);
        return;
    }
    // Entries read before the failure are not kept: the whole table is the built-in one.
    showMessage(messages::kHallOfFameReadFailed, MessageMode::message);
    defaultHallOfFame();
    saveHallOfFame();
}

void Game::saveHallOfFame() {
    // A failed write leaves the table in memory as it is, new entry and all.
    if (!store.writeHallOfFame(state.hallOfFame)) showMessage(messages::kHallOfFameWriteFailed, MessageMode::message);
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

void Game::insertHallOfFame(const HallOfFameEntry& entry) {
    // Ties go to the newcomer: it stands above every older entry with the same points.
    for (int i = 0; i < kHallOfFameSize; ++i) {
        if (entry.points >= state.hallOfFame[i].points) {
            for (int k = kHallOfFameSize - 1; k > i; --k) state.hallOfFame[k] = state.hallOfFame[k - 1];
            state.hallOfFame[i] = entry;
            return;
        }
    }
}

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
