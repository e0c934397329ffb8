// The main window on the offscreen platform: what a new game shows, where the controls stand,
// the start-up, the pot's timer, guess entry with the mouse, and closing.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include "board/board_widgets.h"
#include "board/main_window.h"
#include "core/layout.h"
#include "core/messages.h"
#include "dialogs/about_window.h"
#include "dialogs/top10_window.h"
#include "modal.h"
#include "render/backdrop.h"
#include "storage/saved_game.h"

using namespace arvuri;
using arvuri::board::MainFrm;

namespace {

// A program folder with a valid hall of fame, so the start-up asks nothing.
struct Folder {
    QTemporaryDir dir;
    Folder() {
        MainFrm writer(dir.path());
        writer.game().defaultHallOfFame();
        writer.game().saveHallOfFame();
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};

struct Started {
    Folder folder;
    std::unique_ptr<MainFrm> window;
    bool ended = false;
    Started() { start(); }
    void start() {
        window = std::make_unique<MainFrm>(folder.dir.path());
        window->endProgram = [this] { ended = true; };
        window->Form_Load();
    }
    Game& game() { return window->game(); }
};

void drop(QWidget* target, int code) {
    QMimeData mime;
    mime.setData(board::kPatternMimeType, QByteArray(1, char('0' + code)));
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    QCoreApplication::processEvents();  // the game takes the drop once the drag is over
}

// Closes every modal window the game opens, as the player would with its first button, and
// keeps what each said: the message's text, or the window's title.
struct ModalCloser {
    QStringList seen;
    QTimer timer;
    ModalCloser() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            const auto* text = modal->findChild<QLabel*>(QStringLiteral("msgLbl"));
            seen << (text ? text->text() : modal->windowTitle());
            if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("unloadBtn"))) {
                ok->click();
            } else {
                modal->close();
            }
        });
        timer.start();
    }
    qsizetype count(const QString& start) const {
        return std::count_if(seen.cbegin(), seen.cend(), [&](const QString& s) { return s.startsWith(start); });
    }
};

// Runs the input from inside the handler of a key typed on the slot that has the focus, while
// that handler lets pending events run before its click sound: as the player's typing ahead.
void typeAhead(MainFrm& w, Qt::Key first, const std::function<void()>& input) {
    QTimer::singleShot(0, &w, input);
    QTest::keyClick(QApplication::focusWidget(), first);
}

// A key to the widget that has the focus, as the keyboard sends it.
void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

