// The about window: its texts and looks, the two links per mouse button, every way of closing,
// the system-information program found through the registry, and GetKeyValue's text rules.
// The shell and the registry are scripted: nothing is ever launched.
#include <QtTest>

#include <QAccessible>

#include "arvuri/version.h"
#include "dialogs/about_window.h"
#include "dialogs/message_dialog.h"
#include "modal.h"
#include "platform/files.h"
#include "platform/shell.h"

using namespace arvuri;
using dialogs::FrmAbout;
using platform::testing::StoredValue;

namespace {

const QColor kGold(224, 187, 64);
const QColor kWood(90, 50, 20);
const QColor kFace(220, 180, 120);
constexpr const char* kSysInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kSysInfoFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

dialogs::DialogContext context() {
    QImage tile(75, 75, QImage::Format_RGB32);
    tile.fill(kWood);
    QImage face(150, 100, QImage::Format_RGB32);
    face.fill(kFace);
    return {QRect(100, 50, 431, 400), tile, face, nullptr};
}

std::vector<std::uint8_t> bytes(const QByteArray& data) { return {data.begin(), data.end()}; }

StoredValue sysInfoPath(const QString& path) {
    return {platform::kHkeyLocalMachine, kSysInfoKey, "PATH", platform::kRegSz, bytes(path.toUtf8() + '\0')};
}

}  // namespace

class TestAboutWindow : public QObject {
    Q_OBJECT

