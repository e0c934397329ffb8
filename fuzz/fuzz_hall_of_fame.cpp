// HallOfFame.dat from any bytes: the reader against a plain second reading of the format, the
// table written back and read again, and the game started on it and played to a lost game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fake_host.h"
#include "fuzz_support.h"
#include "platform/codepage.h"
#include "storage/hall_of_fame.h"

using namespace arvuri;

namespace {

// One record as the bytes hold it.
struct RawRecord {
    platform::Bytes name;
    std::int32_t points = 0;
    std::int16_t level = 0;
    platform::Bytes date;
};

// The format read the plainest way: ten records of length-prefixed name, points, level,
// length-prefixed date; the table is whole when all ten are there and valid. Also says how
// many bytes the ten records take.
struct Reading {
    bool whole = false;
    std::vector<RawRecord> records;
    std::size_t length = 0;
};

Reading readPlainly(const std::uint8_t* data, std::size_t size) {
    Reading reading;
    std::size_t at = 0;
    const auto take = [&](std::size_t count, auto& out) {
        if (size - at < count) return false;
        out.assign(data + at, data + at + count);
        at += count;
        return true;
    };
    const auto number = [&](std::size_t count, std::uint32_t& out) {
        if (size - at < count) return false;
        out = 0;
        for (std::size_t k = 0; k < count; ++k) out |= std::uint32_t(data[at + k]) << (8 * k);
        at += count;
        return true;
    };
    for (int i = 0; i < kHallOfFameSize; ++i) {
        RawRecord record;
        std::uint32_t nameLength = 0, points = 0, level = 0, dateLength = 0;
        if (!number(2, nameLength) || !take(nameLength, record.name) || !number(4, points) || !number(2, level) ||
            !number(2, dateLength) || !take(dateLength, record.date))
            return reading;
        record.points = std::int32_t(points);
        record.level = std::int16_t(level);
        if (record.name.empty() || record.points == 0 || record.level == 0) return reading;
        reading.records.push_back(record);
    }
    reading.whole = true;
    reading.length = at;
    return reading;
}

bool sameTable(const std::optional<HallOfFame>& a, const HallOfFame& b) { return a && *a == b; }

// The game starts on the table (or on the built-in one when it was refused) and loses a game:
// eight wrong guesses against the code 0 0.
void playOn(const std::optional<HallOfFame>& table) {
    testing::FakeGame g;
    g.host.store.hallOfFame = table;
    g.game.Form_Load();
    if (table) {
        ARVURI_REQUIRE(g.game.state.hallOfFame == *table);
        ARVURI_REQUIRE(g.host.count("saveHallOfFame") == 0);
    } else {
        ARVURI_REQUIRE(g.host.count("saveHallOfFame") == 1 && g.host.store.hallOfFame);
    }
    g.game.arvausPic_DragDrop(0, 1);
    for (int row = 0; row < kRowCount; ++row) {
        ARVURI_REQUIRE(g.game.board.tarkistaArvausEnabled && g.game.state.currentRow == row);
        g.game.tarkistaArvaus_Click();
    }
    ARVURI_REQUIRE(!g.game.board.mnuStop.enabled && !g.game.board.tarkistaArvausEnabled);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = fuzz::scratch();
    folder.clear();
    const std::string path = folder.file("HallOfFame.dat");
    fuzz::writeWholeFile(path, data, size);

    const Reading plain = readPlainly(data, size);
    const std::optional<HallOfFame> table = storage::readHallOfFame(path);
    ARVURI_REQUIRE(table.has_value() == plain.whole);

    if (table) {
        // Names and dates come back byte for byte: the code page loses nothing on the way.
        for (int i = 0; i < kHallOfFameSize; ++i) {
            const HallOfFameEntry& entry = (*table)[i];
            const RawRecord& raw = plain.records[std::size_t(i)];
            ARVURI_REQUIRE(platform::toWindows1252(entry.name) == raw.name);
            ARVURI_REQUIRE(platform::toWindows1252(entry.date) == raw.date);
            ARVURI_REQUIRE(entry.points == raw.points && entry.level == raw.level);
        }

        // Written over the file it came from, the file keeps its very bytes: the same records,
        // and whatever followed them is never cut off.
        ARVURI_REQUIRE(storage::writeHallOfFame(path, *table));
        ARVURI_REQUIRE(platform::readFile(path) == std::optional(fuzz::bytesOf(data, size)));
        ARVURI_REQUIRE(sameTable(storage::readHallOfFame(path), *table));

        // Written to a new file, it holds the ten records and nothing more.
        const std::string fresh = folder.file("new.dat");
        ARVURI_REQUIRE(storage::writeHallOfFame(fresh, *table));
        const auto written = platform::readFile(fresh);
        ARVURI_REQUIRE(written && written->size() == plain.length);
        ARVURI_REQUIRE(sameTable(storage::readHallOfFame(fresh), *table));
    }

    playOn(table);
    return 0;
}