QAction* enterOf(MainFrm& w) { return w.findChild<QAction*>(QStringLiteral("enter")); }

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void newGameShowsFirstRound() {
        Started s;
        MainFrm& w = *s.window;
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), QStringLiteral("Arvuri"));
        for (int i = 0; i < kSlotCount; ++i) {
            QCOMPARE(w.arvausPic[i]->isVisible(), i < 2);
            if (i < 2) QCOMPARE(w.arvausPic[i]->picture().cacheKey(), w.pictureOf(0).cacheKey());
        }
        for (int k = 0; k < kSlotsPerRow; ++k) {
            QCOMPARE(w.vastausPic[k]->isVisible(), k < 2);
            QCOMPARE(w.arvausLbl[k]->isVisible(), k == 0);
            QVERIFY(!w.oikeatLbl[k]->isVisible());
        }
        QCOMPARE(w.vastausPic[0]->picture().cacheKey(), w.pictureOf(kCoverPicture).cacheKey());
        QVERIFY(!w.vaihtoehdotLbl->isVisible());
        QVERIFY(!w.vastausPiilotettuPic->isVisible());
        QCOMPARE(w.picTausta2.size(), QSize(75, 75));  // the wood tile, never shown itself
        QCOMPARE(w.pottiLbl->text(), QStringLiteral("1000"));
        QCOMPARE(w.TasoLbl->text(), QStringLiteral("1"));
        QCOMPARE(w.pisteetLbl->text(), QStringLiteral("0"));
        QVERIFY(w.tarkistaArvaus->isEnabled());
        QVERIFY(w.mnuStop->isEnabled() && w.MnuTalleta->isEnabled());
        QVERIFY(w.Timer1.isActive());
        for (auto* button : w.kuviotPic) QVERIFY(button->isEnabled());
    }

    void controlsStandAtTheirDesignPlaces() {
        Started s;
        MainFrm& w = *s.window;
        QCOMPARE(w.arvausPic[0]->geometry(), QRect(88, 40, 24, 22));
        QCOMPARE(w.arvausPic[63]->pos(), QPoint(88 + 7 * 32, 40 + 7 * 32));
        QCOMPARE(w.vastausPic[3]->geometry(), QRect(88 + 3 * 32, 8, 24, 22));
        QCOMPARE(w.kuviotPic[7]->geometry(), QRect(112 + 7 * 24, 8, 24, 22));
        QCOMPARE(w.tarkistaArvaus->geometry(), QRect(336, 8, 89, 49));
        QCOMPARE(w.vastausPiilotettuPic->pos(), QPoint(280, 32));
        QCOMPARE(w.arvausLbl[2]->geometry(), QRect(8, 104, 81, 25));
        QCOMPARE(w.oikeatLbl[0]->geometry(), QRect(360, 40, 25, 25));
        QCOMPARE(w.pottiLbl->geometry(), QRect(48, 32, 49, 25));
        QCOMPARE(w.picTausta->geometry(), QRect(0, 0, 432, 297));
        // Row 0: the status panel sits right under it, at the bottom of the board.
        QCOMPARE(w.picStatus->geometry(), QRect(0, 70, 433, 65));
        QCOMPARE(w.centralWidget()->height(), 135);
    }

    void windowGrowsByOneRowPerWrongGuess() {
        Started s;
        MainFrm& w = *s.window;
        Game& game = s.game();
        game.state.secretCode = {1, 1};
        const int boardHeight = w.centralWidget()->height();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_Return);  // the window's default button checks 0 0 against 1 1
        QTRY_COMPARE(int(game.state.currentRow), 1);
        QCOMPARE(w.centralWidget()->height(), boardHeight + 32);
        QCOMPARE(w.picStatus->y(), 70 + 32);
        QVERIFY(w.arvausPic[8]->isVisible() && w.arvausPic[8]->isEnabled());
        QVERIFY(!w.arvausPic[0]->isEnabled());
        QCOMPARE(w.oikeatLbl[0]->text(), QStringLiteral("0"));
        QVERIFY(w.oikeatLbl[0]->isVisible());
        QVERIFY(!w.MnuTalleta->isEnabled());
    }

    // Enter pressed again while the check still runs (before its sound) is not lost: it checks the
    // next row once the first check is over.
    void enterDuringACheckChecksTheNextRow() {
        Started s;
        MainFrm& w = *s.window;
        s.game().state.secretCode = {1, 1};
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        bool checkRunning = false;
        QTimer::singleShot(0, &w, [&] {
            checkRunning = !w.tarkistaArvaus->isEnabled();
            QTest::keyClick(&w, Qt::Key_Return);
        });
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(checkRunning);
        QCOMPARE(int(s.game().state.currentRow), 2);
        QVERIFY(w.oikeatLbl[1]->isVisible());
    }

    void startUpWithoutSavedGameDisablesLoad() {
        Started s;
        QVERIFY(!s.window->mnuLataa->isEnabled());
    }

    void startUpWithSavedGameKeepsLoadAndReadsNothing() {
        Folder folder;
        QFile saved(folder.file("vbProj.env"));
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.write("not a saved game");
        saved.close();
        MainFrm w(folder.dir.path());
        w.Form_Load();
        QVERIFY(w.mnuLataa->isEnabled());
        QVERIFY(w.Timer1.isActive());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("not a saved game"));
    }

    // A saved game that is there but cannot be opened counts as one: the start-up goes on, and
    // loading it will say that it failed.
    void startUpWithUnopenableSavedGameStillStartsTheGame() {
        Folder folder;
        QVERIFY(QDir(folder.dir.path()).mkdir(QStringLiteral("vbProj.env")));
        MainFrm w(folder.dir.path());
        w.endProgram = [] {};
        w.Form_Load();
        QVERIFY(w.isVisible());
        QVERIFY(w.Timer1.isActive());
        QCOMPARE(w.TasoLbl->text(), QStringLiteral("1"));
        QVERIFY(w.mnuLataa->isEnabled());
        QCOMPARE(w.game().state.hallOfFame[0].name, std::string("Zazu"));
    }

    void potTicksDownAndStops() {
        Started s;
        MainFrm& w = *s.window;
        s.game().state.pot = 3;
        for (const char* shown : {"2", "1", "0"}) {
            QVERIFY(w.Timer1.isActive());
            QMetaObject::invokeMethod(&w.Timer1, "timeout");
            QCOMPARE(w.pottiLbl->text(), QString::fromLatin1(shown));
        }
        QVERIFY(!w.Timer1.isActive());
    }

    void dropStoresPatternAndShowsIt() {
        Started s;
        MainFrm& w = *s.window;
        drop(w.arvausPic[1], 5);
        QCOMPARE(int(s.game().state.guessBoard[1]), 5);
        QCOMPARE(w.arvausPic[1]->picture().cacheKey(), w.pictureOf(5).cacheKey());
        QVERIFY(!w.MnuTalleta->isEnabled());
    }

    void clicksStepAndWrap() {
        Started s;
        MainFrm& w = *s.window;
        QTest::mouseClick(w.arvausPic[0], Qt::RightButton);
        QCOMPARE(int(s.game().state.guessBoard[0]), 7);
        QCOMPARE(w.arvausPic[0]->picture().cacheKey(), w.pictureOf(7).cacheKey());
        QTest::mouseClick(w.arvausPic[0], Qt::LeftButton);
        QCOMPARE(int(s.game().state.guessBoard[0]), 0);
        QTest::mouseClick(w.arvausPic[0], Qt::MiddleButton);
        QCOMPARE(int(s.game().state.guessBoard[0]), 0);
    }

    void frozenRowTakesNothing() {
        Started s;
        MainFrm& w = *s.window;
        s.game().state.secretCode = {1, 1};
        w.tarkistaArvaus->click();
        QVERIFY(!w.arvausPic[0]->isEnabled());
        drop(w.arvausPic[0], 6);
        QTest::mouseClick(w.arvausPic[0], Qt::LeftButton);
        QCOMPARE(int(s.game().state.guessBoard[0]), 0);
        // A hidden slot beyond the code length takes nothing either.
        drop(w.arvausPic[10], 6);
        QCOMPARE(int(s.game().state.guessBoard[10]), 0);
    }

    // A whole level without the mouse: digits place patterns, arrows step and move, Enter checks;
    // the focus follows the row in play.
    void keyboardPlaysALevel() {
        Started s;
        MainFrm& w = *s.window;
        Game& game = s.game();
        game.state.secretCode = {4, 6};
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[0]));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);     // pattern 2
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);  // already at the row's start
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[0]));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);  // no third slot on level 1
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[1]));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // 0 steps back to 7
        QCOMPARE(int(game.state.guessBoard[1]), 7);
        QTest::keyClick(&w, Qt::Key_Return);
        QTRY_COMPARE(int(game.state.currentRow), 1);
        // The checked row froze; the focus went on in the same column of the new row.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[9]));
        QCOMPARE(w.oikeatLbl[0]->accessibleDescription(), QStringLiteral("0 oikein, 0 väärässä paikassa"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // 7 steps on to 0
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);   // pattern 6
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);  // pattern 4
        QCOMPARE(int(game.state.guessBoard[8]), 4);
        QCOMPARE(int(game.state.guessBoard[9]), 6);
        // The level-change message: OK has the focus.
        whenModal([](QWidget* dialog) { QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); });
        QTest::keyClick(&w, Qt::Key_Return);
        QTRY_COMPARE(int(game.state.levelNumber), 2);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.arvausPic[0]));  // when the window is active again
    }

    // What a screen reader hears: every control has a Finnish name and description, and the
    // names follow the board.
    void controlsAreDescribedInFinnish() {
        Started s;
        MainFrm& w = *s.window;
        s.game().state.secretCode = {4, 2};
        drop(w.arvausPic[1], 4);
        QCOMPARE(w.arvausPic[1]->accessibleName(), QStringLiteral("Arvaus 1, paikka 2"));
        QCOMPARE(w.arvausPic[1]->patternName(), QStringLiteral("sydän"));
        drop(w.arvausPic[0], 2);
        w.tarkistaArvaus->click();
        QCOMPARE(w.arvausLbl[0]->accessibleDescription(), QStringLiteral("0 oikein, 2 väärässä paikassa"));
        QCOMPARE(w.pottiLbl->accessibleName(), QStringLiteral("Potti: ") + w.pottiLbl->text());
        QCOMPARE(w.vastausPic[0]->accessibleName(), QStringLiteral("Vastaus, paikka 1: piilossa"));

        QList<QWidget*> controls{w.picTausta, w.picStatus,  w.tarkistaArvaus, w.pottiLbl,
                                 w.TasoLbl,   w.pisteetLbl, w.rightPlacePic,  w.wrongPlacePic};
        for (auto* slot : w.arvausPic) controls << slot;
        for (auto* answer : w.vastausPic) controls << answer;
        for (auto* button : w.kuviotPic) controls << button;
        for (int row = 0; row < kRowCount; ++row)
            controls << w.arvausLbl[row] << w.oikeatLbl[row] << w.eiKohdallaLbl[row];
        for (QLabel* label : w.picStatus->findChildren<QLabel*>()) controls << label;
        for (QWidget* control : controls) {
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!control->accessibleDescription().isEmpty(), qPrintable(control->accessibleName()));
        }
    }

    // The player chooses "Lataa Peli" while the check of a solved row is still running (its
    // message is up): the load waits until the level change is over, then asks, loads and
    // replays the saved level. Run inside the level change, it would have started its level
    // there and the level change another on top of it.
    void inputWaitsForTheRunningHandler() {
        Folder folder;
        SavedGame level35{150000, 34, 1, 7, 0, 0};
        QVERIFY(storage::writeSavedGame(folder.file("vbProj.env").toStdString(), level35));
        MainFrm w(folder.dir.path());
        w.endProgram = [] {};
        w.Form_Load();
        Game& game = w.game();
        game.state.secretCode = {0, 0};  // the row as it stands solves level 1

        int levelWhileChecking = 0;
        bool savedGameWhileChecking = false;
        auto buttons = std::make_shared<QStringList>(QStringList{"unloadBtn", "unloadBtn", "unloadBtn"});
        std::function<void()> pressNext = [&] {
            whenModal([&](QWidget* dialog) {
                if (buttons->size() == 3) {
                    w.mnuLataa->trigger();
                    levelWhileChecking = game.state.levelNumber;
                    savedGameWhileChecking = QFile::exists(folder.file("vbProj.env"));
                }
                dialog->findChild<QPushButton*>(buttons->takeFirst())->click();
                if (!buttons->isEmpty()) pressNext();
            });
        };
        pressNext();
        w.tarkistaArvaus->click();
        QTRY_VERIFY(buttons->isEmpty());
        QCOMPARE(levelWhileChecking, 1);
        QVERIFY(savedGameWhileChecking);
        QCOMPARE(int(game.state.levelNumber), 35);
        QCOMPARE(int(game.state.lastSlot), 7);
        QCOMPARE(game.state.totalPoints, 150000);
        QVERIFY(!w.mnuLataa->isEnabled());
    }

    // Keys typed while a click sound plays are handled once it has ended, each for the slot
    // that has the focus then: after a queued Enter has checked the row, the next keys fill the
    // row that opened, not the frozen one.
    void typedAheadGoesToTheRowInPlay() {
        Started s;
        MainFrm& w = *s.window;
        Game& game = s.game();
        game.state.secretCode = {4, 6};
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeAhead(w, Qt::Key_3, [&] {
            for (Qt::Key k : {Qt::Key_Right, Qt::Key_2}) key(k);
            enterOf(w)->trigger();
            for (Qt::Key k : {Qt::Key_Left, Qt::Key_4, Qt::Key_Right, Qt::Key_5}) key(k);
            enterOf(w)->trigger();
            for (Qt::Key k : {Qt::Key_Left, Qt::Key_6, Qt::Key_Right, Qt::Key_7}) key(k);
            enterOf(w)->trigger();
        });
        QCOMPARE(int(game.state.currentRow), 3);
        const std::array<int, 6> rows{2, 1, 3, 4, 5, 6};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(int(game.state.guessBoard[row * kSlotsPerRow]), rows[2 * row]);
            QCOMPARE(int(game.state.guessBoard[row * kSlotsPerRow + 1]), rows[2 * row + 1]);
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[3 * kSlotsPerRow + 1]));
    }

    // The player's input reaches a control only if it takes input when the input is handled:
    // input typed ahead behind an Enter that ends the game or solves the level, or behind the
    // top-10 command that hides the board under its window, is resolved against the board as
    // it stands then.
    void inputGoesOnlyToControlsThatTakeIt_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("runs");
        for (const char* control : {"check", "slot key", "slot click", "menu"}) {
            QTest::addRow("game over, %s", control) << "game over" << control << false;
            // A new level is in play: Enter checks its first row, a key fills its focused slot,
            // the pause works; the clicked slot of the solved row is hidden at the new level.
            QTest::addRow("level change, %s", control)
                << "level change" << control << (QByteArray(control) != "slot click");
            QTest::addRow("dialog open, %s", control) << "dialog open" << control << false;
        }
    }
    void inputGoesOnlyToControlsThatTakeIt() {
        QFETCH(QString, situation);
        QFETCH(QString, control);
        QFETCH(bool, runs);
        Started s;
        MainFrm& w = *s.window;
        Game& game = s.game();
        ModalCloser closer;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The row where the input is typed: the last after seven wrong guesses, or the second.
        game.state.secretCode = {1, 1};
        for (int row = 0; row < (situation == "game over" ? kRowCount - 1 : situation == "level change" ? 1 : 0); ++row)
            enterOf(w)->trigger();
        if (situation == "level change") game.state.secretCode = {1, 0};  // "2" solves the row
        const int row = game.state.currentRow;
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.arvausPic[row * kSlotsPerRow]));

        typeAhead(w, Qt::Key_2, [&] {
            if (situation == "dialog open") {
                w.top10->trigger();
                // A menu command is queued until the call that chose it returns; the event loop
                // delivers it before the keys that follow it.
                QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);
            } else {
                enterOf(w)->trigger();
            }
            if (control == "check") enterOf(w)->trigger();
            if (control == "slot key") key(Qt::Key_6);
            if (control == "slot click") QTest::mouseClick(w.arvausPic[row * kSlotsPerRow + 1], Qt::LeftButton);
            if (control == "menu") {
                w.mnuStop->trigger();
                QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);
            }
        });
        // Fault of old: an Enter after the game had ended checked the last row again.
        if (situation == "game over") enterOf(w)->trigger();
        QTRY_VERIFY(!QApplication::activeModalWidget());

        const int playedRow = situation == "level change" ? 0 : row;
        bool ran = false;
        if (control == "check") {
            // The new level's code is drawn at random: one that the untouched first row happens
            // to match (1 in 64) is solved by the check, which then starts the level after.
            ran = situation == "game over" ? closer.count(QStringLiteral("Peli loppu!")) > 1
                                           : w.oikeatLbl[playedRow]->isVisible() || game.state.levelNumber > 2;
        } else if (control == "slot key") {
            ran = game.state.guessBoard[playedRow * kSlotsPerRow] == 5;
        } else if (control == "slot click") {
            ran = game.state.guessBoard[row * kSlotsPerRow + 1] != 0;
        } else {
            ran = closer.count(QStringLiteral("Peli pysäytetty")) > 0;
        }
        QCOMPARE(ran, runs);
        if (situation == "game over") QCOMPARE(closer.count(QStringLiteral("Peli loppu!")), qsizetype(1));
        if (situation == "dialog open") {
            QVERIFY(!w.isVisible());
            QVERIFY(dialogs::currentTop10());
            dialogs::currentTop10()->close();
            QTRY_VERIFY(w.isVisible());
        }
    }

    // Every game window has one size: made full screen or maximised from outside, as a window
    // manager's keys would, it goes back to its own size.
    void windowsRefuseFullScreenAndMaximise() {
        Started s;
        MainFrm& w = *s.window;
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        dialogs::openTop10(
            s.game().state.hallOfFame, w.dialogContext(), [] {}, dialogs::Opening::Modeless);
        QWidget* top10 = dialogs::currentTop10();
        QVERIFY(top10);
        for (QWidget* window : {static_cast<QWidget*>(&w), top10}) {
            const QSize size = window->size();
            window->setWindowState(Qt::WindowFullScreen);
            QTRY_COMPARE(window->windowState(), Qt::WindowNoState);
            window->setWindowState(Qt::WindowMaximized);
            QTRY_COMPARE(window->windowState(), Qt::WindowNoState);
            QCOMPARE(window->size(), size);
        }
        top10->close();
    }

    // The dialogs are the desktop's ordinary dialogs: a title bar with a close button alone,
    // transient for the board while it is shown, standing alone (with a task-bar entry of
    // their own) over a hidden board, and with the keyboard as they open.
    void dialogsStandOverTheBoard() {
        Started s;
        MainFrm& w = *s.window;
        for (bool boardShown : {true, false}) {
            w.setVisible(boardShown);
            dialogs::openAbout(
                w.dialogContext(), [] {}, dialogs::Opening::Modeless);
            QWidget* about = dialogs::currentAbout();
            QVERIFY(about);
            QVERIFY(about->testAttribute(Qt::WA_X11NetWmWindowTypeDialog));
            const Qt::WindowFlags flags = about->windowFlags();
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            QCOMPARE(about->windowHandle()->transientParent(), boardShown ? w.windowHandle() : nullptr);
            QTRY_COMPARE(QApplication::activeWindow(), about);
            about->close();
        }
    }

    void closingWritesSettingsAndEnds() {
        Started s;
        s.window->Mnuaanet->trigger();                 // sounds start off with no settings file; now on
        QTRY_VERIFY(s.game().board.Mnuaanet.checked);  // the command runs once trigger() has returned
        s.window->close();
        QVERIFY(s.ended);
        QFile settings(s.folder.file("Initialize.dat"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), QByteArray("\xFF\xFF", 2));
    }

    // The player closes the window while a click lets pending events run before its sound: the
    // program ends there, with its settings written, and the click goes no further.
    void closingInsideAHandlerEndsItThere() {
        Started s;
        MainFrm& w = *s.window;
        QTimer::singleShot(0, &w, [&w] { w.close(); });
        QTest::mouseClick(w.arvausPic[0], Qt::LeftButton);
        QVERIFY(s.ended);
        QVERIFY(QFile::exists(s.folder.file("Initialize.dat")));
        QCOMPARE(int(s.game().state.guessBoard[0]), 0);  // not stepped on to 1
        QVERIFY(!w.Timer1.isActive());
        QTest::mouseClick(w.arvausPic[0], Qt::LeftButton);  // nothing runs after the end
        QCOMPARE(int(s.game().state.guessBoard[0]), 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
