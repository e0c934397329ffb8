// Draws every picture, cursor and icon of Arvuri with QPainter and writes them as PNG files.
// Usage: make_pictures <pictures folder> <icons folder>; assets/make_assets runs it.

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Draw = std::function<void(QPainter&)>;

// Both folders are set once in main from the command line before anything is drawn; saveIcon reads
// iconsDir, while pictures get their folder passed in.
QString picturesDir;
QString iconsDir;
// Set by save on any failed write and never cleared, so every other file is still attempted and
// main returns 1 at the end.
bool failed = false;

// Straight alpha from premultiplied, each channel c * 255 / alpha rounded to the nearest, in integers.
// Qt's own conversion, which saving would do, multiplies by the processor's approximate reciprocal of
// alpha, and that differs between makes of processor: the same drawing saved on two machines came
// out 1 apart in some half-transparent pixels of the icons' edges.
QImage unpremultiplied(const QImage& image) {
    // The result is straight-alpha ARGB32 of the same size. Example: a premultiplied red of 64 at
    // alpha 128 becomes (64 * 255 + 64) / 128 = 128.
    QImage straight(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(straight.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(from[x]);
            // Adding alpha / 2 before the integer division rounds to the nearest value. A fully
            // transparent pixel gets all channels 0, which also avoids dividing by zero.
            const auto channel = [alpha](int c) { return alpha == 0 ? 0 : (c * 255 + alpha / 2) / alpha; };
            to[x] = qRgba(channel(qRed(from[x])), channel(qGreen(from[x])), channel(qBlue(from[x])), alpha);
        }
    }
    return straight;
}

void save(const QImage& image, const QString& path) {
    // Only premultiplied images, the ones render makes, are converted. The wood images are RGB32
    // and are written as they are.
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    if (!(premultiplied ? unpremultiplied(image) : image).save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        failed = true;
    }
}

// Renders a drawing given in logical pixels at the given device scale.
QImage render(QSize logical, double scale, const Draw& draw) {
    // The device size is the logical size times the scale, rounded. Example: a 24 x 22 tile at 2.0
    // gives 48 x 44, and a 32-unit icon at 0.5 gives 16 x 16.
    QImage image(qRound(logical.width() * scale), qRound(logical.height() * scale),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are undefined, so it is cleared first; whatever the drawing leaves
    // untouched stays transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling before drawing lets every draw function work in logical coordinates whatever the
    // output size.
    p.scale(scale, scale);
    draw(p);
    // The painter is ended before the image is returned, so all painting has reached the image.
    p.end();
    return image;
}

// A small picture gets a twice-as-large copy "name@2x.png" that Qt picks on high-DPI screens.
void savePicture(const QString& dir, const QString& name, QSize logical, const Draw& draw) {
    // The same drawing is rendered twice, so the 1x and 2x files differ only in resolution.
    save(render(logical, 1.0, draw), dir + "/" + name + ".png");
    save(render(logical, 2.0, draw), dir + "/" + name + "@2x.png");
}

QColor grey(int v) { return QColor(v, v, v); }

QPen outline(const QColor& colour, double width = 1.0) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QLinearGradient vertical(double top, double bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// ---------------------------------------------------------------- the grey raised tile, 24 x 22

constexpr double kTileW = 24;
constexpr double kTileH = 22;

void drawTile(QPainter& p, QRectF r = QRectF(0, 0, kTileW, kTileH)) {
    // The half-unit inset puts a 1-unit outline on pixel centres, so it stays crisp and inside the
    // image.
    const QRectF outer = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath body;
    body.addRoundedRect(outer, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(r.top(), r.bottom(), grey(0xd8), grey(0x9c)));
    p.drawPath(body);
    // Bevel: light along the top and left, shade along the bottom and right, so the tile looks raised.
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1, Qt::SolidLine, Qt::FlatCap));
    // Each bevel line stops 2 units short of the corners, so it does not run across the rounded
    // corners of radius 3.
    p.drawLine(QPointF(inner.left() + 2, inner.top()), QPointF(inner.right() - 2, inner.top()));
    p.drawLine(QPointF(inner.left(), inner.top() + 2), QPointF(inner.left(), inner.bottom() - 2));
    p.setPen(QPen(QColor(0, 0, 0, 70), 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(inner.left() + 2, inner.bottom()), QPointF(inner.right() - 2, inner.bottom()));
    p.drawLine(QPointF(inner.right(), inner.top() + 2), QPointF(inner.right(), inner.bottom() - 2));
    // The outline is stroked last, over the bevel lines' ends.
    p.setPen(outline(grey(0x55)));
    p.drawPath(body);
}

// A shape with a vertical gradient fill and a dark outline.
void fillShape(QPainter& p, const QPainterPath& shape, const QColor& top, const QColor& bottom, const QColor& edge,
               double edgeWidth = 1.0) {
    // The gradient spans the shape's own bounding box, so the top colour sits at the shape's top
    // wherever it is placed.
    const QRectF b = shape.boundingRect();
    p.setBrush(vertical(b.top(), b.bottom(), top, bottom));
    // A fully transparent edge colour means no outline at all, rather than stroking an invisible
    // pen.
    p.setPen(edge.alpha() == 0 ? QPen(Qt::NoPen) : outline(edge, edgeWidth));
    p.drawPath(shape);
}

// A soft white gloss spot that makes a shape look rounded.
void gloss(QPainter& p, QPointF centre, double rx, double ry, int alpha = 170) {
    // The radius is the longer semi-axis, so the spot fades to nothing at its long ends. Along the
    // short axis the ellipse cuts it off partway; with rx 1.6 and ry 3.2 the sides end near half
    // strength.
    QRadialGradient g(centre, std::max(rx, ry));
    g.setColorAt(0, QColor(255, 255, 255, alpha));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, rx, ry);
}

