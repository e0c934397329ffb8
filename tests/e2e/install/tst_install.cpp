// The installed game: `cmake --install` into a temporary prefix that is then moved, the files it
// lays out, the menu entry, icons and metainfo, and the game started through bin/arvuri from the
// read-only prefix, keeping the player's files in the per-user data folder.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <optional>

#include <pwd.h>
#include <unistd.h>

#include "x_session.h"

using e2e::kTimeoutMs;
using e2e::readFile;
using e2e::tree;
using e2e::Window;

namespace {

constexpr int kMainWidth = 430;
constexpr int kMessageWidth = 232;
const QString kTitle = QStringLiteral("^Arvuri$");

// A program's exit code and its merged output; exit code -1 when it did not end by itself.
struct Run {
    int exitCode = -1;
    QByteArray output;
};

Run runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output = process.readAll();
    return run;
}

bool installed(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

}  // namespace

class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void layout();
    void desktopEntry();
    void metainfo();
    void icons_data();
    void icons();
    void readOnlyInstallKeepsPlayerFilesAtHome();

private:
    QString prefixPath(const QString& relative) const { return QDir(prefix_).filePath(relative); }
    QString programFolder() const { return prefixPath(QStringLiteral(ARVURI_PROGRAMDIR)); }
    QString desktopFile() const {
        return prefixPath(QStringLiteral(ARVURI_DATADIR "/applications/" ARVURI_APP_ID ".desktop"));
    }

    // The board and the message dialog share their title; their widths tell them apart.
    std::optional<Window> windowOfWidth(int width) { return x_.windowOfWidth(kTitle, width); }

    QTemporaryDir root_;
    QString prefix_;
    e2e::XSession x_;  // no window manager
    QProcess game_;
};

void TestInstall::initTestCase() {
    QVERIFY(root_.isValid());
    // Installed in one place and used from another: nothing may depend on where it was put.
    const QString staged = root_.filePath(QStringLiteral("staged"));
    const Run install = runProgram(QStringLiteral(ARVURI_CMAKE),
                                   {QStringLiteral("--install"), QStringLiteral(ARVURI_BUILD_DIR),
                                    QStringLiteral("--prefix"), staged});
    QVERIFY2(install.exitCode == 0, install.output.constData());
    prefix_ = root_.filePath(QStringLiteral("moved"));
    QVERIFY(QDir().rename(staged, prefix_));
    // Another user has to reach the prefix through the temporary folder.
    QVERIFY(QFile::setPermissions(root_.path(),
                                  QFile::permissions(root_.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther));
}

void TestInstall::cleanup() {
    if (QTest::currentTestFailed() && game_.state() != QProcess::NotRunning)
        qInfo("game output: %s", game_.readAll().constData());
}

void TestInstall::cleanupTestCase() {
    if (game_.state() != QProcess::NotRunning) {
        game_.kill();
        game_.waitForFinished(kTimeoutMs);
    }
    x_.stop();
    // So that the temporary folder can be removed by whoever runs the test.
    if (!prefix_.isEmpty()) runProgram(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), prefix_});
}

// The executable with its sounds and help in a folder of its own, and a launcher in bin/ that is
// a relative link to it.
void TestInstall::layout() {
    for (const QString& name : {QStringLiteral("arvuri"), QStringLiteral("0.wav"), QStringLiteral("1.wav"),
                                QStringLiteral("2.wav"), QStringLiteral("3.wav"), QStringLiteral("README.TXT")}) {
        const QFileInfo file(QDir(programFolder()).filePath(name));
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(file.filePath()));
    }
    const QFileInfo launcher(prefixPath(QStringLiteral(ARVURI_BINDIR "/arvuri")));
    QVERIFY(launcher.isSymLink());
    // The prefix was moved after the install: only a relative link still leads to the program.
    const QFileInfo program(QDir(programFolder()).filePath(QStringLiteral("arvuri")));
    QVERIFY(program.isExecutable());
    QCOMPARE(launcher.canonicalFilePath(), program.canonicalFilePath());
}

// The menu entry passes the validator, and the program and icon it names are the ones installed.
void TestInstall::desktopEntry() {
    QHash<QByteArray, QByteArray> keys;
    for (const QByteArray& line : readFile(desktopFile()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) keys.insert(line.left(eq), line.mid(eq + 1));
    }
    const QString exec = QString::fromUtf8(keys.value("Exec"));
    QVERIFY2(QFileInfo(prefixPath(QStringLiteral(ARVURI_BINDIR "/") + exec)).isExecutable(), qPrintable(exec));
    const QString icon = QString::fromUtf8(keys.value("Icon"));
    QVERIFY2(QFileInfo::exists(prefixPath(QStringLiteral(ARVURI_DATADIR "/icons/hicolor/48x48/apps/%1.png").arg(icon))),
             qPrintable(icon));
    if (!installed("desktop-file-validate"))
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils): the entry was not validated");
    const Run validate = runProgram(QStringLiteral("desktop-file-validate"), {desktopFile()});
    QVERIFY2(validate.exitCode == 0 && validate.output.trimmed().isEmpty(), validate.output.constData());
}

