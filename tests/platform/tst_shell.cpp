// The shell layer: what reaches the desktop's opener, how failures are told, and the error box.
// The opener is always replaced: nothing is ever launched.
#include <QtTest>

#include <QAbstractButton>
#include <QMessageBox>

#include "modal.h"
#include "platform/shell.h"

using namespace arvuri::platform;

// Each test swaps a hook in for the real opener, starter or message box, so it sees exactly what
// shellOpen, startProgram and errorMessageBox hand over and can choose what they report back.
class TestShell : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after every test function; the hooks capture the finished test's locals by
    // reference, so each must be cleared before those locals are gone.
    void cleanup() {
        testing::setOpenHook(nullptr);
        testing::setStartHook(nullptr);
        testing::setMessageBoxHook(nullptr);
    }

    // Each row pairs the string given to shellOpen with the exact QUrl the hook must receive:
    // addresses pass through as parsed, and local paths, even with blanks, ä or a colon, must
    // arrive as QUrl::fromLocalFile builds them.
    void opensAddressesAndFiles_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("web") << "http://www.example.org/arvuri" << QUrl("http://www.example.org/arvuri");
        QTest::newRow("mail") << "mailto:arvuri@example.org" << QUrl("mailto:arvuri@example.org");
        QTest::newRow("file") << "/home/pelaaja/Arvuri/README.TXT"
                              << QUrl::fromLocalFile("/home/pelaaja/Arvuri/README.TXT");
        QTest::newRow("file with blanks and ä")
            << "/tmp/Äijän peli/README.TXT" << QUrl::fromLocalFile("/tmp/Äijän peli/README.TXT");
        QTest::newRow("file with a colon in its name") << "/tmp/a:b" << QUrl::fromLocalFile("/tmp/a:b");
    }
    void opensAddressesAndFiles() {
        QFETCH(QString, target);
        QFETCH(QUrl, url);
        // Comparing the whole list checks both the URL and that the opener was called exactly
        // once.
        QList<QUrl> opened;
        testing::setOpenHook([&](const QUrl& u) {
            opened << u;
            return true;
        });
        QVERIFY(!shellOpen(target).failed);
        QCOMPARE(opened, QList<QUrl>{url});
    }

    void failuresAreTold() {
        int calls = 0;
        // Returning false makes the opener refuse, and calls proves the refusal came from one real
        // attempt.
        testing::setOpenHook([&](const QUrl&) {
            ++calls;
            return false;
        });
        ShellResult result = shellOpen("http://www.example.org/arvuri");
        QVERIFY(result.failed);
        QCOMPARE(result.errorNumber, kNoOpener);
        QVERIFY(!result.description.isEmpty());
        QCOMPARE(calls, 1);

        // An empty target fails with kNoTarget before the opener is reached, so calls stays at 1.
        result = shellOpen("");
        QVERIFY(result.failed);
        QCOMPARE(result.errorNumber, kNoTarget);
        QCOMPARE(calls, 1);  // nothing to hand over
    }

    void startsPrograms() {
        QStringList started;
        // The hook succeeds only for a program ending in hardinfo, so one call succeeds and one
        // fails with kCannotStart.
        testing::setStartHook([&](const QString& program) {
            started << program;
            return program.endsWith("hardinfo");
        });
        QVERIFY(!startProgram("/usr/bin/hardinfo").failed);
        QCOMPARE(startProgram("/usr/bin/nothing").errorNumber, kCannotStart);
        QVERIFY(startProgram("").failed);
        // The empty program is missing from this list: it fails before the hook is called.
        QCOMPARE(started, QStringList({"/usr/bin/hardinfo", "/usr/bin/nothing"}));

        // The real start, of a program that is not there, fails without starting anything.
        testing::setStartHook(nullptr);
        // A fresh temporary folder means the program path surely does not exist.
        QTemporaryDir dir;
        const ShellResult missing = startProgram(dir.filePath("no-such-program"));
        QVERIFY(missing.failed);
        QCOMPARE(missing.errorNumber, kCannotStart);
    }

    void errorBox() {
        QString seen;
        // The callback gets the modal widget, checks it, and closes it with Ok so errorMessageBox
        // can return.
        whenModal([&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            QVERIFY(box);
            seen = box->windowTitle() + "|" + box->text();
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            QCOMPARE(box->textFormat(), Qt::PlainText);
            box->button(QMessageBox::Ok)->click();
        });
        errorMessageBox(nullptr, "Arvuri", "<b>x</b> käynnistys epäonnistui!");
        QCOMPARE(seen, QString("Arvuri|<b>x</b> käynnistys epäonnistui!"));
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
