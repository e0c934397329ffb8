// The game's Store on the files of one folder: HallOfFame.dat, Initialize.dat and vbProj.env.
#pragma once

#include <string>

#include "core/store.h"

namespace arvuri::storage {

class FileStore : public Store {
public:
    // Clears away what a game killed in the middle of a write left in the folder.
    explicit FileStore(std::string folder);

    // The full path of one of the game's files in the folder.
    std::string path(const char* fileName) const;

    std::optional<HallOfFame> readHallOfFame() override;
    std::optional<HallOfFame> writeHallOfFame(const HallOfFameMerge& merge) override;
    SettingsReading readSettings() override;
    void writeSettings(std::int16_t soundsOn) override;
    bool savedGameExists() override;
    bool saveGame(SavedGame& game) override;
    std::optional<SavedGame> loadGame() override;

private:
    std::string folder_;
};

}  // namespace arvuri::storage
