// The message dialog: answers per mode and per way of closing, the shape of each mode, the
// keyboard, the name box, plain text, notices and where the dialog stands.
#include <QtTest>

#include "core/messages.h"
#include "dialogs/message_dialog.h"
#include "modal.h"

using namespace arvuri;
using dialogs::MsgFrm;

namespace {

// The main frame is a parameter so that the placement tests can move the main window. The default
// matches the rectangle used in the about window tests.
dialogs::DialogContext context(QRect mainFrame = QRect(100, 50, 431, 400)) {
    QImage tile(75, 75, QImage::Format_RGB32);
    tile.fill(QColor(90, 50, 20));
    QImage face(150, 100, QImage::Format_RGB32);
    face.fill(QColor(220, 180, 120));
    return {mainFrame, tile, face, nullptr};
}

// Returns null when the modal widget is not a message dialog.
MsgFrm* asDialog(QWidget* w) { return dynamic_cast<MsgFrm*>(w); }

// Leaves a name as the last answer, so that a later dialog closed without one cannot pass
// it off as its own.
void answerWithName(const QString& name) {
    // whenModal queues this handler for the next modal dialog. That is the name dialog that
    // showMessage opens just below.
    whenModal([=](QWidget* m) {
        asDialog(m)->inputTxt->setText(name);
        asDialog(m)->unloadBtn->click();
    });
    dialogs::showMessage("Anna nimesi:", MessageMode::nameEntry, context());
}

}  // namespace

class TestMessageDialog : public QObject {
    Q_OBJECT

private slots:
    // Closes any notice a test has left open. Calling it with nothing open does nothing, as
    // noticeStaysUntilClosed checks.
    void cleanup() { dialogs::closeMessage(); }

