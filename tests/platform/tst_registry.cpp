// The registry stand-in: what it answers for the system-information program, the buffer rules
// of a read, and its search on PATH.
#include <QtTest>

#include "platform/registry.h"

using namespace arvuri::platform;

namespace {

// The key the system-information answer lives under. answers, bufferRules and searchesPath all
// read it.
constexpr const char* kSysInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";

struct Read {
    // Both codes start at -1, so a step that was never reached reads as -1; after a failed open
    // the data rows expect query to be -1.
    std::int32_t open = -1, query = -1;
    std::uint32_t type = 0;
    QByteArray data;
};

// Opens the key, reads the value into a 64-byte buffer and keeps only the bytes the call reports.
// It then closes the key, so cleanup's count of open keys returns to zero.
Read readValue(Hkey root, const char* key, const char* value) {
    Read read;
    Hkey hKey = 0;
    read.open = RegOpenKeyExA(root, key, 0, 0x2003F, &hKey);
    // After a failed open there is no handle to query or close.
    if (read.open != kErrorSuccess) return read;
    QByteArray buffer(64, '\0');
    std::uint32_t size = 64;
    read.query = RegQueryValueExA(hKey, value, &read.type, reinterpret_cast<std::uint8_t*>(buffer.data()), &size);
    // The reported size counts the closing NUL, so data holds the text followed by that NUL.
    if (read.query == kErrorSuccess) read.data = buffer.left(size);
    RegCloseKey(hKey);
    return read;
}

}  // namespace

