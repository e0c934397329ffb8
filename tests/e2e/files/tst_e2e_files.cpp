// The built game and its files from outside: killed with SIGKILL at every step of writing the
// hall of fame or a save (a Debug build stops itself there when asked), and started with hostile
// things in the files' places. Every time the files are whole and nothing outside the folder
// changes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "x_session.h"

using e2e::kTimeoutMs;
using e2e::readFile;
using e2e::uncleanEnd;
using e2e::waitUntil;
using e2e::Window;

namespace {

constexpr int kMainWidth = 430;
constexpr int kMessageWidth = 232;
const QString kHallOfFame = QStringLiteral("HallOfFame.dat");
const QString kSettings = QStringLiteral("Initialize.dat");
const QString kSavedGame = QStringLiteral("vbProj.env");
const QString kHiddenList = QStringLiteral(".hidden");
// Far above what the game takes (some 200 MB in a sanitizer build), far below what reading an
// endless device for the seconds of a start-up would take.
constexpr qint64 kMostMemoryKb = 1536 * 1024;

// The ten built-in names, in the file's order, as the regeneration writes them.
const QList<QByteArray> kBuiltInNames = {"Zazu",  "Vozu",  "Dodar", "Rirav", "Dizu",
                                         "Veviz", "Vozod", "Daviv", "Revu",  "Veruv"};

// Whether the bytes are ten whole records with the built-in names.
bool isBuiltInTable(const QByteArray& bytes) {
    qsizetype at = 0;
    const auto u16 = [&](qsizetype offset) {
        return offset + 2 <= bytes.size() ? int(quint8(bytes[offset])) | int(quint8(bytes[offset + 1])) << 8 : -1;
    };
    for (const QByteArray& name : kBuiltInNames) {
        const int length = u16(at);
        if (length != name.size() || bytes.mid(at + 2, length) != name) return false;
        const int dateLength = u16(at + 2 + length + 6);
        if (dateLength != 16 || at + 2 + length + 8 + dateLength > bytes.size()) return false;
        at += 2 + length + 8 + dateLength;
    }
    return at == bytes.size();
}

// The largest the process has been, in KB, from the system's own count.
qint64 peakMemoryKb(qint64 pid) {
    for (const QByteArray& line : readFile(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Whether the process has stopped itself, from its state in the system's count.
bool isStopped(qint64 pid) {
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype end = stat.lastIndexOf(')');
    return end > 0 && stat.mid(end + 2, 1) == "T";
}

}  // namespace

class TestE2eFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { x_.stop(); }
    void init();
    void cleanup();
    void killedAtEveryStep_data();
    void killedAtEveryStep();
    void hostileFiles_data();
    void hostileFiles();

private:
    QString gameFolder() const { return scratch_->filePath(QStringLiteral("peli")); }
    QString gameFile(const QString& name) const { return QDir(gameFolder()).filePath(name); }
    // Starts the game; a Debug build stops itself at the given step of its file work.
    void startGame(int stopAtStep = 0);
    // The game's windows on screen.
    QList<Window> shown() const { return x_.windowsOf(game_->processId()); }
    std::optional<Window> shownOfWidth(int width) const {
        for (const Window& w : shown())
            if (w.geometry.width() == width) return w;
        return std::nullopt;
    }
    std::optional<Window> waitForWidth(int width) {
        std::optional<Window> found;
        waitUntil([&] { return (found = shownOfWidth(width)) || game_->state() == QProcess::NotRunning; });
        return found;
    }
    void killGame() {
        if (game_->state() != QProcess::NotRunning) {
            ::kill(pid_t(game_->processId()), SIGKILL);
            game_->waitForFinished(kTimeoutMs);
        }
    }
    // What the next start leaves beside the files once its first window is up.
    QStringList leftAfterTheNextStart();

    e2e::XSession x_;
    std::unique_ptr<QTemporaryDir> scratch_;
    std::unique_ptr<QProcess> game_;
    QByteArray hallOfFame_;
};

void TestE2eFiles::initTestCase() {
    const QString missing = e2e::missingTool({{QStringLiteral("Xvfb"), QStringLiteral("xvfb")},
                                              {QStringLiteral("xdotool"), QStringLiteral("xdotool")},
                                              {QStringLiteral("openbox"), QStringLiteral("openbox")},
                                              {QStringLiteral("xprop"), QStringLiteral("x11-utils")},
                                              {QStringLiteral("xwininfo"), QStringLiteral("x11-utils")}});
    if (!missing.isEmpty()) QSKIP(qPrintable(missing));
    QVERIFY(QFileInfo(QStringLiteral(ARVURI_EXECUTABLE)).isExecutable());
    const QString why = x_.start(true);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QList<e2e::HallOfFameEntry> table;
    for (int i = 0; i < 10; ++i)
        table.append({"Pelaaja " + QByteArray::number(i + 1), 1000 * (10 - i), qint16(10 - i), "01.02.2003 04:05"});
    hallOfFame_ = e2e::hallOfFameBytes(table);
}

// The game's folder with a hall of fame that reads without complaint and sounds off, and a home
// and runtime folder of its own.
void TestE2eFiles::init() {
    scratch_ = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch_->isValid());
    QVERIFY(QDir().mkpath(gameFolder()));
    const QString copied = e2e::copyGame(QStringLiteral(ARVURI_EXECUTABLE), gameFolder(), {});
    QVERIFY2(copied.isEmpty(), qPrintable(copied));
    QVERIFY(e2e::writeFile(gameFile(kHallOfFame), hallOfFame_));
    QVERIFY(e2e::writeFile(gameFile(kSettings), QByteArray(2, '\0')));
    for (const QString& folder : {QStringLiteral("home"), QStringLiteral("runtime")})
        QVERIFY(QDir().mkpath(scratch_->filePath(folder)));
    QVERIFY(QFile::setPermissions(scratch_->filePath(QStringLiteral("runtime")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void TestE2eFiles::cleanup() {
    if (game_ && QTest::currentTestFailed()) qInfo("game output: %s", game_->readAll().constData());
    if (game_) killGame();
    game_.reset();
    scratch_.reset();
}

void TestE2eFiles::startGame(int stopAtStep) {
    if (game_) killGame();
    game_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = x_.environment();
    const QString home = scratch_->filePath(QStringLiteral("home"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home).filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch_->filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    if (stopAtStep > 0) environment.insert(QStringLiteral("ARVURI_STOP_AT_FILE_STEP"), QString::number(stopAtStep));
    game_->setProcessEnvironment(environment);
    game_->setWorkingDirectory(home);
    game_->setProcessChannelMode(QProcess::MergedChannels);
    game_->start(gameFile(QFileInfo(QStringLiteral(ARVURI_EXECUTABLE)).fileName()), {});
    QVERIFY2(game_->waitForStarted(kTimeoutMs), qPrintable(game_->errorString()));
}

QStringList TestE2eFiles::leftAfterTheNextStart() {
    startGame();
    if (QTest::currentTestFailed()) return {};
    QList<Window> windows;
    if (!waitUntil([&] { return !(windows = shown()).isEmpty(); })) return {"no window came up"};
    killGame();
    QStringList names = e2e::tree(gameFolder());
    names.removeAll(QFileInfo(QStringLiteral(ARVURI_EXECUTABLE)).fileName());
    return names;
}

void TestE2eFiles::killedAtEveryStep_data() {
    QTest::addColumn<bool>("saving");
    QTest::newRow("regenerating the hall of fame") << false;
    QTest::newRow("saving") << true;
}

// The game stops itself at each step of its file work in turn and is killed there: at the
// start-up, then in the write. The file is the old one or the whole new one, and the next start
// leaves nothing else beside the files.
void TestE2eFiles::killedAtEveryStep() {
    QFETCH(bool, saving);
    const QByteArray damaged = hallOfFame_.left(100);
    int kills = 0, old = 0;
    for (int step = 1; step < 40; ++step) {
        QFile::remove(gameFile(kSavedGame));
        QFile::remove(gameFile(kHiddenList));
        QVERIFY(e2e::writeFile(gameFile(kHallOfFame), saving ? hallOfFame_ : damaged));
        startGame(step);
        if (QTest::currentTestFailed()) return;
        const qint64 pid = game_->processId();
        const auto stoppedOr = [&](const std::function<bool()>& shownInstead) {
            bool stopped = false;
            waitUntil([&] { return (stopped = isStopped(pid)) || shownInstead(); });
            return stopped;
        };
        bool stopped = stoppedOr([&] { return !shown().isEmpty(); });
        if (!stopped && step == 1) QSKIP("the game is built without its test hooks (a Debug build has them)");
        if (!stopped) {
            if (saving) {
                const std::optional<Window> main = waitForWidth(kMainWidth);
                QVERIFY2(main, "the board did not come up");
                x_.key(*main, QStringLiteral("alt+p"));
                QVERIFY(waitUntil([&] { return shown().size() > 1; }));
                x_.type(QStringLiteral("a"));  // "T&allenna Peli Ja Poistu"
                stopped = stoppedOr([&] { return shownOfWidth(kMessageWidth).has_value(); });
            } else {
                const std::optional<Window> message = waitForWidth(kMessageWidth);
                QVERIFY2(message, "no message about the damaged hall of fame");
                x_.key(*message, QStringLiteral("Return"));
                stopped = stoppedOr(
                    [&] { return shownOfWidth(kMainWidth).has_value() && !shownOfWidth(kMessageWidth); });
            }
        }
        if (!stopped) break;  // every step has had its kill
        killGame();
        ++kills;
        old += readFile(gameFile(saving ? kSavedGame : kHallOfFame)) == (saving ? QByteArray() : damaged) ? 1 : 0;
        if (saving && QFileInfo::exists(gameFile(kSavedGame))) {
            const QByteArray saved = readFile(gameFile(kSavedGame));
            QCOMPARE(saved.size(), qsizetype(22));
            double stamp = 0;
            std::memcpy(&stamp, saved.constData() + 12, sizeof stamp);
            const QDateTime modified = QFileInfo(gameFile(kSavedGame)).lastModified();
            QCOMPARE(stamp, QDate(1899, 12, 30).daysTo(modified.date()) +
                                (modified.time().msecsSinceStartOfDay() / 1000) / 86400.0);
        }
        if (!saving) {
            const QByteArray now = readFile(gameFile(kHallOfFame));
            QVERIFY2(now == damaged || isBuiltInTable(now),
                     qPrintable(QStringLiteral("step %1: %2 bytes").arg(step).arg(now.size())));
        }
        QStringList left = leftAfterTheNextStart();
        left.removeAll(kSavedGame);
        left.removeAll(kHiddenList);
        QCOMPARE(left, (QStringList{kHallOfFame, kSettings}));
    }
    qInfo("killed at %d steps: %d left the old file, %d the new one", kills, old, kills - old);
    QVERIFY(kills >= (saving ? 8 : 5));
}

void TestE2eFiles::hostileFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    for (const QString& file : {kHallOfFame, kSettings, kSavedGame, kHiddenList}) {
        for (const char* kind : {"pipe", "endless device", "folder", "foreign link"})
            QTest::addRow("%s, %s", qPrintable(file), kind) << file << QString(kind);
    }
}

// The game starts into its first window with a pipe, an endless device, a folder or a link to
// a file elsewhere in a file's place, stays small, and changes nothing outside its folder.
void TestE2eFiles::hostileFiles() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    const QString path = gameFile(file);
    QFile::remove(path);
    const QString elsewhere = scratch_->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    const QString foreign = QDir(elsewhere).filePath(QStringLiteral("foreign"));
    const QByteArray foreignBytes = "someone else's file, not the game's";
    QVERIFY(e2e::writeFile(foreign, foreignBytes));
    QVERIFY(::chmod(QFile::encodeName(foreign).constData(), 0444) == 0);
    if (kind == "pipe") QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    if (kind == "endless device") QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    if (kind == "folder") QVERIFY(QDir().mkdir(path));
    if (kind == "foreign link") QVERIFY(QFile::link(foreign, path));

    startGame();
    if (QTest::currentTestFailed()) return;
    QList<Window> windows;
    QVERIFY2(waitUntil([&] { return !(windows = shown()).isEmpty() || game_->state() == QProcess::NotRunning; }),
             "no window came up");
    QVERIFY2(game_->state() == QProcess::Running, "the game ended");
    const qint64 peak = peakMemoryKb(game_->processId());
    QVERIFY2(peak > 0 && peak < kMostMemoryKb, qPrintable(QStringLiteral("%1 KB at the most").arg(peak)));
    // Whatever was asked at the start is answered, and the game is left the usual way.
    for (int k = 0; k < 3; ++k) {
        const std::optional<Window> message = shownOfWidth(kMessageWidth);
        if (!message) break;
        x_.key(*message, QStringLiteral("Return"));
        waitUntil([&] {
            const std::optional<Window> next = shownOfWidth(kMessageWidth);
            return (!next || next->id != message->id) && !shown().isEmpty();
        });
    }
    const std::optional<Window> main = waitForWidth(kMainWidth);
    QVERIFY2(main, "the board did not come up");
    x_.key(*main, QStringLiteral("ctrl+p"));
    const QString unclean = uncleanEnd(*game_);
    QVERIFY2(unclean.isEmpty(), qPrintable(unclean));

    QCOMPARE(readFile(foreign), foreignBytes);
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(foreign).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0444));
    QCOMPARE(e2e::tree(elsewhere), QStringList{QStringLiteral("foreign")});
}

QTEST_GUILESS_MAIN(TestE2eFiles)
#include "tst_e2e_files.moc"
