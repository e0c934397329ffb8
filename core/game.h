// One game: its state, the board's controls and the procedures that move it on. Each handler
// follows the game's rules step by step; everything from outside goes through Host.
#pragma once

#include <cstdint>
#include <string>

#include "board.h"
#include "game_state.h"
#include "host.h"

namespace arvuri {

// Mouse buttons as the slot handlers receive them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// The eight guess-row colours of the board gradient, filled at start-up.
void fillLevelColours(GameState& state);

// 10 x (right pattern, right place) + (right pattern, wrong place) of row currentRow.
std::int16_t evaluateGuess(const GameState& state);

class Game {
public:
    explicit Game(Host& host);

    GameState state;
    Board board;
    Host& host;

    // The menu command "&Uusi Peli" and the round it starts.
    void uuspeli_Click();
    void startNewGame();
    void uusiKierros();
    void drawSecretCode();
    void showAnswerSlots();
    void openGuessRow();

    // The check button.
    void tarkistaArvaus_Click();

    // Guess entry on the slots of the row in play.
    void arvausPic_DragDrop(int index, int sourceIndex);
    void arvausPic_MouseDown(int index, int button);
    void alusta_kuvionapit();

    // The pot's one-second tick.
    void Timer1_Timer();

    void insertHallOfFame(const HallOfFameEntry& entry);
    void makeDateStamp();
    void closeMessage();

    // Lets pending events run, then plays the program's sound file when sounds are on.
    void playSound(const std::string& fileName);
    // The full path of a file in the program's folder.
    std::string programFile(const std::string& fileName) const;
    // Resizes the window to show rows 0..row.
    void applyWindowHeightRule(int row);

private:
    void wrongGuess();
    void bankSolvedCode();
    void levelChange();
    void endOfAllLevels();
    void gameOver();
    void enterHallOfFame(const std::string& prompt);
    void revealCode();
};

}  // namespace arvuri
