// The about window: its texts and looks, the two links per mouse button, every way of closing,
// and the system-information program found on a PATH of stand-ins. The shell is scripted:
// nothing is ever launched.
#include <QtTest>

#include <QAccessible>

#include "arvuri/version.h"
#include "dialogs/about_window.h"
#include "dialogs/message_dialog.h"
#include "modal.h"
#include "platform/shell.h"

using namespace arvuri;
using dialogs::FrmAbout;

namespace {

// kGold is the colour expected for the text of every plain label. kWood fills the background tile,
// and the window's bottom-right pixel must show it. kFace fills the button face, and both buttons'
// top-left pixels must show it.
const QColor kGold(224, 187, 64);
const QColor kWood(90, 50, 20);
const QColor kFace(220, 180, 120);

// Every window in these tests is built from the same context: the main frame's rectangle, a 75x75
// tile of kWood, a 150x100 face of kFace, and a null last member.
dialogs::DialogContext context() {
    QImage tile(75, 75, QImage::Format_RGB32);
    tile.fill(kWood);
    QImage face(150, 100, QImage::Format_RGB32);
    face.fill(kFace);
    return {QRect(100, 50, 431, 400), tile, face, nullptr};
}

// A stand-in program on the PATH: a file named like the program, executable or not.
void placeProgram(const QString& folder, const QString& name, bool executable = true) {
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // The permissions are set outright, not added to. A file placed with executable false
    // therefore has no execute bit at all, and the "-" rows in systemInfo_data rely on that.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable) permissions |= QFileDevice::ExeOwner;
    // A failing QVERIFY in this void helper returns only from the helper. The test function that
    // called it still goes on.
    QVERIFY(file.setPermissions(permissions));
}

}  // namespace

// Before each test, init installs hooks that record link openings, error boxes and program starts
// instead of carrying them out. It also narrows the PATH to one fresh temporary folder.
class TestAboutWindow : public QObject {
    Q_OBJECT

