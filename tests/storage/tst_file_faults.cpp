// The game's files when the system fails them: a failure at every step of every write and read,
// a crash at every step, two games in one folder, and hostile things in the files' places. Each
// time the player's files stay whole and the player is told what the game always told.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "commands/commands.h"
#include "core/messages.h"
#include "fake_host.h"
#include "platform/files.h"
#include "storage/file_store.h"
#include "storage/hall_of_fame.h"
#include "storage/saved_game.h"

using namespace arvuri;
using platform::FileStep;

namespace {

const QString kHallOfFame = QStringLiteral("HallOfFame.dat");
const QString kSettings = QStringLiteral("Initialize.dat");
const QString kSavedGame = QStringLiteral("vbProj.env");
const QString kHiddenList = QStringLiteral(".hidden");

HallOfFame tableOf(const std::string& firstName) {
    HallOfFame table;
    for (int i = 0; i < kHallOfFameSize; ++i)
        table[i] = {i == 0 ? firstName : "Pelaaja" + std::to_string(i), 10000 - 1000 * i, 5, "01.12.2026 12:00"};
    return table;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Everything in a folder: each name with its bytes, a link with where it leads, and the
// modification time of the saved game, which its stamp must match.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> all;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (info.isSymLink()) {
            all.insert(info.fileName(), "link to " + info.symLinkTarget().toUtf8());
        } else if (info.isFile()) {
            all.insert(info.fileName(), bytesOf(info.filePath()));
        } else {
            all.insert(info.fileName(), "<not a file>");
        }
    }
    if (const auto time = platform::modificationTime(QDir(folder).filePath(kSavedGame).toStdString()))
        all.insert("time of " + kSavedGame, QByteArray::number(*time, 'f', 6));
    return all;
}

// A game on the files of one folder, its dialogs answered by the script: questions OK, names
// "Pelaaja".
struct FolderGame {
    testing::FakeHost host;
    storage::FileStore store;
    Game game;

    explicit FolderGame(const QString& folder) : store(folder.toStdString()), game(host, store) {}
    // The start-up as the program runs it: the settings, the hall of fame, a new game at level 1.
    void start() {
        game.Form_Load();
        host.log.clear();
    }
    // A game that ends with these points and the name typed into the hall of fame.
    void finish(const std::string& name, std::int32_t points) {
        game.insertHallOfFame({name, points, 9, "05.12.2026 23:44"});
        game.saveHallOfFame();
    }
    std::vector<std::string> told() const { return host.entries("message"); }
};

// The folder of a player who has played before: a hall of fame, the sound setting on, a saved
// game and a list of hidden names of the player's own.
void preparePlayedFolder(const QString& folder) {
    QVERIFY(storage::writeHallOfFame(QDir(folder).filePath(kHallOfFame).toStdString(), tableOf("Vanha")));
    put(QDir(folder).filePath(kSettings), QByteArray("\xFF\xFF", 2));
    SavedGame saved{.points = 1640, .levelNumber = 2, .levelsLeft = 3, .lastSlot = 2, .stamp = 0, .soundsOn = -1};
    QVERIFY(storage::writeSavedGame(QDir(folder).filePath(kSavedGame).toStdString(), saved));
    put(QDir(folder).filePath(kHiddenList), QByteArray("kuvat\r\n\nlatin\xe9.txt\nvbProj.env\n"));
}

// What a player does that writes or reads one of the files.
void act(FolderGame& g, const QString& action) {
    if (action == "finish") g.finish("Uusi", 9500);
    if (action == "save") MnuTalleta_Click(g.game);
    if (action == "exit") {
        Mnuaanet_Click(g.game);
        poistu_Click(g.game);
    }
    if (action == "load") mnuLataa_Click(g.game);
}

// Fails the step for the file named (".arvuri.lock" for the folder's lock).
void failStep(const QString& folder, FileStep step, const QString& file) {
    const std::string path = QDir(folder).filePath(file).toStdString();
    platform::setFileFaultHook([=](FileStep s, const std::string& p) { return s == step && p == path ? ENOSPC : 0; });
}