// The metainfo passes the validator on its own and together with the entry it launches, and
// carries the project's version.
void TestInstall::metainfo() {
    const QString file = prefixPath(QStringLiteral(ARVURI_DATADIR "/metainfo/" ARVURI_APP_ID ".metainfo.xml"));
    QVERIFY(readFile(file).contains("<release version=\"" ARVURI_VERSION "\""));
    if (!installed("appstreamcli"))
        QSKIP("appstreamcli is not installed (package appstream): the metainfo was not validated");
    const Run validate = runProgram(QStringLiteral("appstreamcli"),
                                    {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"),
                                     file});
    QVERIFY2(validate.exitCode == 0, validate.output.constData());
    const Run validateTree = runProgram(QStringLiteral("appstreamcli"),
                                        {QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                                         QStringLiteral("--strict"), prefix_});
    QVERIFY2(validateTree.exitCode == 0, validateTree.output.constData());
}

void TestInstall::icons_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64, 128, 256}) QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestInstall::icons() {
    QFETCH(int, size);
    const QString path = prefixPath(QStringLiteral(ARVURI_DATADIR "/icons/hicolor/%1x%1/apps/arvuri.png").arg(size));
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
}

// A system-wide install as a player sees it: the prefix may not be written, so the hall of fame
// and the settings go to the player's own data folder, while the help is still the one in the
// program's folder, found through the launcher's link.
void TestInstall::readOnlyInstallKeepsPlayerFilesAtHome() {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (!installed(tool))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed; running the installed game needs the packages "
                                            "xvfb and xdotool")
                                 .arg(QString::fromLatin1(tool))));
    }
    QElapsedTimer clock;
    clock.start();
    const QString why = x_.start(false);
    QVERIFY2(why.isEmpty(), qPrintable(why));

    // Root writes through permission bits, so as root the game runs as nobody.
    const bool asRoot = geteuid() == 0;
    const passwd* nobody = asRoot ? getpwnam("nobody") : nullptr;
    if (asRoot) QVERIFY2(nobody, "running as root needs the user nobody to run the game as");

    // The player's home: the data home does not exist yet. A fake xdg-open notes what the help
    // command asks to open.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    const QString tools = home.filePath(QStringLiteral("tools"));
    const QString opened = home.filePath(QStringLiteral("opened"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QDir().mkpath(tools));
    {
        QFile xdgOpen(QDir(tools).filePath(QStringLiteral("xdg-open")));
        QVERIFY(xdgOpen.open(QIODevice::WriteOnly));
        xdgOpen.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + QFile::encodeName(opened) + "\"\n");
        xdgOpen.close();
        QVERIFY(xdgOpen.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    if (asRoot) {
        for (const QString& path : {home.path(), runtime})
            QVERIFY2(chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0, qPrintable(path));
    }
    const QString userData = home.filePath(QStringLiteral(".local/share/Arvuri"));

    const Run readOnly = runProgram(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), prefix_});
    QVERIFY2(readOnly.exitCode == 0, readOnly.output.constData());
    const QStringList prefixBefore = tree(prefix_);

    QProcessEnvironment environment = x_.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.insert(QStringLiteral("PATH"), tools + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    game_.setProcessEnvironment(environment);
    game_.setWorkingDirectory(QDir::rootPath());
    game_.setProcessChannelMode(QProcess::MergedChannels);
    const QString launcher = prefixPath(QStringLiteral(ARVURI_BINDIR "/arvuri"));
    if (asRoot) {
        game_.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=%1").arg(nobody->pw_uid), QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                     QStringLiteral("--clear-groups"), QStringLiteral("--"), launcher});
    } else {
        game_.start(launcher, {});
    }
    QVERIFY2(game_.waitForStarted(kTimeoutMs), qPrintable(game_.errorString()));

    // A first start: the note on the missing hall of fame comes first, the board after it, and
    // the regenerated hall of fame is written at home.
    QList<Window> first;
    QTRY_VERIFY_WITH_TIMEOUT(!(first = x_.windows(kTitle)).isEmpty() || game_.state() == QProcess::NotRunning,
                             kTimeoutMs);
    QVERIFY2(!first.isEmpty(), "the game ended without showing a window");
    QCOMPARE(first[0].geometry.width(), kMessageWidth);
    x_.key(first[0], QStringLiteral("Return"));
    std::optional<Window> main;
    QTRY_VERIFY_WITH_TIMEOUT((main = windowOfWidth(kMainWidth)).has_value(), kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(QDir(userData).filePath(QStringLiteral("HallOfFame.dat"))).size(), qint64(306),
                              kTimeoutMs);

    // The help is the README.TXT of the program's folder, not of bin/ nor of the data folder.
    x_.key(*main, QStringLiteral("F1"));
    QTRY_VERIFY_WITH_TIMEOUT(readFile(opened).endsWith('\n'), kTimeoutMs);
    QCOMPARE(readFile(opened).trimmed(),
             QUrl::fromLocalFile(QDir(programFolder()).filePath(QStringLiteral("README.TXT"))).toEncoded());

    x_.key(*main, QStringLiteral("ctrl+p"));
    QVERIFY2(game_.waitForFinished(kTimeoutMs), "Ctrl+P did not end the game");
    QCOMPARE(game_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game_.exitCode(), 0);
    QCOMPARE(readFile(QDir(userData).filePath(QStringLiteral("Initialize.dat"))), QByteArray("\0\0", 2));
    QCOMPARE(tree(userData), QStringList({QStringLiteral("HallOfFame.dat"), QStringLiteral("Initialize.dat")}));
    QCOMPARE(tree(prefix_), prefixBefore);
    qInfo("the installed game ran in %lld ms", static_cast<long long>(clock.elapsed()));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
