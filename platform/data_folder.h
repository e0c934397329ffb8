// Where the game's files are: its own (the sounds, the help, the hall of fame it ships) beside the
// program or in an install's data folder, and the player's beside a program that has the game
// whole in its folder and may be written, otherwise in the player's own data folder.
#pragma once

#include <QString>

namespace arvuri::platform {

// The folder of the files the game reads and never changes: 0.wav to 3.wav, README.TXT and the
// HallOfFame.dat shipped for a first start. Beside the program when its README.TXT is there (a
// build tree, a copied folder); otherwise the install's data folder, `installedFromProgram`
// relative to the program's folder, when its README.TXT is there; otherwise the program's folder,
// where a missing sound stays silent and the help says it cannot be opened.
QString gameDataFolderFor(const QString& programFolder, const QString& installedFromProgram);

// The folder for HallOfFame.dat, Initialize.dat and vbProj.env. A folder that holds the game
// whole (a build tree, an unpacked copy: the game's own files in the program's folder) keeps them
// when this user may create files in it. Otherwise, and always for an install, whose program
// folder is no place for a player's files even when root may write there, they go to the
// per-user data folder QStandardPaths::AppDataLocation (~/.local/share/Arvuri), created when
// missing.
QString dataFolderFor(const QString& programFolder, const QString& gameDataFolder);

// A player's first start, found by a player's folder that holds neither HallOfFame.dat nor
// Initialize.dat (which every run leaves behind): the game's shipped HallOfFame.dat is copied in,
// so the start finds a table and has nothing to report. Later a missing or damaged table is not
// replaced here; the game reports it and rebuilds it, as ever. A copy that fails leaves that to
// the game as well.
void takeShippedHallOfFame(const QString& gameDataFolder, const QString& playerFolder);

}  // namespace arvuri::platform
