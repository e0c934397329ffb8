// Where the game's files are: its own (the sounds, the help, the hall of fame it ships) beside the
// program or in an install's data folder, and the player's beside the program when its folder may
// be written, otherwise in the player's own data folder (a system-wide install).
#pragma once

#include <QString>

namespace arvuri::platform {

// The folder of the files the game reads and never changes: 0.wav to 3.wav, README.TXT and the
// HallOfFame.dat shipped for a first start. Beside the program when its README.TXT is there (a
// build tree, a copied folder); otherwise the install's data folder, `installedFromProgram`
// relative to the program's folder, when its README.TXT is there; otherwise the program's folder,
// where a missing sound stays silent and the help says it cannot be opened.
QString gameDataFolderFor(const QString& programFolder, const QString& installedFromProgram);

// The folder for HallOfFame.dat, Initialize.dat and vbProj.env. A program folder this user may
// create files in (a build tree, an unpacked copy) keeps them; otherwise they go to the per-user
// data folder QStandardPaths::AppDataLocation (~/.local/share/Arvuri), created when missing.
QString dataFolderFor(const QString& programFolder);

// A player's first start, found by a player's folder that holds neither HallOfFame.dat nor
// Initialize.dat (which every run leaves behind): the game's shipped HallOfFame.dat is copied in,
// so the start finds a table and has nothing to report. Later a missing or damaged table is not
// replaced here; the game reports it and rebuilds it, as ever. A copy that fails leaves that to
// the game as well.
void takeShippedHallOfFame(const QString& gameDataFolder, const QString& playerFolder);

}  // namespace arvuri::platform
