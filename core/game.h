// One game: its state, the board's controls and the procedures that move it on. Each handler
// follows the game's rules step by step; everything from outside goes through Host and Store.
#pragma once

#include <cstdint>
#include <string>

#include "board.h"
#include "game_state.h"
#include "host.h"
#include "store.h"

namespace arvuri {

// The mouse buttons a click on a slot may come from.
enum class MouseButton { left, right, middle };

// The eight guess-row colours of the board gradient, filled at start-up.
void fillLevelColours(GameState& state);

// The score of row currentRow against the code, as 10 x right place + wrong place.
std::int16_t evaluateGuess(const GameState& state);

// The windows a command may open over the board.
enum class SecondaryWindow { topTen, about };

// The procedures and controls keep the game's own names, Finnish words, form names and spelling
// slips included (tarkistaArvaus_Click, uusiKierros, arvausPic, Timer1, Label3, the top-10 window's
// pisteetbl): they stay as they are, and the glossary of docs/ARCHITECTURE.md says what each is.
// Names the game never had are English: startNewGame, suspendClock, secondaryWindowClosed.
class Game {
public:
    Game(Host& host, Store& store);

    GameState state;
    Board board;
    Host& host;
    Store& store;

    // The main window's start-up: the board, the settings, the hall of fame, then a new game.
    void Form_Load();
    // Writes the settings and ends the program.
    void Form_Unload();

    // The menu command "&Uusi Peli", and the round it starts (also after loading a game).
    void uuspeli_Click();
    void uusiKierros();

    // The check button.
    void tarkistaArvaus_Click();

    // Guess entry on the slots of the row in play.
    void arvausPic_DragDrop(int index, int sourceIndex);
    void arvausPic_MouseDown(int index, MouseButton button);

    // The pot's one-second tick.
    void Timer1_Timer();

    // The pot's clock held while a window stands over a level, and let go when it closes:
    // suspending marks Timer1 held only when the clock was running, and resuming restarts only a
    // clock so marked.
    void suspendClock();
    void resumeClock();
    // Asks a question with the board hidden and the pot's clock held. "Peruuta" gives both back
    // as they were and answers false; OK shows the board and answers true, with the clock still
    // held until the caller's work ends with resumeClock.
    bool askOverBoard(const std::string& question);

    // "&Top 10 Tulokset...", also opened by the end of a game after a new entry.
    void top10_Click();
    // Opens the window: during a level the board hides and its pot holds until the window
    // closes; otherwise the window is modal over the board.
    void openOverBoard(SecondaryWindow window);
    // The top-10 or about window has closed: a pot held for it runs again and the board shows.
    void secondaryWindowClosed();

    // The hall of fame: read at start-up (rebuilt from the built-in table when it cannot be),
    // written after every new entry.
    void loadHallOfFame();
    void saveHallOfFame();
    void defaultHallOfFame();
    void insertHallOfFame(const HallOfFameEntry& entry);

    // The saved game; false when it could not be saved, or loaded, for the menu commands to report.
    bool saveGame();
    bool loadGame();

    // The dialog, with the board shown as it stands first.
    std::string showMessage(const std::string& text, MessageMode mode);

    // Lets pending events run, then plays the program's sound file when sounds are on.
    void playSound(const std::string& fileName);
    // The full path of a file in the program's folder.
    std::string programFile(const std::string& fileName) const;

private:
    // The sound setting: the check mark of "&Äänet" from and to the settings file.
    void loadSettings();
    void saveSettings();

    void startNewGame();
    // The pattern buttons follow the pause command's state.
    void alusta_kuvionapit();
    void drawSecretCode();
    void showAnswerSlots();
    void openGuessRow();
    void makeDateStamp();
    void closeMessage();
    // Resizes the window to show rows 0..row.
    void applyWindowHeightRule(int row);
    // Paints the board's gradient from the given colour down to red.
    void paintBoardGradient(Colour startColour);
    // The status panel's pot, level and points, from the state.
    void showStatus();

    void wrongGuess();
    void bankSolvedCode();
    void levelChange();
    void endOfAllLevels();
    void gameOver();
    void enterHallOfFame(const std::string& prompt);
    void revealCode();

    // The hall of fame as this game last read or stored it: what tells its own new entries
    // apart from those other games sharing the files have stored since.
    HallOfFame storedHallOfFame_;
};

}  // namespace arvuri