// Runs the action in a child process that is killed with SIGKILL at the n-th step of its file
// work, once the game has started. Returns whether the child was killed (false: it got through
// with fewer steps).
bool killedAtStep(int n, const QString& folder, const QString& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        FolderGame g(folder);
        g.start();
        auto count = std::make_shared<int>(0);
        platform::setFileFaultHook([=](FileStep, const std::string&) {
            if (++*count == n) ::raise(SIGKILL);
            return 0;
        });
        act(g, action);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace

Q_DECLARE_METATYPE(FileStep)

class TestFileFaults : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { platform::setFileFaultHook({}); }

    // A failure at any step leaves every file as it was, and the player hears what the game
    // says of that file: the hall of fame and the save tell, the settings fail silently. The
    // hidden mark is no part of a save: a save without it is a save.
    void failedStepChangesNothing_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<FileStep>("step");
        QTest::addColumn<QString>("told");
        const QString hallOfFameFailed = QString::fromStdString(messages::kHallOfFameWriteFailed);
        const QString saveFailed = QString::fromStdString(messages::kSaveFailed);
        const QString loadFailed = QString::fromStdString(messages::kLoadFailed);
        const QList<std::pair<const char*, FileStep>> writeSteps = {
            {"lock", FileStep::lock}, {"open", FileStep::open},   {"write", FileStep::write},
            {"sync", FileStep::sync}, {"flush", FileStep::flush}, {"rename", FileStep::rename},
        };
        for (const auto& [name, step] : writeSteps) {
            const QString file = step == FileStep::lock ? ".arvuri.lock" : "";
            QTest::addRow("hall of fame, %s", name)
                << "finish" << (file.isEmpty() ? kHallOfFame : file) << step << hallOfFameFailed;
            QTest::addRow("saved game, %s", name)
                << "save" << (file.isEmpty() ? kSavedGame : file) << step << saveFailed;
            QTest::addRow("settings, %s", name) << "exit" << (file.isEmpty() ? kSettings : file) << step << QString();
        }
        QTest::newRow("hall of fame, reading the old one")
            << "finish" << kHallOfFame << FileStep::read << hallOfFameFailed;
        QTest::newRow("saved game, set time") << "save" << kSavedGame << FileStep::setTime << saveFailed;
        // A hall of fame that cannot be read at the start is rebuilt, as ever; but its bytes
        // cannot be kept either, so it is not replaced.
        QTest::newRow("start-up, reading the hall of fame")
            << "start" << kHallOfFame << FileStep::read << hallOfFameFailed;
        QTest::newRow("start-up, reading the settings") << "start" << kSettings << FileStep::read << QString();
        QTest::newRow("load, open") << "load" << kSavedGame << FileStep::open << loadFailed;
        QTest::newRow("load, read") << "load" << kSavedGame << FileStep::read << loadFailed;
        QTest::newRow("load, lock") << "load"
                                    << ".arvuri.lock" << FileStep::lock << loadFailed;
    }
    void failedStepChangesNothing() {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(FileStep, step);
        QFETCH(QString, told);
        QTemporaryDir dir;
        preparePlayedFolder(dir.path());
        FolderGame g(dir.path());
        if (action != "start") g.start();
        const auto before = snapshot(dir.path());

        failStep(dir.path(), step, file);
        if (action == "start") g.game.Form_Load();
        act(g, action);
        platform::setFileFaultHook({});

        QCOMPARE(snapshot(dir.path()), before);
        const auto shown = g.told();
        if (told.isEmpty()) {
            QVERIFY(shown.empty());
        } else {
            QVERIFY(!shown.empty());
            QCOMPARE(QString::fromStdString(shown.back()), "message 1 " + told);
        }
        if (action == "start" && file == kHallOfFame)
            QCOMPARE(shown.front(), "message 1 " + messages::kHallOfFameReadFailed);
        // The table in memory keeps the new entry, and the next write stores it.
        if (action == "finish") {
            QCOMPARE(g.game.state.hallOfFame[1].name, std::string("Uusi"));
            g.game.saveHallOfFame();
            QCOMPARE(storage::readHallOfFame(QDir(dir.path()).filePath(kHallOfFame).toStdString())->at(1).name,
                     std::string("Uusi"));
        }
    }

    void saveWhoseHiddenMarkFailsIsASave_data() {
        QTest::addColumn<FileStep>("step");
        QTest::addColumn<QString>("file");
        QTest::newRow("the mark") << FileStep::hide << kSavedGame;
        QTest::newRow("writing the list") << FileStep::write << kHiddenList;
        QTest::newRow("renaming the list") << FileStep::rename << kHiddenList;
    }
    void saveWhoseHiddenMarkFailsIsASave() {
        QFETCH(FileStep, step);
        QFETCH(QString, file);
        QTemporaryDir dir;
        preparePlayedFolder(dir.path());
        QVERIFY(QFile::remove(dir.filePath(kSavedGame)));
        put(dir.filePath(kHiddenList), "kuvat\n");
        FolderGame g(dir.path());
        g.start();
        failStep(dir.path(), step, file);
        MnuTalleta_Click(g.game);
        platform::setFileFaultHook({});
        QCOMPARE(QString::fromStdString(g.told().back()), "message 1 " + QString::fromStdString(messages::kGameSaved));
        QCOMPARE(bytesOf(dir.filePath(kHiddenList)), QByteArray("kuvat\n"));
        FolderGame next(dir.path());
        QVERIFY(next.game.loadGame());
    }

    // Killed at any step of a write, the game leaves the whole old file or the whole new one,
    // and the next start leaves nothing else behind.
    void crashAtEveryStep_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::newRow("hall of fame") << "finish" << kHallOfFame;
        QTest::newRow("saved game") << "save" << kSavedGame;
        QTest::newRow("settings") << "exit" << kSettings;
    }
    void crashAtEveryStep() {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QTemporaryDir dir;
        preparePlayedFolder(dir.path());
        const auto before = snapshot(dir.path());
        const QByteArray old = bytesOf(dir.filePath(file));
        const QStringList names = before.keys();

        // The new file as a write that runs to its end leaves it.
        QTemporaryDir whole;
        preparePlayedFolder(whole.path());
        {
            FolderGame g(whole.path());
            g.start();
            act(g, action);
        }
        const QByteArray written = bytesOf(whole.filePath(file));
        QVERIFY(written != old);

        int steps = 0;
        for (int n = 1; n < 200; ++n) {
            if (!killedAtStep(n, dir.path(), action)) break;
            ++steps;
            const QByteArray now = bytesOf(dir.filePath(file));
            if (action == "save" && now != old) {
                // A new save carries the time it was made: whole means it loads.
                QCOMPARE(now.size(), 22);
                QVERIFY(storage::decodeSavedGame(platform::Bytes(now.begin(), now.end()))->stamp ==
                        platform::modificationTime(dir.filePath(file).toStdString()));
            } else if (now != old) {
                QCOMPARE(now, written);
            }
            // The next start clears what the killed one left; then the next crash starts over.
            { storage::FileStore next(dir.path().toStdString()); }
            QStringList left = snapshot(dir.path()).keys();
            left.removeAll("time of " + kSavedGame);
            QStringList expected = names;
            expected.removeAll("time of " + kSavedGame);
            QCOMPARE(left, expected);
            QDir(dir.path()).removeRecursively();
            QVERIFY(QDir().mkpath(dir.path()));
            preparePlayedFolder(dir.path());
        }
        // The kill came at every step of the write: lock, open, write, sync, flush, rename at least.
        QVERIFY2(steps >= 6, qPrintable(QString::number(steps)));
    }

    // Two games in one folder, both finishing into the hall of fame and both saving: no entry
    // and no save is lost, and the second save asks before it replaces the first.
    void twoGamesInOneFolder() {
        QTemporaryDir dir;
        QVERIFY(storage::writeHallOfFame(dir.filePath(kHallOfFame).toStdString(), tableOf("Vanha")));
        FolderGame a(dir.path());
        FolderGame b(dir.path());
        a.start();
        b.start();
        QVERIFY(!a.game.board.mnuLataa.enabled && !b.game.board.mnuLataa.enabled);

        a.finish("Aino", 9500);
        b.finish("Bertta", 8500);
        const auto stored = storage::readHallOfFame(dir.filePath(kHallOfFame).toStdString());
        QVERIFY(stored);
        QCOMPARE((*stored)[0].name, std::string("Vanha"));
        QCOMPARE((*stored)[1].name, std::string("Aino"));
        QCOMPARE((*stored)[3].name, std::string("Bertta"));
        QVERIFY(b.game.state.hallOfFame == *stored);
        QVERIFY(b.told().empty());

        MnuTalleta_Click(a.game);
        const QByteArray saved = bytesOf(dir.filePath(kSavedGame));
        b.host.answers = {"1"};
        MnuTalleta_Click(b.game);
        QCOMPARE(b.host.count("message 2 " + messages::kSaveOverwriteQuestion), 1);
        QCOMPARE(bytesOf(dir.filePath(kSavedGame)), saved);
    }

    // Many games finishing at the same moment: the lock makes them write in turn.
    void gamesFinishingTogether() {
        QTemporaryDir dir;
        QVERIFY(storage::writeHallOfFame(dir.filePath(kHallOfFame).toStdString(), tableOf("Vanha")));
        int go[2];
        QVERIFY(::pipe(go) == 0);
        constexpr int kGames = 6;
        QList<pid_t> children;
        for (int k = 0; k < kGames; ++k) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(go[1]);
                FolderGame g(dir.path());
                g.start();
                char byte;
                if (::read(go[0], &byte, 1) != 0) ::_exit(2);
                g.finish("Peli" + std::to_string(k), 20000 + k);
                ::_exit(g.told().empty() ? 0 : 1);
            }
            children.append(child);
        }
        ::close(go[0]);
        ::close(go[1]);  // all of them go at once
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const auto stored = storage::readHallOfFame(dir.filePath(kHallOfFame).toStdString());
        QVERIFY(stored);
        for (int k = 0; k < kGames; ++k) QCOMPARE((*stored)[kGames - 1 - k].name, "Peli" + std::to_string(k));
        QCOMPARE((*stored)[kGames].name, std::string("Vanha"));
    }

    // Hostile things in the files' places: the game starts, plays, saves and loads without
    // waiting on them or reading without end, and changes nothing outside its folder.
    void hostileFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        for (const QString& file : {kHallOfFame, kSettings, kSavedGame, kHiddenList}) {
            for (const char* kind : {"pipe", "endless device", "folder", "unreadable", "foreign link"})
                QTest::addRow("%s, %s", qPrintable(file), kind) << file << QString(kind);
        }
    }
    void hostileFiles() {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        if (kind == "unreadable" && geteuid() == 0) QSKIP("permission bits do not stop root");
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString path = dir.filePath(file);
        const QString foreign = elsewhere.filePath("foreign");
        put(foreign, QByteArray("someone else's file, not the game's"));
        QVERIFY(::chmod(foreign.toLocal8Bit().constData(), 0444) == 0);
        if (kind == "pipe") QVERIFY(::mkfifo(path.toLocal8Bit().constData(), 0600) == 0);
        if (kind == "endless device") QVERIFY(QFile::link("/dev/zero", path));
        if (kind == "folder") QVERIFY(QDir(dir.path()).mkdir(file));
        if (kind == "unreadable") {
            put(path, "secret");
            QVERIFY(::chmod(path.toLocal8Bit().constData(), 0) == 0);
        }
        if (kind == "foreign link") QVERIFY(QFile::link(foreign, path));

        {
            FolderGame g(dir.path());
            g.game.Form_Load();
            QCOMPARE(g.game.board.TasoLbl.caption, std::string("1"));
            g.finish("Uusi", 9500);
            MnuTalleta_Click(g.game);
            FolderGame next(dir.path());
            next.start();
            mnuLataa_Click(next.game);
            poistu_Click(next.game);
        }
        QCOMPARE(bytesOf(foreign), QByteArray("someone else's file, not the game's"));
        struct stat info {};
        QVERIFY(::stat(foreign.toLocal8Bit().constData(), &info) == 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0444));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"foreign"});
    }
};

QTEST_GUILESS_MAIN(TestFileFaults)
#include "tst_file_faults.moc"
