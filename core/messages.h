// The message dialog's modes, and every text the game shows in it, in one place. Line breaks are
// CR LF, except in the load report, which has always had them the other way round (LF CR).
#pragma once

#include <cstdint>
#include <string>

namespace arvuri {

// The shapes of the one message dialog. The numbers are the game's own mode numbers.
enum class MessageMode : std::int16_t {
    notice = 0,     // no buttons: stays up until closed, and returns "" at once
    message = 1,    // OK
    question = 2,   // OK and "Peruuta": "0" for OK, "1" for "Peruuta"
    nameEntry = 3,  // a name box and OK: the name typed
};

}  // namespace arvuri

namespace arvuri::messages {

// Answers of a question.
inline const std::string kAnswerOk = "0";
inline const std::string kAnswerCancel = "1";

inline const std::string kNewGameQuestion = "Haluatko varmasti aloittaa uuden pelin?";

inline std::string levelChange(std::int16_t pot, int nextLevel) {
    return "Onneksi olkoon! Arvasit oikein. Sait " + std::to_string(pot) +
           " pistettä lisää.\r\n"
           "Ladataan taso " +
           std::to_string(nextLevel) + ".";
}
inline std::string allLevelsSolved(std::int16_t pot) {
    return "MAHTAVAA! Pelasit kaikki tasot läpi.\r\nSait " + std::to_string(pot) + " pistettä lisää.";
}
inline std::string gameOver(std::int32_t totalPoints) {
    return "Peli loppu! Sait yhteensä " + std::to_string(totalPoints) + " pistettä.";
}

// The name question; the prompt after all levels has always begun with a blank.
inline const std::string kTopTenPromptAfterAllLevels = " Anna nimesi:";
inline const std::string kTopTenPromptAfterGameOver = "Anna nimesi:";
inline std::string topTenName(const std::string& prompt) {
    return "Onneksi olkoon, pääsit TOP 10 -listalle!\r\n" + prompt;
}

inline const std::string kStartUpFailed = "Virhe pelin alustuksessa!";
inline const std::string kHallOfFameReadFailed =
    "Virhe tiedoston HallOfFame.dat lukemisessa.\r\nTiedosto generoidaan uudestaan.";
inline const std::string kHallOfFameWriteFailed = "Virhe tiedoston HallOfFame.dat kirjoittamisessa";
inline const std::string kTopTenLoadFailed = "Virhe lomakkeen alustuksessa";

inline const std::string kLoadQuestion = "Haluatko ladata tallennetun pelitilanteen ja lopettaa tämän pelin?";
inline std::string gameLoaded(int level, std::int32_t totalPoints) {
    return "Peli ladattu.\n\rTaso: " + std::to_string(level) + "\n\rPisteet: " + std::to_string(totalPoints);
}
inline const std::string kLoadFailed = "Pelin lataus epäonnistui.";
inline const std::string kPaused = "Peli pysäytetty. Jatka painamalla OK.";
inline const std::string kSaveOverwriteQuestion = "Pelitilanne on tallennettuna jo ennestään. Menetät sen, jos jatkat!";
inline const std::string kGameSaved =
    "Pelitilanne tallennettu. Lopetetaan peli. MUISTA! Voit ladata tilanteen ainoastaan kerran!";
inline const std::string kSaveFailed = "Virhe pelitilanteen tallennuksessa";
inline const std::string kSystemInfoUnavailable = "System Information Is Unavailable At This Time";

}  // namespace arvuri::messages
