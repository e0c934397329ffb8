// The gradient keeps the old arithmetic exactly: halves rounded to even, 16-bit sizes and
// channels, single-precision steps added band by band, and every failing statement skipped
// (an overflow or a division by zero leaves its target as it was). The bands are data; the
// panel paints them.
#include "gradient_fill.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace arvuri::render {

namespace {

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
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return !screen || std::lround(screen->logicalDotsPerInchX()) == 96;
}

GradientBands gradientBands(std::int32_t width, std::int32_t height, Colour startColour, Colour endColour,
                            std::int16_t direction, bool standardDpi) {
    // Twips x 1.25 / 15 is twips / 12: the pixels the same extent takes at 120 dpi.
    if (!standardDpi) {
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
    // The band's edges, right and bottom exclusive.
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int16_t count = 0;
    if (direction == kGradientLeftToRight) {
        setStep(blueStep, end.blue, start.blue, W);
        setStep(greenStep, end.green, start.green, W);
        setStep(redStep, end.red, start.red, W);
        right = 3;
        assignChecked(bottom, double(float(H) / 15.0f - 2.0f));
        count = W;
    } else if (direction == kGradientTopToBottom) {
        setStep(blueStep, end.blue, start.blue, H);
        setStep(greenStep, end.green, start.green, H);
        setStep(redStep, end.red, start.red, H);
        bottom = 3;
        assignChecked(right, double(float(W) / 15.0f - 2.0f));
        count = H;
    }

    std::int16_t n = 0;
    assignChecked(n, double(float(count) / 15.0f - 5.0f));

    GradientBands bands;
    for (int i = 0; i <= n; ++i) {
        if (right > left && bottom > top)
            bands.push_back(
                {QRect(left, top, right - left, bottom - top), QColor(channel(red), channel(green), channel(blue))});
        red += redStep;
        green += greenStep;
        blue += blueStep;
        if (direction == kGradientLeftToRight) {
            ++left;
            ++right;
        } else {
            ++top;
            ++bottom;
        }
    }
    return bands;
}

void gradientFill(Panel& target, std::int32_t width, std::int32_t height, Colour startColour, Colour endColour,
                  std::int16_t direction) {
    target.setGradient(gradientBands(width, height, startColour, endColour, direction, isStandardDpi()));
}

}  // namespace arvuri::render
