// The file services: paths, the hidden mark, deletion, modification times, in-place and atomic
// writes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "platform/files.h"

using namespace arvuri::platform;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void put(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

Bytes bytes(const QByteArray& data) { return Bytes(data.begin(), data.end()); }

}  // namespace

class TestFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    std::string file(const QString& name) const { return path(name).toStdString(); }

private slots:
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
        QCOMPARE(setHidden(file("vbProj.env")), FileStatus::ok);
        QVERIFY(isHidden(file("vbProj.env")));
        QVERIFY(!ordinaryFileExists(file("vbProj.env")));
        QCOMPARE(contents(path(".hidden")), QByteArray("notes.txt\nvbProj.env\n"));

        QCOMPARE(setNormal(file("vbProj.env")), FileStatus::ok);
        QVERIFY(ordinaryFileExists(file("vbProj.env")));
        QCOMPARE(contents(path(".hidden")), QByteArray("notes.txt\n"));
    }

    void emptiedListIsRemoved() {
        put(path("vbProj.env"), "x");
        QCOMPARE(setHidden(file("vbProj.env")), FileStatus::ok);
        QCOMPARE(setNormal(file("vbProj.env")), FileStatus::ok);
        QVERIFY(!QFile::exists(path(".hidden")));
    }

    void listWithWindowsLineEndsIsRead() {
        put(path("Initialize.dat"), "x");
        put(path(".hidden"), "Initialize.dat\r\nother\r\n");
        QVERIFY(!ordinaryFileExists(file("Initialize.dat")));
    }

    void neitherMissingFilesNorFoldersAreOrdinaryFiles() {
        QVERIFY(!ordinaryFileExists(file("missing.dat")));
        QVERIFY(QDir(dir.path()).mkdir("folder.dat"));
        QVERIFY(!ordinaryFileExists(file("folder.dat")));
    }

    void normalGivesTheOwnerWriteAgain() {
        put(path("vbProj.env"), "x");
        QVERIFY(QFile::setPermissions(path("vbProj.env"), QFileDevice::ReadOwner));
        QCOMPARE(setNormal(file("vbProj.env")), FileStatus::ok);
        QVERIFY(QFile::permissions(path("vbProj.env")) & QFileDevice::WriteOwner);
    }

    void missingFilesAreToldApart() {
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
        put(path("vbProj.env"), "y");
        QVERIFY(ordinaryFileExists(file("vbProj.env")));
    }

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
        QCOMPARE(daysSince1899(when[0], when[1], when[2], when[3], when[4], when[5]), days);
    }

    void modificationTimeDropsTheFractionOfASecond() {
        put(path("vbProj.env"), "x");
        QFile file(path("vbProj.env"));
        QVERIFY(file.open(QIODevice::ReadWrite));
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
        QCOMPARE(contents(path("vbProj.env")), QByteArray("x"));
        QCOMPARE(setModificationTime(file("missing"), stamp), FileStatus::notFound);
    }

    void readsWholeFiles() {
        put(path("a.dat"), QByteArray("\x00\xFF\x01", 3));
        QCOMPARE(readFile(file("a.dat")), bytes(QByteArray("\x00\xFF\x01", 3)));
        put(path("empty.dat"), {});
        QCOMPARE(readFile(file("empty.dat")), Bytes{});
        QVERIFY(QDir(dir.path()).mkdir("folder.dat"));
        QVERIFY(!readFile(file("folder.dat")));
    }

    void writingAtTheStartNeverShortens_data() {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("missing") << QByteArray() << false << QByteArray("\xFF\xFF");
        QTest::newRow("same length") << QByteArray("\x01\x00", 2) << true << QByteArray("\xFF\xFF");
        QTest::newRow("longer") << QByteArray("abcdef") << true
                                << QByteArray(
                                       "\xFF\xFF"
                                       "cdef");
        QTest::newRow("shorter") << QByteArray("a") << true << QByteArray("\xFF\xFF");
    }
    void writingAtTheStartNeverShortens() {
        QFETCH(QByteArray, old);
        QFETCH(bool, exists);
        QFETCH(QByteArray, expected);
        if (exists) put(path("Initialize.dat"), old);
        QCOMPARE(writeAtStart(file("Initialize.dat"), {0xFF, 0xFF}), FileStatus::ok);
        QCOMPARE(contents(path("Initialize.dat")), expected);
    }

    void replacesWholeFilesAndLeavesNothingBeside() {
        put(path("HallOfFame.dat"), "a much longer old content");
        QCOMPARE(replaceFile(file("HallOfFame.dat"), bytes("new")), FileStatus::ok);
        QCOMPARE(contents(path("HallOfFame.dat")), QByteArray("new"));
        QCOMPARE(replaceFile(file("Fresh.dat"), bytes("made")), FileStatus::ok);
        QCOMPARE(contents(path("Fresh.dat")), QByteArray("made"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A folder in the file's place refuses every write, also to root.
    void failedReplaceKeepsWhatWasThere() {
        QVERIFY(QDir(dir.path()).mkpath("HallOfFame.dat/inside"));
        QCOMPARE(replaceFile(file("HallOfFame.dat"), bytes("new")), FileStatus::failed);
        QVERIFY(QFileInfo(path("HallOfFame.dat/inside")).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    void readOnlyFileIsNotReplaced() {
        if (geteuid() == 0) QSKIP("permission bits do not stop root");
        put(path("HallOfFame.dat"), "old");
        QVERIFY(QFile::setPermissions(path("HallOfFame.dat"), QFileDevice::ReadOwner));
        QCOMPARE(replaceFile(file("HallOfFame.dat"), bytes("new")), FileStatus::failed);
        QCOMPARE(writeAtStart(file("HallOfFame.dat"), bytes("new")), FileStatus::failed);
        QCOMPARE(contents(path("HallOfFame.dat")), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
