// The Debian package as a player gets it: the .deb that scripts/package built, installed by dpkg
// into a scratch root that knows this machine's installed packages (so its dependencies are
// checked against them, and nothing of the machine changes), the game started from there by a
// player under Xvfb, then the package removed and purged, leaving nothing under /usr.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "player.h"
#include "x_session.h"

using e2e::kTimeoutMs;
using e2e::readFile;
using e2e::tree;
using e2e::uncleanEnd;
using e2e::Window;

namespace {

constexpr int kMainWidth = 430;
const QString kTitle = QStringLiteral("^Arvuri$");

}  // namespace

class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void installPlayPurge();

private:
    // dpkg on the scratch root; its exit code, and its output in `output`.
    int dpkg(const QStringList& arguments, QByteArray* output = nullptr) const;
    QString inRoot(const QString& path) const { return root_.filePath(path.mid(1)); }

    QString deb_;
    QTemporaryDir root_;
    e2e::XSession x_;  // no window manager
    QProcess game_;
};

void TestPackage::initTestCase() {
    const QStringList debs = QDir(QStringLiteral(ARVURI_PACKAGE_DIR))
                                 .entryList({QStringLiteral("arvuri_" ARVURI_VERSION "-*.deb")}, QDir::Files);
    if (debs.isEmpty())
        QSKIP(
            "no package of this version in build/package: scripts/package builds it, and scripts/test does on a "
            "whole run when it can install the packaging tools");
    deb_ = QDir(QStringLiteral(ARVURI_PACKAGE_DIR)).filePath(debs.first());
    const QString missing = e2e::missingTool({{QStringLiteral("dpkg"), QStringLiteral("dpkg")},
                                              {QStringLiteral("Xvfb"), QStringLiteral("xvfb")},
                                              {QStringLiteral("xdotool"), QStringLiteral("xdotool")}});
    if (!missing.isEmpty()) QSKIP(qPrintable(missing));
    QVERIFY(root_.isValid());
    // The player, nobody when the test runs as root, has to reach the installed game.
    QVERIFY(QFile::setPermissions(root_.path(),
                                  QFile::permissions(root_.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther));
}

void TestPackage::cleanupTestCase() {
    if (game_.state() != QProcess::NotRunning) {
        game_.kill();
        game_.waitForFinished(kTimeoutMs);
    }
    x_.stop();
    // A test that failed half-way leaves a read-only install, which the scratch root's removal needs to write.
    if (root_.isValid())
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), root_.path()});
}

int TestPackage::dpkg(const QStringList& arguments, QByteArray* output) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), root_.path());  // none of the user's dpkg settings
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Not as root, dpkg works on a root of its own all the same; the package has no maintainer
    // scripts, and any it had would run outside the scratch root rather than chrooted into it.
    process.start(QStringLiteral("dpkg"),
                  QStringList{QStringLiteral("--root=") + root_.path(), QStringLiteral("--log=/dev/null"),
                              QStringLiteral("--force-not-root"), QStringLiteral("--force-script-chrootless")} +
                      arguments);
    const bool finished = process.waitForFinished(60000);
    if (output) *output = process.readAll();
    return finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void TestPackage::installPlayPurge() {
    // The scratch root's package list is this machine's, less any arvuri of its own: dpkg checks
    // the dependencies against what is installed here and refuses to configure the game without them.
    const QString admin = inRoot(QStringLiteral("/var/lib/dpkg"));
    for (const char* folder : {"info", "updates", "triggers"}) QVERIFY(QDir(admin).mkpath(QString::fromLatin1(folder)));
    const QByteArray status = readFile(QStringLiteral("/var/lib/dpkg/status"));
    QByteArray kept;
    for (qsizetype start = 0, end = 0; start < status.size(); start = end) {
        end = status.indexOf("\n\n", start);
        end = end < 0 ? status.size() : end + 2;
        if (!status.mid(start, end - start).startsWith("Package: arvuri\n")) kept += status.mid(start, end - start);
    }
    QVERIFY(e2e::writeFile(QDir(admin).filePath(QStringLiteral("status")), kept));
    QVERIFY(e2e::writeFile(QDir(admin).filePath(QStringLiteral("available")), {}));

    // The dependencies dpkg-shlibdeps cannot see, as the sound libraries are loaded at the first sound.
    QProcess query;
    query.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb_, QStringLiteral("Depends")});
    QVERIFY(query.waitForFinished(kTimeoutMs));
    const QByteArray fields = query.readAllStandardOutput();
    for (const char* needed : {"libsndfile1", "libpulse0", "fonts-comic-neue"})
        QVERIFY2(fields.contains(needed), fields.constData());

    QByteArray output;
    QVERIFY2(dpkg({QStringLiteral("--install"), deb_}, &output) == 0, output.constData());
    QVERIFY2(!output.contains("dependency problems"), output.constData());
    QVERIFY(QFileInfo(inRoot(QStringLiteral("/usr/games/arvuri"))).isSymLink());
    // Installed not as root, the files are the installing user's: made read-only to the player, as
    // root's files of a real install are.
    const QString usr = inRoot(QStringLiteral("/usr"));
    QCOMPARE(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), usr}), 0);
    const QString gameData = inRoot(QStringLiteral("/usr/share/games/arvuri"));
    QVERIFY(QFileInfo(QDir(gameData).filePath(QStringLiteral("HallOfFame.dat"))).isFile());

    // A player's first start: the board with no message, the shipped table in the player's folder.
    const QString why = x_.start(false);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    e2e::Player player;
    const QString notReady = player.prepare();
    QVERIFY2(notReady.isEmpty(), qPrintable(notReady));
    player.start(game_, inRoot(QStringLiteral("/usr/games/arvuri")), x_);
    QVERIFY2(game_.waitForStarted(kTimeoutMs), qPrintable(game_.errorString()));
    QList<Window> first;
    QTRY_VERIFY_WITH_TIMEOUT(!(first = x_.windows(kTitle)).isEmpty() || game_.state() == QProcess::NotRunning,
                             kTimeoutMs);
    QVERIFY2(!first.isEmpty(), game_.readAll().constData());
    QCOMPARE(first.size(), 1);
    QCOMPARE(first[0].geometry.width(), kMainWidth);
    QCOMPARE(readFile(QDir(player.dataFolder()).filePath(QStringLiteral("HallOfFame.dat"))),
             readFile(QDir(gameData).filePath(QStringLiteral("HallOfFame.dat"))));
    x_.key(first[0], QStringLiteral("F1"));
    QTRY_VERIFY_WITH_TIMEOUT(readFile(player.opened()).endsWith('\n'), kTimeoutMs);
    QCOMPARE(readFile(player.opened()).trimmed(),
             QUrl::fromLocalFile(QDir(gameData).filePath(QStringLiteral("README.TXT"))).toEncoded());
    x_.key(first[0], QStringLiteral("ctrl+p"));
    const QString unclean = uncleanEnd(game_);
    QVERIFY2(unclean.isEmpty(), qPrintable(unclean));
    QCOMPARE(tree(player.dataFolder()),
             QStringList({QStringLiteral("HallOfFame.dat"), QStringLiteral("Initialize.dat")}));

    // Removed and purged: dpkg forgets it, and nothing of it is left under /usr.
    QCOMPARE(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), usr}), 0);
    QVERIFY2(dpkg({QStringLiteral("--purge"), QStringLiteral("arvuri")}, &output) == 0, output.constData());
    QVERIFY(dpkg({QStringLiteral("--status"), QStringLiteral("arvuri")}) != 0);
    QCOMPARE(tree(usr), QStringList());
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
