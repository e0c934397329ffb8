// The gradient keeps the old arithmetic exactly: halves rounded to even, 16-bit sizes and
// channels, single-precision steps added band by band, and every failing statement skipped
// (an overflow or a division by zero leaves its target as it was).
#include "gradient_fill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace arvuri::render {

namespace {

using namespace platform;

// Stores a value the way a failing statement is skipped: out of range, the target keeps what
// it had. Floating-point values are rounded half to even first.
template <typename Int> void assignChecked(Int& target, double value) {
    const double rounded = roundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<Int>::min()) ||
        rounded > double(std::numeric_limits<Int>::max()))
        return;
    target = static_cast<Int>(rounded);
}

struct Channels {
    std::int16_t blue = 0, green = 0, red = 0;
};

Channels splitColour(Colour colour) {
    const std::int64_t value = static_cast<std::int32_t>(colour);  // the colour is a signed 32-bit value
    Channels c;
    assignChecked(c.blue, std::floor(double(value) / 65536.0));
    assignChecked(c.green, double((value - std::int64_t(c.blue) * 65536) / 256));
    assignChecked(c.red, double(value - std::int64_t(c.blue) * 65536 - std::int64_t(c.green) * 256));
    return c;
}

// One channel's change per band: the difference spread over (extent - 60) / 15 bands. A zero
// divisor or an out-of-range one leaves the step at 0.
void setStep(float& step, std::int16_t endChannel, std::int16_t startChannel, std::int16_t extent) {
    const int divisor = extent - 60;
    if (divisor == 0 || divisor < std::numeric_limits<std::int16_t>::min()) return;
    step = float(endChannel - startChannel) / float(divisor) * 15.0f;
}

// The colour channels of a band; the colour maker takes 0 to 255.
int channel(float value) { return std::clamp(int(roundHalfEven(value)), 0, 255); }

}  // namespace

bool isStandardDpi() {
    const Hwnd desktop = GetDesktopWindow();
    const Hdc hdc = GetDC(desktop);
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSX);
    ReleaseDC(desktop, hdc);
    return dpi == 96;
}

void gradientFill(Hdc hdc, std::int32_t width, std::int32_t height, Colour startColour, Colour endColour,
                  std::int16_t direction) {
    // Twips x 1.25 / 15 is twips / 12: the pixels the same extent takes at 120 dpi.
    if (!isStandardDpi()) {
        assignChecked(width, double(width) * 1.25);
        assignChecked(height, double(height) * 1.25);
    }

    const Channels start = splitColour(startColour);
    const Channels end = splitColour(endColour);

    std::int16_t H = 0;
    std::int16_t W = 0;
    assignChecked(H, double(height));
    assignChecked(W, double(width));

    float red = start.red;
    float green = start.green;
    float blue = start.blue;

    float redStep = 0, greenStep = 0, blueStep = 0;
    Rect band;
    std::int16_t count = 0;
    if (direction == kGradientLeftToRight) {
        setStep(blueStep, end.blue, start.blue, W);
        setStep(greenStep, end.green, start.green, W);
        setStep(redStep, end.red, start.red, W);
        band = {0, 0, 3, 0};
        assignChecked(band.bottom, double(float(H) / 15.0f - 2.0f));
        count = W;
    } else if (direction == kGradientTopToBottom) {
        setStep(blueStep, end.blue, start.blue, H);
        setStep(greenStep, end.green, start.green, H);
        setStep(redStep, end.red, start.red, H);
        band = {0, 0, 0, 3};
        assignChecked(band.right, double(float(W) / 15.0f - 2.0f));
        count = H;
    }

    std::int16_t n = 0;
    assignChecked(n, double(float(count) / 15.0f - 5.0f));

    for (int i = 0; i <= n; ++i) {
        const Hbrush brush = CreateSolidBrush(RGB(channel(red), channel(green), channel(blue)));
        FillRect(hdc, band, brush);
        DeleteObject(brush);
        red += redStep;
        green += greenStep;
        blue += blueStep;
        if (direction == kGradientLeftToRight) {
            ++band.left;
            ++band.right;
        } else {
            ++band.top;
            ++band.bottom;
        }
    }
}

}  // namespace arvuri::render
