// Initialize.dat byte for byte: what reading finds, and writes that keep the rest of the file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/files.h"
#include "storage/settings.h"

using arvuri::SettingsReading;
using Outcome = arvuri::SettingsReading::Outcome;
// Outcome has to be a registered metatype before it can serve as a QTest data column.
Q_DECLARE_METATYPE(Outcome)

namespace {

// Values are given as ints so that 0xFF can be written directly; char(0xFF) stores the byte FF.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void readThenWrite_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("soundsOnRead");
        QTest::addColumn<int>("written");
        QTest::addColumn<QByteArray>("after");

        // A missing file is created by the write, as the two bytes of the value 0.
        QTest::newRow("missing") << false << QByteArray() << false << Outcome::missing << 0 << 0 << bytes({0, 0});
        QTest::newRow("missing, written on")
            << false << QByteArray() << false << Outcome::missing << 0 << -1 << bytes({0xFF, 0xFF});
        // The value is read as a little-endian 16-bit number, so 01 00 gives 1 and 00 01 gives
        // 256.
        QTest::newRow("01 00") << true << bytes({1, 0}) << false << Outcome::read << 1 << -1 << bytes({0xFF, 0xFF});
        QTest::newRow("high byte alone") << true << bytes({0, 1}) << false << Outcome::read << 256 << -1
                                         << bytes({0xFF, 0xFF});
        // FF FF reads as −1, because the two bytes are taken as a signed 16-bit value.
        QTest::newRow("FF FF, written off")
            << true << bytes({0xFF, 0xFF}) << false << Outcome::read << -1 << 0 << bytes({0, 0});
        // A hidden file is reported as missing even though it holds a valid value, yet the write
        // still replaces its two bytes.
        QTest::newRow("hidden counts as missing")
            << true << bytes({0xFF, 0xFF}) << true << Outcome::missing << 0 << 0 << bytes({0, 0});
        // A file shorter than two bytes is reported as missing, and writing gives it its full two
        // bytes.
        QTest::newRow("one byte counts as missing")
            << true << bytes({0xFF}) << false << Outcome::missing << 0 << 0 << bytes({0, 0});
        QTest::newRow("empty counts as missing")
            << true << QByteArray() << false << Outcome::missing << 0 << -1 << bytes({0xFF, 0xFF});
        // Only the first two bytes are rewritten. Bytes after them stay, and the file keeps its
        // length of 4.
        QTest::newRow("longer: only two bytes change") << true << bytes({1, 0, 0xAB, 0xCD}) << false << Outcome::read
                                                       << 1 << -1 << bytes({0xFF, 0xFF, 0xAB, 0xCD});
    }
    void readThenWrite() {
        QFETCH(bool, exists);
        QFETCH(QByteArray, before);
        QFETCH(bool, hidden);
        QFETCH(Outcome, outcome);
        QFETCH(int, soundsOnRead);
        QFETCH(int, written);
        QFETCH(QByteArray, after);

        QTemporaryDir dir;
        const QString path = dir.filePath("Initialize.dat");
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        if (hidden) QCOMPARE(arvuri::platform::setHidden(path.toStdString()), arvuri::platform::FileStatus::ok);

        const SettingsReading reading = arvuri::storage::readSettings(path.toStdString());
        QCOMPARE(reading.outcome, outcome);
        // soundsOn is compared only for files that were read; for a missing file its value is not
        // checked.
        if (outcome == Outcome::read) QCOMPARE(int(reading.soundsOn), soundsOnRead);

        arvuri::storage::writeSettings(path.toStdString(), std::int16_t(written));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), after);
    }

    // A folder where the file should be: nothing is read, nothing written.
    void folderInThePlaceOfTheFile() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("Initialize.dat"));
        const std::string path = dir.filePath("Initialize.dat").toStdString();
        QCOMPARE(arvuri::storage::readSettings(path).outcome, Outcome::missing);
        arvuri::storage::writeSettings(path, -1);
        // The folder is still there after the write, so writeSettings has neither removed nor
        // replaced it.
        QVERIFY(QFileInfo(dir.filePath("Initialize.dat")).isDir());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