    QList<QUrl> opened;
    bool openerWorks = true;
    QStringList boxes;  // caption|text of each error box
    QStringList started;
    bool startWorks = true;

private slots:
    void init() {
        opened.clear();
        boxes.clear();
        started.clear();
        openerWorks = startWorks = true;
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
        platform::testing::setStoredValues(std::vector<StoredValue>{});
    }
    void cleanup() {
        platform::testing::setOpenHook(nullptr);
        platform::testing::setMessageBoxHook(nullptr);
        platform::testing::setStartHook(nullptr);
        platform::testing::setStoredValues(std::nullopt);
        platform::testing::setSystemInfoSearch(nullptr);
        QCOMPARE(platform::testing::openKeys(), 0);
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

        for (QLabel* label :
             {window.lblTitle, window.lblVersion, window.lblDescription, window.Label1, window.Label2, window.Label3}) {
            QCOMPARE(label->palette().color(QPalette::WindowText), kGold);
            QVERIFY(label->wordWrap());
            QVERIFY(!label->autoFillBackground());
        }

        QCOMPARE(window.cmdSysInfo->picture().pixelColor(0, 0), kFace);
        QCOMPARE(window.cmdOK->picture().pixelColor(0, 0), kFace);
        QCOMPARE(window.clientImage().pixelColor(window.width() - 1, window.height() - 1), kWood);
        QVERIFY(window.cmdOK->isDefault());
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
        QCOMPARE(link->size(), link->sizeHint());  // sized to its text
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(255, 192, 192));
        QVERIFY(!link->autoFillBackground());
        QCOMPARE(link->font().pointSizeF(), 7.8);
        QVERIFY(link->font().underline());
        QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(link->cursor().hotSpot(), QPoint(6, 0));
        QCOMPARE(link->textFormat(), Qt::PlainText);
    }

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
        this->openerWorks = openerWorks;
        FrmAbout window(context(), nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mousePress(window.findChild<QLabel*>(name), Qt::MouseButton(button), Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(opened, opens.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opens)});
        QCOMPARE(boxes, box.isEmpty() ? QStringList{} : QStringList{box});
        QVERIFY(window.isVisible());
    }

    // The links are reached with Tab after the buttons and opened with Enter or the space bar;
    // a screen reader sees them as links it can press.
    void linksByKeyboard() {
        FrmAbout window(context(), nullptr);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(window.cmdOK));
        QList<QWidget*> visited;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
            visited << window.focusWidget();
        }
        QCOMPARE(visited, (QList<QWidget*>{window.cmdSysInfo, window.lblAuthor, window.Label4, window.cmdOK}));

        QTest::keyClick(window.cmdOK, Qt::Key_Tab);
        QTest::keyClick(window.cmdSysInfo, Qt::Key_Tab);
        QTest::keyClick(window.lblAuthor, Qt::Key_Return);
        QTest::keyClick(window.lblAuthor, Qt::Key_Tab);
        QTest::keyClick(window.Label4, Qt::Key_Space);
        QCOMPARE(opened, (QList<QUrl>{QUrl("mailto:arvuri@example.org"), QUrl("http://www.example.org/arvuri")}));

        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(window.Label4);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), QStringLiteral("www.example.org/arvuri"));
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(opened.size(), 3);
        QVERIFY(window.isVisible());
    }

    void closingEveryWayUnloadsOnce_data() {
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("how");
        for (bool modal : {true, false}) {
            for (const char* how : {"OK", "Enter", "Esc", "title bar"})
                QTest::addRow("%s, %s", modal ? "modal" : "modeless", how) << modal << QString(how);
        }
    }
    void closingEveryWayUnloadsOnce() {
        QFETCH(bool, modal);
        QFETCH(QString, how);
        int unloads = 0;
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

        if (modal) {
            whenModal([&](QWidget* m) {
                QCOMPARE(unloads, 0);
                closeIt(dynamic_cast<FrmAbout*>(m));
            });
        }
        dialogs::openAbout(
            context(), [&] { ++unloads; }, modal ? dialogs::Opening::Modal : dialogs::Opening::Modeless);
        if (!modal) {
            QPointer<FrmAbout> window = dialogs::currentAbout();
            QVERIFY(window && window->isVisible());
            QCOMPARE(unloads, 0);
            closeIt(window);
        }
        QCOMPARE(unloads, 1);
        QTRY_VERIFY(!dialogs::currentAbout());  // discarded
    }

    void enterOnSystemInfoPressesIt() {
        platform::testing::setStoredValues(std::vector<StoredValue>{sysInfoPath("/usr/bin/hardinfo")});
        FrmAbout window(context(), nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.cmdSysInfo);
        QTest::keyClick(window.cmdSysInfo, Qt::Key_Return);
        QCOMPARE(started, QStringList{"/usr/bin/hardinfo"});
        QVERIFY(window.isVisible());
    }

    void systemInfo_data() {
        QTest::addColumn<QString>("path");    // the first value; "" when absent
        QTest::addColumn<QString>("folder");  // the second value: "" absent, "with" or "without" MSINFO32.EXE
        QTest::addColumn<bool>("startWorks");
        QTest::addColumn<QString>("starts");  // "folder" for the program in the folder
        QTest::newRow("the path") << "/usr/bin/hardinfo"
                                  << "" << true << "/usr/bin/hardinfo";
        QTest::newRow("the path before the folder") << "/usr/bin/hardinfo"
                                                    << "with" << true << "/usr/bin/hardinfo";
        QTest::newRow("a path that cannot start") << "/nowhere/tool"
                                                  << "" << false << "/nowhere/tool";
        QTest::newRow("the folder with the program") << ""
                                                     << "with" << true << "folder";
        QTest::newRow("the folder without the program") << ""
                                                        << "without" << true << "";
        QTest::newRow("nothing registered") << ""
                                            << "" << true << "";
    }
    void systemInfo() {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(bool, startWorks);
        QFETCH(QString, starts);
        this->startWorks = startWorks;
        QTemporaryDir dir;
        const QString program = dir.filePath("MSINFO32.EXE");
        if (folder == "with")
            QVERIFY(platform::replaceFile(program.toStdString(), {'M', 'Z'}) == platform::FileStatus::ok);
        std::vector<StoredValue> values;
        if (!path.isEmpty()) values.push_back(sysInfoPath(path));
        if (!folder.isEmpty())
            values.push_back({platform::kHkeyLocalMachine, kSysInfoFolderKey, "MSINFO", platform::kRegSz,
                              bytes(dir.path().toUtf8() + '\0')});
        platform::testing::setStoredValues(values);

        const bool fails = starts.isEmpty() || !startWorks;
        QStringList messages;
        if (fails) {
            whenModal([&](QWidget* m) {
                messages << dialogs::currentMessage()->msgLbl->text();
                QCOMPARE(m, dialogs::currentMessage());
                dialogs::currentMessage()->unloadBtn->click();
            });
        }
        FrmAbout window(context(), nullptr);
        QTest::mouseClick(window.cmdSysInfo, Qt::LeftButton);

        QCOMPARE(started, starts.isEmpty() ? QStringList{} : QStringList{starts == "folder" ? program : starts});
        QCOMPARE(messages, fails ? QStringList{"System Information Is Unavailable At This Time"} : QStringList{});
    }

    // The stand-in's own answer: the tool the search finds, or none.
    void systemInfoThroughTheSearch_data() {
        QTest::addColumn<QString>("found");
        QTest::newRow("found") << "/usr/bin/gnome-system-monitor";
        QTest::newRow("none") << "";
    }
    void systemInfoThroughTheSearch() {
        QFETCH(QString, found);
        platform::testing::setStoredValues(std::nullopt);
        platform::testing::setSystemInfoSearch([=] { return found.toStdString(); });
        bool message = false;
        if (found.isEmpty()) {
            whenModal([&](QWidget*) {
                message = true;
                dialogs::currentMessage()->unloadBtn->click();
            });
        }
        FrmAbout window(context(), nullptr);
        QTest::mouseClick(window.cmdSysInfo, Qt::LeftButton);
        QCOMPARE(started, found.isEmpty() ? QStringList{} : QStringList{found});
        QCOMPARE(message, found.isEmpty());
    }

    void getKeyValue_data() {
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<uint>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("text");
        QTest::newRow("text with its NUL") << "PATH" << 1u << QByteArray("abc", 4) << true << "abc";
        QTest::newRow("text without a NUL") << "PATH" << 1u << QByteArray("abc") << true << "abc";
        QTest::newRow("only the last NUL goes")
            << "PATH" << 1u << QByteArray("ab\0\0", 4) << true << QString("ab") + QChar(0);
        QTest::newRow("empty, not even a NUL") << "PATH" << 1u << QByteArray() << true << "";
        QTest::newRow("UTF-8") << "PATH" << 1u << QByteArray("/tmp/äö\0", 10) << true << "/tmp/äö";
        QTest::newRow("1023 bytes and the NUL fill the buffer")
            << "PATH" << 1u << QByteArray(1023, 'x') + '\0' << true << QString(1023, 'x');
        QTest::newRow("too long for the buffer") << "PATH" << 1u << QByteArray(1024, 'x') + '\0' << false << "";
        QTest::newRow("number, bytes last to first")
            << "PATH" << 4u << QByteArray("\x0B\x0A\x02\x01", 4) << true << "&h12AB";
        QTest::newRow("number with zero bytes") << "PATH" << 4u << QByteArray("\x05\0\0\0", 4) << true << "&h0005";
        QTest::newRow("another type leaves the text") << "PATH" << 3u << QByteArray("\x01\x02", 2) << true << "before";
        QTest::newRow("no such value") << "Other" << 1u << QByteArray("abc", 4) << false << "";
    }
    void getKeyValue() {
        QFETCH(QString, valueName);
        QFETCH(uint, type);
        QFETCH(QByteArray, data);
        QFETCH(bool, read);
        QFETCH(QString, text);
        platform::testing::setStoredValues(std::vector<StoredValue>{
            {platform::kHkeyLocalMachine, kSysInfoKey, valueName.toStdString(), type, bytes(data)}});
        QString keyVal = "before";
        QCOMPARE(FrmAbout::GetKeyValue(platform::kHkeyLocalMachine, kSysInfoKey, "PATH", keyVal), read);
        QCOMPARE(keyVal, text);
        QCOMPARE(platform::testing::openKeys(), 0);  // closed on every way out
    }
};

QTEST_MAIN(TestAboutWindow)
#include "tst_about_window.moc"
