// The persistent picture box: a QWidget painting its own image.
#include "picture_box.h"

#include <QPaintEvent>

#include "looks.h"

namespace arvuri::render {

using platform::twipsToPixels;

PictureBox::PictureBox(QWidget* parent, QColor backColour) : QWidget(parent), image_(QSize(), backColour) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_.setChangedHandler([this](const QRect& area) { update(area); });
}

void PictureBox::setGeometryTwips(int left, int top, int width, int height) {
    widthTwips_ = width;
    heightTwips_ = height;
    setGeometry(twipsRect(left, top, width, height));
}

// The twips given last hold while they still describe the pixel size; a hidden box gets no
// resize events, so this is checked when asked.
double PictureBox::widthTwips() const {
    return twipsToPixels(widthTwips_) == width() ? widthTwips_ : double(width() * kTwipsPerPixel);
}

double PictureBox::heightTwips() const {
    return twipsToPixels(heightTwips_) == height() ? heightTwips_ : double(height() * kTwipsPerPixel);
}

platform::Hdc PictureBox::hDC() {
    image_.ensureSize(size());
    return image_.hDC();
}

void PictureBox::moveTwips(int left, int top) { move(twipsToPixels(left), twipsToPixels(top)); }

void PictureBox::setBackColour(QColor colour) { image_.clear(colour); }

void PictureBox::setPicture(const QImage& picture, bool autoSize) {
    if (autoSize && !picture.isNull()) {
        resize(picture.size());
    }
    image_.ensureSize(size());
    image_.drawPicture(picture);
}

void PictureBox::paintEvent(QPaintEvent* event) { image_.paintOn(*this, size(), event->rect()); }

void PictureBox::resizeEvent(QResizeEvent* event) {
    image_.ensureSize(size());
    QWidget::resizeEvent(event);
}

}  // namespace arvuri::render
