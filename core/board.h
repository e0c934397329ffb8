// The main window's controls as plain data: what each shows, whether it is visible and
// enabled. The game's procedures change this; the window on screen mirrors it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game_state.h"

namespace arvuri {

// What a picture box shows: a pattern code 0..7, the cover of a hidden answer, or nothing.
inline constexpr std::int16_t kNoPicture = -2;
inline constexpr std::int16_t kCoverPicture = -1;

struct PictureBox {
    bool visible = false;
    bool enabled = true;
    std::int16_t picture = kNoPicture;
};

struct Label {
    bool visible = true;
    std::string caption;
};

struct MenuItem {
    bool enabled = true;
    bool checked = false;
};

// The pot's clock. A question or a window over a level in play holds it: it stops, marked to
// run again when the interruption ends.
struct TimerControl {
    bool running = false;
    bool heldForWindow = false;
};

// The board background picTausta: the level's gradient, painted anew at every round. The view
// paints it again whenever the count of paintings grows.
struct GradientPicture {
    Colour startColour = 0;
    std::uint32_t paintings = 0;  // 0: never painted, the box shows its background colour
};

struct MainWindow {
    bool visible = false;
    std::int32_t heightTwips = 0;  // outer height, title bar and menu bar included
};

struct Board {
    Board();

    std::array<PictureBox, kSlotCount> arvausPic;     // guess slots, row * 8 + column
    std::array<PictureBox, kSlotsPerRow> vastausPic;  // answer slots
    std::array<PictureBox, kPatternCount> kuviotPic;  // pattern buttons; picture = own code
    std::array<Label, kRowCount> arvausLbl;           // "1. Arvaus:" ...
    std::array<Label, kRowCount> oikeatLbl;           // right place counts
    std::array<Label, kRowCount> eiKohdallaLbl;       // wrong place counts
    Label pottiLbl, TasoLbl, pisteetLbl;
    bool tarkistaArvausEnabled = true;  // the check button

    MenuItem mnuStop, MnuTalleta, mnuLataa, Mnuaanet;
    TimerControl Timer1;
    GradientPicture picTausta;
    MainWindow window;
};

}  // namespace arvuri
