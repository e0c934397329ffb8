// A picture box whose drawing persists: it shows its image, keeps what is drawn on it across
// repaints and while hidden, and knows its size in twips.
#pragma once

#include <QWidget>

#include "platform/device_context.h"

namespace arvuri::render {

class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr, QColor backColour = Qt::black);

    // Position and size in twips, relative to the parent; converted once to pixels.
    void setGeometryTwips(int left, int top, int width, int height);
    void moveTwips(int left, int top);
    // The size as set in twips, or the pixel size times 15 once the box was resized otherwise.
    double widthTwips() const;
    double heightTwips() const;

    // The device context of the persistent image, grown first to the box's size; valid while
    // the box lives, hidden or not.
    platform::Hdc hDC();
    const QImage& image() const { return image_.image(); }

    // A new background colour clears the image to it.
    void setBackColour(QColor colour);
    // Draws a picture at the top left corner; with autoSize the box takes the picture's size.
    void setPicture(const QImage& picture, bool autoSize = true);
    // Shows what has been drawn on the image.
    void refresh() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::PersistentImage image_;
    double widthTwips_ = 0;
    double heightTwips_ = 0;
};

}  // namespace arvuri::render
