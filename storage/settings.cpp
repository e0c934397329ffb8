// Initialize.dat byte for byte.
#include "settings.h"

#include <filesystem>

#include "little_endian.h"
#include "platform/files.h"

namespace arvuri::storage {

SettingsReading readSettings(const std::string& path) {
    if (!platform::ordinaryFileExists(path)) return {};
    // Bytes after the first two are never read.
    const auto bytes = platform::readFile(path, 2);
    if (!bytes) return {SettingsReading::Outcome::unreadable};
    // A file shorter than two bytes holds no setting and reads as a missing one.
    if (bytes->size() < 2) return {};
    return {SettingsReading::Outcome::read, static_cast<std::int16_t>(readLE(*bytes, 0, 2))};
}

void writeSettings(const std::string& path, std::int16_t soundsOn) {
    const platform::FolderLock lock(std::filesystem::path(path).parent_path().string());
    if (!lock.held()) return;
    // A new file renamed over the old one: a full disk or a crash leaves the old setting whole, and
    // a link in its place is replaced rather than written through. The rest of a longer file stays.
    platform::Replacement how;
    how.keepTail = true;
    platform::Bytes bytes;
    appendLE(bytes, static_cast<std::uint16_t>(soundsOn), 2);
    platform::replaceFile(path, bytes, how);
}

}  // namespace arvuri::storage
