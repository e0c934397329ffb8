// The installed game: `cmake --install` into a temporary prefix that is then moved, the files it
// lays out, the shipped hall of fame, the menu entry, icons and metainfo, and the game started
// through its launcher from the read-only prefix, keeping the player's files in the per-user data
// folder.
#include <QDate>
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

#include "player.h"
#include "x_session.h"

using e2e::kTimeoutMs;
using e2e::readFile;
using e2e::tree;
using e2e::uncleanEnd;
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
    void shippedHallOfFame();
    void desktopEntry();
    void metainfo();
    void icons_data();
    void icons();
    void readOnlyInstallKeepsPlayerFilesAtHome();

private:
    QString prefixPath(const QString& relative) const { return QDir(prefix_).filePath(relative); }
    QString programFolder() const { return prefixPath(QStringLiteral(ARVURI_PROGRAMDIR)); }
    QString gameDataFolder() const { return prefixPath(QStringLiteral(ARVURI_GAMEDATADIR)); }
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

// The executable alone in its folder, the game's own files in its data folder, the manual page,
// and a launcher that is a relative link to the executable.
void TestInstall::layout() {
    QCOMPARE(tree(programFolder()), QStringList{QStringLiteral("arvuri")});
    QCOMPARE(tree(gameDataFolder()),
             QStringList({QStringLiteral("0.wav"), QStringLiteral("1.wav"), QStringLiteral("2.wav"),
                          QStringLiteral("3.wav"), QStringLiteral("HallOfFame.dat"), QStringLiteral("README.TXT")}));
    for (const QString& name : tree(gameDataFolder()))
        QVERIFY2(QFileInfo(QDir(gameDataFolder()).filePath(name)).size() > 0, qPrintable(name));
    QVERIFY(readFile(prefixPath(QStringLiteral(ARVURI_MANDIR "/man6/arvuri.6"))).startsWith(".\\\""));
    const QFileInfo launcher(prefixPath(QStringLiteral(ARVURI_LAUNCHERDIR "/arvuri")));
    QVERIFY(launcher.isSymLink());
    // The prefix was moved after the install: only a relative link still leads to the program.
    const QFileInfo program(QDir(programFolder()).filePath(QStringLiteral("arvuri")));
    QVERIFY(program.isExecutable());
    QCOMPARE(launcher.canonicalFilePath(), program.canonicalFilePath());
}

// The hall of fame shipped for a first start is the built-in table, dated on the release day.
void TestInstall::shippedHallOfFame() {
    const QByteArray day = QDate::fromString(QStringLiteral(ARVURI_RELEASE_DATE), Qt::ISODate)
                               .toString(QStringLiteral("dd.MM.yyyy"))
                               .toLatin1();
    QVERIFY(!day.isEmpty());
    QList<e2e::HallOfFameEntry> builtIn = {{"Zazu", 10000, 10, {}}, {"Vozu", 8000, 8, {}},  {"Dodar", 7000, 7, {}},
                                           {"Rirav", 6000, 6, {}},  {"Dizu", 5000, 6, {}},  {"Veviz", 4000, 6, {}},
                                           {"Vozod", 3000, 5, {}},  {"Daviv", 2000, 4, {}}, {"Revu", 1000, 3, {}},
                                           {"Veruv", 500, 1, {}}};
    for (auto& entry : builtIn) entry.date = day + " 00:00";
    QCOMPARE(readFile(QDir(gameDataFolder()).filePath(QStringLiteral("HallOfFame.dat"))),
             e2e::hallOfFameBytes(builtIn));
}

