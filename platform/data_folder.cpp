// The game's own files found beside the program or in an install's data folder, the player's
// files in a writable program folder that holds the game whole and in the per-user data folder
// otherwise, and the shipped hall of fame copied in at a player's first start.
#include "data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/files.h"

namespace arvuri::platform {

namespace {

bool holdsHelp(const QString& folder) {
    return QFileInfo(QDir(folder).filePath(QString::fromLatin1(files::kHelp))).isFile();
}

}  // namespace

QString gameDataFolderFor(const QString& programFolder, const QString& installedFromProgram) {
    if (holdsHelp(programFolder)) return programFolder;
    const QString installed = QDir::cleanPath(QDir(programFolder).filePath(installedFromProgram));
    return holdsHelp(installed) ? installed : programFolder;
}

QString dataFolderFor(const QString& programFolder, const QString& gameDataFolder) {
    // isWritable asks the system (access(2)), so a read-only mount counts as well as the
    // permission bits; root may write anywhere that is mounted writable. An install's folders
    // belong to its package manager or its prefix, which removes them whole.
    const QFileInfo folder(programFolder);
    if (gameDataFolder == programFolder && folder.isDir() && folder.isWritable()) return programFolder;
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (userFolder.isEmpty()) return programFolder;  // no home at all: the file messages will say so
    // A folder that cannot be made shows up as the game's own file messages later.
    QDir().mkpath(userFolder);
    return userFolder;
}

void takeShippedHallOfFame(const QString& gameDataFolder, const QString& playerFolder) {
    const QDir player(playerFolder);
    const QString table = player.filePath(QString::fromLatin1(files::kHallOfFame));
    if (QFileInfo::exists(table) || QFileInfo::exists(player.filePath(QString::fromLatin1(files::kSettings)))) return;
    // In a build tree the two folders are one, and a table the player deleted is gone from both.
    QFile shipped(QDir(gameDataFolder).filePath(QString::fromLatin1(files::kHallOfFame)));
    if (!shipped.open(QIODevice::ReadOnly)) return;
    // Made like the game's own files, owned by the player with the usual permissions, whatever the
    // shipped file's are, and whole or not at all.
    QSaveFile copy(table);
    if (copy.open(QIODevice::WriteOnly) && copy.write(shipped.readAll()) == shipped.size()) copy.commit();
}

}  // namespace arvuri::platform
