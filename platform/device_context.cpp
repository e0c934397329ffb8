// Device contexts drawing on persistent images with QPainter, and the desktop DC that tells the
// screen's logical DPI.
#include "device_context.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace arvuri::platform {

namespace {
// When set, GetDeviceCaps answers this value for both LOGPIXELSX and LOGPIXELSY instead of asking
// the screen.
std::optional<int> dpiOverride;
std::function<void(const testing::BitBltCall&)> bitBltHook;
// Incremented by CreateSolidBrush and decremented by DeleteObject, so a test can see brushes that
// were never freed.
int brushCount = 0;
// Incremented by GetDC and decremented by ReleaseDC, so a test can see desktop DCs that were never
// released.
int desktopDcCount = 0;
// The address of this one object is the only Hwnd that GetDesktopWindow hands out.
DesktopWindow desktop;
}  // namespace

// A half pixel goes to the even neighbour: 2.5 pixels becomes 2, and 3.5 becomes 4.
int twipsToPixels(double twips) { return static_cast<int>(roundHalfEven(twips / kTwipsPerPixel)); }

QColor toQColor(Colour colour) {
    // Red is the low byte, green the next and blue the third; any higher byte is ignored. For
    // example, 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

PersistentImage::PersistentImage(QSize size, QColor background)
    : image_(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32),
      background_(background),
      dc_(new DeviceContext(this)) {
    image_.fill(background_);
}

PersistentImage::~PersistentImage() { delete dc_; }

void PersistentImage::paintOn(QPaintDevice& device, QSize size, const QRect& area) {
    ensureSize(size);
    QPainter painter(&device);
    painter.drawImage(area, image_, area);
}

void PersistentImage::ensureSize(QSize size) {
    // Each side only grows: a 100x50 image asked for 80x70 becomes 100x70.
    const QSize wanted = image_.size().expandedTo(size);
    if (wanted == image_.size()) return;
    QImage grown(wanted, QImage::Format_RGB32);
    grown.fill(background_);
    QPainter p(&grown);
    // Source mode copies the old pixels as they are instead of blending them over the background.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = std::move(grown);
}

void PersistentImage::clear(QColor background) {
    background_ = background;
    image_.fill(background_);
    changed(image_.rect());
}

void PersistentImage::drawPicture(const QImage& picture) {
    if (picture.isNull() || image_.isNull()) return;
    QPainter p(&image_);
    p.drawImage(0, 0, picture);  // a transparent colour in the picture lets the background show
    p.end();
    changed(QRect(QPoint(0, 0), picture.size()));
}

Hdc PersistentImage::hDC() const { return dc_; }

void PersistentImage::changed(const QRect& area) {
    if (changed_) changed_(area);
}

bool BitBlt(Hdc dest, int x, int y, int w, int h, Hdc src, int xSrc, int ySrc, std::uint32_t rop) {
    // The hook sees every call, including ones refused just below.
    if (bitBltHook) bitBltHook({dest, x, y, w, h, src, xSrc, ySrc});
    if (rop != SRCCOPY || !dest || !src || !dest->surface() || !src->surface()) return false;
    PersistentImage& to = *dest->surface();
    const QImage& from = src->surface()->image();
    // Keep only the part of the block that lies inside the source image.
    const QRect wanted(xSrc, ySrc, w, h);
    // For example, xSrc = -10 and w = 30 on a 100-wide source give a part from 0 that is 20 wide,
    // and `at` moves right by 10.
    const QRect part = wanted.intersected(from.rect());
    if (part.isEmpty() || to.image_.isNull()) return true;
    const QPoint at(x + part.left() - xSrc, y + part.top() - ySrc);
    const QImage block = from.copy(part);  // a copy, since source and target may be one image
    QPainter p(&to.image_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(at, block);
    p.end();
    // Only the part that lands inside the target is reported as changed.
    to.changed(QRect(at, part.size()).intersected(to.image_.rect()));
    return true;
}

int FillRect(Hdc hdc, const Rect& rect, Hbrush brush) {
    if (!hdc || !hdc->surface() || !brush) return 0;
    const QRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // A rectangle whose right is not past its left is empty and still counts as success.
    if (area.isEmpty()) return 1;
    PersistentImage& to = *hdc->surface();
    if (to.image_.isNull()) return 1;
    QPainter p(&to.image_);
    p.fillRect(area, brush->colour);
    p.end();
    to.changed(area.intersected(to.image_.rect()));
    return 1;
}

Hbrush CreateSolidBrush(Colour colour) {
    ++brushCount;
    return new SolidBrush{toQColor(colour)};
}

bool DeleteObject(Hbrush brush) {
    if (!brush) return false;
    --brushCount;
    delete brush;
    return true;
}

int GetDeviceCaps(Hdc hdc, int index) {
    if (!hdc || (index != LOGPIXELSX && index != LOGPIXELSY)) return 0;
    if (dpiOverride) return *dpiOverride;
    // Without a QGuiApplication there is no screen to ask, so the ordinary 96 is answered.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen) return 96;
    const double dpi = index == LOGPIXELSX ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return static_cast<int>(std::lround(dpi));
}

Hwnd GetDesktopWindow() { return &desktop; }

Hdc GetDC(Hwnd window) {
    if (!window) return nullptr;
    ++desktopDcCount;
    // A DC with no surface is refused by BitBlt and FillRect, so this one can only answer
    // GetDeviceCaps.
    return new DeviceContext(nullptr);
}

int ReleaseDC(Hwnd window, Hdc hdc) {
    if (!window || !hdc || hdc->surface()) return 0;  // a picture box's DC is not given back
    --desktopDcCount;
    delete hdc;
    return 1;
}

namespace testing {
void setLogicalDpi(std::optional<int> dpi) { dpiOverride = dpi; }
void setBitBltHook(std::function<void(const BitBltCall&)> hook) { bitBltHook = std::move(hook); }
int liveBrushes() { return brushCount; }
int liveDesktopDCs() { return desktopDcCount; }
}  // namespace testing

}  // namespace arvuri::platform
