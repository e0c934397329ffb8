// vbProj.env byte for byte, and the rules that make a saved game load only once.
#include "saved_game.h"

#include <bit>
#include <cstdint>
#include <filesystem>

#include "little_endian.h"

namespace arvuri::storage {

namespace {

using platform::Bytes;
using platform::FileStatus;

}  // namespace

Bytes encodeSavedGame(const SavedGame& game) {
    Bytes out;
    out.reserve(kSavedGameSize);
    appendLE(out, static_cast<std::uint32_t>(game.points), 4);
    appendLE(out, static_cast<std::uint16_t>(game.levelNumber), 2);
    appendLE(out, static_cast<std::uint16_t>(game.levelsLeft), 2);
    appendLE(out, static_cast<std::uint16_t>(game.lastSlot), 2);
    appendLE(out, kDateTag, 2);
    appendLE(out, std::bit_cast<std::uint64_t>(game.stamp), 8);
    appendLE(out, static_cast<std::uint16_t>(game.soundsOn), 2);
    return out;
}

std::optional<SavedGame> decodeSavedGame(const Bytes& bytes) {
    if (bytes.size() < kSavedGameSize || readLE(bytes, 10, 2) != kDateTag) return std::nullopt;
    SavedGame game;
    game.points = static_cast<std::int32_t>(readLE(bytes, 0, 4));
    game.levelNumber = static_cast<std::int16_t>(readLE(bytes, 4, 2));
    game.levelsLeft = static_cast<std::int16_t>(readLE(bytes, 6, 2));
    game.lastSlot = static_cast<std::int16_t>(readLE(bytes, 8, 2));
    game.stamp = std::bit_cast<double>(readLE(bytes, 12, 8));
    game.soundsOn = static_cast<std::int16_t>(readLE(bytes, 20, 2));
    return game;
}

bool writeSavedGame(const std::string& path, SavedGame& game) {
    const platform::FolderLock lock(std::filesystem::path(path).parent_path().string());
    if (!lock.held()) return false;
    // The new save is written beside the old one and renamed over it, its stamp recorded and its
    // time set first: at every moment there is the whole old save or the whole new one. A
    // read-only or hidden old save is replaced all the same.
    SavedGame written = game;
    platform::Replacement how;
    how.overReadOnly = true;
    how.stamped = [&written](double created) {
        written.stamp = created;
        return encodeSavedGame(written);
    };
    if (platform::replaceFile(path, {}, how) != FileStatus::ok) return false;
    game.stamp = written.stamp;
    // The mark only keeps the file out of the file manager's sight: a save without it is a save
    // all the same, and the player is not told that it failed.
    platform::setHidden(path);
    return true;
}

std::optional<SavedGame> readSavedGame(const std::string& path) {
    // Two games never both load the same save: the second finds it gone.
    const platform::FolderLock lock(std::filesystem::path(path).parent_path().string());
    if (!lock.held()) return std::nullopt;
    const auto modified = platform::modificationTime(path);
    if (!modified) return std::nullopt;
    // Bytes beyond the record are never looked at.
    const auto bytes = platform::readFile(path, kSavedGameSize);
    if (!bytes) return std::nullopt;
    const auto game = decodeSavedGame(*bytes);
    const bool unchanged = game && game->stamp == *modified;
    // Read once, gone: a refused game is deleted too. Deleting needs no write permission on the
    // file, so its mode is left alone, and a link goes without what it points to.
    if (platform::deleteFile(path) != FileStatus::ok) return std::nullopt;
    return unchanged ? game : std::nullopt;
}

}  // namespace arvuri::storage
