// Wood tiling: where the copies go, that the tiled surface matches the tile, that a hidden tile
// serves and an empty one paints nothing; and that a picture box keeps its drawing.
#include <QtTest>

#include "platform/device_context.h"
#include "render/background_tiling.h"
#include "render/persistent_form.h"
#include "render/picture_box.h"

using namespace arvuri;

namespace {

using Positions = QList<QPoint>;

// A 75 x 75 tile whose every pixel differs from its neighbours, standing in for the wood.
QImage makeTile(int size = 75) {
    QImage tile(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) tile.setPixelColor(x, y, QColor(x * 3, y * 3, (x + y) % 256));
    return tile;
}

// Records where every BitBlt goes while alive.
struct BitBltRecorder {
    Positions at;
    BitBltRecorder() {
        platform::testing::setBitBltHook([this](const platform::testing::BitBltCall& call) {
            QCOMPARE(QSize(call.w, call.h), QSize(75, 75));
            QCOMPARE(QPoint(call.xSrc, call.ySrc), QPoint(0, 0));
            at.append(QPoint(call.x, call.y));
        });
    }
    ~BitBltRecorder() { platform::testing::setBitBltHook(nullptr); }
};

Positions grid(std::initializer_list<int> xs, std::initializer_list<int> ys) {
    Positions out;
    for (int y : ys)
        for (int x : xs) out.append(QPoint(x, y));
    return out;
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
    void copiesGoRowByRow_data() {
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("heightTwips");
        QTest::addColumn<Positions>("expected");
        QTest::newRow("target as large as the tile") << 1125 << 1125 << grid({0, 75, 150}, {0, 75, 150});
        QTest::newRow("status panel") << 6495 << 975 << grid({0, 75, 150, 225, 300, 375, 450}, {0, 75});
        QTest::newRow("a twip short of two tiles") << 2249 << 1125 << grid({0, 75, 150}, {0, 75, 150});
        QTest::newRow("two tiles wide") << 2250 << 1125 << grid({0, 75, 150, 225}, {0, 75, 150});
    }
    void copiesGoRowByRow() {
        QFETCH(int, widthTwips);
        QFETCH(int, heightTwips);
        QFETCH(Positions, expected);
        render::PictureBox tile;
        tile.setPicture(makeTile());
        render::PictureBox target;
        target.setGeometryTwips(0, 0, widthTwips, heightTwips);

        BitBltRecorder recorder;
        render::tileBackground(target, tile);
        QCOMPARE(recorder.at, expected);
    }

    void hiddenTileCoversTheStatusPanel() {
        QWidget window;
        render::PictureBox picTausta2(&window);
        picTausta2.setGeometryTwips(5160, 1440, 900, 900);
        picTausta2.setPicture(makeTile());
        picTausta2.hide();
        QCOMPARE(picTausta2.widthTwips(), 1125.0);  // sized to its picture
        render::PictureBox picStatus(&window, QColor(0, 0, 0));
        picStatus.setGeometryTwips(0, 4440, 6495, 975);
        window.resize(440, 380);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        render::tileBackground(picStatus, picTausta2);
        QVERIFY(coveredWithTile(picStatus.grab().toImage(), makeTile(), picStatus.size()));
    }

    void windowIsCoveredToItsEdges() {
        render::PersistentForm form;
        form.setFixedSize(200, 100);
        render::PictureBox tile;
        tile.setPicture(makeTile());

        BitBltRecorder recorder;
        render::tileFormBackground(form, tile);
        // Offscreen the frame adds nothing: 3000 + 1125 twips is 275 pixels, 1500 + 1125 is 175.
        QCOMPARE(recorder.at, grid({0, 75, 150, 225}, {0, 75, 150}));
        QVERIFY(coveredWithTile(form.grab().toImage(), makeTile(), QSize(200, 100)));
    }

    void emptyTilePaintsNothing() {
        render::PictureBox tile;
        tile.resize(0, 0);
        QCOMPARE(tile.widthTwips(), 0.0);
        render::PictureBox target(nullptr, Qt::black);
        target.setGeometryTwips(0, 0, 1500, 1500);

        BitBltRecorder recorder;
        render::tileBackground(target, tile);
        QVERIFY(recorder.at.isEmpty());
        QCOMPARE(target.grab().toImage().pixelColor(0, 0), QColor(0, 0, 0));
    }

    void pictureBoxKeepsItsDrawing() {
        render::PictureBox box(nullptr, Qt::white);
        box.resize(40, 30);
        const platform::Hbrush brush = platform::CreateSolidBrush(arvuri::RGB(255, 0, 0));
        platform::FillRect(box.hDC(), {5, 5, 15, 10}, brush);
        platform::DeleteObject(brush);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.hide();
        box.resize(20, 20);  // smaller and larger again: the drawing stays
        box.resize(40, 30);
        box.show();
        const QImage shown = box.grab().toImage();
        QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(14, 9), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(15, 10), QColor(Qt::white));
    }
};

QTEST_MAIN(TestBackgroundTiling)
#include "tst_background_tiling.moc"
