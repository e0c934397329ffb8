// The services the game asks of the world outside its rules: the view, dialogs and windows,
// sound, the desktop, the clock and chance. The desktop program serves them with Qt; tests
// script them. Host only serves: it never calls back into the game's procedures.
//
// Re-entrancy. Everything runs on one thread, but some requests let other events run before
// they return:
// - processEvents (the game calls it only from playSound, just before a sound) paints and runs
//   the pot's tick, Timer1_Timer.
// - showMessage as a message, a question or a name entry, and showTopTen / showAbout when modal,
//   run their own event loop until the window closes: the pot's tick runs, the main window takes
//   no input.
// - A notice, modeless windows, closeMessage, playSoundFile and the rest run no handler of the game.
// Only the pot's tick ever runs inside another handler. The player's input that arrives while a
// handler runs (drops, clicks and keys on the slots, the check button, menu commands) waits, in
// order, until that handler has returned, and then runs if its control still takes it: a flow
// is never cut into, and no input is lost. The game calls boardChanged before every request
// that may block or let events run, so the view shows the board as it stands meanwhile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "messages.h"

namespace arvuri {

struct LocalDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Why the desktop could not be asked to open a file, for the player's error box.
struct ShellError {
    int number = 0;
    std::string description;
};

class Host {
public:
    virtual ~Host() = default;

    // The board's data changed: the view catches up before the game blocks.
    virtual void boardChanged() = 0;

    // The one dialog, shaped for the mode; see MessageMode for what each answers.
    virtual std::string showMessage(const std::string& text, MessageMode mode) = 0;
    // Closes a dialog left open, such as a notice; does nothing when none is open.
    virtual void closeMessage() = 0;
    // The top-10 window and the about window. Modal returns once the window has closed;
    // modeless returns at once. Either way the window's closing is reported to the game
    // (Game::secondaryWindowClosed).
    virtual void showTopTen(bool modal) = 0;
    virtual void showAbout(bool modal) = 0;

    // Lets pending window events run: paints, timer ticks, input already queued.
    virtual void processEvents() = 0;
    // Plays a sound file and returns once it has ended; a missing or unplayable file, or no
    // sound device, returns at once in silence.
    virtual void playSoundFile(const std::string& path) = 0;

    // Asks the desktop to open a file with its usual program; does not wait for it. Only a
    // failure of the request itself is reported, not what the program then makes of the file.
    virtual std::optional<ShellError> openDocument(const std::string& path) = 0;
    // The desktop's own message box with a critical-error icon and the program's title.
    virtual void showCriticalError(const std::string& text) = 0;
    // Ends the program at once: every window closes, no further event runs, and the handler
    // that asked goes no further (the desktop unwinds it with an exception of its own; the
    // game's code never catches all exceptions).
    virtual void endProgram() = 0;

    // The folder of the game's own files, its sounds and its help: the program's folder in a build
    // tree, the data folder of an install.
    virtual std::string appPath() = 0;
    virtual LocalDateTime localNow() = 0;
    // A draw uniform over [0, 1), independent of every earlier draw.
    virtual double randomUnit() = 0;
};

}  // namespace arvuri
