// The hall of fame in HallOfFame.dat: ten length-prefixed records, rank 1 first, no header.
#pragma once

#include <optional>
#include <string>

#include "core/game_state.h"

namespace arvuri::storage {

// The ten records of the file, or nullopt when it is missing or unreadable, or a record is cut
// short or has an empty name, zero points or zero level. Bytes after the tenth record are never
// looked at.
std::optional<HallOfFame> readHallOfFame(const std::string& path);

// Writes the ten records. The new file replaces the old one only once all ten are written, so
// an invalid entry or a failing disk leaves the old file whole and returns false. A longer old
// file keeps its bytes beyond the ten new records: writing has never shortened it.
bool writeHallOfFame(const std::string& path, const HallOfFame& table);

}  // namespace arvuri::storage
