// The file services: paths, the hidden mark, deletion, modification times, in-place and atomic
// writes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"

using namespace arvuri::platform;

namespace {

// Returns the marker "<unreadable>" instead of an empty array when the open fails, so a missing or
// unopenable file never compares equal to an expected empty content.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes test fixtures. A failed open is recorded by QVERIFY, which returns only from this helper,
// so the calling slot carries on after the failure is logged.
void put(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Copies the bytes into the Bytes type that the file services take and return, so their results
// can be compared directly.
Bytes bytes(const QByteArray& data) { return Bytes(data.begin(), data.end()); }

// Makes one step fail for one file while it lives.
struct Fault {
    // Installs a hook that answers the given errno (ENOSPC unless told otherwise) for exactly this
    // step on exactly this path, and 0 for every other call. A second Fault replaces the first,
    // because there is one hook.
    Fault(FileStep step, const std::string& path, int error = ENOSPC) {
        setFileFaultHook([=](FileStep s, const std::string& p) { return s == step && p == path ? error : 0; });
    }
    // Clears the hook with an empty function, so calls after the Fault's scope ends run without
    // faults; the retry in failedStepKeepsTheOldFile depends on this.
    ~Fault() { setFileFaultHook({}); }
};

}  // namespace

// Lets FileStep serve as a QTest data column, as addColumn<FileStep> and QFETCH need.
Q_DECLARE_METATYPE(FileStep)

class TestFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // The platform functions take std::string paths, while the Qt checks use QString; both name
    // the same file in the temporary folder.
    std::string file(const QString& name) const { return path(name).toStdString(); }

private slots:
    // Runs before each test function and each data row. It empties the folder and makes it again,
    // so no .hidden list, stray replacement or lock file carries over from one row to the next.
    void init() {
        QVERIFY(dir.isValid());
        QDir(dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir.path()));
    }

    void hiddenFileIsNoOrdinaryFile() {
        put(path("vbProj.env"), "x");
        put(path(".hidden"), "notes.txt\n");
        QVERIFY(ordinaryFileExists(file("vbProj.env")));

        QCOMPARE(setHidden(file("vbProj.env")), FileStatus::ok);
        // The second call checks that marking twice is harmless: the name is still listed only
        // once below.
        QCOMPARE(setHidden(file("vbProj.env")), FileStatus::ok);
        QVERIFY(isHidden(file("vbProj.env")));
        QVERIFY(!ordinaryFileExists(file("vbProj.env")));
        QCOMPARE(contents(path(".hidden")), QByteArray("notes.txt\nvbProj.env\n"));

        // Removing the mark deletes only this name's line; the other entry and its line end stay.
        QCOMPARE(setNormal(file("vbProj.env")), FileStatus::ok);
        QVERIFY(ordinaryFileExists(file("vbProj.env")));
        QCOMPARE(contents(path(".hidden")), QByteArray("notes.txt\n"));
    }

    void emptiedListIsRemoved() {
        put(path("vbProj.env"), "x");
        QCOMPARE(setHidden(file("vbProj.env")), FileStatus::ok);
        QCOMPARE(setNormal(file("vbProj.env")), FileStatus::ok);
        // When the last name leaves the list, the .hidden file itself goes, instead of staying
        // behind empty.
        QVERIFY(!QFile::exists(path(".hidden")));
    }

    void listWithWindowsLineEndsIsRead() {
        put(path("Initialize.dat"), "x");
        // A list with CRLF line ends still matches the name, so the trailing \r is not taken as
        // part of it.
        put(path(".hidden"), "Initialize.dat\r\nother\r\n");
        QVERIFY(!ordinaryFileExists(file("Initialize.dat")));
    }

    void neitherMissingFilesNorFoldersAreOrdinaryFiles() {
        QVERIFY(!ordinaryFileExists(file("missing.dat")));
        QVERIFY(QDir(dir.path()).mkdir("folder.dat"));
        QVERIFY(!ordinaryFileExists(file("folder.dat")));
    }

    // The file is left with owner read only; setNormal must add owner write back.
    void normalGivesTheOwnerWriteAgain() {
        put(path("vbProj.env"), "x");
        QVERIFY(QFile::setPermissions(path("vbProj.env"), QFileDevice::ReadOwner));
        QCOMPARE(setNormal(file("vbProj.env")), FileStatus::ok);
        QVERIFY(QFile::permissions(path("vbProj.env")) & QFileDevice::WriteOwner);
    }

    void missingFilesAreToldApart() {
        // Each call tells a missing file apart with notFound rather than failed. The two queries
        // answer with an empty optional.
        QCOMPARE(setHidden(file("missing")), FileStatus::notFound);
        QCOMPARE(setNormal(file("missing")), FileStatus::notFound);
        QCOMPARE(deleteFile(file("missing")), FileStatus::notFound);
        QVERIFY(!modificationTime(file("missing")));
        QVERIFY(!readFile(file("missing")));
    }

    // The mark goes with the file: a new file of the same name starts out normal.
    void deletingDropsTheHiddenMark() {
        put(path("vbProj.env"), "x");
        QCOMPARE(setHidden(file("vbProj.env")), FileStatus::ok);
        QCOMPARE(deleteFile(file("vbProj.env")), FileStatus::ok);
        QVERIFY(!QFile::exists(path("vbProj.env")));
        // A new file under the old name counts as ordinary, so deleteFile also took the name off
        // the .hidden list.
        put(path("vbProj.env"), "y");
        QVERIFY(ordinaryFileExists(file("vbProj.env")));
    }

    // Day 0 is 30 December 1899, so noon on it is 0.5. The first of January 2000 is 36526 days
    // later. In the last row the time of day adds (23*3600 + 44*60 + 17) / 86400 = 85457 / 86400,
    // about 0.98909.
    void countsDaysSince1899_data() {
        QTest::addColumn<QList<int>>("when");
        QTest::addColumn<double>("days");
        QTest::newRow("day zero, noon") << QList<int>{1899, 12, 30, 12, 0, 0} << 0.5;
        QTest::newRow("2000") << QList<int>{2000, 1, 1, 0, 0, 0} << 36526.0;
        QTest::newRow("seconds") << QList<int>{2026, 12, 5, 23, 44, 17}
                                 << 46361.0 + (23 * 3600 + 44 * 60 + 17) / 86400.0;
    }
    void countsDaysSince1899() {
        QFETCH(QList<int>, when);
        QFETCH(double, days);
        // QCOMPARE on doubles is a fuzzy compare in Qt, so the division in the last row need not
        // match bit for bit.
        QCOMPARE(daysSince1899(when[0], when[1], when[2], when[3], when[4], when[5]), days);
    }

    void modificationTimeDropsTheFractionOfASecond() {
        put(path("vbProj.env"), "x");
        QFile file(path("vbProj.env"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The file time is set with 900 ms; the reading must equal 23:44:17 exactly, with the
        // fraction dropped and not rounded up to 18 seconds.
        QVERIFY(
            file.setFileTime(QDateTime(QDate(2026, 12, 5), QTime(23, 44, 17, 900)), QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(modificationTime(this->file("vbProj.env")), daysSince1899(2026, 12, 5, 23, 44, 17));
    }

    void modificationTimeCanBeSetToADayCount() {
        put(path("vbProj.env"), "x");
        const double stamp = daysSince1899(2026, 12, 5, 23, 44, 17);
        QCOMPARE(setModificationTime(file("vbProj.env"), stamp), FileStatus::ok);
        QCOMPARE(modificationTime(file("vbProj.env")), std::optional<double>(stamp));
        // Setting the time leaves the content untouched.
        QCOMPARE(contents(path("vbProj.env")), QByteArray("x"));
        QCOMPARE(setModificationTime(file("missing"), stamp), FileStatus::notFound);
    }

    void readsWholeFiles() {
        put(path("a.dat"), QByteArray("\x00\xFF\x01", 3));
        QCOMPARE(readFile(file("a.dat")), bytes(QByteArray("\x00\xFF\x01", 3)));
        put(path("empty.dat"), {});
        // An empty file yields an engaged, empty result, while a folder below yields no result at
        // all.
        QCOMPARE(readFile(file("empty.dat")), Bytes{});
        QVERIFY(QDir(dir.path()).mkdir("folder.dat"));
        QVERIFY(!readFile(file("folder.dat")));
    }

    void keptTailNeverShortens_data() {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("expected");
        // With keepTail the new bytes overwrite the start and any old bytes past them remain. A
        // missing file is made from the new bytes alone, and an old file that is no longer than
        // them ends up as just those bytes.
        QTest::newRow("missing") << QByteArray() << false << QByteArray("\xFF\xFF");
        QTest::newRow("same length") << QByteArray("\x01\x00", 2) << true << QByteArray("\xFF\xFF");
        QTest::newRow("longer") << QByteArray("abcdef") << true
                                << QByteArray(
                                       "\xFF\xFF"
                                       "cdef");
        QTest::newRow("shorter") << QByteArray("a") << true << QByteArray("\xFF\xFF");
        // A long tail: 300000 old bytes give 0xFF 0xFF followed by the other 299998 'x', so the
        // whole tail is copied.
        QTest::newRow("longer than a read")
            << QByteArray(300000, 'x') << true << QByteArray("\xFF\xFF") + QByteArray(299998, 'x');
    }
    void keptTailNeverShortens() {
        QFETCH(QByteArray, old);
        QFETCH(bool, exists);
        QFETCH(QByteArray, expected);
        if (exists) put(path("Initialize.dat"), old);
        Replacement how;
        how.keepTail = true;
        QCOMPARE(replaceFile(file("Initialize.dat"), {0xFF, 0xFF}, how), FileStatus::ok);
        QCOMPARE(contents(path("Initialize.dat")), expected);
    }

    void replacesWholeFilesAndLeavesNothingBeside() {
        put(path("HallOfFame.dat"), "a much longer old content");
        QCOMPARE(replaceFile(file("HallOfFame.dat"), bytes("new")), FileStatus::ok);
        QCOMPARE(contents(path("HallOfFame.dat")), QByteArray("new"));
        QCOMPARE(replaceFile(file("Fresh.dat"), bytes("made")), FileStatus::ok);
        QCOMPARE(contents(path("Fresh.dat")), QByteArray("made"));
        // The Hidden filter also counts dot files, so exactly two entries means no temporary file
        // was left beside either target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A folder in the file's place refuses every write, also to root.
    void failedReplaceKeepsWhatWasThere() {
        // The folder holds a file, so it cannot be removed or renamed over as an empty folder
        // could.
        QVERIFY(QDir(dir.path()).mkpath("HallOfFame.dat/inside"));
        QCOMPARE(replaceFile(file("HallOfFame.dat"), bytes("new")), FileStatus::failed);
        QVERIFY(QFileInfo(path("HallOfFame.dat/inside")).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    // A failure at any step of a replacement leaves the old file whole and nothing beside it.
    void failedStepKeepsTheOldFile_data() {
        QTest::addColumn<FileStep>("step");
        // stamped is set only for the setTime row, where the content comes from the stamped
        // callback.
        QTest::addColumn<bool>("stamped");
        QTest::newRow("open") << FileStep::open << false;
        QTest::newRow("write") << FileStep::write << false;
        QTest::newRow("read of the old tail") << FileStep::read << false;
        QTest::newRow("set time") << FileStep::setTime << true;
        QTest::newRow("sync") << FileStep::sync << false;
        QTest::newRow("flush") << FileStep::flush << false;
        QTest::newRow("rename") << FileStep::rename << false;
    }
    void failedStepKeepsTheOldFile() {
        QFETCH(FileStep, step);
        QFETCH(bool, stamped);
        // The old content is longer than "new", so with keepTail a success keeps part of the old
        // tail; that is why the final check uses startsWith.
        put(path("HallOfFame.dat"), "the old table, longer than the new one");
        Replacement how;
        how.keepTail = true;
        if (stamped) how.stamped = [](double) { return bytes("stamped"); };
        {
            // The Fault lives only inside this block, so the retry below runs without it.
            const Fault fault(step, file("HallOfFame.dat"));
            QCOMPARE(replaceFile(file("HallOfFame.dat"), bytes("new"), how), FileStatus::failed);
        }
        QCOMPARE(contents(path("HallOfFame.dat")), QByteArray("the old table, longer than the new one"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"HallOfFame.dat"});
        // And without the fault it goes through.
        QCOMPARE(replaceFile(file("HallOfFame.dat"), bytes("new"), how), FileStatus::ok);
        QVERIFY(contents(path("HallOfFame.dat")).startsWith(stamped ? "stamped" : "new"));
    }

    // The new file keeps the time it was made with, in whole seconds, and its content knows it.
    void stampedFileKeepsItsCreationTime() {
        double given = 0;
        Replacement how;
        // The callback receives the creation time and returns the content to write; it records the
        // time so the test can compare it with the file's stamp.
        how.stamped = [&](double created) {
            given = created;
            return bytes("x");
        };
        // The data passed is empty; the file's content comes from the callback alone.
        QCOMPARE(replaceFile(file("vbProj.env"), {}, how), FileStatus::ok);
        // The stored time equals the given one exactly. Since modificationTime drops fractions of
        // a second, the given time was already whole seconds.
        QCOMPARE(modificationTime(file("vbProj.env")), std::optional<double>(given));
        // 40000 days after day zero falls in 2009, so this rules out a zero or missing time.
        QVERIFY(given > 40000);
    }

    // What stands in a file's place is never waited on, never read without end, and never
    // written through.
    void readsOnlyRegularFilesAndBoundedly() {
        QVERIFY(::mkfifo(path("fifo").toLocal8Bit().constData(), 0600) == 0);
        // Opening a FIFO for reading could block with no writer present; readFile must refuse it
        // and return nothing.
        QVERIFY(!readFile(file("fifo")));
        // A link to /dev/zero is neither read, since that could go on without end, nor counted as
        // an ordinary file.
        QVERIFY(QFile::link("/dev/zero", path("zero")));
        QVERIFY(!readFile(file("zero")));
        QVERIFY(!ordinaryFileExists(file("zero")));
        put(path("long"), QByteArray(5000, 'x'));
        // The second argument caps the read: from 5000 bytes with a limit of 100, exactly 100 come
        // back.
        QCOMPARE(readFile(file("long"), 100)->size(), std::size_t(100));
        QVERIFY(QFile::link(path("long"), path("link")));
        // A link to a regular file is followed for reading and honours the same limit.
        QCOMPARE(readFile(file("link"), 10), bytes(QByteArray(10, 'x')));
    }

    void linksAreReplacedNotWrittenThrough() {
        QTemporaryDir elsewhere;
        const QString foreign = elsewhere.filePath("foreign.txt");
        put(foreign, "not the game's");
        // The target is made read-only (0440), so a write through either link would show in its
        // mode or content.
        QVERIFY(QFile::setPermissions(foreign, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QVERIFY(QFile::link(foreign, path("Initialize.dat")));
        QVERIFY(QFile::link(foreign, path("vbProj.env")));
        Replacement how;
        how.keepTail = true;
        // The link itself is replaced by a regular file. The kept tail is taken from the target's
        // content, giving 0xFF 0xFF then "t the game's".
        QCOMPARE(replaceFile(file("Initialize.dat"), {0xFF, 0xFF}, how), FileStatus::ok);
        QVERIFY(!QFileInfo(path("Initialize.dat")).isSymLink());
        QCOMPARE(contents(path("Initialize.dat")), QByteArray("\xFF\xFF") + QByteArray("not the game's").mid(2));
        // setNormal adds owner write to a plain file; through the link the target's mode must stay
        // 0440, as checked below.
        QCOMPARE(setNormal(file("vbProj.env")), FileStatus::ok);
        // Deleting removes the link, not the file it points to.
        QCOMPARE(deleteFile(file("vbProj.env")), FileStatus::ok);
        QCOMPARE(contents(foreign), QByteArray("not the game's"));
        struct stat info {};
        QVERIFY(::stat(foreign.toLocal8Bit().constData(), &info) == 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0440));
        // Day 46361.5 is noon on 5 December 2026; the replaced file now takes a time like any
        // other.
        QCOMPARE(setModificationTime(file("Initialize.dat"), 46361.5), FileStatus::ok);
    }

    // The list is bytes: names in any encoding, blank lines and line ends stay as they were.
    void hiddenListKeepsEveryOtherLine() {
        put(path("vbProj.env"), "x");
        // The list has no final newline, a Latin-1 byte, a blank line and CRLF ends.
        const QByteArray others("latin\xe9.txt\r\n\nnotes.txt\r\nlast");
        put(path(".hidden"), others);
        QCOMPARE(setHidden(file("vbProj.env")), FileStatus::ok);
        // The missing final newline is supplied before the new name is appended, so the last name
        // is not merged with it.
        QCOMPARE(contents(path(".hidden")), others + "\nvbProj.env\n");
        QCOMPARE(setNormal(file("vbProj.env")), FileStatus::ok);
        // Removing the name leaves the supplied newline, so the list is the old bytes plus one
        // "\n".
        QCOMPARE(contents(path(".hidden")), others + "\n");
    }

    // A list that cannot be read whole is left alone: the mark fails, no name is lost.
    void unreadableHiddenListIsLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("pipe") << "fifo";
        QTest::newRow("link") << "link";
        QTest::newRow("write-only") << "write-only";
    }
    void unreadableHiddenListIsLeftAlone() {
        QFETCH(QString, kind);
        // Root can read a 0200 file, so that row would not test anything under root.
        if (kind == "write-only" && geteuid() == 0) QSKIP("permission bits do not stop root");
        put(path("vbProj.env"), "x");
        const QString list = path(".hidden");
        // Declared at function scope so the link's target lives until the check after setHidden.
        QTemporaryDir elsewhere;
        if (kind == "folder") QVERIFY(QDir(dir.path()).mkdir(".hidden"));
        if (kind == "fifo") QVERIFY(::mkfifo(list.toLocal8Bit().constData(), 0600) == 0);
        if (kind == "link") {
            put(elsewhere.filePath("names"), "other\n");
            QVERIFY(QFile::link(elsewhere.filePath("names"), list));
        }
        if (kind == "write-only") {
            put(list, "other\n");
            // Mode 0200 lets the owner write the list but not read it.
            QVERIFY(::chmod(list.toLocal8Bit().constData(), 0200) == 0);
        }
        QCOMPARE(setHidden(file("vbProj.env")), FileStatus::failed);
        QVERIFY(!isHidden(file("vbProj.env")));
        if (kind == "link") QCOMPARE(contents(elsewhere.filePath("names")), QByteArray("other\n"));
        if (kind == "write-only") {
            // Read permission is restored before the check, as contents would otherwise return its
            // unreadable marker.
            QVERIFY(::chmod(list.toLocal8Bit().constData(), 0600) == 0);
            QCOMPARE(contents(list), QByteArray("other\n"));
        }
        // Deleting still works while the list cannot be read.
        QCOMPARE(deleteFile(file("vbProj.env")), FileStatus::ok);
    }

    // A game killed while it holds the lock does not hold it any longer, and what its write left
    // beside the file goes with the next tidying up.
    void deadHolderLeavesNoLockAndNoStrayFile() {
        int ready[2];
        // The pipe makes the parent wait until the child holds the lock and has written its stray
        // file.
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        // The child takes the lock and leaves a half-written replacement, then stops in pause()
        // until it is killed.
        if (child == 0) {
            const FolderLock lock(dir.path().toStdString());
            put(path(".HallOfFame.dat.new-abc123"), "half");
            // The child leaves with _exit, so the parent's test harness and exit handlers never
            // run in the forked copy.
            if (::write(ready[1], "x", 1) != 1) ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        char byte = 0;
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        put(path(".notes.txt.new-abc123"), "not the game's");  // the mark alone is not enough
        {
            const FolderLock lock(dir.path().toStdString());
            // The lock is free again after the holder's death, so the parent gets it.
            QVERIFY(lock.held());
            // Called while the lock is held. Only leftovers belonging to the listed names are
            // removed.
            removeStrayReplacements(dir.path().toStdString(), {"HallOfFame.dat", "vbProj.env"});
        }
        // The HallOfFame leftover is gone; the notes.txt one stays because that name is not in the
        // list.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".notes.txt.new-abc123"});
    }

    void readOnlyFileIsNotReplaced() {
        if (geteuid() == 0) QSKIP("permission bits do not stop root");
        put(path("HallOfFame.dat"), "old");
        QVERIFY(QFile::setPermissions(path("HallOfFame.dat"), QFileDevice::ReadOwner));
        // By default a file the owner may not write is refused, and its content stays as it was.
        QCOMPARE(replaceFile(file("HallOfFame.dat"), bytes("new")), FileStatus::failed);
        QCOMPARE(contents(path("HallOfFame.dat")), QByteArray("old"));
        Replacement overReadOnly;
        overReadOnly.overReadOnly = true;
        // With overReadOnly the same replacement goes through.
        QCOMPARE(replaceFile(file("HallOfFame.dat"), bytes("new"), overReadOnly), FileStatus::ok);
        QCOMPARE(contents(path("HallOfFame.dat")), QByteArray("new"));
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
