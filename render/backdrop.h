// What a panel or a dialog shows behind its controls: a colour, the wood tile repeated from the
// top left corner, and the bands of the board's gradient; and the widgets that paint it.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <vector>

#include "looks.h"

class QPainter;

namespace arvuri::render {

// One band of a gradient: a rectangle in pixels filled with one colour.
struct GradientBand {
    QRect area;
    QColor colour;
};
using GradientBands = std::vector<GradientBand>;

struct Backdrop {
    QColor colour;
    QPixmap wood;            // none while null
    GradientBands gradient;  // over the wood, band after band

    // Paints the whole of a widget's rectangle; the wood's first tile lies at its top left corner.
    void paint(QPainter& painter, const QRect& whole) const;
};

// A panel of the board (picTausta, picStatus) that paints its backdrop under its controls.
class Panel : public QWidget {
public:
    explicit Panel(QWidget* parent = nullptr, QColor colour = Qt::black);

    // Position and size in twips, relative to the parent; converted once to pixels.
    void setGeometryTwips(int left, int top, int width, int height);
    // The size as set in twips, or the pixel size times 15 once the panel was resized otherwise.
    double widthTwips() const;
    double heightTwips() const;

    const Backdrop& backdrop() const { return backdrop_; }
    void setWood(const QPixmap& tile);
    // A new gradient takes the place of the last one.
    void setGradient(GradientBands bands);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Backdrop backdrop_;
    double widthTwips_ = 0;
    double heightTwips_ = 0;
};

// A dialog window that paints its backdrop under its controls: navy until its wood is set. The
// message dialog, the top-10 window and the about window are built on it.
class BackdropDialog : public QDialog {
public:
    explicit BackdropDialog(QWidget* parent = nullptr, QColor colour = toQColor(kDialogNavy));

    const Backdrop& backdrop() const { return backdrop_; }
    void setWood(const QPixmap& tile);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Backdrop backdrop_;
};

}  // namespace arvuri::render
