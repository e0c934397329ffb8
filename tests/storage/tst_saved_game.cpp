// vbProj.env: the 22 bytes, the hidden mark, and the rules that let a saved game load only once;
// then a game saved and loaded through the files by the game itself.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "commands/commands.h"
#include "fake_host.h"
#include "platform/files.h"
#include "storage/file_store.h"
#include "storage/saved_game.h"

using namespace arvuri;
using arvuri::testing::FakeHost;
namespace platform = arvuri::platform;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // The marker text makes a failed read compare unequal to any bytes a test expects.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void put(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Moves the file's modification time on by some seconds, as any later change of it would.
void touchLater(const QString& path, int seconds) {
    QFile file(path);
    // setFileTime needs an open file. Append opens it without truncating, so its contents stay as
    // they are.
    QVERIFY(file.open(QIODevice::Append));
    const QDateTime modified = QFileInfo(path).lastModified();
    QVERIFY(file.setFileTime(modified.addSecs(seconds), QFileDevice::FileModificationTime));
}

struct Folder {
    QTemporaryDir dir;
    QString path() const { return dir.filePath("vbProj.env"); }
    std::string file() const { return path().toStdString(); }
};

}  // namespace

class TestSavedGame : public QObject {
    Q_OBJECT

private slots:
    void recordHasItsBytes() {
        SavedGame game{
            .points = 100000, .levelNumber = 12, .levelsLeft = 3, .lastSlot = 4, .stamp = 46361.5, .soundsOn = -1};
        const platform::Bytes bytes = storage::encodeSavedGame(game);
        // The fields are 4 + 2 + 2 + 2 + 2 + 8 + 2 = 22 bytes, all little-endian. Points of 100000
        // appear first, lastSlot ends at offset 9, the 8-byte stamp sits at offsets 12 to 19, and
        // soundsOn −1 is FF FF.
        const QByteArray expected(
            "\xA0\x86\x01\x00"
            "\x0C\x00"
            "\x03\x00"
            "\x04\x00"
            "\x07\x00"
            "\x00\x00\x00\x00\x30\xA3\xE6\x40"
            "\xFF\xFF",
            22);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), expected);
        QCOMPARE(storage::decodeSavedGame(bytes), std::optional<SavedGame>(game));

        platform::Bytes notADate = bytes;
        // This changes the two-byte field at offset 10, which lies between lastSlot and the stamp,
        // from the value encoding wrote. With 5 there, decoding refuses the record.
        notADate[10] = 5;
        QVERIFY(!storage::decodeSavedGame(notADate));
        // Twenty-one bytes, one short, are refused as well.
        QVERIFY(!storage::decodeSavedGame(platform::Bytes(bytes.begin(), bytes.end() - 1)));
    }

    // Saved, then loaded once: the stamp is the file's own time, the file is hidden, and the
    // load takes it away.
    void loadsOnce() {
        Folder f;
        SavedGame game{.points = 500, .levelNumber = 2, .levelsLeft = 3, .lastSlot = 2, .stamp = 0, .soundsOn = 0};
        QVERIFY(storage::writeSavedGame(f.file(), game));
        QCOMPARE(QFileInfo(f.path()).size(), 22);
        QVERIFY(platform::isHidden(f.file()));
        // game.stamp was 0 before the write. Here it equals the file's modification time, so the
        // write has set the caller's stamp from that time.
        QCOMPARE(platform::modificationTime(f.file()), std::optional<double>(game.stamp));

        QCOMPARE(storage::readSavedGame(f.file()), std::optional<SavedGame>(game));
        QVERIFY(!QFile::exists(f.path()));
        // The hidden mark goes with the deleted file.
        QVERIFY(!platform::isHidden(f.file()));
        QVERIFY(!storage::readSavedGame(f.file()));
    }

    // Every read deletes the file, whatever it holds; a file that cannot be read stays.
    void refusedFilesGoToo_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("touched after saving") << "touched";
        QTest::newRow("rewritten with other bytes") << "rewritten";
        QTest::newRow("cut short") << "short";
    }
    void refusedFilesGoToo() {
        QFETCH(QString, damage);
        Folder f;
        SavedGame game{.points = 0, .levelNumber = 0, .levelsLeft = 2, .lastSlot = 1, .stamp = 0, .soundsOn = -1};
        QVERIFY(storage::writeSavedGame(f.file(), game));
        // The hidden mark is cleared before the damage rows rewrite the file with QFile.
        QVERIFY(platform::setNormal(f.file()) == platform::FileStatus::ok);
        // Replaces the first byte of the points and leaves the length at 22.
        if (damage == "rewritten") put(f.path(), fileBytes(f.path()).replace(0, 1, "\x07"));
        if (damage == "short") put(f.path(), fileBytes(f.path()).left(21));
        // Every row ends with the modification time two seconds past the saved stamp, so in the
        // "touched" row this is the only damage.
        touchLater(f.path(), 2);
        QVERIFY(!storage::readSavedGame(f.file()));
        QVERIFY(!QFile::exists(f.path()));
    }

    void unreadableFileStays() {
        Folder f;
        QVERIFY(QDir(f.dir.path()).mkdir("vbProj.env"));
        QVERIFY(!storage::readSavedGame(f.file()));
        QVERIFY(QFileInfo(f.path()).isDir());
        SavedGame game;
        // A default SavedGame is enough here, because the folder blocks the write in any case.
        QVERIFY(!storage::writeSavedGame(f.file(), game));
    }

    void readOnlyHiddenOldFileIsReplaced() {
        Folder f;
        put(f.path(), "an old saved game");
        QVERIFY(platform::setHidden(f.file()) == platform::FileStatus::ok);
        // The old file is both hidden and read-only, yet the write below still has to replace it.
        QVERIFY(QFile::setPermissions(f.path(), QFileDevice::ReadOwner));
        SavedGame game{.points = 7, .levelNumber = 0, .levelsLeft = 2, .lastSlot = 1, .stamp = 0, .soundsOn = 0};
        QVERIFY(storage::writeSavedGame(f.file(), game));
        QCOMPARE(storage::readSavedGame(f.file()), std::optional<SavedGame>(game));
    }

    // The game saves through its files right after a new game, and a later run replays level 1.
    void gameSavedAndReplayed() {
        QTemporaryDir dir;
        FakeHost host;
        storage::FileStore store(dir.path().toStdString());
        Game game(host, store);
        fillLevelColours(game.state);
        // The menu item is unchecked before saving, and the saved soundsOn below is 0. The next
        // game starts with it checked, and the load unchecks it.
        game.board.Mnuaanet.checked = false;
        // These draws give the secret code for the new game. Slots left out of the list are drawn
        // as 0.
        host.queueCode({3, 5});
        game.uuspeli_Click();
        QVERIFY(game.saveGame());

        const QString path = dir.filePath("vbProj.env");
        const auto bytes = fileBytes(path);
        const auto saved = storage::decodeSavedGame(platform::Bytes(bytes.begin(), bytes.end()));
        QVERIFY(saved);
        // A game saved right after uuspeli_Click holds the new-game values: 0 points, level number
        // 0, levelsLeft 2 and lastSlot 1.
        QCOMPARE(saved->points, 0);
        QCOMPARE(int(saved->levelNumber), 0);
        QCOMPARE(int(saved->levelsLeft), 2);
        QCOMPARE(int(saved->lastSlot), 1);
        QCOMPARE(int(saved->soundsOn), 0);
        QCOMPARE(platform::modificationTime(path.toStdString()), std::optional<double>(saved->stamp));

        FakeHost nextHost;
        storage::FileStore nextStore(dir.path().toStdString());
        Game next(nextHost, nextStore);
        fillLevelColours(next.state);
        // The load has to overwrite this value, which the check of totalPoints 0 below confirms.
        next.state.totalPoints = 4321;  // a finished game's points, replaced by the load
        QVERIFY(next.board.Mnuaanet.checked);
        QVERIFY(next.loadGame());
        QVERIFY(!QFile::exists(path));
        QVERIFY(!next.board.Mnuaanet.checked);
        nextHost.queueCode({6, 6});
        // Play goes on from the saved level number 0 to level 1, with a pot of 1000, and only the
        // first guess picture visible.
        next.uusiKierros();
        QCOMPARE(int(next.state.levelNumber), 1);
        QCOMPARE(int(next.state.lastSlot), 1);
        QCOMPARE(next.state.totalPoints, 0);
        QCOMPARE(int(next.state.pot), 1000);
        QCOMPARE(next.board.TasoLbl.caption, std::string("1"));
        QVERIFY(next.board.arvausPic[1].visible && !next.board.arvausPic[2].visible);
        // The first load deleted the file, so a second load finds nothing.
        QVERIFY(!next.loadGame());
    }
};

QTEST_GUILESS_MAIN(TestSavedGame)
#include "tst_saved_game.moc"