// ---------------------------------------------------------------- the eight patterns

void drawBell(QPainter& p) {
    QPainterPath body;
    body.moveTo(4.8, 17);
    body.cubicTo(7, 15.6, 7.4, 13.5, 7.4, 10.5);
    body.cubicTo(7.4, 6.6, 9.2, 4.2, 12, 4.2);
    body.cubicTo(14.8, 4.2, 16.6, 6.6, 16.6, 10.5);
    body.cubicTo(16.6, 13.5, 17, 15.6, 19.2, 17);
    body.closeSubpath();
    // Clapper first, so the bell's lip lies over it.
    p.setPen(outline(QColor(0x4a, 0x2c, 0x00)));
    p.setBrush(QColor(0x8a, 0x5a, 0x10));
    p.drawEllipse(QPointF(12, 18.4), 1.9, 1.7);
    p.drawEllipse(QPointF(12, 3.6), 1.4, 1.3);  // the hanging loop
    fillShape(p, body, QColor(0xf8, 0xc8, 0x48), QColor(0xb0, 0x68, 0x00), QColor(0x50, 0x2c, 0x00));
    // A rim band near the lip.
    p.setPen(QPen(QColor(0x9a, 0x60, 0x00), 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7.2, 14.8), QPointF(16.8, 14.8));
    gloss(p, QPointF(10, 8.5), 1.6, 3.2, 200);
}

void drawKey(QPainter& p) {
    QPainterPath shape;
    shape.addEllipse(QPointF(7, 11), 4.2, 4.2);
    QPainterPath shaft;
    shaft.addRect(QRectF(10, 9.8, 10.2, 2.6));
    QPainterPath bit;
    bit.addRect(QRectF(15.4, 12, 1.8, 3.6));
    bit.addRect(QRectF(18.4, 12, 1.8, 4.6));
    // The ring, the shaft and the bit are merged into one outline, and the hole is then cut from
    // it. The fill and the single outline then treat the key as one shape.
    shape = shape.united(shaft).united(bit);
    QPainterPath hole;
    hole.addEllipse(QPointF(6.6, 11), 1.7, 1.7);
    shape = shape.subtracted(hole);
    fillShape(p, shape, QColor(0x4a, 0x6a, 0xa6), QColor(0x16, 0x26, 0x4a), QColor(0x0e, 0x1a, 0x30));
    gloss(p, QPointF(5.5, 8.6), 1.6, 1.1, 150);
}

QPainterPath faceCircle() {
    QPainterPath face;
    // A circle of radius 8 centred on (12, 11), the middle of the 24 x 22 tile.
    face.addEllipse(QPointF(12, 11), 8, 8);
    return face;
}

void drawFaceFeatures(QPainter& p, const QColor& ink, bool smiling) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(9.3, 8.6), 1.15, 1.5);
    p.drawEllipse(QPointF(14.7, 8.6), 1.15, 1.5);
    QPainterPath mouth;
    // The smile's control point lies below its ends, so the curve sags into a smile. The sad
    // mouth's control point lies above, so it arches into a frown.
    if (smiling) {
        mouth.moveTo(7.6, 12.2);
        mouth.quadTo(12, 18.2, 16.4, 12.2);
    } else {
        mouth.moveTo(8.2, 16.2);
        mouth.quadTo(12, 11.4, 15.8, 16.2);
    }
    // The brush is cleared so the open mouth curve is only stroked; a brush would fill it as if
    // closed.
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(ink, 1.4));
    p.drawPath(mouth);
}

