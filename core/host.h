// Everything the game needs from the world outside its rules: dialogs, sound, the clock,
// chance, files and the window. The desktop program implements it with Qt; tests script it.
#pragma once

#include <cstdint>
#include <string>

#include "game_state.h"

namespace arvuri {

struct LocalDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // The one dialog for messages (mode 1), questions (mode 2: "0" for OK, "1" for cancel),
    // name entry (mode 3) and button-less notices (any other mode, which return "" at once).
    virtual std::string showMessage(const std::string& text, std::int16_t mode) = 0;
    // Closes a dialog left open, such as a notice; does nothing when none is open.
    virtual void closeMessage() = 0;

    // Lets pending window events run: paints, timer ticks, input already queued.
    virtual void processEvents() = 0;
    // Plays a sound file and returns once it has ended; a missing or unplayable file, or no
    // sound device, returns at once in silence.
    virtual void playSoundFile(const std::string& path) = 0;

    // The folder the program and its files live in.
    virtual std::string appPath() = 0;
    virtual LocalDateTime localNow() = 0;
    // A draw uniform over [0, 1), independent of every earlier draw.
    virtual double randomUnit() = 0;

    virtual void saveHallOfFame() = 0;
    virtual void top10_Click() = 0;
    // Paints the board's gradient from the given colour down to red, then refreshes it.
    virtual void paintBoardGradient(Colour startColour) = 0;
};

}  // namespace arvuri
