// The saved game in vbProj.env: 22 bytes, little-endian, hidden, loadable once.
#pragma once

#include <optional>
#include <string>

#include "core/store.h"
#include "platform/files.h"

namespace arvuri::storage {

inline constexpr std::size_t kSavedGameSize = 22;
// The stamp is stored as a tagged date value; 7 is the tag of a date.
inline constexpr std::uint16_t kDateTag = 7;

// The record as the file holds it, and back; nullopt for bytes that are not a saved game (too
// short, or a stamp that is not a date).
platform::Bytes encodeSavedGame(const SavedGame& game);
std::optional<SavedGame> decodeSavedGame(const platform::Bytes& bytes);

// Replaces any old file (read-only or hidden ones too) with a new one holding the game, whose
// stamp becomes the new file's modification time, and marks it hidden. The modification time is
// set back to the stamp after writing, so a save that straddles a change of second still loads.
// The old file stays whole until the new one is: false on any failure, which leaves the old one
// as it was. A hidden mark that cannot be set is no failure.
bool writeSavedGame(const std::string& path, SavedGame& game);

// The game, when the file's modification time still equals its stamp. Every attempt that gets
// to read the file deletes it, whether the game loads or not; a file that is missing or cannot
// be read is left as it is. Only the record's 22 bytes are read. nullopt on every failure.
std::optional<SavedGame> readSavedGame(const std::string& path);

}  // namespace arvuri::storage
