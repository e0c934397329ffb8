// Orca on the test's own display, buses and sound server. Orca writes what it says to its debug
// file; a terminal of our own stands in for that file, so each line arrives as it is written
// (a plain file would hold it back in Python's buffer).
#include "screen_reader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace e2e {

namespace {

const QString kBusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");

void stopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished(kTimeoutMs);
    }
}

// Ends a process we did not start ourselves but that ours left behind, by its id.
void stopById(qint64 pid) {
    if (pid <= 0 || ::kill(pid_t(pid), SIGTERM) != 0) return;
    QElapsedTimer waited;
    waited.start();
    while (::kill(pid_t(pid), 0) == 0 && waited.elapsed() < kTimeoutMs) QThread::msleep(20);
    if (::kill(pid_t(pid), 0) == 0) ::kill(pid_t(pid), SIGKILL);
}

}  // namespace

ScreenReader::~ScreenReader() { stop(); }

QString ScreenReader::missingTool() {
    const QString missing = e2e::missingTool(
        {{QStringLiteral("orca"), QStringLiteral("orca")},
         {QStringLiteral("speech-dispatcher"), QStringLiteral("speech-dispatcher")},
         {QStringLiteral("dbus-daemon"), QStringLiteral("dbus-daemon")}});
    if (!missing.isEmpty()) return missing;
    if (const QString sound = SoundServer::missingTool(); !sound.isEmpty()) return sound;
    if (!QFileInfo(kBusLauncher).isExecutable())
        return QStringLiteral("%1 is not installed (Debian package at-spi2-core)").arg(kBusLauncher);
    return {};
}

