// The game's Store on the files of one folder: HallOfFame.dat, Initialize.dat and vbProj.env.
#pragma once

#include <string>

#include "core/store.h"

namespace arvuri::storage {

class FileStore : public Store {
public:
    explicit FileStore(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }
    // The full path of one of the game's files in the folder.
    std::string path(const char* fileName) const;

    std::optional<HallOfFame> readHallOfFame() override;
    bool writeHallOfFame(const HallOfFame& table) override;
    SettingsReading readSettings() override;
    void writeSettings(std::int16_t soundsOn) override;
    bool savedGameExists() override;
    bool saveGame(SavedGame& game) override;
    std::optional<SavedGame> loadGame() override;

private:
    std::string folder_;
};

}  // namespace arvuri::storage