void drawSadFace(QPainter& p) {
    fillShape(p, faceCircle(), QColor(0x50, 0xb0, 0x48), QColor(0x1a, 0x6a, 0x1a), QColor(0x0c, 0x3a, 0x0c));
    gloss(p, QPointF(9, 6.5), 3, 2, 110);
    drawFaceFeatures(p, QColor(0x0a, 0x2a, 0x0a), false);
    // Brows slanting up towards the middle make the sad face unmistakable even when small.
    p.setPen(outline(QColor(0x0a, 0x2a, 0x0a), 1.0));
    p.drawLine(QPointF(7.8, 6.6), QPointF(10.6, 5.6));
    p.drawLine(QPointF(16.2, 6.6), QPointF(13.4, 5.6));
}

void drawSmilingFace(QPainter& p) {
    fillShape(p, faceCircle(), QColor(0xff, 0xf6, 0x90), QColor(0xf6, 0xc8, 0x10), QColor(0x6a, 0x4a, 0x00));
    gloss(p, QPointF(9, 6.5), 3, 2, 160);
    drawFaceFeatures(p, QColor(0x3a, 0x24, 0x00), true);
}

QPainterPath heartPath() {
    QPainterPath p;
    p.moveTo(12, 18.8);
    p.cubicTo(9.2, 16.3, 4.2, 13, 4.2, 8.8);
    p.cubicTo(4.2, 5.9, 6.2, 4.2, 8.4, 4.2);
    p.cubicTo(10.2, 4.2, 11.4, 5.4, 12, 6.9);
    p.cubicTo(12.6, 5.4, 13.8, 4.2, 15.6, 4.2);
    p.cubicTo(17.8, 4.2, 19.8, 5.9, 19.8, 8.8);
    p.cubicTo(19.8, 13, 14.8, 16.3, 12, 18.8);
    p.closeSubpath();
    return p;
}

void drawHeart(QPainter& p) {
    fillShape(p, heartPath(), QColor(0xee, 0x30, 0x30), QColor(0xa8, 0x08, 0x10), QColor(0x50, 0x00, 0x00));
    gloss(p, QPointF(8.2, 7.6), 1.8, 1.5, 150);
}

void drawSpade(QPainter& p) {
    QPainterPath s;
    s.moveTo(12, 3.4);
    s.cubicTo(14.6, 6.6, 19.6, 9.2, 19.6, 12.6);
    s.cubicTo(19.6, 14.9, 17.9, 16.1, 16.1, 16.1);
    s.cubicTo(14.8, 16.1, 13.7, 15.4, 12.9, 14.3);
    s.cubicTo(13.1, 16.4, 13.9, 17.7, 15.6, 18.8);
    s.lineTo(8.4, 18.8);
    s.cubicTo(10.1, 17.7, 10.9, 16.4, 11.1, 14.3);
    s.cubicTo(10.3, 15.4, 9.2, 16.1, 7.9, 16.1);
    s.cubicTo(6.1, 16.1, 4.4, 14.9, 4.4, 12.6);
    s.cubicTo(4.4, 9.2, 9.4, 6.6, 12, 3.4);
    s.closeSubpath();
    fillShape(p, s, grey(0x3a), grey(0x08), grey(0x00));
    gloss(p, QPointF(9.2, 10.4), 1.3, 1.8, 90);
}

void drawClub(QPainter& p) {
    QPainterPath c;
    c.addEllipse(QPointF(12, 7.4), 3.6, 3.6);
    c.addEllipse(QPointF(7.8, 12.6), 3.6, 3.6);
    c.addEllipse(QPointF(16.2, 12.6), 3.6, 3.6);
    c.addEllipse(QPointF(12, 11.6), 2.4, 2.4);
    QPainterPath stem;
    stem.moveTo(11.1, 12);
    stem.cubicTo(11, 15.6, 10.2, 17.6, 8.4, 18.9);
    stem.lineTo(15.6, 18.9);
    stem.cubicTo(13.8, 17.6, 13, 15.6, 12.9, 12);
    stem.closeSubpath();
    // The overlapping circles and the stem are merged into one outline, so the pen traces only the
    // club's outer edge and not the seams inside.
    c = c.united(stem).simplified();
    fillShape(p, c, grey(0x3a), grey(0x08), grey(0x00));
    gloss(p, QPointF(11, 6.2), 1.2, 1.0, 90);
    gloss(p, QPointF(6.8, 11.4), 1.2, 1.0, 90);
    gloss(p, QPointF(15.2, 11.4), 1.2, 1.0, 90);
}

