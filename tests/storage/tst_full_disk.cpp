// A real full disk: a small tmpfs of the test's own, in a mount namespace, filled to its last
// page, under the hall of fame, the settings, the saved game and the hidden list.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Mounts a tmpfs of 256 KB on the folder in a namespace of its own (as root, or as a user where
// the system lets users make namespaces) and runs the probe in it. Exit 200: no mount.
const char* const kMountAndRun = "mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 200; exec \"$2\" \"$1\"";

}  // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("unshare").isEmpty()) QSKIP("unshare is not installed (util-linux)");
        QProcess probe;
        probe.start("unshare", {"-rm", "true"});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            QSKIP(qPrintable("no user and mount namespace here: " + probe.readAllStandardError().trimmed()));
    }

    void filledToTheLastPage() {
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        QProcess run;
        run.start("unshare", {"-rm", "sh", "-c", kMountAndRun, "sh", mountPoint.path(), ARVURI_FULL_DISK_PROBE});
        QVERIFY(run.waitForFinished(60000));
        const QString out = run.readAllStandardOutput() + run.readAllStandardError();
        if (run.exitCode() == 200) QSKIP(qPrintable("a tmpfs cannot be mounted here: " + out.trimmed()));
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.count("ok ") >= 10, qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_full_disk.moc"
