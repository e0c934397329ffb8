// The picture button paints its own face: the picture, a raised (or, pressed, sunken) edge,
// the caption and a focus frame.
#include "picture_button.h"

#include <QKeyEvent>
#include <QPainter>

#include "looks.h"

namespace arvuri::render {

PictureButton::PictureButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // Never a default button: Enter presses this button only while it has the focus.
    setAutoDefault(false);
    setDefault(false);
}

void PictureButton::setPicture(const QImage& face) {
    face_ = face;
    update();
}

void PictureButton::setGeometryTwips(int left, int top, int width, int height) {
    setGeometry(twipsRect(left, top, width, height));
}

void PictureButton::moveTwips(int left, int top) { move(twipsToPixels(left), twipsToPixels(top)); }

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    p.fillRect(r, palette().button());
    if (!face_.isNull()) {
        const QPoint at((r.width() - face_.width()) / 2, (r.height() - face_.height()) / 2);
        p.drawImage(at, face_);
    }

    // The edge: light on top and left, dark below and right; the other way round when pressed.
    const QColor light(255, 255, 255, 170), shade(0, 0, 0, 110), dark(0, 0, 0, 200);
    const QColor topLeft = down ? dark : light;
    const QColor bottomRight = down ? light : dark;
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(shade);
    if (!down) {
        p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }

    const QRect textArea = down ? r.translated(1, 1) : r;
    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText)
                         : palette().color(QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        // A solid black frame two pixels wide inside the edge: it stands out from the light wood
        // as clearly as the caption does.
        QPen frame(Qt::black, 2);
        frame.setJoinStyle(Qt::MiterJoin);
        p.setPen(frame);
        p.drawRect(QRectF(textArea).adjusted(4, 4, -4, -4));
    }
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace arvuri::render
