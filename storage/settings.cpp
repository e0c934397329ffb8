// Initialize.dat byte for byte.
#include "settings.h"

#include "platform/files.h"

namespace arvuri::storage {

SettingsReading readSettings(const std::string& path) {
    if (!platform::ordinaryFileExists(path)) return {};
    const auto bytes = platform::readFile(path);
    if (!bytes) return {SettingsReading::Outcome::unreadable};
    // A file shorter than two bytes holds no setting and reads as a missing one.
    if (bytes->size() < 2) return {};
    return {SettingsReading::Outcome::read, static_cast<std::int16_t>((*bytes)[0] | (*bytes)[1] << 8)};
}

void writeSettings(const std::string& path, std::int16_t soundsOn) {
    const auto value = static_cast<std::uint16_t>(soundsOn);
    platform::writeAtStart(path, {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)});
}

}  // namespace arvuri::storage
