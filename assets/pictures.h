// Resource paths of Arvuri's pictures, cursors and icons, built into the library arvuri_assets,
// so that no path is spelt twice. Each small picture has a "@2x" twin that Qt picks on high-DPI screens.
#pragma once

#include <iterator>

namespace arvuri::pictures {

// Pattern pictures, the hidden answer and the two count legends: 24 x 22 pixels on a grey tile.

// By pattern code; the game's own count of patterns is checked against it where both meet.
inline constexpr const char* kPatterns[] = {
    ":/pictures/pattern0.png",  // bell
    ":/pictures/pattern1.png",  // key
    ":/pictures/pattern2.png",  // green sad face
    ":/pictures/pattern3.png",  // yellow smiling face
    ":/pictures/pattern4.png",  // red heart
    ":/pictures/pattern5.png",  // black spade
    ":/pictures/pattern6.png",  // black club
    ":/pictures/pattern7.png",  // red diamond
};

// The picture of pattern code 0..7; nullptr for any other code.
constexpr const char* pattern(int code) {
    return code >= 0 && code < int(std::size(kPatterns)) ? kPatterns[code] : nullptr;
}

inline constexpr const char* kCover = ":/pictures/cover.png";             // red question mark: a hidden answer
inline constexpr const char* kRightPlace = ":/pictures/right_place.png";  // legend over the right-place counts
inline constexpr const char* kWrongPlace = ":/pictures/wrong_place.png";  // legend over the wrong-place counts

// Textures, no @2x twins: tiled or stretched anyway. Dark wood, 75 x 75, tiles seamlessly; light
// wood behind the button captions, 150 x 100.
inline constexpr const char* kWoodTile = ":/pictures/wood_tile.png";
inline constexpr const char* kButtonFace = ":/pictures/button_face.png";

// Pointing hand over the pattern buttons and guess slots, 32 x 32; the fingertip is the hot spot.
inline constexpr const char* kHandCursor = ":/pictures/hand_cursor.png";
inline constexpr int kHandCursorHotSpotX = 6;
inline constexpr int kHandCursorHotSpotY = 0;

// A hand pressing a grey tile, shown while a pattern is dragged, 32 x 32; the hot spot is the fingertip.
inline constexpr const char* kDragTile = ":/pictures/drag_tile.png";
inline constexpr int kDragTileHotSpotX = 13;
inline constexpr int kDragTileHotSpotY = 10;

// "TOP 10 TULOKSET" in gold on dark wood, 413 x 66, above the top-10 list.
inline constexpr const char* kTop10Banner = ":/pictures/top10_banner.png";

// The program's icon, a yellow light bulb, in every size a desktop asks for.
inline constexpr const char* kAppIcon16 = ":/icons/arvuri-16.png";
inline constexpr const char* kAppIcon32 = ":/icons/arvuri-32.png";
inline constexpr const char* kAppIcon48 = ":/icons/arvuri-48.png";
inline constexpr const char* kAppIcon64 = ":/icons/arvuri-64.png";
inline constexpr const char* kAppIcon128 = ":/icons/arvuri-128.png";
inline constexpr const char* kAppIcon256 = ":/icons/arvuri-256.png";
inline constexpr int kAppIconCount = 6;
inline constexpr int kAppIconSizes[kAppIconCount] = {16, 32, 48, 64, 128, 256};
inline constexpr const char* kAppIcons[kAppIconCount] = {kAppIcon16, kAppIcon32,  kAppIcon48,
                                                         kAppIcon64, kAppIcon128, kAppIcon256};

// The program's icon of the given size in pixels; nullptr for a size not listed above.
constexpr const char* appIcon(int size) {
    for (int i = 0; i < kAppIconCount; ++i) {
        if (kAppIconSizes[i] == size) return kAppIcons[i];
    }
    return nullptr;
}

inline constexpr const char* kMessageIcon16 = ":/icons/message-16.png";  // speech bubble of the message dialog
inline constexpr const char* kMessageIcon32 = ":/icons/message-32.png";
inline constexpr const char* kTop10Icon32 = ":/icons/top10-32.png";  // trophy of the top-10 window

}  // namespace arvuri::pictures
