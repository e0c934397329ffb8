// Painting a backdrop with QPainter: the colour, the wood with drawTiledPixmap from the widget's
// top left corner, and the gradient's bands in order, each over the last.
#include "backdrop.h"

#include <QPainter>

namespace arvuri::render {

void Backdrop::paint(QPainter& painter, const QRect& whole) const {
    painter.fillRect(whole, colour);
    if (!wood.isNull()) painter.drawTiledPixmap(whole, wood);
    for (const GradientBand& band : gradient) painter.fillRect(band.area, band.colour);
}

Panel::Panel(QWidget* parent, QColor colour) : QWidget(parent), backdrop_{colour, {}, {}} {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::setGeometryTwips(int left, int top, int width, int height) {
    widthTwips_ = width;
    heightTwips_ = height;
    setGeometry(twipsRect(left, top, width, height));
}

// The twips given last hold while they still describe the pixel size; a hidden panel gets no
// resize events, so this is checked when asked.
double Panel::widthTwips() const {
    return twipsToPixels(widthTwips_) == width() ? widthTwips_ : double(width() * kTwipsPerPixel);
}

double Panel::heightTwips() const {
    return twipsToPixels(heightTwips_) == height() ? heightTwips_ : double(height() * kTwipsPerPixel);
}

void Panel::setWood(const QPixmap& tile) {
    backdrop_.wood = tile;
    update();
}

void Panel::setGradient(GradientBands bands) {
    backdrop_.gradient = std::move(bands);
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    backdrop_.paint(painter, rect());  // the painter keeps to the area to repaint
}

BackdropDialog::BackdropDialog(QWidget* parent, QColor colour) : QDialog(parent), backdrop_{colour, {}, {}} {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackdropDialog::setWood(const QPixmap& tile) {
    backdrop_.wood = tile;
    update();
}

void BackdropDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    backdrop_.paint(painter, rect());  // the painter keeps to the area to repaint
}

}  // namespace arvuri::render
