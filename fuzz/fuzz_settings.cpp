// Initialize.dat from any bytes: what reading finds (the setting, or a missing one, never an
// unreadable one for a file that reads), the hidden file that counts as missing, and a write
// that changes the first two bytes only.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "storage/settings.h"

using namespace arvuri;
using Outcome = SettingsReading::Outcome;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = fuzz::scratch();
    folder.clear();
    const std::string path = folder.file("Initialize.dat");
    fuzz::writeWholeFile(path, data, size);

    const SettingsReading reading = storage::readSettings(path);
    if (size < 2) {
        ARVURI_REQUIRE(reading.outcome == Outcome::missing);
    } else {
        ARVURI_REQUIRE(reading.outcome == Outcome::read);
        ARVURI_REQUIRE(reading.soundsOn == std::int16_t(data[0] | data[1] << 8));
    }

    // A hidden file is not looked at.
    ARVURI_REQUIRE(platform::setHidden(path) == platform::FileStatus::ok);
    ARVURI_REQUIRE(storage::readSettings(path).outcome == Outcome::missing);
    ARVURI_REQUIRE(platform::setNormal(path) == platform::FileStatus::ok);

    // Writing the opposite switch changes the first two bytes and keeps the rest.
    const std::int16_t written = reading.outcome == Outcome::read && reading.soundsOn != 0 ? 0 : -1;
    storage::writeSettings(path, written);
    platform::Bytes expected = fuzz::bytesOf(data, size);
    if (expected.size() < 2) expected.resize(2);
    expected[0] = expected[1] = written == -1 ? 0xFF : 0x00;
    ARVURI_REQUIRE(platform::readFile(path) == std::optional(expected));
    const SettingsReading again = storage::readSettings(path);
    ARVURI_REQUIRE(again.outcome == Outcome::read && again.soundsOn == written);
    return 0;
}