void drawDiamond(QPainter& p) {
    QPainterPath d;
    d.moveTo(12, 3.2);
    d.quadTo(15, 7.6, 18.6, 11);
    d.quadTo(15, 14.4, 12, 18.8);
    d.quadTo(9, 14.4, 5.4, 11);
    d.quadTo(9, 7.6, 12, 3.2);
    d.closeSubpath();
    fillShape(p, d, QColor(0xff, 0x78, 0x60), QColor(0xe0, 0x24, 0x18), QColor(0x58, 0x00, 0x00));
    // A light facet on the upper left gives the diamond a cut-stone look.
    QPainterPath facet;
    facet.moveTo(12, 5.4);
    facet.quadTo(10, 8.4, 7.6, 11);
    facet.lineTo(12, 11);
    facet.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 190, 150));
    p.drawPath(facet);
}

const std::vector<Draw> kPatternSymbols = {drawBell,  drawKey,   drawSadFace, drawSmilingFace,
                                           drawHeart, drawSpade, drawClub,    drawDiamond};

// ---------------------------------------------------------------- cover and legends

void drawCover(QPainter& p) {
    drawTile(p);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(19);
    QPainterPath mark;
    // The text is laid out at the origin, and its bounding box is then used to move the mark's
    // centre onto the tile's centre (12, 11).
    mark.addText(0, 0, font, "?");
    const QRectF b = mark.boundingRect();
    mark.translate(12 - b.center().x(), 11 - b.center().y());
    p.setPen(outline(QColor(0x60, 0x00, 0x00), 0.8));
    p.setBrush(vertical(2, 20, QColor(0xf0, 0x30, 0x30), QColor(0xb0, 0x00, 0x00)));
    p.drawPath(mark);
}

// Two rows of three dots; the red dots are at the given columns of the upper and lower row.
void drawLegend(QPainter& p, int upperRed, int lowerRed) {
    drawTile(p);
    const double xs[3] = {6.5, 12, 17.5};
    const double ys[2] = {7, 15};
    const QPointF a(xs[upperRed], ys[0]);
    const QPointF b(xs[lowerRed], ys[1]);
    // A faint link between the two red dots shows which ones belong together.
    p.setPen(QPen(QColor(0xa0, 0x20, 0x20, 150), 1.0, Qt::DotLine, Qt::RoundCap));
    p.drawLine(a, b);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            const bool red = col == (row == 0 ? upperRed : lowerRed);
            const QPointF c(xs[col], ys[row]);
            p.setPen(outline(red ? QColor(0x50, 0x00, 0x00) : grey(0x40), 0.8));
            p.setBrush(red ? QColor(0xe0, 0x18, 0x18) : grey(0x80));
            // Red dots have radius 2.4 against the grey dots' 1.8, so the marked pair stands out
            // even at 1x.
            p.drawEllipse(c, red ? 2.4 : 1.8, red ? 2.4 : 1.8);
        }
    }
}

// ---------------------------------------------------------------- the hand