    // Mode 1 answers "". Mode 2 answers "0" for OK, and "1" for Peruuta or for closing. Mode 3
    // answers the text just as typed, blanks included, and answers "" when the dialog is closed,
    // even after typing.
    void answers_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answer");
        QTest::newRow("message, OK") << 1 << "ok"
                                     << "";
        QTest::newRow("message, closed") << 1 << "close"
                                         << "";
        QTest::newRow("question, OK") << 2 << "ok"
                                      << "0";
        QTest::newRow("question, Peruuta") << 2 << "cancel"
                                           << "1";
        QTest::newRow("question, closed answers as Peruuta") << 2 << "close"
                                                             << "1";
        QTest::newRow("name entry, typed") << 3 << "type Pekka"
                                           << "Pekka";
        QTest::newRow("name entry, blanks") << 3 << "type    "
                                            << "   ";
        QTest::newRow("name entry, nothing typed") << 3 << "ok"
                                                   << "";
        QTest::newRow("name entry, typed then closed") << 3 << "type Pekka, close"
                                                       << "";
    }
    void answers() {
        QFETCH(int, mode);
        QFETCH(QString, action);
        QFETCH(QString, answer);
        // "Matti" is left behind first, so an empty answer cannot be the previous dialog's name
        // passed off as this one's.
        answerWithName("Matti");

        whenModal([=](QWidget* m) {
            MsgFrm* form = asDialog(m);
            if (action.startsWith("type ")) {
                form->inputTxt->setFocus();
                // mid(5) drops the "type " prefix, and section cuts the text at the first comma.
                // So "type Pekka, close" types "Pekka", and "type " followed by four spaces types
                // three spaces.
                QTest::keyClicks(form->inputTxt, action.mid(5).section(',', 0, 0));
            }
            // "close" is checked first, so the row "type Pekka, close" closes the dialog instead
            // of pressing OK.
            if (action.endsWith("close"))
                form->close();
            else if (action == "cancel")
                QTest::mouseClick(form->cancelBtn, Qt::LeftButton);
            else
                QTest::mouseClick(form->unloadBtn, Qt::LeftButton);
        });
        QCOMPARE(QString::fromStdString(dialogs::showMessage("Hei", MessageMode(mode), context())), answer);
        // Once a modal dialog has returned, no current message is left.
        QVERIFY(!dialogs::currentMessage());
    }

    // The OK button's place and the height change with the mode. Heights are in twips, and places
    // are pixels at 15 twips each.
    void shapePerMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("okShown");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<bool>("nameBoxShown");
        QTest::addColumn<QPoint>("okPlace");  // pixels, from twips
        QTest::addColumn<int>("heightTwips");
        QTest::newRow("message") << 1 << true << false << false << QPoint(136, 64) << 1735;
        QTest::newRow("question") << 2 << true << true << false << QPoint(8, 64) << 1735;
        QTest::newRow("name entry") << 3 << true << false << true << QPoint(136, 96) << 1944 + 360;
        QTest::newRow("notice") << 0 << false << false << false << QPoint(8, 96) << 1375;
    }
    void shapePerMode() {
        QFETCH(int, mode);
        QFETCH(bool, okShown);
        QFETCH(bool, cancelShown);
        QFETCH(bool, nameBoxShown);
        QFETCH(QPoint, okPlace);
        QFETCH(int, heightTwips);
        auto check = [=](MsgFrm* form) {
            QCOMPARE(form->unloadBtn->isVisible(), okShown);
            QCOMPARE(form->cancelBtn->isVisible(), cancelShown);
            QCOMPARE(form->inputTxt->isVisible(), nameBoxShown);
            QCOMPARE(form->unloadBtn->pos(), okPlace);
            if (cancelShown) QCOMPARE(form->cancelBtn->pos(), QPoint(136, 64));
            QCOMPARE(form->heightTwips(), heightTwips);
            // The client height in pixels is the height in twips, less the non-client part,
            // divided by 15 and rounded.
            QCOMPARE(form->height(), qRound((heightTwips - dialogs::kMessageNonClientHeight) / 15.0));
            QCOMPARE(form->windowTitle(), QString("Arvuri"));
        };
        // A notice does not block, so it can be checked straight away, without whenModal.
        if (mode == 0) {
            dialogs::showMessage("Hei", MessageMode::notice, context());
            check(dialogs::currentMessage());
            return;
        }
        bool checked = false;
        whenModal([&](QWidget* m) {
            check(asDialog(m));
            checked = true;
            m->close();
        });
        dialogs::showMessage("Hei", MessageMode(mode), context());
        QVERIFY(checked);
    }

    void keyboard_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer");
        QTest::newRow("question, Enter presses OK") << 2 << int(Qt::Key_Return) << "0";
        QTest::newRow("question, space presses OK") << 2 << int(Qt::Key_Space) << "0";
        QTest::newRow("question, Tab Enter presses Peruuta") << 2 << int(Qt::Key_Tab) << "1";
        // Key_Enter is the keypad key, unlike Key_Return in the rows above; both press OK.
        QTest::newRow("message, Enter presses OK") << 1 << int(Qt::Key_Enter) << "";
    }
    void keyboard() {
        QFETCH(int, mode);
        QFETCH(int, key);
        QFETCH(QString, answer);
        whenModal([=](QWidget* m) {
            MsgFrm* form = asDialog(m);
            // The dialog must be active before the keys are sent, so that they reach OK, which has
            // the focus when the dialog opens.
            QVERIFY(QTest::qWaitForWindowActive(form));
            QCOMPARE(QApplication::focusWidget(), form->unloadBtn);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // does nothing
            QVERIFY(form->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            // Tab moves the focus to Peruuta, and Return then presses it, giving "1".
            if (key == Qt::Key_Tab) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(QString::fromStdString(dialogs::showMessage("Hei", MessageMode(mode), context())), answer);
    }

    void nameBoxTakesTheFocusAndTenCharacters() {
        whenModal([](QWidget* m) {
            MsgFrm* form = asDialog(m);
            QVERIFY(form->inputTxt->text().isEmpty());
            // The name box gets the focus from a timer after the dialog opens, so QTRY_COMPARE
            // waits for it.
            QTRY_COMPARE(QApplication::focusWidget(), form->inputTxt);  // the focus timer's work
            // A screen reader names the box and tells the way on, since Enter does nothing here.
            QCOMPARE(form->inputTxt->accessibleName(), QStringLiteral("Nimi"));
            QVERIFY(form->inputTxt->accessibleDescription().contains(QStringLiteral("Sarkain")));
            QTest::keyClicks(QApplication::focusWidget(), "Aleksanteri Suuri");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // does nothing here
            QVERIFY(form->isVisible());
            form->unloadBtn->click();
        });
        // The box takes no more than ten characters, so "Aleksanteri Suuri" is cut to
        // "Aleksanter".
        QCOMPARE(dialogs::showMessage("Anna nimesi:", MessageMode::nameEntry, context()), std::string("Aleksanter"));
    }

    void textIsShownAsItStands() {
        // The markup is shown as it stands. Both "\r\n" and "\n\r" become a single line break.
        dialogs::showMessage("<b>x</b> & \"y\"\r\nrivi\n\rkolmas", MessageMode::notice, context());
        QLabel* label = dialogs::currentMessage()->msgLbl;
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), QString("<b>x</b> & \"y\"\nrivi\nkolmas"));
    }

    // Modes 0, 4 and -1 all act as notices. Each returns "" at once and leaves a dialog open that
    // is not modal.
    void noticeStaysUntilClosed_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("0") << 0;
        QTest::newRow("4") << 4;
        QTest::newRow("-1") << -1;
    }
    void noticeStaysUntilClosed() {
        QFETCH(int, mode);
        QCOMPARE(dialogs::showMessage("Ladataan taso 2.", MessageMode(mode), context()), std::string());
        QPointer<MsgFrm> notice = dialogs::currentMessage();
        QVERIFY(notice && notice->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        dialogs::closeMessage();
        QVERIFY(!notice);
        dialogs::closeMessage();  // nothing open: nothing happens
    }

    void placedBelowTheMainWindowsTop() {
        dialogs::showMessage("Hei", MessageMode::notice, context(QRect(100, 50, 431, 400)));
        MsgFrm* form = dialogs::currentMessage();
        // The dialog stands 1500 twips, which is 100 pixels, below the main window's top, at y =
        // 50 + 100.
        QCOMPARE(form->pos().y(), 50 + 100);  // 1500 twips lower
        const double centreTwips = form->pos().x() * 15.0 + form->widthTwips() / 2.0;
        // The main window's centre is (100 + 215.5) * 15 = 4732.5 twips. The dialog's centre may
        // differ from it by no more than 15 twips, one pixel.
        QVERIFY(qAbs(centreTwips - (100 + 431 / 2.0) * 15) <= 15);
    }

    void movedUpWhenTheMainWindowLiesLow() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The main window starts 40 pixels above the screen's bottom, too low for the dialog to
        // stand 100 pixels below that.
        dialogs::showMessage("Hei", MessageMode::notice, context(QRect(100, screen.bottom() - 40, 431, 400)));
        MsgFrm* form = dialogs::currentMessage();
        // The design height's bottom meets the screen's bottom; the shorter notice ends above it.
        const int designHeight = dialogs::kMessageClientHeight + dialogs::kMessageNonClientHeight;
        QCOMPARE(form->pos().y(), qRound((screen.bottom() + 1) - designHeight / 15.0));
        // The notice is shorter than the design height, so its bottom ends above the screen's
        // bottom.
        QVERIFY(form->pos().y() * 15 + form->heightTwips() < (screen.bottom() + 1) * 15);
    }
};

QTEST_MAIN(TestMessageDialog)
#include "tst_message_dialog.moc"
