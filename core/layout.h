// The main window's design geometry in twips (core/units.h): what the game computes with, and
// where the board's controls stand.
#pragma once

#include <cstdint>

namespace arvuri::layout {

inline constexpr int kDesignClientWidth = 6456;
inline constexpr int kDesignClientHeight = 5388;

// The room the original window frame took: title bar, menu bar and borders. The status panel's
// bottom edge lies this far above the window's outer bottom edge.
inline constexpr int kNonClientHeight = 630;

inline constexpr int kRowCaptionTop = 600;  // arvausLbl(0)
inline constexpr int kRowSpacing = 480;
inline constexpr int kRowCaptionHeight = 375;
inline constexpr int kStatusPanelHeight = 975;  // picStatus

// The board's grid: guess slot (row, column) and the row's caption and counts share a line; the
// answer slots and the two legends stand on the top line, over the columns they belong to.
inline constexpr int kSlotLeft = 1320;  // arvausPic column 0, vastausPic 0
inline constexpr int kColumnSpacing = 480;
inline constexpr int kTopLineTop = 120;       // vastausPic, rightPlacePic, wrongPlacePic
inline constexpr int kRightPlaceLeft = 5400;  // oikeatLbl and rightPlacePic
inline constexpr int kWrongPlaceLeft = 5880;  // eiKohdallaLbl and wrongPlacePic

constexpr int columnLeft(int column) { return kSlotLeft + kColumnSpacing * column; }
constexpr int rowTop(int row) { return kRowCaptionTop + kRowSpacing * row; }

// The background (picTausta) under the rows, and the status panel (picStatus) at its design
// place; the resize handler moves the panel under the rows in play.
inline constexpr int kBackgroundWidth = 6480;
inline constexpr int kBackgroundHeight = 4452;
inline constexpr int kStatusPanelDesignTop = 4440;
inline constexpr int kStatusPanelWidth = 6495;

// On the status panel: the eight pattern buttons in a row, the check button at its right, and
// the cover of a hidden answer.
inline constexpr int kPatternButtonLeft = 1680;  // kuviotPic(0)
inline constexpr int kPatternButtonSpacing = 360;
inline constexpr int kPatternButtonTop = 120;
inline constexpr int kCheckButtonLeft = 5040;  // tarkistaArvaus
inline constexpr int kCheckButtonTop = 120;
inline constexpr int kCheckButtonWidth = 1335;
inline constexpr int kCheckButtonHeight = 735;
inline constexpr int kCoverLeft = 4200;  // vastausPiilotettuPic
inline constexpr int kCoverTop = 480;

constexpr int patternButtonLeft(int code) { return kPatternButtonLeft + kPatternButtonSpacing * code; }

// The window height rule: the window shows rows 0..row and the status panel below them.
inline std::int32_t windowHeightForRow(int row) {
    const double top = kRowCaptionTop + kRowSpacing * row;
    return static_cast<std::int32_t>(top + kRowCaptionHeight + kStatusPanelHeight + 700.0);
}

// Where the resize handler puts the status panel for a given outer window height.
inline std::int32_t statusPanelTop(std::int32_t windowHeight) {
    return windowHeight - (kNonClientHeight + kStatusPanelHeight);
}

}  // namespace arvuri::layout
