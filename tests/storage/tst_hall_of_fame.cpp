// HallOfFame.dat byte for byte: the records, validation, the code page of names, and writes that
// never leave a half-written table behind.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "storage/hall_of_fame.h"

using arvuri::HallOfFame;
using arvuri::HallOfFameEntry;
using arvuri::storage::readHallOfFame;
using arvuri::storage::writeHallOfFame;

namespace {

// Sixteen bytes long, so with the ten bytes of lengths, points and level every record built with
// this date takes 26 bytes plus the bytes of its name.
const QByteArray kStamp = "05.12.2026 23:44";  // the fake clock's time

// Writes the low `size` bytes of the value, least significant first: 10000 with size 4 gives 10 27
// 00 00, and a negative number cast to quint32 keeps its two's-complement bytes.
void appendLE(QByteArray& out, quint32 value, int size) {
    for (int k = 0; k < size; ++k) out.append(char(value >> (8 * k)));
}

// One record as the file holds it; name and date are given as their bytes on disk.
QByteArray record(const QByteArray& name, qint32 points, qint16 level, const QByteArray& date = kStamp) {
    // The layout is a 2-byte name length, the name, 4 bytes of points, 2 bytes of level, a 2-byte
    // date length and the date. Both lengths count bytes, so a name with non-ASCII letters must be
    // passed already in its on-disk code page.
    QByteArray out;
    appendLE(out, quint32(name.size()), 2);
    out += name;
    appendLE(out, quint32(points), 4);
    appendLE(out, quint16(level), 2);
    appendLE(out, quint32(date.size()), 2);
    return out + date;
}

// The 306 bytes the test expects follow from the layout: ten records of 26 bytes each make 260,
// and the names add 46 bytes.
QByteArray builtInFile() {
    return record("Zazu", 10000, 10) + record("Vozu", 8000, 8) + record("Dodar", 7000, 7) + record("Rirav", 6000, 6) +
           record("Dizu", 5000, 6) + record("Veviz", 4000, 6) + record("Vozod", 3000, 5) + record("Daviv", 2000, 4) +
           record("Revu", 1000, 3) + record("Veruv", 500, 1);
}

// Ten valid records of the given names, points falling from 1000 by rank.
QByteArray tableFile(const QList<QByteArray>& names) {
    QByteArray out;
    // Missing names become "Pelaaja" (7 bytes), so tableFile({}) is ten 33-byte records, 330 bytes
    // in all. Points run from 1000 down to 100 and levels from 10 down to 1, so every record is
    // valid. The last record is always Pelaaja/100/1, which is why other tests cut exactly that
    // record's size off the end to leave nine whole records.
    for (int i = 0; i < 10; ++i) out += record(names.value(i, "Pelaaja"), 1000 - 100 * i, qint16(10 - i));
    return out;
}

// Holds the same ten entries as builtInFile, so writing this table must give those bytes exactly
// and reading those bytes must give this table.
HallOfFame builtInTable() {
    const std::string d = kStamp.toStdString();
    return {{{"Zazu", 10000, 10, d},
             {"Vozu", 8000, 8, d},
             {"Dodar", 7000, 7, d},
             {"Rirav", 6000, 6, d},
             {"Dizu", 5000, 6, d},
             {"Veviz", 4000, 6, d},
             {"Vozod", 3000, 5, d},
             {"Daviv", 2000, 4, d},
             {"Revu", 1000, 3, d},
             {"Veruv", 500, 1, d}}};
}

// A fresh folder for the file.
struct Fixture {
    QTemporaryDir dir;

    QString path() const { return dir.filePath("HallOfFame.dat"); }
    std::string file() const { return path().toStdString(); }

