// The sound setting in Initialize.dat: two bytes, -1 (FF FF) on and 0 off.
#pragma once

#include <cstdint>
#include <string>

#include "core/store.h"

namespace arvuri::storage {

// Reads the setting when the path names an ordinary file (a hidden one counts as missing, and
// so does a file shorter than two bytes). A file that cannot be read is told apart from a
// missing one.
SettingsReading readSettings(const std::string& path);

// Writes the two bytes at the start of the file, creating it when missing and never shortening
// it; the old file stays whole until the new one is. Fails silently.
void writeSettings(const std::string& path, std::int16_t soundsOn);

}  // namespace arvuri::storage