// A pointing hand in a 32 x 32 box, the tip of the index finger at (6, 0).
void drawHand(QPainter& p) {
    QPainterPath hand;
    hand.moveTo(4.5, 2.5);
    // The arc's box spans 4.5 to 8.5 from y 0.5, so its top reaches the pixel that
    // kHandCursorHotSpotX/Y (6, 0) in pictures.h name as the hot spot.
    hand.arcTo(QRectF(4.5, 0.5, 4, 4), 180, -180);  // tip of the index finger, centred on pixel 6
    hand.lineTo(8.5, 11.5);
    hand.arcTo(QRectF(8.5, 9.5, 4, 4), 180, -180);  // knuckles of the folded fingers
    hand.arcTo(QRectF(12.5, 10.5, 4, 4), 180, -180);
    hand.arcTo(QRectF(16.5, 12, 3.5, 3.5), 180, -180);
    hand.lineTo(20, 19);
    hand.cubicTo(20, 22.5, 18.8, 24, 17.5, 25.5);
    hand.lineTo(7.5, 25.5);
    hand.cubicTo(5.6, 23.6, 4.2, 22.4, 2.6, 20.2);  // heel of the hand down to the thumb
    hand.lineTo(0.9, 17.4);
    hand.cubicTo(-0.1, 15.6, 1.3, 13.4, 2.8, 14.9);  // thumb tip
    hand.lineTo(4.5, 15.8);
    hand.closeSubpath();
    p.setPen(outline(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    // Creases between the folded fingers and along the thumb.
    p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(8.5, 11.5), QPointF(8.5, 15));
    p.drawLine(QPointF(12.5, 12), QPointF(12.5, 15.5));
    p.drawLine(QPointF(16.5, 13.5), QPointF(16.5, 16));
    p.setPen(outline(Qt::black, 1.0));
    p.drawLine(QPointF(4.5, 15.8), QPointF(6.2, 18.5));
    // Cuff.
    p.setBrush(Qt::white);
    // The cuff is drawn after the hand, with a white brush and the black outline pen, so it covers
    // the hand's bottom edge.
    p.drawRect(QRectF(6.5, 25.5, 12, 5));
}

void drawDragTile(QPainter& p) {
    // The tile is shifted by one unit inside the 32 x 32 box.
    drawTile(p, QRectF(1, 1, kTileW, kTileH));
    p.save();
    // The hand is scaled by 0.72 and its fingertip point (6.5, 0) is moved to (13 - 4.68 + 4.68,
    // 10) = (13, 10). That is the hot spot kDragTileHotSpotX/Y give in pictures.h.
    p.translate(13 - 6.5 * 0.72, 10);
    p.scale(0.72, 0.72);
    drawHand(p);
    p.restore();
}

// ---------------------------------------------------------------- wood

// Value noise on a lattice that wraps around, so a texture built from it tiles without seams.
class PeriodicNoise {
public:
    // The lattice values come from a linear congruential generator wrapping modulo 2^32, seeded
    // from seed. The top 24 bits of each state become a float in [0, 1), so the same seed gives
    // the same picture on every run. v_ holds the cells row by row.
    PeriodicNoise(int cellsX, int cellsY, std::uint32_t seed) : cx_(cellsX), cy_(cellsY), v_(size_t(cellsX * cellsY)) {
        std::uint32_t s = seed;
        for (float& f : v_) {
            s = s * 1664525u + 1013904223u;
            f = float(s >> 8) / float(1u << 24);
        }
    }
    // u and v run from 0 to 1 over one period.
    double at(double u, double v) const {
        // u and v in [0, 1) map to lattice coordinates in [0, cellsX) and [0, cellsY).
        const double x = u * cx_, y = v * cy_;
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = smooth(x - x0), fy = smooth(y - y0);
        const double a = cell(x0, y0), b = cell(x0 + 1, y0), c = cell(x0, y0 + 1), d = cell(x0 + 1, y0 + 1);
        // Bilinear interpolation between the four surrounding cells, with the smoothed weights fx
        // and fy.
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }

private:
    // The smoothstep 3t² - 2t³ has zero slope at 0 and 1, so cell borders leave no visible
    // creases.
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    double cell(int x, int y) const {
        // Indices wrap in both directions. With cx_ = 3, x = -1 gives 2 and x = 3 gives 0, so the
        // neighbour of the last cell is the first one, and the noise repeats over one period.
        x = ((x % cx_) + cx_) % cx_;
        y = ((y % cy_) + cy_) % cy_;
        return v_[size_t(y * cx_ + x)];
    }
    int cx_, cy_;
    std::vector<float> v_;
};

struct WoodColours {
    QColor dark, mid, light;
};

QColor mix(const QColor& a, const QColor& b, double t) {
    // t is clamped, so a caller's weights that add up to more than 1 (0.6 + 0.3 + 0.15 = 1.05)
    // saturate at b. The result is always opaque.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Grain runs along x. Every term is periodic over the image, so the result tiles seamlessly.
QImage wood(int w, int h, int rings, const WoodColours& c, std::uint32_t seed) {
    // Each layer has its own cell counts and seed, and each repeats exactly over the image. The
    // wood therefore tiles.
    const PeriodicNoise warp(2, 3, seed);
    const PeriodicNoise warpFine(4, 7, seed + 1);
    // With h cells down, there is one lattice row per pixel row, giving thin streaks along the
    // grain.
    const PeriodicNoise fibres(3, h, seed + 2);  // one value per pixel row: long thin streaks
    const PeriodicNoise fibresWide(5, std::max(4, h / 3), seed + 3);
    // For the 75-pixel tile this is 25 cells across and 75 down, a fine grain of dark flecks.
    const PeriodicNoise speckle(w / 3, h, seed + 4);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            // rings is an integer, so v * rings changes by a whole number between v = 0 and v = 1,
            // and the ring pattern repeats across the top and bottom edges. The two warp terms
            // shift the rings by up to 0.52 of a ring.
            double t = v * rings + 0.3 * warp.at(u, v) + 0.22 * warpFine.at(u, v);
            // Only the position within the current ring, 0 to 1, is kept.
            t -= std::floor(t);
            // Late wood: a dark band in each growth ring, with a softer edge on one side.
            const double band = t < 0.8 ? std::pow(t / 0.8, 5.0) : std::pow((1 - t) / 0.2, 1.5);
            const double fibre = 0.6 * fibres.at(u, v) + 0.4 * fibresWide.at(u, v);
            QColor col = mix(c.mid, c.light, 0.8 * fibre * fibre);
            // The late-wood band, low fibre values and the speckle all pull the colour towards
            // dark, each with its own weight.
            col = mix(col, c.dark, 0.6 * band + 0.3 * (1 - fibre) * (1 - fibre) + 0.15 * speckle.at(u, v));
            image.setPixel(x, y, col.rgb());
        }
    }
    return image;
}

