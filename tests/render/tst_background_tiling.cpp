// Wood tiling: the tiled surface matches the tile from the top left corner, over a panel of
// any size and a window to its edges; an empty tile paints nothing; a hidden panel keeps its wood.
#include <QtTest>

#include "render/backdrop.h"
#include "render/background_tiling.h"

using namespace arvuri;

namespace {

// A 75 x 75 tile whose every pixel differs from its neighbours, standing in for the wood.
QImage makeTile(int size = 75) {
    QImage tile(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) tile.setPixelColor(x, y, QColor(x * 3, y * 3, (x + y) % 256));
    return tile;
}

bool coveredWithTile(const QImage& surface, const QImage& tile, QSize area) {
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (surface.pixel(x, y) != tile.pixel(x % tile.width(), y % tile.height())) return false;
    return true;
}

}  // namespace

class TestBackgroundTiling : public QObject {
    Q_OBJECT

private slots:
    void woodStartsAtTheTopLeftCorner_data() {
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("heightTwips");
        QTest::newRow("target as large as the tile") << 1125 << 1125;
        QTest::newRow("status panel") << 6495 << 975;
        QTest::newRow("a twip short of two tiles") << 2249 << 1125;
        QTest::newRow("two tiles wide") << 2250 << 1125;
    }
    void woodStartsAtTheTopLeftCorner() {
        QFETCH(int, widthTwips);
        QFETCH(int, heightTwips);
        render::Panel target;
        target.setGeometryTwips(0, 0, widthTwips, heightTwips);
        render::tileBackground(target, makeTile());
        QVERIFY(coveredWithTile(target.grab().toImage(), makeTile(), target.size()));
    }

    void woodCoversTheStatusPanel() {
        QWidget window;
        render::Panel picStatus(&window, QColor(0, 0, 0));
        picStatus.setGeometryTwips(0, 4440, 6495, 975);
        window.resize(440, 380);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        render::tileBackground(picStatus, makeTile());
        QVERIFY(coveredWithTile(picStatus.grab().toImage(), makeTile(), picStatus.size()));
    }

    void windowIsCoveredToItsEdges() {
        render::BackdropDialog form;
        form.setFixedSize(200, 100);
        render::tileFormBackground(form, makeTile());
        QVERIFY(coveredWithTile(form.grab().toImage(), makeTile(), QSize(200, 100)));
    }

    void emptyTilePaintsNothing() {
        render::Panel target(nullptr, Qt::black);
        target.setGeometryTwips(0, 0, 1500, 1500);
        render::tileBackground(target, QImage());
        QCOMPARE(target.grab().toImage().pixelColor(0, 0), QColor(0, 0, 0));
    }

    void panelKeepsItsWood() {
        render::Panel box(nullptr, Qt::white);
        box.resize(40, 30);
        render::tileBackground(box, makeTile());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.hide();
        box.resize(20, 20);  // smaller and larger again: the wood stays
        box.resize(40, 30);
        box.show();
        QVERIFY(coveredWithTile(box.grab().toImage(), makeTile(), QSize(40, 30)));
    }
};

QTEST_MAIN(TestBackgroundTiling)
#include "tst_background_tiling.moc"
