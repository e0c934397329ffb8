// Reading and writing Initialize.dat.
#include "settings.h"

#include "core/files.h"
#include "core/game.h"
#include "platform/files.h"

namespace arvuri {

void loadSettings(Game& game) {
    const std::string path = game.programFile(files::kSettings);
    if (platform::ordinaryFileExists(path)) {
        const auto bytes = platform::readFile(path);
        if (!bytes)
            return;  // the check mark stays as designed
        // A file shorter than two bytes holds no setting and reads as a missing one.
        if (bytes->size() >= 2)
            game.state.soundsOn = static_cast<std::int16_t>((*bytes)[0] | (*bytes)[1] << 8);
    }
    // Any value but 0 means on; a missing file leaves soundsOn at 0, so sounds start off.
    game.board.Mnuaanet.checked = game.state.soundsOn != 0;
}

void saveSettings(Game& game) {
    game.state.soundsOn = game.board.Mnuaanet.checked ? -1 : 0;
    const auto value = static_cast<std::uint16_t>(game.state.soundsOn);
    platform::writeAtStart(game.programFile(files::kSettings),
                           {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)});
}

}  // namespace arvuri
