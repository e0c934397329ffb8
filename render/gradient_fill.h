// The board's gradient: overlapping three-pixel bands of solid colour, stepped linearly from a
// start colour towards an end colour, sized from twips.
#pragma once

#include <cstdint>

#include "platform/device_context.h"

namespace arvuri::render {

inline constexpr std::int16_t kGradientLeftToRight = 0;
inline constexpr std::int16_t kGradientTopToBottom = 1;

// Paints on hdc; width and height in twips, colours as 0x00BBGGRR. Any direction other than
// the two above paints nothing.
void gradientFill(platform::Hdc hdc, std::int32_t width, std::int32_t height, Colour startColour, Colour endColour,
                  std::int16_t direction);

// True when the screen has exactly 96 logical pixels per inch.
bool isStandardDpi();

}  // namespace arvuri::render