const WoodColours kDarkWood{QColor(0x2a, 0x14, 0x08), QColor(0x5c, 0x30, 0x16), QColor(0x7a, 0x44, 0x20)};
const WoodColours kLightWood{QColor(0xc0, 0x8c, 0x50), QColor(0xe2, 0xb8, 0x7e), QColor(0xf4, 0xd6, 0xa4)};

// ---------------------------------------------------------------- the top-10 banner

void drawStar(QPainter& p, QPointF centre, double outer, double inner) {
    // The ten points alternate between the outer and inner radius, 36° apart, starting straight
    // up, which gives a five-pointed star.
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
}

const QColor kGold(224, 187, 64);

QLinearGradient goldGradient(double top, double bottom) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0.0, QColor(0xff, 0xf0, 0xb0));
    g.setColorAt(0.45, kGold);
    g.setColorAt(1.0, QColor(0x9a, 0x70, 0x18));
    return g;
}

void drawBanner(QPainter& p, const QImage& woodImage) {
    const QRectF all(0, 0, 413, 66);
    // The wood is stretched over the whole 413 x 66 logical banner. At 2x, main passes an 826 x
    // 132 texture, so there is one texel per device pixel.
    p.drawImage(all, woodImage);
    // Darken the edges a little so the gold stands out.
    QLinearGradient shade(0, 0, 0, 66);
    shade.setColorAt(0, QColor(0, 0, 0, 90));
    shade.setColorAt(0.5, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 110));
    p.fillRect(all, shade);
    // Double gold frame.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(goldGradient(0, 66)), 2.0));
    p.drawRoundedRect(all.adjusted(3, 3, -3, -3), 6, 6);
    p.setPen(QPen(QColor(224, 187, 64, 150), 1.0));
    p.drawRoundedRect(all.adjusted(7.5, 7.5, -7.5, -7.5), 4, 4);

    QFont font("DejaVu Serif");
    font.setBold(true);
    // The largest size whose text leaves room for the stars at both ends.
    QPainterPath text;
    // The font shrinks from 36 px down to 16 px until the text is at most 300 units wide. Centred
    // in 413, it then ends before x = 56.5, clear of the stars, whose 12-unit points reach x = 44
    // and x = 369. If nothing fits, the text stays at 16 px.
    for (int px = 36; px >= 16; --px) {
        font.setPixelSize(px);
        text = QPainterPath();
        text.addText(0, 0, font, "TOP 10 TULOKSET");
        if (text.boundingRect().width() <= 300) break;
    }
    const QRectF b = text.boundingRect();
    // The text's centre is moved to (206.5, 33), the middle of the banner.
    text.translate(206.5 - b.center().x(), 33 - b.center().y());
    // The box is measured again after the move, so the gold gradient spans the text where it now
    // stands.
    const QRectF tb = text.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawPath(text.translated(1.8, 2.2));  // drop shadow
    p.setPen(QPen(QColor(0x3a, 0x22, 0x00), 1.2));
    p.setBrush(goldGradient(tb.top(), tb.bottom()));
    p.drawPath(text);

    p.setPen(QPen(QColor(0x5a, 0x3a, 0x00), 0.8));
    p.setBrush(goldGradient(20, 46));
    for (double x : {32.0, 381.0}) drawStar(p, QPointF(x, 33), 12, 5);
}

// ---------------------------------------------------------------- icons

// Pen width for an icon drawn in a 32-unit box at the given pixel size: about one pixel per 32, never thinner than one
// pixel.
double iconPen(int size, double perThirtyTwo = 1.0) {
    // The function returns a logical width whose device width is max(1, perThirtyTwo * max(1, size
    // / 40)) pixels. Example: at size 16 it returns 2 units, which is one pixel. At 256, 1.0 gives
    // 0.8 units, which is 6.4 pixels.
    const double k = size / 32.0;
    return std::max(1.0, perThirtyTwo * std::max(1.0, size / 40.0)) / k;
}

