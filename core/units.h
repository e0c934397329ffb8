// The units every layer shares: twips, colours as 0x00BBGGRR, and the rounding of the game's old
// arithmetic. Standard C++ only, so that the rules and the drawing use the very same facts.
#pragma once

#include <cmath>
#include <cstdint>

namespace arvuri {

// Design measures are in twips (1/1440 inch); a device-independent pixel (1/96 inch) is 15 of
// them. The toolkit scales pixels for the screen.
inline constexpr int kTwipsPerPixel = 15;

// A colour as 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;
constexpr Colour RGB(int red, int green, int blue) {
    return Colour(red & 0xFF) | (Colour(green & 0xFF) << 8) | (Colour(blue & 0xFF) << 16);
}

// Floating-point values become whole numbers with halves rounded to even (2.5 to 2, 3.5 to 4),
// which is what the default rounding mode does.
inline double roundHalfEven(double value) { return std::nearbyint(value); }

}  // namespace arvuri
