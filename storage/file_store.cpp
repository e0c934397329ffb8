// The game's files in one folder, each through its own reader and writer.
#include "file_store.h"

#include <filesystem>

#include "core/files.h"
#include "hall_of_fame.h"
#include "platform/files.h"
#include "saved_game.h"
#include "settings.h"

namespace arvuri::storage {

// Sweeps stray replacement files only when it gets the folder's lock; without the lock it leaves
// the folder as it is.
FileStore::FileStore(std::string folder) : folder_(std::move(folder)) {
    const platform::FolderLock lock(folder_);
    if (lock.held())
        platform::removeStrayReplacements(folder_,
                                          {files::kHallOfFame, files::kSettings, files::kSavedGame, ".hidden"});
}

std::string FileStore::path(const char* fileName) const { return (std::filesystem::path(folder_) / fileName).string(); }

std::optional<HallOfFame> FileStore::readHallOfFame() { return storage::readHallOfFame(path(files::kHallOfFame)); }

// The merge runs inside updateHallOfFame under the folder's lock; nullopt means the merged table
// was not written.
std::optional<HallOfFame> FileStore::writeHallOfFame(const HallOfFameMerge& merge) {
    return storage::updateHallOfFame(path(files::kHallOfFame), merge);
}

SettingsReading FileStore::readSettings() { return storage::readSettings(path(files::kSettings)); }

void FileStore::writeSettings(std::int16_t soundsOn) { storage::writeSettings(path(files::kSettings), soundsOn); }

// A true answer does not promise loadGame succeeds: reading deletes the save and refuses one whose
// stamp differs from its modification time.
bool FileStore::savedGameExists() { return platform::fileExists(path(files::kSavedGame)); }

// Taken by reference: on success, writeSavedGame copies the new file's stamp into game.
bool FileStore::saveGame(SavedGame& game) { return writeSavedGame(path(files::kSavedGame), game); }

std::optional<SavedGame> FileStore::loadGame() { return readSavedGame(path(files::kSavedGame)); }

}  // namespace arvuri::storage
