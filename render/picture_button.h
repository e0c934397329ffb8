// A push button that shows a picture behind its caption (the light wood face of the game's
// buttons), pressed by the mouse, the space bar, or Enter while it has the focus.
#pragma once

#include <QImage>
#include <QPushButton>

namespace arvuri::render {

class PictureButton : public QPushButton {
public:
    explicit PictureButton(const QString& caption, QWidget* parent = nullptr);

    // The face is drawn centred and clipped by the button; a null image leaves the plain colour.
    void setPicture(const QImage& face);
    const QImage& picture() const { return face_; }

    // Place and size in twips, relative to the parent.
    void setGeometryTwips(int left, int top, int width, int height);
    void moveTwips(int left, int top);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage face_;
};

}  // namespace arvuri::render
