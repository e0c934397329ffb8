// What a screen reader gets from the board, read through Qt's accessibility interfaces on the
// offscreen platform (which sends no accessibility events; the end-to-end test with a screen
// reader hears those): slots as spin buttons with their pattern as value and text, the counts as
// text, the check's counts read with the slot the focus moves to, "Äänet" as a check item,
// commands that return before their dialog opens, and where the focus goes.
#include <QtTest>

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>

#include "assets/pictures.h"
#include "board/board_accessibility.h"
#include "board/board_widgets.h"
#include "board/main_window.h"
#include "modal.h"
#include "render/looks.h"
#include "render/picture_button.h"

#include <cmath>

using namespace arvuri;
using arvuri::board::MainFrm;

namespace {

// A program folder with a valid hall of fame, so the start-up asks nothing.
struct Started {
    QTemporaryDir dir;
    std::unique_ptr<MainFrm> window;
    Started() {
        {
            MainFrm writer(dir.path());
            writer.game().defaultHallOfFame();
            writer.game().saveHallOfFame();
        }
        window = std::make_unique<MainFrm>(dir.path());
        window->endProgram = [] {};
        window->Form_Load();
        window->activateWindow();
    }
    Game& game() { return window->game(); }
};

QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
QString textOf(QObject* object) {
    QAccessibleTextInterface* text = accessible(object)->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("(no text)");
}

// Answers every dialog of a game's end until none is left: a name for the hall of fame, then
// "OK" or "Jatka". The flag outlives the test that sets it: a last answer may still be due.
void answerDialogs(const std::shared_ptr<bool>& stop) {
    QTimer::singleShot(20, [stop] {
        if (*stop) return;
        if (QWidget* m = QApplication::activeModalWidget()) {
            if (auto* name = m->findChild<QLineEdit*>(); name && name->isVisible())
                name->setText(QStringLiteral("Testi"));
            for (auto* button : m->findChildren<QPushButton*>())
                if (button->isVisible() && (button->text() == "OK" || button->text() == "Jatka")) {
                    button->click();
                    break;
                }
        }
        answerDialogs(stop);
    });
}

// Contrast as the accessibility guidelines measure it: 1 (none) to 21 (black on white).
double luminance(QColor c) {
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class BoardAccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    // A slot is a spin button named by its row and place; its text is its pattern's name and its
    // value changes, with an event, at every step. An assistive tool steps it and sets it.
    void slotsAreSpinButtonsOfPatterns() {
        Started s;
        MainFrm& w = *s.window;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[0]));
        QAccessibleInterface* slot = accessible(w.arvausPic[1]);
        QCOMPARE(slot->role(), QAccessible::SpinBox);
        QCOMPARE(slot->text(QAccessible::Name), QStringLiteral("Arvaus 1, paikka 2"));
        QVERIFY(slot->text(QAccessible::Description).contains(QStringLiteral("T kertoo")));
        QCOMPARE(textOf(w.arvausPic[1]), QStringLiteral("kello"));

        QTest::keyClick(w.arvausPic[0], Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(textOf(w.arvausPic[1]), QStringLiteral("avain"));
        QCOMPARE(slot->valueInterface()->currentValue(), QVariant(board::slotValue(1, 1)));
        // The same pattern in another slot is another value: a reader that skips a repeated
        // value still speaks it.
        QVERIFY(board::slotValue(0, 1) != board::slotValue(1, 1));

        QAccessibleActionInterface* actions = slot->actionInterface();
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
        actions->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(textOf(w.arvausPic[1]), QStringLiteral("avain"));  // later, not inside the call
        QTRY_COMPARE(textOf(w.arvausPic[1]), QStringLiteral("surullinen naama"));
        actions->doAction(QAccessibleActionInterface::decreaseAction());
        QTRY_COMPARE(textOf(w.arvausPic[1]), QStringLiteral("avain"));
        slot->valueInterface()->setCurrentValue(board::slotValue(1, 4));
        QTRY_COMPARE(textOf(w.arvausPic[1]), QStringLiteral("sydän"));
        QCOMPARE(int(s.game().state.guessBoard[1]), 4);
    }

