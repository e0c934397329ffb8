// A dialog window whose client area keeps what is drawn on it, such as its tiled wood
// background; the message dialog, the top-10 window and the about window are built on it.
#pragma once

#include <QDialog>

#include "looks.h"
#include "platform/device_context.h"

namespace arvuri::render {

class PersistentForm : public QDialog {
public:
    explicit PersistentForm(QWidget* parent = nullptr, QColor backColour = platform::toQColor(kDialogNavy));

    // The device context of the client area's persistent image, grown first to the client
    // size (a hidden window gets no resize events).
    platform::Hdc hDC();
    const QImage& clientImage() const { return client_.image(); }

    // The outer size in twips, frame and title bar included where the platform tells them.
    double outerWidthTwips() const { return frameGeometry().width() * double(kTwipsPerPixel); }
    double outerHeightTwips() const { return frameGeometry().height() * double(kTwipsPerPixel); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::PersistentImage client_;
};

}  // namespace arvuri::render
