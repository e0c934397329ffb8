// The top-10 window: the table as text, fixed label boxes, and both ways of closing it.
#include <QtTest>

#include "dialogs/top10_window.h"
#include "modal.h"

using namespace arvuri;
using dialogs::Top10Frm;

namespace {

// Solid-colour images give both windows built in one test the same inputs, so their layouts can be
// compared.
dialogs::DialogContext context() {
    QImage tile(75, 75, QImage::Format_RGB32);
    tile.fill(QColor(90, 50, 20));
    QImage face(150, 100, QImage::Format_RGB32);
    face.fill(QColor(220, 180, 120));
    return {QRect(100, 50, 431, 400), tile, face, nullptr};
}

// Fills every place; place i gets 1000 × (10 − i) points and level 10 − i, so place 4 gets 6000
// points.
HallOfFame table() {
    HallOfFame hall;
    for (int i = 0; i < kHallOfFameSize; ++i)
        hall[i] = {"Pelaaja " + std::to_string(i), 1000 * (10 - i), std::int16_t(10 - i), "1.1.2024"};
    return hall;
}

}  // namespace

class TestTop10Window : public QObject {
    Q_OBJECT

private slots:
    void showsTheTableAsText() {
        HallOfFame hall = table();
        // Markup in the name, negative points and level, and a date with a time show that each
        // label repeats its entry unchanged.
        hall[0] = {"<i>Äijä</i>", -1500, -3, "24.12.2023 18:00"};
        // An empty entry gives an empty name and "0" for points and level.
        hall[9] = {"", 0, 0, ""};
        Top10Frm window(hall, context(), nullptr);

        QCOMPARE(window.windowTitle(), QString("Arvuri - Top 10 Tulokset"));
        QCOMPARE(window.size(), QSize(383, 368));
        QCOMPARE(window.sijoitusLbl[0]->text(), QString("1."));
        QCOMPARE(window.sijoitusLbl[9]->text(), QString("10."));
        QCOMPARE(window.nimiLbl[0]->text(), QString("<i>Äijä</i>"));
        // Plain text keeps the italic tags visible instead of rendering them.
        QCOMPARE(window.nimiLbl[0]->textFormat(), Qt::PlainText);
        QCOMPARE(window.pisteetbl[0]->text(), QString("-1500"));
        QCOMPARE(window.tasobl[0]->text(), QString("-3"));
        QCOMPARE(window.paivaysbl[0]->text(), QString("24.12.2023 18:00"));
        QCOMPARE(window.pisteetbl[4]->text(), QString("6000"));
        QCOMPARE(window.tasobl[9]->text(), QString("0"));
        QCOMPARE(window.nimiLbl[9]->text(), QString());
        // Read as one text with "Jatka", which has the focus when the window opens.
        QVERIFY(window.Command1->accessibleDescription().startsWith(
            QStringLiteral("1. <i>Äijä</i>, -1500 pistettä, taso -3, 24.12.2023 18:00. 2. Pelaaja 1, 9000 pistettä")));
    }

    // Builds one window with ordinary entries and one with an 80-character name and date in place
    // 3, then requires every box to match.
    void longTextsKeepTheirBoxes() {
        HallOfFame hall = table();
        Top10Frm plain(hall, context(), nullptr);
        hall[3].name = std::string(80, 'W');
        hall[3].date = std::string(80, '8');
        Top10Frm crowded(hall, context(), nullptr);
        crowded.show();
        QVERIFY(QTest::qWaitForWindowExposed(&crowded));

        for (int i = 0; i < kHallOfFameSize; ++i) {
            // Pointers to members let one loop compare the name, points and date columns.
            for (auto column : {&Top10Frm::nimiLbl, &Top10Frm::pisteetbl, &Top10Frm::paivaysbl})
                QCOMPARE((crowded.*column)[i]->geometry(), (plain.*column)[i]->geometry());
        }
        // The name box stays 81 wide and the points box still starts at x 120, so an overlong name
        // neither widens nor pushes its neighbours.
        QCOMPARE(crowded.nimiLbl[3]->geometry(), QRect(40, 160, 81, 25));
        QCOMPARE(crowded.pisteetbl[3]->geometry(), QRect(120, 160, 73, 25));
        QCOMPARE(crowded.pisteetbl[3]->text(), QString("7000"));
    }

    // Four rows pair each opening mode with each way of closing.
    void closingEitherWayUnloads_data() {
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("byCloseButton");
        QTest::newRow("modal, Jatka") << true << false;
        QTest::newRow("modal, close button") << true << true;
        QTest::newRow("modeless, Jatka") << false << false;
        QTest::newRow("modeless, close button") << false << true;
    }
    void closingEitherWayUnloads() {
        QFETCH(bool, modal);
        QFETCH(bool, byCloseButton);
        int unloads = 0;
        // Captures the row's flag by value for use inside the modal handler.
        auto closeIt = [=](Top10Frm* window) {
            if (byCloseButton)
                window->close();
            else
                QTest::mouseClick(window->Command1, Qt::LeftButton);
        };

        if (modal) {
            // Set up before opening, because the test expects the modal openTop10 to return only
            // after this handler has closed the window.
            whenModal([&](QWidget* m) {
                QCOMPARE(unloads, 0);
                closeIt(dynamic_cast<Top10Frm*>(m));
            });
        }
        // The callback counts unloads; exactly one is expected per close.
        dialogs::openTop10(
            table(), context(), [&] { ++unloads; }, modal ? dialogs::Opening::Modal : dialogs::Opening::Modeless);
        if (!modal) {
            // QPointer turns null if the window is deleted.
            QPointer<Top10Frm> window = dialogs::currentTop10();
            QVERIFY(window && window->isVisible());
            QCOMPARE(unloads, 0);
            closeIt(window);
        }
        QCOMPARE(unloads, 1);
        // Retried until currentTop10 reports no window.
        QTRY_VERIFY(!dialogs::currentTop10());  // discarded
    }
};

// Creates the application object that the widgets need.
QTEST_MAIN(TestTop10Window)
#include "tst_top10_window.moc"
