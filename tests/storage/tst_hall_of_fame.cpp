// HallOfFame.dat byte for byte: the built-in table, validation and regeneration, the code page
// of names, and writes that never leave a half-written table behind.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "core/game.h"
#include "core/messages.h"
#include "fake_host.h"
#include "storage/hall_of_fame.h"

using arvuri::Game;
using arvuri::HallOfFame;
using arvuri::HallOfFameEntry;
using arvuri::testing::FakeHost;
namespace messages = arvuri::messages;

namespace {

const QByteArray kStamp = "05.12.2026 23:44";  // the fake clock's time

void appendLE(QByteArray& out, quint32 value, int size) {
    for (int k = 0; k < size; ++k)
        out.append(char(value >> (8 * k)));
}

// One record as the file holds it; name and date are given as their bytes on disk.
QByteArray record(const QByteArray& name, qint32 points, qint16 level, const QByteArray& date = kStamp) {
    QByteArray out;
    appendLE(out, quint32(name.size()), 2);
    out += name;
    appendLE(out, quint32(points), 4);
    appendLE(out, quint16(level), 2);
    appendLE(out, quint32(date.size()), 2);
    return out + date;
}

QByteArray builtInFile() {
    return record("Zazu", 10000, 10) + record("Vozu", 8000, 8) + record("Dodar", 7000, 7) +
           record("Rirav", 6000, 6) + record("Dizu", 5000, 6) + record("Veviz", 4000, 6) +
           record("Vozod", 3000, 5) + record("Daviv", 2000, 4) + record("Revu", 1000, 3) +
           record("Veruv", 500, 1);
}

// Ten valid records of the given names, points falling from 1000 by rank.
QByteArray tableFile(const QList<QByteArray>& names) {
    QByteArray out;
    for (int i = 0; i < 10; ++i)
        out += record(names.value(i, "Pelaaja"), 1000 - 100 * i, qint16(10 - i));
    return out;
}

HallOfFame builtInTable() {
    const std::string d = kStamp.toStdString();
    return {{{"Zazu", 10000, 10, d}, {"Vozu", 8000, 8, d}, {"Dodar", 7000, 7, d}, {"Rirav", 6000, 6, d},
             {"Dizu", 5000, 6, d}, {"Veviz", 4000, 6, d}, {"Vozod", 3000, 5, d}, {"Daviv", 2000, 4, d},
             {"Revu", 1000, 3, d}, {"Veruv", 500, 1, d}}};
}

std::string readFailed() { return "message 1 " + messages::kHallOfFameReadFailed; }
std::string writeFailed() { return "message 1 " + messages::kHallOfFameWriteFailed; }

// A game whose folder is a fresh temporary one.
struct Fixture {
    QTemporaryDir dir;
    FakeHost host;
    Game game{host};

    Fixture() { host.folder = dir.path().toStdString(); }
    QString path() const { return dir.filePath("HallOfFame.dat"); }

    void put(const QByteArray& data) const {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    QByteArray contents() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    std::vector<std::string> messages() const { return host.entries("message"); }
};

}  // namespace

class TestHallOfFame : public QObject {
    Q_OBJECT

private slots:
    void zazuRecordHasTheKnownBytes() {
        QCOMPARE(record("Zazu", 10000, 10),
                 QByteArray("\x04\x00Zazu\x10\x27\x00\x00\x0A\x00\x10\x00", 14) + kStamp);
        QCOMPARE(builtInFile().size(), 306);
    }

    void firstStartWritesTheBuiltInTable() {
        Fixture f;
        arvuri::loadHallOfFame(f.game);
        QCOMPARE(f.messages(), std::vector<std::string>{readFailed()});
        QVERIFY(f.game.state.hallOfFame == builtInTable());
        QCOMPARE(f.contents(), builtInFile());

        // The next start reads it back without a word.
        Fixture next;
        next.put(builtInFile());
        arvuri::loadHallOfFame(next.game);
        QVERIFY(next.messages().empty());
        QVERIFY(next.game.state.hallOfFame == builtInTable());
    }

    void badFileIsRegenerated_data() {
        QTest::addColumn<QByteArray>("old");
        const QByteArray good = tableFile({});
        const QByteArray twoGood = record("Aa", 900, 9) + record("Bb", 800, 8);
        QTest::newRow("third record has zero points") << twoGood + record("Cc", 0, 7) + good.mid(0, 200);
        QTest::newRow("empty name") << twoGood + record("", 700, 7) + good;
        QTest::newRow("zero level") << twoGood + record("Cc", 700, 0) + good;
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("nine records") << good.left(good.size() - record("Pelaaja", 100, 1).size());
        QTest::newRow("cut short in the last date") << good.left(good.size() - 1);
        QTest::newRow("cut short in a name") << twoGood + QByteArray("\x05\x00" "Ab", 4);
        QTest::newRow("cut short in the points") << twoGood + QByteArray("\x02\x00" "Cc\x10\x27", 6);
        QTest::newRow("name longer than the file") << QByteArray("\xFF\xFF" "Zazu", 6);
    }
    void badFileIsRegenerated() {
        QFETCH(QByteArray, old);
        Fixture f;
        f.put(old);
        arvuri::loadHallOfFame(f.game);
        QCOMPARE(f.messages(), std::vector<std::string>{readFailed()});
        QVERIFY(f.game.state.hallOfFame == builtInTable());
        // Writing never shortens the file: a longer old file keeps its tail.
        QCOMPARE(f.contents(), builtInFile() + old.mid(builtInFile().size()));
    }

