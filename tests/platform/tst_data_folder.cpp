// Where the game's files are: its own beside the program in a build tree and in the data folder of
// an install; the player's beside a build tree's program while its folder may be written,
// otherwise in the per-user data folder, which is made when missing; the shipped hall of fame at
// a first start.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "platform/data_folder.h"

using arvuri::platform::dataFolderFor;
using arvuri::platform::gameDataFolderFor;
using arvuri::platform::takeShippedHallOfFame;

namespace {

// The way from an installed program's folder to the game's data folder, as in a Debian layout.
const QString kInstalled = QStringLiteral("../../../share/games/arvuri");

bool put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestDataFolder : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    QString userData() const { return home.filePath(QStringLiteral("data/Arvuri")); }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        QCoreApplication::setApplicationName(QStringLiteral("Arvuri"));
        // The per-user folder lies under a data home that does not exist yet.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    }

    // The game's own files: beside the program when its help is there (a build tree), else in the
    // install's data folder when that has it, else the program's folder all the same.
    void gameDataFolder_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        QTest::newRow("build tree") << QStringList{"lib/games/arvuri/README.TXT", "lib/games/arvuri/0.wav"}
                                    << "lib/games/arvuri";
        QTest::newRow("install") << QStringList{"share/games/arvuri/README.TXT", "share/games/arvuri/0.wav"}
                                 << "share/games/arvuri";
        QTest::newRow("both: beside the program wins")
            << QStringList{"lib/games/arvuri/README.TXT", "share/games/arvuri/README.TXT"} << "lib/games/arvuri";
        QTest::newRow("neither") << QStringList{"share/games/arvuri/0.wav"} << "lib/games/arvuri";
    }

    void gameDataFolder() {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        QVERIFY(QDir().mkpath(prefix.filePath(QStringLiteral("lib/games/arvuri"))));
        for (const QString& file : files) QVERIFY(put(prefix.filePath(file), "x"));
        QCOMPARE(gameDataFolderFor(prefix.filePath(QStringLiteral("lib/games/arvuri")), kInstalled),
                 prefix.filePath(expected));
    }

    // A player's first start takes the shipped table; a later start whose table is gone, or one
    // that has a table, takes nothing, so the game still reports a missing or damaged one.
    void shippedHallOfFame_data() {
        QTest::addColumn<QStringList>("playerFiles");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("first start") << QStringList{} << QByteArray("shipped");
        QTest::newRow("table deleted later") << QStringList{"Initialize.dat"} << QByteArray();
        QTest::newRow("own table") << QStringList{"HallOfFame.dat"} << QByteArray("own");
    }

    void shippedHallOfFame() {
        QFETCH(QStringList, playerFiles);
        QFETCH(QByteArray, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString shipped = root.filePath(QStringLiteral("game/HallOfFame.dat"));
        QVERIFY(put(shipped, "shipped"));
        // Installed files are read-only to the player; the copy is the player's to rewrite.
        QVERIFY(QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::ReadOther));
        const QDir player(root.filePath(QStringLiteral("player")));
        QVERIFY(player.mkpath(QStringLiteral(".")));
        for (const QString& file : playerFiles) QVERIFY(put(player.filePath(file), "own"));

        takeShippedHallOfFame(root.filePath(QStringLiteral("game")), player.path());
        QCOMPARE(contents(player.filePath(QStringLiteral("HallOfFame.dat"))), expected);
        if (!expected.isEmpty())
            QVERIFY(QFileInfo(player.filePath(QStringLiteral("HallOfFame.dat"))).permissions() &
                    QFileDevice::WriteOwner);
        QCOMPARE(contents(shipped), QByteArray("shipped"));
    }

    // In a build tree the shipped table is the player's, in the same folder: a deleted one stays
    // deleted, for the game to report.
    void buildTreeTableDeleted() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        takeShippedHallOfFame(folder.path(), folder.path());
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("HallOfFame.dat"))));
    }

    void writableProgramFolderKeepsTheFiles() {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        QCOMPARE(dataFolderFor(program.path(), program.path()), program.path());
        QVERIFY(!QFile::exists(userData()));
    }

    void readOnlyProgramFolderSendsThemToTheUser() {
        if (geteuid() == 0) QSKIP("permission bits do not stop root; the install test runs this case as another user");
        QTemporaryDir program;
        QVERIFY(program.isValid());
        const auto setWritable = [&](bool writable) {
            const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
            QFile::setPermissions(program.path(), writable ? readable | QFileDevice::WriteOwner : readable);
        };
        setWritable(false);
        const QString first = dataFolderFor(program.path(), program.path());
        // A later start finds the folder, and what the game left there, as it was.
        QFile(QDir(userData()).filePath(QStringLiteral("HallOfFame.dat"))).open(QIODevice::WriteOnly);
        const QString second = dataFolderFor(program.path(), program.path());
        setWritable(true);

        QCOMPARE(first, userData());
        QCOMPARE(second, userData());
        QVERIFY(QFile::exists(QDir(userData()).filePath(QStringLiteral("HallOfFame.dat"))));
    }

    // An install's program folder is its package's, even where this user, root say, may write:
    // purging the package must not meet a player's files there.
    void writableInstallSendsThemToTheUser() {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QString program = prefix.filePath(QStringLiteral("lib/games/arvuri"));
        QVERIFY(QDir().mkpath(program));
        QCOMPARE(dataFolderFor(program, prefix.filePath(QStringLiteral("share/games/arvuri"))), userData());
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_data_folder.moc"
