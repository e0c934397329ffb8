// The rule for the player's files: the program folder when it is writable, the per-user data
// folder otherwise.
#include "data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace arvuri::platform {

QString dataFolderFor(const QString& programFolder) {
    // isWritable asks the system (access(2)), so a read-only mount counts as well as the
    // permission bits; root may write anywhere that is mounted writable.
    const QFileInfo folder(programFolder);
    if (folder.isDir() && folder.isWritable()) return programFolder;
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (userFolder.isEmpty()) return programFolder;  // no home at all: the file messages will say so
    // A folder that cannot be made shows up as the game's own file messages later.
    QDir().mkpath(userFolder);
    return userFolder;
}

}  // namespace arvuri::platform