void drawBulb(QPainter& p, int size) {
    // Detail grows with the size. The glow appears from 48 px, the filament from 32 px and the
    // threads from 24 px, so the 16-pixel icon keeps only the glass, the gloss and the base.
    if (size >= 48) {  // a soft glow behind the glass
        QRadialGradient glow(QPointF(16, 11.5), 15);
        glow.setColorAt(0.55, QColor(255, 230, 80, 120));
        glow.setColorAt(1, QColor(255, 230, 80, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(16, 11.5), 15, 15);
    }
    QPainterPath glass;
    glass.moveTo(12.2, 22.5);
    glass.lineTo(12.2, 20.5);
    glass.cubicTo(11.6, 18.4, 6.5, 16.4, 6.5, 11.5);
    // The top half of a circle centred on (16, 11.5) with radius 9.5, swept clockwise from its
    // left point to its right.
    glass.arcTo(QRectF(6.5, 2, 19, 19), 180, -180);
    glass.cubicTo(25.5, 16.4, 20.4, 18.4, 19.8, 20.5);
    glass.lineTo(19.8, 22.5);
    glass.closeSubpath();
    QRadialGradient fill(QPointF(13, 8.5), 13);
    fill.setColorAt(0, QColor(0xff, 0xfd, 0xe0));
    fill.setColorAt(0.35, QColor(0xff, 0xea, 0x50));
    fill.setColorAt(1, QColor(0xf0, 0xa8, 0x00));
    p.setBrush(fill);
    p.setPen(outline(QColor(0x80, 0x56, 0x00), iconPen(size)));
    p.drawPath(glass);
    if (size >= 32) {  // filament
        QPainterPath f;
        f.moveTo(14, 22);
        f.lineTo(13.6, 15.5);
        // Six zigzag segments share the 4.8 units between x 13.6 and 18.4. Odd steps rise to y
        // 14.3 and even ones fall back to 15.5.
        const double step = (18.4 - 13.6) / 6;
        for (int i = 1; i <= 6; ++i) f.lineTo(13.6 + step * i, i % 2 ? 14.3 : 15.5);
        f.lineTo(18, 22);
        p.setBrush(Qt::NoBrush);
        p.setPen(outline(QColor(0xc0, 0x50, 0x00), iconPen(size, 0.8)));
        p.drawPath(f);
    }
    // The gloss is drawn after the filament, so the highlight lies over it.
    gloss(p, QPointF(11.5, 7.5), 2.4, 3.4, 220);
    // Screw base with threads and the contact.
    const QRectF base(11.2, 22.5, 9.6, 6.3);
    QLinearGradient metal(base.left(), 0, base.right(), 0);
    metal.setColorAt(0, grey(0x90));
    metal.setColorAt(0.35, grey(0xf0));
    metal.setColorAt(1, grey(0x70));
    p.setBrush(metal);
    p.setPen(outline(grey(0x38), iconPen(size)));
    p.drawRoundedRect(base, 1.2, 1.2);
    if (size >= 24) {
        p.setPen(outline(grey(0x50), iconPen(size, 0.7)));
        p.drawLine(QPointF(11.6, 24.6), QPointF(20.4, 24.1));
        p.drawLine(QPointF(11.6, 26.7), QPointF(20.4, 26.2));
    }
    p.setPen(outline(grey(0x20), iconPen(size)));
    p.setBrush(grey(0x40));
    p.drawRoundedRect(QRectF(13.5, 28.8, 5, 2.4), 1, 1);
}

void drawSpeechBubble(QPainter& p, int size) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 3, 28, 19.5), 6, 6);
    QPainterPath tail;
    tail.moveTo(7.5, 19);
    tail.lineTo(5.5, 29);
    tail.lineTo(15, 20);
    tail.closeSubpath();
    bubble = bubble.united(tail);
    p.setPen(outline(QColor(0x1c, 0x34, 0x66), iconPen(size, 1.2)));
    p.setBrush(vertical(3, 29, QColor(0xff, 0xff, 0xff), QColor(0xb8, 0xd0, 0xf4)));
    p.drawPath(bubble);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1c, 0x34, 0x66));
    for (double x : {10.0, 16.0, 22.0}) p.drawEllipse(QPointF(x, 12.8), 2.1, 2.1);
}