    // WriteOnly truncates, so the file holds exactly `data` afterwards. A failing QVERIFY here
    // only returns from this helper, but the failure is still recorded for the test.
    void put(const QByteArray& data) const {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // The marker text makes any comparison with expected bytes fail visibly, where an empty array
    // could match an expected empty file.
    QByteArray contents() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
};

}  // namespace

class TestHallOfFame : public QObject {
    Q_OBJECT

private slots:
    void zazuRecordHasTheKnownBytes() {
        QCOMPARE(record("Zazu", 10000, 10), QByteArray("\x04\x00Zazu\x10\x27\x00\x00\x0A\x00\x10\x00", 14) + kStamp);
        // 306 = 10 × 26 + 46 name bytes.
        QCOMPARE(builtInFile().size(), 306);
    }

    void builtInTableRoundTrips() {
        Fixture f;
        QVERIFY(writeHallOfFame(f.file(), builtInTable()));
        QCOMPARE(f.contents(), builtInFile());
        QVERIFY(readHallOfFame(f.file()) == builtInTable());
    }

    void badFileIsRefused_data() {
        QTest::addColumn<QByteArray>("old");
        // `good` is 330 bytes. Each record in `twoGood` is 28 bytes, because the 2-byte names add
        // to the 26.
        const QByteArray good = tableFile({});
        const QByteArray twoGood = record("Aa", 900, 9) + record("Bb", 800, 8);
        QTest::newRow("third record has zero points") << twoGood + record("Cc", 0, 7) + good.mid(0, 200);
        QTest::newRow("empty name") << twoGood + record("", 700, 7) + good;
        QTest::newRow("zero level") << twoGood + record("Cc", 700, 0) + good;
        QTest::newRow("empty file") << QByteArray();
        // 330 − 33 = 297 bytes: nine whole records and nothing after them.
        QTest::newRow("nine records") << good.left(good.size() - record("Pelaaja", 100, 1).size());
        QTest::newRow("cut short in the last date") << good.left(good.size() - 1);
        // The length prefix claims five name bytes, but only two follow before the file ends.
        QTest::newRow("cut short in a name") << twoGood + QByteArray(
                                                              "\x05\x00"
                                                              "Ab",
                                                              4);
        QTest::newRow("cut short in the points") << twoGood + QByteArray(
                                                                  "\x02\x00"
                                                                  "Cc\x10\x27",
                                                                  6);
        // A length of 65535 cannot be met by a file of six bytes.
        QTest::newRow("name longer than the file") << QByteArray(
            "\xFF\xFF"
            "Zazu",
            6);
    }
    void badFileIsRefused() {
        QFETCH(QByteArray, old);
        Fixture f;
        f.put(old);
        QVERIFY(!readHallOfFame(f.file()));
        // The table written in its place: writing never shortens the file, so a longer old
        // file keeps its tail.
        QVERIFY(writeHallOfFame(f.file(), builtInTable()));
        // An old file of at most 306 bytes ends up as exactly builtInFile. A longer one keeps its
        // bytes from offset 306 onward: the "empty name" row is 28 + 28 + 26 + 330 = 412 bytes, so
        // 106 bytes of it survive after the new table.
        QCOMPARE(f.contents(), builtInFile() + old.mid(builtInFile().size()));
    }

    void missingFileIsRefused() {
        Fixture f;
        QVERIFY(!readHallOfFame(f.file()));
        // Reading is also checked not to create the file.
        QVERIFY(!QFile::exists(f.path()));
    }

    // A folder in the file's place can be neither read nor replaced.
    void folderInThePlaceOfTheFile() {
        Fixture f;
        QVERIFY(QDir(f.dir.path()).mkdir("HallOfFame.dat"));
        QVERIFY(!readHallOfFame(f.file()));
        QVERIFY(!writeHallOfFame(f.file(), builtInTable()));
        QVERIFY(QFileInfo(f.path()).isDir());
    }

