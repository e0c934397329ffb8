// vbProj.env from any bytes: read once and gone, loaded only while the file's time equals its
// stamp, saved again and loaded again, and a record that loads played on by the game. The
// input's first byte steers the run; the rest is the file.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fake_host.h"
#include "fuzz_support.h"
#include "storage/saved_game.h"

using namespace arvuri;

namespace {

constexpr std::size_t kStampOffset = 12;

// What the steering byte asks for.
enum class Clock {
    asWritten,     // the file keeps the time it was written at: the stamp rarely matches
    toStamp,       // the file's time is set to the stamp its bytes carry
    stampFollows,  // as toStamp, then the stamp is rewritten to the time the file really got
};
constexpr std::uint8_t kHide = 0x04;  // the file is marked hidden, as the game leaves it

// A stamp the file system can carry: 1 January 1970 to 31 December 9999. Any other is a file
// no save could have made, and setting such a time is not what is fuzzed here.
bool isPlausible(double stamp) { return std::isfinite(stamp) && stamp >= 25569.0 && stamp < 2958466.0; }

double stampOf(const platform::Bytes& bytes) {
    std::uint64_t raw = 0;
    for (std::size_t k = 0; k < 8; ++k) raw |= std::uint64_t(bytes[kStampOffset + k]) << (8 * k);
    return std::bit_cast<double>(raw);
}

void putStamp(platform::Bytes& bytes, double stamp) {
    const auto raw = std::bit_cast<std::uint64_t>(stamp);
    for (std::size_t k = 0; k < 8; ++k) bytes[kStampOffset + k] = std::uint8_t(raw >> (8 * k));
}

bool listedHidden(const std::string& folderFile) {
    std::ifstream list(folderFile);
    for (std::string line; std::getline(list, line);) {
        if (line == "vbProj.env") return true;
    }
    return false;
}

// The level counters tie together: the level number follows from the code length and the levels
// left at it.
bool countersTied(const GameState& s) {
    if (s.lastSlot < 1 || s.lastSlot > 7 || s.levelsLeftAtLength < 0 || s.levelsLeftAtLength > s.lastSlot) return false;
    return s.levelNumber == levelNumberAt(s.lastSlot, s.levelsLeftAtLength);
}

// The record through the game: loaded from the in-memory store, the level replayed, then a few
// checks of guesses made of the file's bytes and one of the solving guess (the code is 0 ...).
void playOn(const SavedGame& saved, const platform::Bytes& bytes) {
    testing::FakeGame g;
    Game& game = g.game;
    fillLevelColours(game.state);
    g.host.store.savedGame = saved;
    const bool soundsBefore = game.board.Mnuaanet.checked;
    if (!game.loadGame()) {
        // Refused: taken from the store all the same, and nothing of the game changed.
        ARVURI_REQUIRE(!g.host.store.savedGame);
        ARVURI_REQUIRE(game.state.lastSlot == 0 && game.state.levelNumber == 0 && game.state.totalPoints == 0 &&
                       game.state.levelsLeftAtLength == 0 && game.board.Mnuaanet.checked == soundsBefore);
        return;
    }
    ARVURI_REQUIRE(!g.host.store.savedGame);
    ARVURI_REQUIRE(game.board.Mnuaanet.checked == (saved.soundsOn != 0));
    // As the load command does: the game is on again, its pattern buttons with it.
    game.board.mnuStop.enabled = true;
    game.uusiKierros();
    ARVURI_REQUIRE(countersTied(game.state));
    ARVURI_REQUIRE(game.state.levelNumber == saved.levelNumber + 1 && game.state.totalPoints == saved.points);
    ARVURI_REQUIRE(game.state.pot == game.state.lastSlot * 1000);

    for (int check = 0; check < 4 && game.board.tarkistaArvausEnabled; ++check) {
        const int row = game.state.currentRow;
        for (int k = 0; k <= game.state.lastSlot; ++k) {
            const int code = check == 3 ? 0 : bytes[std::size_t(row * 8 + k + check) % bytes.size()] % 8;
            game.arvausPic_DragDrop(row * 8 + k, code);
        }
        const std::int32_t before = game.state.totalPoints;
        game.tarkistaArvaus_Click();
        ARVURI_REQUIRE(game.state.totalPoints >= before);
        if (game.board.mnuStop.enabled) ARVURI_REQUIRE(countersTied(game.state));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t steering = data[0];
    platform::Bytes bytes = fuzz::bytesOf(data + 1, size - 1);

    const auto& folder = fuzz::scratch();
    folder.clear();
    const std::string path = folder.file("vbProj.env");
    fuzz::writeWholeFile(path, bytes.data(), bytes.size());

    const auto clock = static_cast<Clock>((steering & 0x03) % 3);
    if (bytes.size() >= storage::kSavedGameSize && clock != Clock::asWritten && isPlausible(stampOf(bytes))) {
        ARVURI_REQUIRE(platform::setModificationTime(path, stampOf(bytes)) == platform::FileStatus::ok);
        if (clock == Clock::stampFollows) {
            const auto given = platform::modificationTime(path);
            ARVURI_REQUIRE(given);
            putStamp(bytes, *given);
            fuzz::writeWholeFile(path, bytes.data(), bytes.size());
            ARVURI_REQUIRE(platform::setModificationTime(path, *given) == platform::FileStatus::ok);
        }
    }
    if (steering & kHide) ARVURI_REQUIRE(platform::setHidden(path) == platform::FileStatus::ok);

    const auto modified = platform::modificationTime(path);
    ARVURI_REQUIRE(modified);
    const auto decoded = storage::decodeSavedGame(bytes);
    const bool unchanged = decoded && decoded->stamp == *modified;

    const auto loaded = storage::readSavedGame(path);
    // Read once, gone, whatever it held; and no hidden mark is left behind for the next one.
    ARVURI_REQUIRE(!platform::fileExists(path));
    ARVURI_REQUIRE(!listedHidden(folder.file(".hidden")));
    // It loads exactly when its bytes are a record whose stamp is the file's own time.
    ARVURI_REQUIRE(loaded.has_value() == unchanged);
    if (loaded) ARVURI_REQUIRE(*loaded == *decoded);
    if (clock == Clock::stampFollows && decoded && isPlausible(decoded->stamp)) ARVURI_REQUIRE(loaded);

    // A game that loaded, saved again, is a hidden file of 22 bytes that loads once more.
    if (loaded) {
        SavedGame again = *loaded;
        ARVURI_REQUIRE(storage::writeSavedGame(path, again));
        ARVURI_REQUIRE(platform::isHidden(path));
        const auto written = platform::readFile(path);
        ARVURI_REQUIRE(written && written->size() == storage::kSavedGameSize);
        ARVURI_REQUIRE(storage::readSavedGame(path) == std::optional(again));
        ARVURI_REQUIRE(!platform::fileExists(path) && !listedHidden(folder.file(".hidden")));
    }

    // The game takes any record the file format lets through, the stamp aside: its own check of
    // the counters is what stands between a damaged file and the board.
    if (decoded) playOn(*decoded, bytes);
    return 0;
}