void drawTrophy(QPainter& p, int size) {
    const double pen = iconPen(size);
    // Handles behind the cup.
    p.setBrush(Qt::NoBrush);
    // Each handle is stroked twice: first a wider dark stroke, then a narrower gold one, which
    // leaves a dark edge on both sides. Both come before the cup, which covers their inner ends.
    // Arc angles are in sixteenths of a degree: both start at the top, the left one sweeps round
    // the left side and the right one round the right.
    p.setPen(QPen(QColor(0x6a, 0x48, 0x00), 2.6 + pen, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(3, 5, 9, 9), 90 * 16, 180 * 16);
    p.drawArc(QRectF(20, 5, 9, 9), 90 * 16, -180 * 16);
    p.setPen(QPen(kGold, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(3, 5, 9, 9), 90 * 16, 180 * 16);
    p.drawArc(QRectF(20, 5, 9, 9), 90 * 16, -180 * 16);

    QPainterPath cup;
    cup.moveTo(7, 3);
    cup.lineTo(25, 3);
    cup.cubicTo(25, 12, 21.5, 17.5, 17.4, 18.5);
    cup.lineTo(17.4, 22);
    cup.lineTo(14.6, 22);
    cup.lineTo(14.6, 18.5);
    cup.cubicTo(10.5, 17.5, 7, 12, 7, 3);
    cup.closeSubpath();
    QLinearGradient g(7, 0, 25, 0);
    g.setColorAt(0, QColor(0xc8, 0x90, 0x18));
    g.setColorAt(0.3, QColor(0xff, 0xf0, 0xa0));
    g.setColorAt(0.6, kGold);
    g.setColorAt(1, QColor(0x98, 0x68, 0x10));
    p.setBrush(g);
    p.setPen(outline(QColor(0x5a, 0x3a, 0x00), pen));
    p.drawPath(cup);
    // The stem's collar reuses the cup's gradient brush and outline pen.
    p.drawRoundedRect(QRectF(10.5, 22, 11, 2.6), 0.8, 0.8);
    p.setBrush(vertical(24.6, 30, QColor(0x8a, 0x50, 0x28), QColor(0x4a, 0x24, 0x0c)));
    p.setPen(outline(QColor(0x2a, 0x12, 0x04), pen));
    p.drawRoundedRect(QRectF(8.5, 24.6, 15, 5.4), 1, 1);
    p.setPen(outline(QColor(0x7a, 0x50, 0x00), pen * 0.6));
    p.setBrush(QColor(0xff, 0xf4, 0xc0));
    drawStar(p, QPointF(16, 9.5), 4.2, 1.8);
}

void saveIcon(const QString& name, int size, const std::function<void(QPainter&, int)>& draw) {
    const double k = size / 32.0;
    // The drawing is always in a 32-unit box and is scaled by size / 32, so size is also the
    // output's pixel width. The @2x names in main therefore pass double sizes.
    save(render(QSize(32, 32), k, [&](QPainter& p) { draw(p, size); }), iconsDir + "/" + name + ".png");
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is constructed, so the tool runs without a display. It overrides
    // any platform already set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_pictures <pictures folder> <icons folder>\n");
        return 2;
    }
    picturesDir = QString::fromLocal8Bit(argv[1]);
    iconsDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(picturesDir);
    QDir().mkpath(iconsDir);
    // 24 x 22, the size of every tile picture.
    const QSize tile{int(kTileW), int(kTileH)};

    for (int code = 0; code < int(kPatternSymbols.size()); ++code) {
        // code is captured by value, and the lambda runs twice, once for each scale.
        savePicture(picturesDir, QString("pattern%1").arg(code), tile, [code](QPainter& p) {
            drawTile(p);
            kPatternSymbols[size_t(code)](p);
        });
    }
    savePicture(picturesDir, "cover", tile, drawCover);
    savePicture(picturesDir, "right_place", tile, [](QPainter& p) { drawLegend(p, 1, 1); });
    savePicture(picturesDir, "wrong_place", tile, [](QPainter& p) { drawLegend(p, 0, 2); });
    savePicture(picturesDir, "hand_cursor", QSize(32, 32), drawHand);
    savePicture(picturesDir, "drag_tile", QSize(32, 32), drawDragTile);

    // PNG like every other picture: Qt reads it without its JPEG decoder.
    save(wood(75, 75, 3, kDarkWood, 7), picturesDir + "/wood_tile.png");
    save(wood(150, 100, 3, kLightWood, 21), picturesDir + "/button_face.png");
    // Both banner textures use seed 11 and 2 rings, so their ring layout matches. The fibre and
    // speckle lattices follow the pixel size, so their streaks are the same per device pixel at
    // both scales.
    const QImage bannerWood1 = wood(413, 66, 2, kDarkWood, 11);
    const QImage bannerWood2 = wood(826, 132, 2, kDarkWood, 11);
    // The lambda captures the texture by reference; render calls it before returning, while the
    // texture still exists.
    save(render(QSize(413, 66), 1.0, [&](QPainter& p) { drawBanner(p, bannerWood1); }),
         picturesDir + "/top10_banner.png");
    save(render(QSize(413, 66), 2.0, [&](QPainter& p) { drawBanner(p, bannerWood2); }),
         picturesDir + "/top10_banner@2x.png");

    // These sizes match kAppIconSizes in pictures.h, which names one file per size.
    for (int size : {16, 32, 48, 64, 128, 256}) saveIcon(QString("arvuri-%1").arg(size), size, drawBulb);
    saveIcon("message-16", 16, drawSpeechBubble);
    saveIcon("message-16@2x", 32, drawSpeechBubble);
    saveIcon("message-32", 32, drawSpeechBubble);
    saveIcon("message-32@2x", 64, drawSpeechBubble);
    saveIcon("top10-32", 32, drawTrophy);
    saveIcon("top10-32@2x", 64, drawTrophy);
    // Exit status 1 means at least one file could not be written, and 2 means wrong usage.
    return failed ? 1 : 0;
}