    // When even the built-in table cannot be written, it serves this run all the same.
    void unwritableFileStillGivesTheBuiltInTable() {
        Fixture f;
        QVERIFY(QDir(f.dir.path()).mkdir("HallOfFame.dat"));
        arvuri::loadHallOfFame(f.game);
        QCOMPARE(f.messages(), (std::vector<std::string>{readFailed(), writeFailed()}));
        QVERIFY(f.game.state.hallOfFame == builtInTable());
        QVERIFY(QFileInfo(f.path()).isDir());
    }

    void oddButValidRecordsAreKept_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("date");
        QTest::newRow("negative points and level") << record("Miinus", -5, -1) << "Miinus" << -5 << -1 << QString(kStamp);
        QTest::newRow("empty date") << record("Tyhja", 300, 2, "") << "Tyhja" << 300 << 2 << QString();
        QTest::newRow("Windows-1252 name") << record("J\xE4\xE4m\xF6 \x80", 300, 2) << "Jäämö €" << 300 << 2
                                           << QString(kStamp);
        QTest::newRow("any date text") << record("X", 1, 1, "eilen") << "X" << 1 << 1 << "eilen";
    }
    void oddButValidRecordsAreKept() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, name);
        QFETCH(int, points);
        QFETCH(int, level);
        QFETCH(QString, date);
        Fixture f;
        const QByteArray file = tableFile({}).left(tableFile({}).size() - record("Pelaaja", 100, 1).size());
        f.put(file + stored + "bytes after the tenth record are never read");
        arvuri::loadHallOfFame(f.game);
        QVERIFY(f.messages().empty());
        const HallOfFameEntry expected{name.toStdString(), points, std::int16_t(level), date.toStdString()};
        QVERIFY(f.game.state.hallOfFame[9] == expected);
    }

    void namesAreStoredInWindows1252() {
        Fixture f;
        arvuri::defaultHallOfFame(f.game);
        f.game.state.hallOfFame[0].name = "Äijö";
        arvuri::saveHallOfFame(f.game);
        QVERIFY(f.contents().startsWith(QByteArray("\x04\x00\xC4ij\xF6", 6)));

        Fixture next;
        next.put(f.contents());
        arvuri::loadHallOfFame(next.game);
        QCOMPARE(next.game.state.hallOfFame[0].name, std::string("Äijö"));
    }

    void shorterTableKeepsTheFileLength() {
        Fixture f;
        const QByteArray old = tableFile({"Pitkäniminen Pelaaja", "Toinen Pitkä Nimi"});
        f.put(old);
        arvuri::loadHallOfFame(f.game);
        f.game.state.hallOfFame[0].name = "A";
        f.game.state.hallOfFame[1].name = "B";
        const HallOfFame written = f.game.state.hallOfFame;
        arvuri::saveHallOfFame(f.game);
        QVERIFY(f.messages().empty());
        QCOMPARE(f.contents().size(), old.size());

        Fixture next;
        next.put(f.contents());
        arvuri::loadHallOfFame(next.game);
        QVERIFY(next.messages().empty());
        QVERIFY(next.game.state.hallOfFame == written);
    }

    // A failed write tells the player and leaves the old file whole; the table in memory keeps
    // the new entry.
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
        if (byPermission && geteuid() == 0)
            QSKIP("permission bits do not stop root");
        Fixture f;
        const QByteArray old = builtInFile();
        f.put(old);
        arvuri::loadHallOfFame(f.game);
        HallOfFameEntry entry{"Uusi", 9000, 9, "06.12.2026 10:00"};
        if (fault == "points")
            entry.points = 0;
        if (fault == "name")
            entry.name.clear();
        if (fault == "level")
            entry.level = 0;
        f.game.state.hallOfFame[2] = entry;
        const HallOfFame inMemory = f.game.state.hallOfFame;
        if (fault == "file")
            QVERIFY(QFile::setPermissions(f.path(), QFileDevice::ReadOwner));
        if (fault == "folder")
            QVERIFY(QFile::setPermissions(f.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        arvuri::saveHallOfFame(f.game);

        QFile::setPermissions(f.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(f.messages(), std::vector<std::string>{writeFailed()});
        QCOMPARE(f.contents(), old);
        QVERIFY(f.game.state.hallOfFame == inMemory);
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHallOfFame)
#include "tst_hall_of_fame.moc"
