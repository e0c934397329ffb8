// Tiling: the copies reach one tile beyond the target's outer size in each direction, so the
// whole surface is covered whatever the frame took; the image clips the rest.
#include "background_tiling.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include "persistent_form.h"
#include "picture_box.h"
#include "platform/device_context.h"

namespace arvuri::render {

namespace {

using namespace platform;

// Our geometry is in device-independent pixels at a fixed number of twips each; the toolkit
// scales them for the screen, so the screen's twips-per-pixel factor is the same both ways.
std::int64_t whole(double value) { return static_cast<std::int64_t>(roundHalfEven(value)); }

void tileOver(const std::function<Hdc()>& targetDc, double targetWidth, double targetHeight, PictureBox& tile) {
    std::int64_t maxX = whole(tile.widthTwips() + targetWidth);
    std::int64_t maxY = whole(tile.heightTwips() + targetHeight);
    maxX = maxX / kTwipsPerPixel;
    maxY = maxY / kTwipsPerPixel;
    const std::int64_t tileW = whole(tile.widthTwips()) / kTwipsPerPixel;
    const std::int64_t tileH = whole(tile.heightTwips()) / kTwipsPerPixel;
    // An empty tile would never advance; it has nothing to paint anyway.
    if (tileW <= 0 || tileH <= 0) return;

    for (std::int64_t y = 0; y <= maxY; y += tileH) {
        for (std::int64_t x = 0; x <= maxX; x += tileW) {
            BitBlt(targetDc(), int(x), int(y), int(tileW), int(tileH), tile.hDC(), 0, 0, SRCCOPY);
        }
    }
}

}  // namespace

void tileBackground(PictureBox& target, PictureBox& tile) {
    tileOver([&] { return target.hDC(); }, target.widthTwips(), target.heightTwips(), tile);
}

void tileFormBackground(PersistentForm& target, PictureBox& tile) {
    tileOver([&] { return target.hDC(); }, target.outerWidthTwips(), target.outerHeightTwips(), tile);
}

}  // namespace arvuri::render