// The menu entry passes the validator, and the program and icon it names are the ones installed.
void TestInstall::desktopEntry() {
    QHash<QByteArray, QByteArray> keys;
    for (const QByteArray& line : readFile(desktopFile()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) keys.insert(line.left(eq), line.mid(eq + 1));
    }
    const QString exec = QString::fromUtf8(keys.value("Exec"));
    QVERIFY2(QFileInfo(prefixPath(QStringLiteral(ARVURI_LAUNCHERDIR "/") + exec)).isExecutable(), qPrintable(exec));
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
// and the settings go to the player's own data folder. The first start takes the shipped table
// and says nothing; the help is the README.TXT of the game's data folder, found through the
// launcher's link. A table deleted later is reported and made again, as ever.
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
    e2e::Player player;
    const QString notReady = player.prepare();
    QVERIFY2(notReady.isEmpty(), qPrintable(notReady));
    const QString table = QDir(player.dataFolder()).filePath(QStringLiteral("HallOfFame.dat"));

    const Run readOnly = runProgram(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), prefix_});
    QVERIFY2(readOnly.exitCode == 0, readOnly.output.constData());
    const QStringList prefixBefore = tree(prefix_);
    const QString launcher = prefixPath(QStringLiteral(ARVURI_LAUNCHERDIR "/arvuri"));

    // The first start: the board comes first, with the shipped table already at home.
    player.start(game_, launcher, x_);
    QVERIFY2(game_.waitForStarted(kTimeoutMs), qPrintable(game_.errorString()));
    QList<Window> first;
    QTRY_VERIFY_WITH_TIMEOUT(!(first = x_.windows(kTitle)).isEmpty() || game_.state() == QProcess::NotRunning,
                             kTimeoutMs);
    QVERIFY2(!first.isEmpty(), "the game ended without showing a window");
    QCOMPARE(first.size(), 1);
    QCOMPARE(first[0].geometry.width(), kMainWidth);
    const Window main = first[0];
    QCOMPARE(readFile(table), readFile(QDir(gameDataFolder()).filePath(QStringLiteral("HallOfFame.dat"))));

    // The help is the README.TXT of the game's data folder, not of the launcher's nor the program's.
    x_.key(main, QStringLiteral("F1"));
    QTRY_VERIFY_WITH_TIMEOUT(readFile(player.opened()).endsWith('\n'), kTimeoutMs);
    QCOMPARE(readFile(player.opened()).trimmed(),
             QUrl::fromLocalFile(QDir(gameDataFolder()).filePath(QStringLiteral("README.TXT"))).toEncoded());

    x_.key(main, QStringLiteral("ctrl+p"));
    const QString unclean = uncleanEnd(game_);
    QVERIFY2(unclean.isEmpty(), qPrintable(unclean));
    QCOMPARE(readFile(QDir(player.dataFolder()).filePath(QStringLiteral("Initialize.dat"))), QByteArray("\0\0", 2));
    QCOMPARE(tree(player.dataFolder()),
             QStringList({QStringLiteral("HallOfFame.dat"), QStringLiteral("Initialize.dat")}));

    // The table deleted: the next start reports it before the board and writes the built-in one.
    QVERIFY(QFile::remove(table));
    player.start(game_, launcher, x_);
    QVERIFY2(game_.waitForStarted(kTimeoutMs), qPrintable(game_.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(!(first = x_.windows(kTitle)).isEmpty() || game_.state() == QProcess::NotRunning,
                             kTimeoutMs);
    QVERIFY2(!first.isEmpty(), "the game ended without showing a window");
    QCOMPARE(first[0].geometry.width(), kMessageWidth);
    x_.key(first[0], QStringLiteral("Return"));
    std::optional<Window> board;
    QTRY_VERIFY_WITH_TIMEOUT((board = windowOfWidth(kMainWidth)).has_value(), kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(table).size(), qint64(306), kTimeoutMs);
    x_.key(*board, QStringLiteral("ctrl+p"));
    const QString uncleanAgain = uncleanEnd(game_);
    QVERIFY2(uncleanAgain.isEmpty(), qPrintable(uncleanAgain));
    QCOMPARE(tree(prefix_), prefixBefore);
    qInfo("the installed game ran twice in %lld ms", static_cast<long long>(clock.elapsed()));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