    QList<QUrl> opened;
    // This is the value the open hook hands back, so a row can make opening a link fail and bring
    // up the error box.
    bool openerWorks = true;
    // Each entry is joined as "caption|text", so one string comparison checks both parts of a box.
    QStringList boxes;  // caption|text of each error box
    // These are the paths the start hook was asked to launch; startWorks is what the hook returns
    // for each of them.
    QStringList started;
    bool startWorks = true;
    std::unique_ptr<QTemporaryDir> path;  // the only folder on the PATH
    QByteArray pathBefore;

private slots:
    // Qt Test runs init before every test function and every data row. The members live on across
    // runs, so the lists are emptied and the flags put back to true here.
    void init() {
        opened.clear();
        boxes.clear();
        started.clear();
        openerWorks = startWorks = true;
        // The hooks capture this object. cleanup clears them, so none of them outlives the test
        // that set it.
        platform::testing::setOpenHook([this](const QUrl& url) {
            opened << url;
            return openerWorks;
        });
        platform::testing::setMessageBoxHook(
            [this](const QString& caption, const QString& text) { boxes << caption + "|" + text; });
        platform::testing::setStartHook([this](const QString& program) {
            started << program;
            return startWorks;
        });
        path = std::make_unique<QTemporaryDir>();
        QVERIFY(path->isValid());
        pathBefore = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(path->path()));
    }
    // The hooks are cleared and the saved PATH is restored before the folder is removed.
    void cleanup() {
        platform::testing::setOpenHook(nullptr);
        platform::testing::setMessageBoxHook(nullptr);
        platform::testing::setStartHook(nullptr);
        qputenv("PATH", pathBefore);
        path.reset();
    }

    void textsAndLooks() {
        FrmAbout window(context(), nullptr);
        QCOMPARE(window.windowTitle(), QString("Tietoja Arvurista"));
        QCOMPARE(window.lblTitle->text(), QString("Arvuri"));
        QCOMPARE(window.lblVersion->text(),
                 QString("Versio %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch));
        QCOMPARE(window.Label1->text(), QString("Parannusehdotukset voit lähettää osoitteeseen:"));
        QCOMPARE(window.Label2->text(), QString());
        QCOMPARE(window.Label3->text(), QString("Muita hyviä ohjelmia löydät osoitteesta:"));
        QVERIFY(!window.lblDescription->text().isEmpty());
        QVERIFY(!window.lblDescription->text().contains('\n'));
        QCOMPARE(window.cmdOK->text(), QString("OK"));
        QCOMPARE(window.cmdSysInfo->text(), QString("&System info..."));

        // These are exact pixel sizes and places, so any change to the layout must be made here as
        // well.
        QCOMPARE(window.size(), QSize(296, 234));
        QCOMPARE(window.cmdOK->geometry(), QRect(200, 200, 84, 23));
        QCOMPARE(window.cmdSysInfo->geometry(), QRect(88, 200, 91, 23));
        QCOMPARE(window.picIcon->geometry(), QRect(8, 16, 29, 29));
        QCOMPARE(window.lblTitle->geometry(), QRect(56, 16, 259, 32));
        QCOMPARE(window.Label1->geometry(), QRect(56, 96, 235, 38));
        QVERIFY(!window.picIcon->pixmap().isNull());
        QCOMPARE(window.lblTitle->font().pointSizeF(), 15.6);
        QCOMPARE(window.lblVersion->font().pointSizeF(), 9.6);
        QCOMPARE(window.cmdOK->font().pointSizeF(), 8.4);

        // Each plain label must be gold, must wrap, and must not fill its own background, so the
        // wood tile shows through behind it.
        for (QLabel* label :
             {window.lblTitle, window.lblVersion, window.lblDescription, window.Label1, window.Label2, window.Label3}) {
            QCOMPARE(label->palette().color(QPalette::WindowText), kGold);
            QVERIFY(label->wordWrap());
            QVERIFY(!label->autoFillBackground());
        }

        // Both buttons take the face image as their picture. Only the top-left pixel is compared.
        QCOMPARE(window.cmdSysInfo->picture().pixelColor(0, 0), kFace);
        QCOMPARE(window.cmdOK->picture().pixelColor(0, 0), kFace);
        // grab renders the whole window. The bottom-right pixel must be wood, which shows that the
        // tile reaches the far corner.
        QCOMPARE(window.grab().toImage().pixelColor(window.width() - 1, window.height() - 1), kWood);
        QVERIFY(window.cmdOK->isDefault());
        // The title bar may offer only a close button, with no minimize or maximize.
        QVERIFY(!(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    }

    void links_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("web") << "Label4"
                             << "www.example.org/arvuri"
                             << "www.example.org/arvuri"
                             << "http://www.example.org/arvuri" << QPoint(56, 152);
        QTest::newRow("mail") << "lblAuthor"
                              << "arvuri@example.org"
                              << "Lähetä Sähköpostia!"
                              << "arvuri@example.org" << QPoint(128, 112);
    }
    void links() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, toolTip);
        QFETCH(QString, tag);
        QFETCH(QPoint, place);
        FrmAbout window(context(), nullptr);
        auto* link = window.findChild<dialogs::LinkLabel*>(name);
        QVERIFY(link);
        QCOMPARE(link->text(), caption);
        QCOMPARE(link->toolTip(), toolTip);
        QCOMPARE(link->Tag, tag);
        QCOMPARE(link->pos(), place);
        // Comparing against sizeHint checks that the label has been sized to its own text.
        QCOMPARE(link->size(), link->sizeHint());  // sized to its text
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(255, 192, 192));
        QVERIFY(!link->autoFillBackground());
        QCOMPARE(link->font().pointSizeF(), 7.8);
        QVERIFY(link->font().underline());
        // Both links use a bitmap cursor whose hot spot is 6 pixels in from the left edge, at the
        // top.
        QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(link->cursor().hotSpot(), QPoint(6, 0));
        // The caption is plain text, so it is shown as it stands and never read as markup.
        QCOMPARE(link->textFormat(), Qt::PlainText);
    }

    // Only the left button opens a link; the right and middle buttons open nothing. When the
    // opener fails, one box appears whose caption is "Arvuri" and whose text starts with the full
    // URL that was tried.
    void linkPresses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("openerWorks");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("box");
        const QString web = "http://www.example.org/arvuri", mail = "mailto:arvuri@example.org";
        QTest::newRow("web, left") << "Label4" << int(Qt::LeftButton) << true << web << "";
        QTest::newRow("web, right") << "Label4" << int(Qt::RightButton) << true << ""
                                    << "";
        QTest::newRow("web, middle") << "Label4" << int(Qt::MiddleButton) << true << ""
                                     << "";
        QTest::newRow("mail, left") << "lblAuthor" << int(Qt::LeftButton) << true << mail << "";
        QTest::newRow("mail, right") << "lblAuthor" << int(Qt::RightButton) << true << ""
                                     << "";
        QTest::newRow("mail, middle") << "lblAuthor" << int(Qt::MiddleButton) << true << ""
                                      << "";
        QTest::newRow("web fails") << "Label4" << int(Qt::LeftButton) << false << web
                                   << "Arvuri|http://www.example.org/arvuri käynnistys epäonnistui!";
        QTest::newRow("mail fails") << "lblAuthor" << int(Qt::LeftButton) << false << mail
                                    << "Arvuri|mailto:arvuri@example.org käynnistys epäonnistui!";
    }
    void linkPresses() {
        QFETCH(QString, name);
        QFETCH(int, button);
        QFETCH(bool, openerWorks);
        QFETCH(QString, opens);
        QFETCH(QString, box);
        // this-> is needed because the fetched local shadows the member. The value must be set
        // before the press so that the hook returns it.
        this->openerWorks = openerWorks;
        FrmAbout window(context(), nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A press alone, with no release, must be enough to open the link. The point (3, 3) lies
        // inside the label.
        QTest::mousePress(window.findChild<QLabel*>(name), Qt::MouseButton(button), Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(opened, opens.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opens)});
        QCOMPARE(boxes, box.isEmpty() ? QStringList{} : QStringList{box});
        // The window stays open whether the opening worked or failed.
        QVERIFY(window.isVisible());
    }

    // The links are reached with Tab after the buttons and opened with Enter or the space bar;
    // a screen reader sees them as links it can press.
    void linksByKeyboard() {
        FrmAbout window(context(), nullptr);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The OK button has the focus when the window opens.
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(window.cmdOK));
        QList<QWidget*> visited;
        // Four Tabs from OK must visit the other button, then both links, and then come back round
        // to OK.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
            visited << window.focusWidget();
        }
        QCOMPARE(visited, (QList<QWidget*>{window.cmdSysInfo, window.lblAuthor, window.Label4, window.cmdOK}));

        // Each key is sent to the widget that has the focus at that moment. The walk goes OK to
        // Sysinfo to the mail link, Enter opens the mail link, then Tab goes to the web link and
        // Space opens it.
        QTest::keyClick(window.cmdOK, Qt::Key_Tab);
        QTest::keyClick(window.cmdSysInfo, Qt::Key_Tab);
        QTest::keyClick(window.lblAuthor, Qt::Key_Return);
        QTest::keyClick(window.lblAuthor, Qt::Key_Tab);
        QTest::keyClick(window.Label4, Qt::Key_Space);
        QCOMPARE(opened, (QList<QUrl>{QUrl("mailto:arvuri@example.org"), QUrl("http://www.example.org/arvuri")}));

        // The screen reader's press action must open the web link a third time. QTRY_COMPARE keeps
        // polling until the third opening is recorded or time runs out.
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(window.Label4);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), QStringLiteral("www.example.org/arvuri"));
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(opened.size(), 3);
        QVERIFY(window.isVisible());
    }

    // There are eight rows: four ways of closing, each tried once modal and once modeless.
    void closingEveryWayUnloadsOnce_data() {
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("how");
        for (bool modal : {true, false}) {
            for (const char* how : {"OK", "Enter", "Esc", "title bar"})
                QTest::addRow("%s, %s", modal ? "modal" : "modeless", how) << modal << QString(how);
        }
    }
    // unloads counts calls to the unload callback. Every way of closing must call it exactly once,
    // and never before the close.
    void closingEveryWayUnloadsOnce() {
        QFETCH(bool, modal);
        QFETCH(QString, how);
        int unloads = 0;
        // The "title bar" way calls close(), as the title bar's close button would. Enter and Esc
        // go to the focused OK button.
        auto closeIt = [=](FrmAbout* window) {
            QVERIFY(QTest::qWaitForWindowActive(window));
            QCOMPARE(QApplication::focusWidget(), window->cmdOK);
            if (how == "OK")
                QTest::mouseClick(window->cmdOK, Qt::LeftButton);
            else if (how == "Enter")
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else if (how == "Esc")
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                window->close();
        };

        // A modal openAbout does not return until the window closes. The closing must therefore be
        // queued with whenModal before the call.
        if (modal) {
            whenModal([&](QWidget* m) {
                QCOMPARE(unloads, 0);
                closeIt(dynamic_cast<FrmAbout*>(m));
            });
        }
        dialogs::openAbout(
            context(), [&] { ++unloads; }, modal ? dialogs::Opening::Modal : dialogs::Opening::Modeless);
        // A modeless openAbout returns with the window shown. The QPointer turns null once the
        // window has been destroyed.
        if (!modal) {
            QPointer<FrmAbout> window = dialogs::currentAbout();
            QVERIFY(window && window->isVisible());
            QCOMPARE(unloads, 0);
            closeIt(window);
        }
        QCOMPARE(unloads, 1);
        // After closing, the window is discarded, and currentAbout must end up null. QTRY_VERIFY
        // polls until it does.
        QTRY_VERIFY(!dialogs::currentAbout());  // discarded
    }

    // Tab moves the focus from OK to Sysinfo. Enter must then press Sysinfo, the focused button,
    // and not the default OK.
    void enterOnSystemInfoPressesIt() {
        placeProgram(path->path(), "hardinfo");
        FrmAbout window(context(), nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.cmdSysInfo);
        QTest::keyClick(window.cmdSysInfo, Qt::Key_Return);
        // The program is started by its full path inside the PATH folder.
        QCOMPARE(started, QStringList{path->filePath("hardinfo")});
        QVERIFY(window.isVisible());
    }

    // hardinfo is chosen over kinfocenter whatever order they are placed in, and a non-executable
    // file is passed over. When starting hardinfo fails, kinfocenter is not tried instead.
    // msinfo32 is not a name the lookup looks for.
    void systemInfo_data() {
        QTest::addColumn<QStringList>("programs");  // on the PATH; "-" before a name: not executable
        QTest::addColumn<bool>("startWorks");
        QTest::addColumn<QString>("starts");  // "" when nothing is started
        QTest::newRow("the most thorough first") << QStringList{"kinfocenter", "hardinfo"} << true << "hardinfo";
        QTest::newRow("another desktop's") << QStringList{"gnome-system-monitor"} << true << "gnome-system-monitor";
        QTest::newRow("the last of the list") << QStringList{"lshw-gtk"} << true << "lshw-gtk";
        QTest::newRow("a file that is no program") << QStringList{"-hardinfo", "kinfocenter"} << true << "kinfocenter";
        QTest::newRow("one that cannot start") << QStringList{"hardinfo", "kinfocenter"} << false << "hardinfo";
        QTest::newRow("another program only") << QStringList{"msinfo32"} << true << "";
        QTest::newRow("none") << QStringList{} << true << "";
    }
    void systemInfo() {
        QFETCH(QStringList, programs);
        QFETCH(bool, startWorks);
        QFETCH(QString, starts);
        this->startWorks = startWorks;
        for (const QString& program : programs) {
            if (program.startsWith('-'))
                placeProgram(path->path(), program.mid(1), false);
            else
                placeProgram(path->path(), program);
        }

        // A box is expected both when no program is found and when the one found fails to start.
        const bool fails = starts.isEmpty() || !startWorks;
        QStringList messages;
        if (fails) {
            // The failure box is modal. The handler records its text, checks that it is the
            // current message, and then presses OK so that the click can return.
            whenModal([&](QWidget* m) {
                messages << dialogs::currentMessage()->msgLbl->text();
                QCOMPARE(m, dialogs::currentMessage());
                dialogs::currentMessage()->unloadBtn->click();
            });
        }
        // The window is never shown. The click goes straight to the button, and everything it
        // leads to happens before mouseClick returns.
        FrmAbout window(context(), nullptr);
        QTest::mouseClick(window.cmdSysInfo, Qt::LeftButton);

        QCOMPARE(started, starts.isEmpty() ? QStringList{} : QStringList{path->filePath(starts)});
        QCOMPARE(messages, fails ? QStringList{"System Information Is Unavailable At This Time"} : QStringList{});
    }
};

QTEST_MAIN(TestAboutWindow)
#include "tst_about_window.moc"