    void oddButValidRecordsAreKept_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("date");
        QTest::newRow("negative points and level")
            << record("Miinus", -5, -1) << "Miinus" << -5 << -1 << QString(kStamp);
        QTest::newRow("empty date") << record("Tyhja", 300, 2, "") << "Tyhja" << 300 << 2 << QString();
        QTest::newRow("Windows-1252 name")
            << record("J\xE4\xE4m\xF6 \x80", 300, 2) << "Jäämö €" << 300 << 2 << QString(kStamp);
        QTest::newRow("any date text") << record("X", 1, 1, "eilen") << "X" << 1 << 1 << "eilen";
    }
    void oddButValidRecordsAreKept() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, name);
        QFETCH(int, points);
        QFETCH(int, level);
        QFETCH(QString, date);
        Fixture f;
        // Nine Pelaaja records (297 bytes) come first, so `stored` is read as the tenth and last
        // record.
        const QByteArray file = tableFile({}).left(tableFile({}).size() - record("Pelaaja", 100, 1).size());
        f.put(file + stored + "bytes after the tenth record are never read");
        const auto table = readHallOfFame(f.file());
        QVERIFY(table);
        // toStdString gives UTF-8, so this also checks that a Windows-1252 name is turned into
        // UTF-8 text when it is read.
        const HallOfFameEntry expected{name.toStdString(), points, std::int16_t(level), date.toStdString()};
        QVERIFY((*table)[9] == expected);
    }

    void namesAreStoredInWindows1252() {
        Fixture f;
        HallOfFame table = builtInTable();
        table[0].name = "Äijö";
        QVERIFY(writeHallOfFame(f.file(), table));
        // The prefix is 4 because "Äijö" is four bytes in Windows-1252, not the six it takes in
        // UTF-8.
        QVERIFY(f.contents().startsWith(QByteArray("\x04\x00\xC4ij\xF6", 6)));
        QCOMPARE(readHallOfFame(f.file())->at(0).name, std::string("Äijö"));
    }

    void shorterTableKeepsTheFileLength() {
        Fixture f;
        // Long names make this file longer than the table written over it below.
        const QByteArray old = tableFile({"Pitkäniminen Pelaaja", "Toinen Pitkä Nimi"});
        f.put(old);
        HallOfFame written = *readHallOfFame(f.file());
        written[0].name = "A";
        written[1].name = "B";
        QVERIFY(writeHallOfFame(f.file(), written));
        // The shorter table leaves the old tail in place, so the size stays the same. The read
        // that follows still matches `written` because it stops after ten records.
        QCOMPARE(f.contents().size(), old.size());
        QVERIFY(readHallOfFame(f.file()) == written);
    }

    // A failed write leaves the old file whole and no stray file beside it.
    void failedWriteKeepsTheOldFile_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("entry without points") << "points";
        QTest::newRow("entry without a name") << "name";
        QTest::newRow("entry without a level") << "level";
        QTest::newRow("read-only file") << "file";
        QTest::newRow("read-only folder") << "folder";
    }
    void failedWriteKeepsTheOldFile() {
        QFETCH(QString, fault);
        const bool byPermission = fault == "file" || fault == "folder";
        // Root ignores permission bits, so the write would succeed and these two rows would prove
        // nothing.
        if (byPermission && geteuid() == 0) QSKIP("permission bits do not stop root");
        Fixture f;
        const QByteArray old = builtInFile();
        f.put(old);
        HallOfFame table = *readHallOfFame(f.file());
        HallOfFameEntry entry{"Uusi", 9000, 9, "06.12.2026 10:00"};
        if (fault == "points") entry.points = 0;
        if (fault == "name") entry.name.clear();
        if (fault == "level") entry.level = 0;
        // Each fault row breaks only this one entry, in the third place, while the other nine stay
        // valid.
        table[2] = entry;
        if (fault == "file") QVERIFY(QFile::setPermissions(f.path(), QFileDevice::ReadOwner));
        // With read and execute but no write permission on the folder, no file can be created or
        // renamed inside it.
        if (fault == "folder")
            QVERIFY(QFile::setPermissions(f.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        const bool written = writeHallOfFame(f.file(), table);

        // Permissions are restored before any check, so the checks below can read the file and
        // QTemporaryDir can remove the folder even when a QVERIFY returns early.
        QFile::setPermissions(f.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!written);
        QCOMPARE(f.contents(), old);
        // Hidden files are counted too, so a leftover file beside HallOfFame.dat would show up as
        // a count of 2.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHallOfFame)
#include "tst_hall_of_fame.moc"