QString ScreenReader::start(const XSession& x) {
    if (!folder_.isValid()) return QStringLiteral("no temporary folder for the screen reader");
    const QString runtime = folder_.filePath(QStringLiteral("runtime"));
    const QString home = folder_.filePath(QStringLiteral("home"));
    if (!QDir().mkpath(runtime) || !QDir().mkpath(home) ||
        !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("no runtime folder for the screen reader");

    // Nothing of the developer's desktop: its buses, sound server and settings stay out of reach.
    environment_ = x.environment();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "PULSE_SERVER", "SPEECHD_ADDRESS",
                             "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_SESSION_TYPE"})
        environment_.remove(QString::fromLatin1(name));
    environment_.insert(QStringLiteral("HOME"), home);
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment_.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // A sanitizer build checks the game for leaks as it ends, beside the known leaks of Qt's
    // screen reader bridge, which are known only by their whole stacks: Qt is built without frame
    // pointers, where the quick unwinding of an allocation's stack stops. (The slow unwinding
    // slows the game down too much for the other tests' waits.)
    const QString sanitizerOptions = environment_.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizerOptions.isEmpty()) {
        environment_.insert(QStringLiteral("ASAN_OPTIONS"),
                            sanitizerOptions + QStringLiteral(":fast_unwind_on_malloc=0"));
    }

    // The sound server: the reader's speech goes to it, and the game's sounds. A recorder keeps
    // its null sink in short blocks, so sounds end on time.
    if (const QString why = soundServer_.start(runtime, environment_); !why.isEmpty()) return why;
    environment_.insert(QStringLiteral("PULSE_SERVER"), soundServer_.address());
    if (const QString why = soundServer_.startRecorder(); !why.isEmpty()) return why;

    // The session bus, and the accessibility bus that it hands out.
    bus_.setProcessEnvironment(environment_);
    bus_.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!bus_.waitForStarted(kTimeoutMs)) return QStringLiteral("dbus-daemon could not be started");
    QByteArray address;
    waitUntil([&] {
        address += bus_.readAllStandardOutput();
        return address.contains('\n') || bus_.state() != QProcess::Running;
    });
    if (!address.contains('\n')) return QStringLiteral("dbus-daemon gave no address");
    environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address.trimmed()));
    accessibilityBus_.setProcessEnvironment(environment_);
    accessibilityBus_.setStandardOutputFile(QProcess::nullDevice());
    accessibilityBus_.setStandardErrorFile(QProcess::nullDevice());
    accessibilityBus_.start(kBusLauncher, {QStringLiteral("--launch-immediately")});
    if (!accessibilityBus_.waitForStarted(kTimeoutMs))
        return QStringLiteral("at-spi-bus-launcher could not be started");

    // Orca's debug file is a terminal of ours, set raw so that lines come through as written.
    ptyMaster_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (ptyMaster_ < 0 || grantpt(ptyMaster_) != 0 || unlockpt(ptyMaster_) != 0)
        return QStringLiteral("no terminal for the screen reader's log");
    const QString terminal = QString::fromLocal8Bit(ptsname(ptyMaster_));
    ptySlave_ = ::open(ptsname(ptyMaster_), O_RDWR | O_NOCTTY);  // kept open: the terminal never hangs up
    termios raw{};
    if (ptySlave_ < 0 || tcgetattr(ptySlave_, &raw) != 0) return QStringLiteral("the log terminal cannot be set up");
    cfmakeraw(&raw);
    tcsetattr(ptySlave_, TCSANOW, &raw);
    fcntl(ptyMaster_, F_SETFL, fcntl(ptyMaster_, F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(ptyMaster_, QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { readSpeech(); });

    orca_.setProcessEnvironment(environment_);
    orca_.setProcessChannelMode(QProcess::MergedChannels);
    orca_.setStandardOutputFile(folder_.filePath(QStringLiteral("orca.out")));
    orca_.start(QStringLiteral("orca"), {QStringLiteral("-e"), QStringLiteral("speech"), QStringLiteral("-d"),
                                         QStringLiteral("braille"), QStringLiteral("--debug-file"), terminal});
    if (!orca_.waitForStarted(kTimeoutMs)) return QStringLiteral("orca could not be started");
    // Orca greets once it listens. One screen reader per user: another one refuses to start.
    const QRegularExpression greeting(QStringLiteral("^Screen reader on"));
    waitUntil([&] { return orca_.state() != QProcess::Running || !said().filter(greeting).isEmpty(); }, 6 * kTimeoutMs);
    if (said().filter(greeting).isEmpty())
        return QStringLiteral("orca did not start speaking: ") +
               QString::fromLocal8Bit(readFile(folder_.filePath(QStringLiteral("orca.out")))).trimmed();
    return {};
}

void ScreenReader::stop() {
    // Orca spawns its speech server, which would stay behind; it says where its id is.
    const QString runtime = environment_.value(QStringLiteral("XDG_RUNTIME_DIR"));
    stopProcess(orca_);
    if (!runtime.isEmpty())
        stopById(
            readFile(runtime + QStringLiteral("/speech-dispatcher/pid/speech-dispatcher.pid")).trimmed().toLongLong());
    for (QProcess* process : {&accessibilityBus_, &bus_}) stopProcess(*process);
    soundServer_.stop();
    delete notifier_;
    notifier_ = nullptr;
    for (int* fd : {&ptySlave_, &ptyMaster_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void ScreenReader::readSpeech() {
    if (ptyMaster_ < 0) return;
    char chunk[65536];
    ssize_t got;
    while ((got = ::read(ptyMaster_, chunk, sizeof chunk)) > 0) {
        unparsed_.append(chunk, got);
        log_.append(chunk, got);
    }
    // An utterance: SPEECH OUTPUT: '...'{'established': ...}, possibly over several lines.
    static const QByteArray kStart = "SPEECH OUTPUT: '";
    static const QRegularExpression kEnd(QStringLiteral("'\\s?\\{'established'"));
    for (;;) {
        const qsizetype start = unparsed_.indexOf(kStart);
        if (start < 0) {
            unparsed_ = unparsed_.right(kStart.size());  // a marker may be cut in two
            return;
        }
        const QString rest = QString::fromUtf8(unparsed_.mid(start + kStart.size()));
        const QRegularExpressionMatch end = kEnd.match(rest);
        if (!end.hasMatch()) {
            unparsed_ = unparsed_.mid(start);
            return;
        }
        said_.append(rest.left(end.capturedStart()).trimmed());
        unparsed_ = unparsed_.mid(start + kStart.size() + rest.left(end.capturedEnd()).toUtf8().size());
    }
}

QStringList ScreenReader::said() {
    readSpeech();
    return said_;
}

int ScreenReader::waitFor(const QRegularExpression& pattern, int from, int timeoutMs) {
    int found = -1;
    waitUntil(
        [&] {
            const QStringList all = said();
            for (int i = std::max(from, 0); i < all.size(); ++i) {
                if (pattern.match(all[i]).hasMatch()) {
                    found = i;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool ScreenReader::saveLog(const QString& path) {
    readSpeech();
    return writeFile(path, log_);
}

QString ScreenReader::lastSaid(int count) {
    const QStringList all = said();
    return QStringLiteral("Orca said last: \"") + all.mid(std::max<qsizetype>(0, all.size() - count)).join("\" \"") +
           QLatin1Char('"');
}

}  // namespace e2e
