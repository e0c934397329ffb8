// The board's gradient: band colours and extents, what paints nothing, the board itself and
// the correction for screens that are not at 96 dpi.
#include <QtTest>

#include "render/gradient_fill.h"

using namespace arvuri;

namespace {

const QColor kUntouched(18, 52, 86);

// The gradient painted on a panel of the given size, shown as the player sees it.
QImage painted(QSize size, std::int32_t width, std::int32_t height, Colour start, Colour end, std::int16_t direction) {
    render::Panel surface(nullptr, kUntouched);
    surface.resize(size);
    render::gradientFill(surface, width, height, start, end, direction);
    return surface.grab().toImage();
}

// The painted extent: how many lines from the top and columns from the left differ from the
// untouched colour along the first column and the first line.
QSize paintedExtent(const QImage& image) {
    int lines = 0;
    while (lines < image.height() && image.pixelColor(0, lines) != kUntouched) ++lines;
    int columns = 0;
    while (columns < image.width() && image.pixelColor(columns, 0) != kUntouched) ++columns;
    return {columns, lines};
}

// Everything outside columns x lines is untouched.
bool untouchedOutside(const QImage& image, QSize painted) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((x >= painted.width() || y >= painted.height()) && image.pixelColor(x, y) != kUntouched) return false;
    return true;
}

}  // namespace

class TestGradientFill : public QObject {
    Q_OBJECT

private slots:
    void blackToRedBandByBand() {
        const QImage image = painted(QSize(60, 60), 600, 600, 0x000000, 0x0000FF, render::kGradientTopToBottom);

        QCOMPARE(paintedExtent(image), QSize(38, 38));  // band length 38, lines 0 to n + 2 = 37
        QVERIFY(untouchedOutside(image, QSize(38, 38)));
        const int expectedRed[] = {0, 7, 14};
        for (int line = 0; line < 3; ++line) QCOMPARE(image.pixelColor(10, line), QColor(expectedRed[line], 0, 0));
        QCOMPARE(image.pixelColor(0, 35), QColor(248, 0, 0));
        for (int line = 36; line <= 37; ++line)
            for (int x = 0; x < 38; ++x) QCOMPARE(image.pixelColor(x, line), QColor(248, 0, 0));
        for (int line = 0; line < 38; ++line) {
            const QColor c = image.pixelColor(37, line);
            QCOMPARE(c.green(), 0);
            QCOMPARE(c.blue(), 0);
            QCOMPARE(c, image.pixelColor(0, line));  // one colour across each line
        }
    }

    void leftToRightMirrorsTopToBottom() {
        const QImage image = painted(QSize(60, 60), 600, 600, 0x000000, 0x0000FF, render::kGradientLeftToRight);
        QCOMPARE(paintedExtent(image), QSize(38, 38));
        QVERIFY(untouchedOutside(image, QSize(38, 38)));
        QCOMPARE(image.pixelColor(1, 20), QColor(7, 0, 0));
        QCOMPARE(image.pixelColor(37, 0), QColor(248, 0, 0));
    }

    void paintsNothing_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("direction");
        QTest::newRow("67 twips high") << 600 << 67 << 1;
        QTest::newRow("67 twips wide") << 67 << 600 << 0;
        QTest::newRow("60 twips high, steps divide by zero") << 600 << 60 << 1;
        QTest::newRow("direction 2") << 600 << 600 << 2;
        QTest::newRow("direction -1") << 600 << 600 << -1;
        QTest::newRow("height beyond 16 bits") << 600 << 40000 << 1;
        QTest::newRow("width beyond 16 bits") << 40000 << 600 << 1;
    }
    void paintsNothing() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, direction);
        const QImage image = painted(QSize(60, 60), width, height, 0x000000, 0x0000FF, std::int16_t(direction));
        QCOMPARE(paintedExtent(image), QSize(0, 0));
        QVERIFY(untouchedOutside(image, QSize(0, 0)));
    }

    void oneBandAt68Twips() {
        const QImage image = painted(QSize(60, 60), 600, 68, 0x000000, 0x0000FF, render::kGradientTopToBottom);
        QCOMPARE(paintedExtent(image), QSize(38, 3));
    }

    void equalColoursPaintOneFlatColour() {
        const QImage image = painted(QSize(60, 60), 600, 600, 0x336699, 0x336699, render::kGradientTopToBottom);
        for (int line = 0; line < 38; ++line) QCOMPARE(image.pixelColor(5, line), QColor(0x99, 0x66, 0x33));
    }

    void theBoardsGradient() {
        render::Panel picTausta(nullptr, kUntouched);
        picTausta.setGeometryTwips(0, 0, 6480, 4452);
        QCOMPARE(picTausta.size(), QSize(432, 297));
        QCOMPARE(picTausta.heightTwips(), 4452.0);

        render::gradientFill(picTausta, std::int32_t(picTausta.widthTwips()), std::int32_t(picTausta.heightTwips()),
                             0xC0FFC0, 0x0000FF, render::kGradientTopToBottom);
        const QImage image = picTausta.grab().toImage();
        QCOMPARE(paintedExtent(image), QSize(430, 295));  // lines 0 to 294, columns 0 to 429
        QVERIFY(untouchedOutside(image, QSize(430, 295)));
        QCOMPARE(image.pixelColor(0, 0), QColor(0xC0, 0xFF, 0xC0));
        const QColor last = image.pixelColor(429, 294);
        QVERIFY(last.red() > 250 && last.green() < 5 && last.blue() < 5);
        QCOMPARE(image.pixelColor(429, 292), last);  // lines n + 1 and n + 2 keep band n's colour
    }

    // The bands as data: one for each 15 twips of the extent beyond the first 75, each three
    // lines high and one line below the last, their colours stepped in single precision.
    void theBoardsBands() {
        const render::GradientBands bands = render::gradientBands(6480, 4452, 0xC0FFC0, 0x0000FF,
                                                                  render::kGradientTopToBottom, true);
        QCOMPARE(bands.size(), std::size_t(293));  // n = 4452 / 15 - 5 rounded, bands 0 to n
        QCOMPARE(bands.front().area, QRect(0, 0, 430, 3));
        QCOMPARE(bands.front().colour, QColor(0xC0, 0xFF, 0xC0));
        QCOMPARE(bands[1].area, QRect(0, 1, 430, 3));
        QCOMPARE(bands.back().area, QRect(0, 292, 430, 3));
        QCOMPARE(bands.back().colour, QColor(255, 1, 1));
    }

    void largerScreenDpiStretchesTheGradient() {
        QVERIFY(render::isStandardDpi());  // offscreen reports 96
        render::Panel surface(nullptr, kUntouched);
        surface.resize(80, 80);
        surface.setGradient(render::gradientBands(600, 600, 0x000000, 0x0000FF, render::kGradientTopToBottom, false));
        const QImage image = surface.grab().toImage();
        // 750 twips: band length 750 / 15 - 2 = 48, n = 45, lines 0 to 47.
        QCOMPARE(paintedExtent(image), QSize(48, 48));
        QVERIFY(untouchedOutside(image, QSize(48, 48)));
    }
};

QTEST_MAIN(TestGradientFill)
#include "tst_gradient_fill.moc"
