// The board's gradient: overlapping three-pixel bands of solid colour, stepped linearly from a
// start colour towards an end colour, sized from twips.
#pragma once

#include <cstdint>

#include "backdrop.h"

namespace arvuri::render {

inline constexpr std::int16_t kGradientLeftToRight = 0;
inline constexpr std::int16_t kGradientTopToBottom = 1;

// The bands, in the order they are painted: width and height in twips, colours as 0x00BBGGRR.
// On a screen that is not at 96 dpi the extent is stretched to what it covers at 120 dpi. Any
// direction other than the two above gives none, and a band that covers nothing is left out.
GradientBands gradientBands(std::int32_t width, std::int32_t height, Colour startColour, Colour endColour,
                            std::int16_t direction, bool standardDpi);

// Paints the gradient on the panel for this screen, in place of the one it showed.
void gradientFill(Panel& target, std::int32_t width, std::int32_t height, Colour startColour, Colour endColour,
                  std::int16_t direction);

// True when the screen has exactly 96 logical pixels per inch (or there is no screen).
bool isStandardDpi();

}  // namespace arvuri::render
