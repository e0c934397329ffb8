// Device contexts in the manner of the old drawing interface (BitBlt, FillRect, solid brushes,
// GetDeviceCaps, the desktop's DC), drawing with a QPainter on a persistent image.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>

#include "core/units.h"

namespace arvuri::platform {

// Twips to pixels, halves to even as the toolkit always rounded them.
int twipsToPixels(double twips);

class DeviceContext;
using Hdc = DeviceContext*;

// A solid brush made by CreateSolidBrush and freed by DeleteObject.
struct SolidBrush {
    QColor colour;
};
using Hbrush = SolidBrush*;

// The desktop window; there is only one.
struct DesktopWindow {};
using Hwnd = DesktopWindow*;

QColor toQColor(Colour colour);

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// An image that keeps what is drawn on it: the picture of a picture box or the client area
// of a window. It only ever grows, so a box that shrinks and grows again keeps its drawing.
class PersistentImage {
public:
    explicit PersistentImage(QSize size = {}, QColor background = Qt::black);
    ~PersistentImage();
    PersistentImage(const PersistentImage&) = delete;
    PersistentImage& operator=(const PersistentImage&) = delete;

    const QImage& image() const { return image_; }

    // Grows the image to at least this size; new parts get the background colour.
    void ensureSize(QSize size);
    // Fills the whole image with a new background colour, as setting a box's colour clears it.
    void clear(QColor background);
    // Shows the given area of the image on a widget of the given size, grown to it first.
    void paintOn(QPaintDevice& device, QSize size, const QRect& area);
    // Draws a picture at (0, 0) over what is there.
    void drawPicture(const QImage& picture);

    // The device context on this image; it lives as long as the image and needs no release.
    Hdc hDC() const;

    // Called with the changed area after every drawing call, so a widget can repaint it.
    void setChangedHandler(std::function<void(const QRect&)> handler) { changed_ = std::move(handler); }

private:
    friend bool BitBlt(Hdc, int, int, int, int, Hdc, int, int, std::uint32_t);
    friend int FillRect(Hdc, const Rect&, Hbrush);
    void changed(const QRect& area);

    QImage image_;
    QColor background_;
    std::function<void(const QRect&)> changed_;
    DeviceContext* dc_;
};

// A device context: either on a persistent image, or the desktop's (which only answers
// questions about the screen and draws nothing).
class DeviceContext {
public:
    explicit DeviceContext(PersistentImage* surface) : surface_(surface) {}
    PersistentImage* surface() const { return surface_; }

private:
    PersistentImage* surface_;
};

inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// Copies a w x h block from (xSrc, ySrc) of src to (x, y) of dest. Only SRCCOPY is known;
// what falls outside either image is left out. Returns false when nothing could be done.
bool BitBlt(Hdc dest, int x, int y, int w, int h, Hdc src, int xSrc, int ySrc, std::uint32_t rop);
// Fills the rectangle with the brush; an empty rectangle fills nothing.
int FillRect(Hdc hdc, const Rect& rect, Hbrush brush);
Hbrush CreateSolidBrush(Colour colour);
bool DeleteObject(Hbrush brush);
// LOGPIXELSX / LOGPIXELSY: the screen's logical pixels per inch, as the toolkit reports them
// (96 on an ordinary screen, offscreen and under Xvfb). Other indexes answer 0.
int GetDeviceCaps(Hdc hdc, int index);
Hwnd GetDesktopWindow();
Hdc GetDC(Hwnd window);
int ReleaseDC(Hwnd window, Hdc hdc);

// Hooks for tests: a logical DPI in place of the screen's, a look at every BitBlt, and
// counts of the brushes and desktop DCs not yet given back.
namespace testing {
void setLogicalDpi(std::optional<int> dpi);
struct BitBltCall {
    Hdc dest;
    int x, y, w, h;
    Hdc src;
    int xSrc, ySrc;
};
void setBitBltHook(std::function<void(const BitBltCall&)> hook);
int liveBrushes();
int liveDesktopDCs();
}  // namespace testing

}  // namespace arvuri::platform
