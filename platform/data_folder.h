// Where the player's files live: beside the program when its folder may be written, otherwise in
// the player's own data folder (a system-wide install).
#pragma once

#include <QString>

namespace arvuri::platform {

// The folder for HallOfFame.dat, Initialize.dat and vbProj.env. A program folder this user may
// create files in (a build tree, an unpacked copy) keeps them; otherwise they go to the per-user
// data folder QStandardPaths::AppDataLocation (~/.local/share/Arvuri), created when missing. The
// sounds and README.TXT are always read from the program folder.
QString dataFolderFor(const QString& programFolder);

}  // namespace arvuri::platform