    // After Enter the focus moves to the new row, and the slot it reaches is read with the
    // counts first; the name change goes out before the focus, and no focus visits the freezing
    // check button. The counts read as text with their numbers.
    void checkIsReadWithTheNextSlot() {
        Started s;
        MainFrm& w = *s.window;
        s.game().state.secretCode = {4, 6};
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[0]));
        QTest::keyClick(w.arvausPic[0], Qt::Key_5);  // heart, right place
        QTest::keyClick(w.arvausPic[0], Qt::Key_Right);
        QTest::keyClick(w.arvausPic[1], Qt::Key_5);  // heart again: no second one in the code
        // What the slot is called the moment the focus arrives, and where the focus goes meanwhile.
        QString nameWhenFocused;
        QList<QWidget*> visited;
        connect(qApp, &QApplication::focusChanged, this, [&](QWidget*, QWidget* now) {
            visited << now;
            if (now == w.arvausPic[9]) nameWhenFocused = accessible(now)->text(QAccessible::Name);
        });
        QTest::keyClick(&w, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[9]));
        disconnect(qApp, &QApplication::focusChanged, this, nullptr);

        const QString expected = QStringLiteral("Arvaus 1: 1 oikein, 0 väärässä paikassa. Arvaus 2, paikka 2");
        QCOMPARE(nameWhenFocused, expected);
        QCOMPARE(accessible(w.arvausPic[9])->text(QAccessible::Name), expected);
        QVERIFY2(!visited.contains(w.tarkistaArvaus), "the focus passed through the freezing check button");

        QCOMPARE(textOf(w.oikeatLbl[0]), QStringLiteral("1 oikein"));
        QCOMPARE(textOf(w.eiKohdallaLbl[0]), QStringLiteral("0 väärässä paikassa"));
        QCOMPARE(accessible(w.oikeatLbl[0])->text(QAccessible::Name), QStringLiteral("Arvaus 1: 1 oikein"));

        // The news is read once: moving on forgets it.
        QTest::keyClick(w.arvausPic[9], Qt::Key_Left);
        QTest::keyClick(w.arvausPic[8], Qt::Key_Right);
        QCOMPARE(accessible(w.arvausPic[9])->text(QAccessible::Name), QStringLiteral("Arvaus 2, paikka 2"));
    }

    // A row solved at once leaves the focus on the slot it left, which a screen reader does not
    // read again: the counts are announced instead.
    void solvedFirstRowIsAnnounced() {
        Started s;
        MainFrm& w = *s.window;
        s.game().state.secretCode = {4, 6};
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[0]));
        QTest::keyClick(w.arvausPic[0], Qt::Key_5);
        QTest::keyClick(w.arvausPic[0], Qt::Key_Right);
        QTest::keyClick(w.arvausPic[1], Qt::Key_7);
        whenModal([](QWidget* dialog) { QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); });  // level 2
        QTest::keyClick(&w, Qt::Key_Return);
        QTRY_COMPARE(int(s.game().state.levelNumber), 2);
        QTRY_COMPARE(w.focusWidget(), static_cast<QWidget*>(w.arvausPic[1]));
        QCOMPARE(w.announcer()->text(), QStringLiteral("Arvaus 1: 2 oikein, 0 väärässä paikassa."));
        QCOMPARE(accessible(w.arvausPic[1])->text(QAccessible::Name), QStringLiteral("Arvaus 1, paikka 2"));
    }

    // T on a slot announces the pot, the points and the level as a notification; the focus
    // stays.
    void statusIsAnnounced() {
        Started s;
        MainFrm& w = *s.window;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[0]));
        QTest::keyClick(w.arvausPic[0], Qt::Key_T);
        QAccessibleInterface* notice = accessible(w.announcer());
        QCOMPARE(notice->role(), QAccessible::Notification);
        QCOMPARE(notice->text(QAccessible::Name),
                 QStringLiteral("Potti %1, pisteet 0, taso 1.").arg(w.pottiLbl->text()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[0]));
    }

    // "Äänet" is a check item that tells whether it is on, and reports each change.
    void soundsItemIsChecked() {
        Started s;
        MainFrm& w = *s.window;
        QAccessibleInterface* item = accessible(w.Mnuaanet);
        QCOMPARE(item->role(), QAccessible::CheckBox);
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Äänet"));
        QVERIFY(item->state().checkable);
        const bool before = item->state().checked;
        w.Mnuaanet->trigger();
        QTRY_COMPARE(bool(item->state().checked), !before);
    }

    // An assistive tool's press on a command that opens a modal dialog returns at once; the
    // dialog opens afterwards.
    void pressReturnsBeforeTheDialog_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("Pysäytä") << "mnuStop";
        QTest::newRow("Uusi Peli") << "uuspeli";
    }
    void pressReturnsBeforeTheDialog() {
        QFETCH(QString, item);
        Started s;
        MainFrm& w = *s.window;
        QAction* action = item == "mnuStop" ? w.mnuStop : w.uuspeli;
        bool pressing = true, openedDuringPress = false, closed = false;
        whenModal([&](QWidget* dialog) {
            openedDuringPress = pressing;
            for (auto* button : dialog->findChildren<QPushButton*>())
                if (button->isVisible() && button->text() == "OK") button->click();
            closed = true;
        });
        // The item as a screen reader reaches it: a child of its menu.
        QMenu* menu = qobject_cast<QMenu*>(action->associatedObjects().constFirst());
        QVERIFY(menu);
        QAccessibleInterface* menuItem = accessible(menu)->child(int(menu->actions().indexOf(action)));
        QCOMPARE(menuItem->object(), action);
        menuItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        pressing = false;
        QTRY_VERIFY(closed);
        QVERIFY(!openedDuringPress);
    }

    // A game lost to the last row leaves no slot to play; the next new game puts the keyboard
    // back on its first slot.
    void newGameAfterGameOverTakesTheKeyboard() {
        Started s;
        MainFrm& w = *s.window;
        s.game().state.secretCode = {7, 7};
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[0]));
        const auto stop = std::make_shared<bool>(false);
        answerDialogs(stop);
        for (int row = 0; row < kRowCount; ++row) {
            QTest::keyClick(&w, Qt::Key_Return);
            QTRY_VERIFY(row == kRowCount - 1 || s.game().state.currentRow == row + 1);
        }
        QTRY_VERIFY(!w.mnuStop->isEnabled() && !QApplication::activeModalWidget());
        *stop = true;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.focusWidget(), nullptr);
        QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier);
        QTRY_COMPARE(w.focusWidget(), static_cast<QWidget*>(w.arvausPic[0]));
    }

    // The ring around the slot with the focus stands out at 3:1 or more on every level's colour
    // and on the red at the bottom of the board.
    void focusRingStandsOut_data() {
        QTest::addColumn<QColor>("board");
        GameState state;
        fillLevelColours(state);
        for (int length = 1; length < kSlotsPerRow; ++length) {
            const QColor colour = render::toQColor(state.levelColours[length]);
            QTest::newRow(qPrintable(colour.name())) << colour;
        }
        QTest::newRow("red") << QColor(Qt::red);
    }
    void focusRingStandsOut() {
        QFETCH(QColor, board);
        QWidget parent;
        board::FocusRing ring(&parent);
        ring.resize(30, 28);
        QImage shown(ring.size(), QImage::Format_RGB32);
        shown.fill(board);
        ring.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        // The two outer lines of the ring meet the board.
        for (const QPoint at : {QPoint(0, 14), QPoint(1, 14), QPoint(15, 0), QPoint(15, 1)}) {
            const double measured = contrast(shown.pixelColor(at), board);
            QVERIFY2(measured >= 3.0,
                     qPrintable(QStringLiteral("%1:1 at %2,%3").arg(measured).arg(at.x()).arg(at.y())));
        }
    }

    // A dialog button with the focus shows a solid frame that stands out from its wood at 3:1.
    void buttonFocusIsSeen() {
        QWidget window;
        auto* other = new QPushButton(QStringLiteral("muu"), &window);
        auto* button = new render::PictureButton(QStringLiteral("OK"), &window);
        button->setPicture(QImage(QString::fromLatin1(pictures::kButtonFace)));
        button->setGeometry(0, 30, 89, 25);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        const QImage plain = button->grab().toImage();
        button->setFocus();
        QVERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage();
        int changed = 0;
        double weakest = 21;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixel(x, y) != focused.pixel(x, y)) {
                    ++changed;
                    weakest = std::min(weakest, contrast(plain.pixelColor(x, y), focused.pixelColor(x, y)));
                }
        // A frame two pixels wide all round, each pixel of it clearly changed.
        const int perimeter = 2 * (button->width() + button->height());
        QVERIFY2(changed >= 2 * perimeter - 16 * 4, qPrintable(QString::number(changed)));
        QVERIFY2(weakest >= 3.0, qPrintable(QString::number(weakest)));
    }
};

QTEST_MAIN(BoardAccessibilityTest)
#include "tst_board_accessibility.moc"
