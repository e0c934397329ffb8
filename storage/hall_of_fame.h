// The hall of fame in HallOfFame.dat: ten length-prefixed records, rank 1 first, no header.
#pragma once

#include <optional>
#include <string>

#include "core/store.h"

namespace arvuri::storage {

// Ten records of the longest names and dates their two-byte lengths allow: reading never takes
// more of a file than that.
inline constexpr std::size_t kMostHallOfFameBytes = 10 * (2 + 65535 + 4 + 2 + 2 + 65535);

// The ten records of the file, or nullopt when it is missing or unreadable, or a record is cut
// short or has an empty name, zero points or zero level. Bytes after the tenth record are never
// looked at.
std::optional<HallOfFame> readHallOfFame(const std::string& path);

// Writes the ten records. The new file replaces the old one only once all ten are written, so
// an invalid entry or a failing disk leaves the old file whole and returns false. A longer old
// file keeps its bytes beyond the ten new records: writing has never shortened it. Holds the
// folder's lock meanwhile.
bool writeHallOfFame(const std::string& path, const HallOfFame& table);

// Under the folder's lock: reads the table stored now (nullopt when the file is missing or
// damaged), writes what `merge` makes of it, and returns that; nullopt when it could not be
// written, which leaves the old file whole.
std::optional<HallOfFame> updateHallOfFame(const std::string& path, const HallOfFameMerge& merge);

}  // namespace arvuri::storage
