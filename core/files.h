// The names of the files the program keeps and plays in its own folder.
#pragma once

namespace arvuri::files {

inline constexpr const char* kSavedGame = "vbProj.env";
inline constexpr const char* kSettings = "Initialize.dat";
inline constexpr const char* kHallOfFame = "HallOfFame.dat";
inline constexpr const char* kHelp = "README.TXT";

inline constexpr const char* kClickSound = "0.wav";     // a pattern placed in a slot
inline constexpr const char* kWrongSound = "1.wav";     // a wrong guess with rows left
inline constexpr const char* kSolvedSound = "2.wav";    // a code solved
inline constexpr const char* kGameOverSound = "3.wav";  // the eighth wrong guess

}  // namespace arvuri::files