class TestRegistry : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test: it resets the search and the stored values, then checks that every key
    // opened during the test was closed.
    void cleanup() {
        testing::setSystemInfoSearch(nullptr);
        testing::setStoredValues(std::nullopt);
        QCOMPARE(testing::openKeys(), 0);
    }

    void answers_data() {
        QTest::addColumn<QString>("found");  // what the search finds
        QTest::addColumn<quintptr>("root");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("query");
        // In the rows, 0 is success and 2 is the not-found answer; -1 marks a query that never ran
        // because the open failed.
        const quintptr machine = kHkeyLocalMachine;
        const QString sysInfo = kSysInfoKey;
        QTest::newRow("the tool's path") << "/usr/bin/hardinfo" << machine << sysInfo << "PATH" << 0 << 0;
        QTest::newRow("names in any case") << "/usr/bin/hardinfo" << machine << sysInfo.toLower() << "path" << 0 << 0;
        QTest::newRow("no tool, no key") << "" << machine << sysInfo << "PATH" << 2 << -1;
        QTest::newRow("another value") << "/usr/bin/hardinfo" << machine << sysInfo << "Version" << 0 << 2;
        QTest::newRow("the folder value is not kept")
            << "/usr/bin/hardinfo" << machine << "SOFTWARE\\Microsoft\\Shared Tools Location"
            << "MSINFO" << 2 << -1;
        QTest::newRow("another root") << "/usr/bin/hardinfo" << quintptr(kHkeyCurrentUser) << sysInfo << "PATH" << 2
                                      << -1;
        // The parent opens, yet its query answers 2; the row after it shows that a name with extra
        // letters is not matched as a prefix.
        QTest::newRow("a parent key opens but holds no value")
            << "/usr/bin/hardinfo" << machine << "SOFTWARE\\Microsoft"
            << "PATH" << 0 << 2;
        QTest::newRow("a longer name is another key") << "/usr/bin/hardinfo" << machine << sysInfo + "32"
                                                      << "PATH" << 2 << -1;
    }
    void answers() {
        QFETCH(QString, found);
        QFETCH(quintptr, root);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, open);
        QFETCH(int, query);
        // The stub replaces the real PATH search, so each row decides what the tool lookup finds.
        // An empty result makes the key itself absent.
        testing::setSystemInfoSearch([=] { return found.toStdString(); });

        const Read read = readValue(root, key.toLatin1().constData(), value.toLatin1().constData());
        QCOMPARE(read.open, open);
        QCOMPARE(read.query, query);
        if (query == kErrorSuccess) {
            QCOMPARE(read.type, kRegSz);
            QCOMPARE(read.data, found.toUtf8() + '\0');  // text with its closing NUL
        }
    }

    void bufferRules() {
        testing::setSystemInfoSearch([] { return std::string("/usr/bin/kinfocenter"); });  // 21 bytes with the NUL
        Hkey hKey = 0;
        QCOMPARE(RegOpenKeyExA(kHkeyLocalMachine, kSysInfoKey, 0, 0x2003F, &hKey), kErrorSuccess);
        QVERIFY(hKey != 0);

        std::uint32_t type = 0, size = 0;
        // A null data pointer asks for the size alone: 20 characters of "/usr/bin/kinfocenter"
        // plus the NUL give 21.
        QCOMPARE(RegQueryValueExA(hKey, "PATH", &type, nullptr, &size), kErrorSuccess);  // the size alone
        QCOMPARE(size, 21u);
        QCOMPARE(type, kRegSz);

        QByteArray small(20, 'x');
        size = 20;
        // One byte too small: the call answers kErrorMoreData, reports the 21 bytes needed and
        // leaves the buffer as it was.
        QCOMPARE(RegQueryValueExA(hKey, "PATH", &type, reinterpret_cast<std::uint8_t*>(small.data()), &size),
                 kErrorMoreData);
        QCOMPARE(size, 21u);
        QCOMPARE(small, QByteArray(20, 'x'));  // nothing written

        QCOMPARE(testing::openKeys(), 1);
        QCOMPARE(RegCloseKey(hKey), kErrorSuccess);
        // After the first close the handle is invalid, so a second close and a later query both
        // answer kErrorInvalidHandle.
        QCOMPARE(RegCloseKey(hKey), kErrorInvalidHandle);
        size = 0;
        QCOMPARE(RegQueryValueExA(hKey, "PATH", &type, nullptr, &size), kErrorInvalidHandle);
    }

    void searchesPath_data() {
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("notExecutable");
        QTest::addColumn<QString>("found");
        QTest::newRow("none") << QStringList{} << ""
                              << "";
        QTest::newRow("one") << QStringList{"lshw-gtk"} << ""
                             << "lshw-gtk";
        // With both programs on PATH, hardinfo is answered even though it comes second here; the
        // search's own order decides.
        QTest::newRow("the first of the list wins") << QStringList{"kinfocenter", "hardinfo"} << ""
                                                    << "hardinfo";
        // A hardinfo without the execute bit is skipped and the next candidate is found.
        QTest::newRow("a file that cannot run is passed over") << QStringList{"lshw-gtk"} << "hardinfo"
                                                               << "lshw-gtk";
    }
    void searchesPath() {
        QFETCH(QStringList, programs);
        QFETCH(QString, notExecutable);
        QFETCH(QString, found);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        // Each program is a tiny shell script; only those meant to run get the owner execute bit.
        auto place = [&](const QString& name, bool executable) {
            QFile file(bin.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.close();
            if (executable) QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        };
        for (const QString& program : programs) place(program, true);
        if (!notExecutable.isEmpty()) place(notExecutable, false);

        const QByteArray path = qgetenv("PATH");
        // PATH holds only the temporary folder, and it is restored right after the read, before
        // any check can return early and leave it changed.
        qputenv("PATH", QFile::encodeName(bin.path()));
        const Read read = readValue(kHkeyLocalMachine, kSysInfoKey, "PATH");
        qputenv("PATH", path);

        if (found.isEmpty()) {
            // When nothing runnable is found, the key does not open at all.
            QCOMPARE(read.open, kErrorFileNotFound);
        } else {
            QCOMPARE(read.query, kErrorSuccess);
            // The value is the program's full path in the file-name encoding, followed by its NUL.
            QCOMPARE(read.data, QFile::encodeName(bin.filePath(found)) + '\0');
        }
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
