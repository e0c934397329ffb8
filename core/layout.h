// The main window's design geometry in twips (1/1440 inch, 15 per pixel at 96 dpi), for the
// parts of the layout that the game itself computes with.
#pragma once

#include <cstdint>

namespace arvuri::layout {

inline constexpr int kTwipsPerPixel = 15;

inline constexpr int kDesignClientWidth = 6456;
inline constexpr int kDesignClientHeight = 5388;

// The room the original window frame took: title bar, menu bar and borders. The status panel's
// bottom edge lies this far above the window's outer bottom edge.
inline constexpr int kNonClientHeight = 630;

inline constexpr int kRowCaptionTop = 600;     // arvausLbl(0)
inline constexpr int kRowSpacing = 480;
inline constexpr int kRowCaptionHeight = 375;
inline constexpr int kStatusPanelHeight = 975;  // picStatus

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
