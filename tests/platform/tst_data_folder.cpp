// Where the player's files go: beside the program while its folder may be written, otherwise in
// the per-user data folder, which is made when missing.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "platform/data_folder.h"

using arvuri::platform::dataFolderFor;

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

    void writableProgramFolderKeepsTheFiles() {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        QCOMPARE(dataFolderFor(program.path()), program.path());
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
        const QString first = dataFolderFor(program.path());
        // A later start finds the folder, and what the game left there, as it was.
        QFile(QDir(userData()).filePath(QStringLiteral("HallOfFame.dat"))).open(QIODevice::WriteOnly);
        const QString second = dataFolderFor(program.path());
        setWritable(true);

        QCOMPARE(first, userData());
        QCOMPARE(second, userData());
        QVERIFY(QFile::exists(QDir(userData()).filePath(QStringLiteral("HallOfFame.dat"))));
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_data_folder.moc"
