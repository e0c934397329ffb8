// The private X server of the end-to-end tests, the X tools run against it, and the game's files
// in a scratch folder.
#include "x_session.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <cstring>

namespace e2e {

namespace {

// Appends the value's bytes in memory order, so on a little-endian machine a quint16 of 5 becomes
// the bytes 05 00.
template <typename T> void appendLittleEndian(QByteArray& bytes, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));  // the machines we run on are little-endian
    bytes.append(raw, sizeof(T));
}

// Sends SIGTERM first and kills only when no end came within kTimeoutMs, so the process can tidy
// up; a process that is not running is left alone, so stop may run more than once.
void stopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished(kTimeoutMs);
    }
}

}  // namespace

// A missing or unreadable file gives an empty array, the same as an empty file, so a poll for a
// file simply sees it as not yet written.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; an unopenable path or a short write
// both give false.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Checks the condition, then the time, then waits 20 ms through QTest::qWait, which runs the event
// loop so QProcess states and notifiers update meanwhile. A timeout of 0 still checks the
// condition once.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs) return false;
        QTest::qWait(20);
    }
    return true;
}

QString uncleanEnd(QProcess& game, int timeoutMs) {
    // A game still running after timeoutMs is reported but not killed; ending it is left to the
    // caller.
    if (game.state() != QProcess::NotRunning && !game.waitForFinished(timeoutMs)) {
        return QStringLiteral("the game did not end");
    }
    QString why;
    // A crash is checked before the exit code, because a crashed process's code says nothing.
    if (game.exitStatus() != QProcess::NormalExit) {
        why = QStringLiteral("the game crashed");
    } else if (game.exitCode() != 0) {
        why = QStringLiteral("the game ended with status %1").arg(game.exitCode());
    }
    if (why.isEmpty()) return {};
    // What it wrote comes whole with the test's messages: a sanitizer's report is long.
    QByteArray output = game.readAllStandardOutput();
    // Standard error is read on its own only when not merged; with merged channels it has already
    // come through standard output.
    if (game.processChannelMode() != QProcess::MergedChannels) output += game.readAllStandardError();
    qWarning("the game wrote:\n%s", output.constData());
    return why + QStringLiteral(" (what it wrote is above)");
}

// Tools are checked in the given order and the first missing one is named; for example, with
// pulseaudio present but no pactl, SoundServer reports pactl with pulseaudio-utils. Empty means
// all of them were found on PATH.
QString missingTool(const QList<std::pair<QString, QString>>& toolsAndPackages) {
    for (const auto& [tool, package] : toolsAndPackages) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return QStringLiteral("%1 is not installed (Debian package %2)").arg(tool, package);
    }
    return {};
}

// Each entry becomes a 16-bit name length, the name's bytes, 32-bit points, 16-bit level, a 16-bit
// date length and the date's bytes, with no count or header. For example, name "Ann", 100 points,
// level 2 and an empty date give 03 00 'A' 'n' 'n' 64 00 00 00 02 00 00 00, which is 13 bytes.
QByteArray hallOfFameBytes(const QList<HallOfFameEntry>& entries) {
    QByteArray bytes;
    for (const HallOfFameEntry& e : entries) {
        appendLittleEndian<quint16>(bytes, quint16(e.name.size()));
        bytes += e.name;
        appendLittleEndian<qint32>(bytes, e.points);
        appendLittleEndian<qint16>(bytes, e.level);
        appendLittleEndian<quint16>(bytes, quint16(e.date.size()));
        bytes += e.date;
    }
    return bytes;
}

// Copies the program, then each listed name, from the program's folder into folder under the same
// name. QFile::copy refuses to overwrite, so a file already there fails. The loop stops at the
// first failure and keeps what it already copied.
QString copyGame(const QString& executable, const QString& folder, const QStringList& besideIt) {
    const QFileInfo program(executable);
    for (const QString& name : QStringList{program.fileName()} + besideIt) {
        if (!QFile::copy(program.dir().filePath(name), QDir(folder).filePath(name)))
            return QStringLiteral("%1 could not be copied into %2").arg(name, folder);
    }
    return {};
}

// Every entry below folder, hidden ones and subfolders included, as sorted relative paths, so two
// trees compare as plain lists.
QStringList tree(const QString& folder) {
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) paths.append(QDir(folder).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

XSession::~XSession() { stop(); }

// Gives the shown name, the program and its Debian package; None gives empty fields.
WindowManagerInfo windowManagerInfo(WindowManager windowManager) {
    switch (windowManager) {
    case WindowManager::Openbox:
        return {QStringLiteral("openbox"), QStringLiteral("openbox"), QStringLiteral("openbox")};
    case WindowManager::Xfwm4:
        return {QStringLiteral("Xfce (xfwm4)"), QStringLiteral("xfwm4"), QStringLiteral("xfwm4")};
    case WindowManager::Mutter:
        return {QStringLiteral("GNOME (mutter)"), QStringLiteral("mutter"), QStringLiteral("mutter")};
    case WindowManager::KWin:
        return {QStringLiteral("KDE Plasma (kwin_x11)"), QStringLiteral("kwin_x11"), QStringLiteral("kwin-x11")};
    case WindowManager::IceWM: return {QStringLiteral("IceWM"), QStringLiteral("icewm"), QStringLiteral("icewm")};
    case WindowManager::None: break;
    }
    return {};
}

QString XSession::home() const { return folder_.filePath(QStringLiteral("home")); }

QString XSession::runtimeFolder() const { return folder_.filePath(QStringLiteral("runtime")); }

QString XSession::start(bool withWindowManager) {
    // true means Openbox, the default manager.
    return start(withWindowManager ? WindowManager::Openbox : WindowManager::None);
}

QString XSession::start(WindowManager windowManager) {
    // folder_ holds home, runtime folder, logs and the bus configuration; without it nothing can
    // start.
    if (!folder_.isValid()) return QStringLiteral("no temporary folder for the X server");
    for (const QString& folder : {home(), runtimeFolder()})
        if (!QDir().mkpath(folder)) return QStringLiteral("no folder %1 for the session").arg(folder);
    // The runtime folder is made owner-only, as XDG_RUNTIME_DIR must be; a failure here is not
    // reported.
    QFile::setPermissions(runtimeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The bus comes first, so its address is in environment() for the window manager and for every
    // tool run later.
    if (const QString why = startSessionBus(); !why.isEmpty()) return why;
    // Xvfb picks a free display itself and writes its number once it is ready; exec keeps the
    // process id ours to stop. -noreset: it would reset whenever its last client leaves (each
    // xdotool run, each game) and refuse the next connection while it does.
    const QString numberFile = folder_.filePath(QStringLiteral("display"));
    // Errors that bash itself prints, such as Xvfb not being found, reach the test's output; the
    // redirection below discards Xvfb's own.
    xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // numberFile becomes $0 of the bash -c script, so the file name needs no quoting inside the
    // script.
    xvfb_.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral(
                     "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>\"$0\" 2>/dev/null"),
                 numberFile});
    if (!xvfb_.waitForStarted(kTimeoutMs)) return QStringLiteral("Xvfb could not be started");
    // The number is complete only once its newline is written; the wait also ends if Xvfb exits.
    waitUntil([&] { return readFile(numberFile).endsWith('\n') || xvfb_.state() == QProcess::NotRunning; });
    if (xvfb_.state() != QProcess::Running || !readFile(numberFile).endsWith('\n'))
        return QStringLiteral("Xvfb did not start");
    // A file holding "99\n" gives the display ":99".
    display_ = QLatin1Char(':') + QString::fromLatin1(readFile(numberFile).trimmed());
    // The pointer rests in a corner, where it raises no tooltip over the game's windows.
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("1023")});
    // Without a manager the session is ready here; keys are then given by focus instead of
    // activation.
    if (windowManager == WindowManager::None) return {};
    return startWindowManager(windowManager);
}

QString XSession::startSessionBus() {
    // No services: nothing on the bus starts a program of its own (an accessibility bus, a
    // settings daemon) that would outlive the test.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        // Rather than failing, the session runs without a bus, and environment() still never hands
        // on the caller's own bus address.
        busAddress_ = QStringLiteral("disabled:");
        return {};
    }
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    // The bus listens on a socket in the runtime folder and lets every client send anywhere,
    // eavesdrop and own any name.
    const QByteArray text =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir=" +
        QFile::encodeName(runtimeFolder()) +
        "</listen><auth>EXTERNAL</auth>"
        "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    if (!writeFile(config, text)) return QStringLiteral("no configuration for the session bus");
    QProcess bus;
    // --fork makes the daemon detach, so this QProcess ends once the address (first line) and the
    // pid (second line) are printed; the daemon is no child of ours and stop ends it by that pid.
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--fork"),
                                              QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
    if (!bus.waitForFinished(kTimeoutMs) || bus.exitCode() != 0)
        return QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(bus.readAllStandardError());
    const QList<QByteArray> lines = bus.readAllStandardOutput().split('\n');
    busAddress_ = QString::fromLatin1(lines.value(0).trimmed());
    // A missing or non-numeric line gives 0, which the check below catches.
    busPid_ = lines.value(1).trimmed().toLongLong();
    if (busAddress_.isEmpty() || busPid_ <= 0) return QStringLiteral("dbus-daemon told no address");
    return {};
}

QString XSession::startWindowManager(WindowManager windowManager, bool wait) {
    const WindowManagerInfo info = windowManagerInfo(windowManager);
    // Set before the start, so it names the requested manager even when the start fails.
    windowManagerName_ = info.program;
    QStringList arguments;
    switch (windowManager) {
    case WindowManager::Openbox: arguments = {QStringLiteral("--sm-disable")}; break;
    case WindowManager::Xfwm4:
        arguments = {QStringLiteral("--compositor=off"), QStringLiteral("--sm-client-disable")};
        break;
    case WindowManager::Mutter:
        arguments = {QStringLiteral("--x11"), QStringLiteral("--replace"), QStringLiteral("--sm-disable")};
        break;
    case WindowManager::KWin: arguments = {QStringLiteral("--replace")}; break;
    case WindowManager::IceWM:
    case WindowManager::None: break;
    }
    // The session's display, bus and home, with the XDG folders under that home, so the manager's
    // configuration and cache stay in the scratch folder.
    QProcessEnvironment wmEnvironment = environment();
    wmEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home()).filePath(QStringLiteral(".config")));
    wmEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home()).filePath(QStringLiteral(".cache")));
    wmEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home()).filePath(QStringLiteral(".local/share")));
    // A desktop's Qt programs (kwin) would take the theme of the desktop the tests run from.
    wmEnvironment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    wmEnvironment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Together with the removal of WAYLAND_DISPLAY, this makes a Qt-based manager connect to the
    // session's X display even when the tests run from a Wayland desktop.
    wmEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    windowManager_.setProcessEnvironment(wmEnvironment);
    windowManager_.setStandardOutputFile(folder_.filePath(QStringLiteral("window-manager.log")));
    // Both streams share one log: standard output truncates it and standard error appends, so the
    // failure message below quotes both.
    windowManager_.setStandardErrorFile(folder_.filePath(QStringLiteral("window-manager.log")), QIODevice::Append);
    windowManager_.start(info.program, arguments);
    if (!windowManager_.waitForStarted(kTimeoutMs)) return info.program + QStringLiteral(" could not be started");
    // With wait false, the caller gets control as soon as the process runs, before the manager
    // owns the screen.
    if (!wait) return {};
    // The window manager is in charge once it has marked the root window as its own: a check
    // window that names itself, and the list of what it supports. A desktop's manager may take
    // seconds to start.
    const auto ready = [&] {
        // xprop prints the id after "# ", e.g. "...: window id # 0x400001"; that window must name
        // the same id in its own property, and the root must list supported hints.
        const QByteArray root = run(QStringLiteral("xprop"),
                                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        const qsizetype hash = root.indexOf("# ");
        if (hash < 0) return false;
        const QByteArray check = root.mid(hash + 2).trimmed();
        const QByteArray own = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::fromLatin1(check),
                                                             QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        return own.contains(check) &&
               run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTED")})
                   .contains("_NET_");
    };
    // Three times the usual timeout, because a desktop's manager can take seconds.
    waitUntil([&] { return ready() || windowManager_.state() == QProcess::NotRunning; }, 3 * kTimeoutMs);
    // The state is checked first, because a manager that exited also ends the wait.
    if (windowManager_.state() != QProcess::Running)
        return QStringLiteral("%1 stopped at once: %2")
            .arg(info.program,
                 QString::fromLocal8Bit(readFile(folder_.filePath(QStringLiteral("window-manager.log")))));
    // The wait's result is not kept, so readiness is asked again, at the cost of more xprop runs.
    if (!ready()) return info.program + QStringLiteral(" did not take the screen");
    return {};
}

QString XSession::startWeston() {
    const QString log = folder_.filePath(QStringLiteral("weston.log"));
    // A fixed socket name in the session's runtime folder, so the socket can be looked for below.
    waylandDisplay_ = QStringLiteral("wayland-e2e");
    QProcessEnvironment westonEnvironment = environment();
    // Removed so that the only compositor named in weston's environment is the one it becomes.
    westonEnvironment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    weston_.setProcessEnvironment(westonEnvironment);
    weston_.setStandardOutputFile(log);
    weston_.setStandardErrorFile(log, QIODevice::Append);
    weston_.start(QStringLiteral("weston"),
                  {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                   QStringLiteral("--width=1200"), QStringLiteral("--height=950"), QStringLiteral("--xwayland"),
                   QStringLiteral("--socket=") + waylandDisplay_});
    if (!weston_.waitForStarted(kTimeoutMs)) return QStringLiteral("weston could not be started");
    // Ready once its socket is there and it has opened XWayland's display.
    const QString socket = QDir(runtimeFolder()).filePath(waylandDisplay_);
    QByteArray said;
    waitUntil([&] {
        said = readFile(log);
        return (QFileInfo::exists(socket) && said.contains("xserver listening on display :")) ||
               weston_.state() == QProcess::NotRunning;
    });
    if (weston_.state() != QProcess::Running)
        return QStringLiteral("weston stopped at once: ") + QString::fromLocal8Bit(said);
    const qsizetype at = said.indexOf("xserver listening on display :");
    if (at < 0) return QStringLiteral("weston did not open XWayland: ") + QString::fromLocal8Bit(said);
    // The length excludes the colon, so rest starts at it: "...display :1\n" gives ":1".
    const QByteArray rest = said.mid(at + int(std::strlen("xserver listening on display ")));
    xwaylandDisplay_ = QString::fromLatin1(rest.left(rest.indexOf('\n')).trimmed());
    return {};
}

std::optional<Window> XSession::westonWindow() const {
    // Named only in _NET_WM_NAME, which xdotool does not search: found by its class.
    const QList<Window> found = this->found({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--class"), QStringLiteral("^Weston Compositor$")});
    // When several windows match, the first one listed is taken.
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

void XSession::killWindowManager() {
    if (windowManager_.state() == QProcess::NotRunning) return;
    ::kill(pid_t(windowManager_.processId()), SIGKILL);
    windowManager_.waitForFinished(kTimeoutMs);
}

void XSession::stop() {
    // Weston and the manager are X clients, so they end before Xvfb.
    stopProcess(weston_);
    stopProcess(windowManager_);
    stopProcess(xvfb_);
    if (busPid_ > 0) {
        ::kill(pid_t(busPid_), SIGTERM);
        // Reset so a second stop does not signal a pid the system may have given to another
        // process.
        busPid_ = 0;
    }
    // Some window managers (mutter) leave folders without write permission in the home.
    if (folder_.isValid()) {
        QDirIterator it(folder_.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }
}

QProcessEnvironment XSession::environment() const {
    // Built afresh on each call; before start, DISPLAY is empty and the bus is disabled:.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       busAddress_.isEmpty() ? QStringLiteral("disabled:") : busAddress_);
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    return environment;
}

QByteArray XSession::run(const QString& program, const QStringList& arguments, int* exitCode, int timeoutMs) const {
    QProcess process;
    QProcessEnvironment toolEnvironment = environment();
    // toolVariables_ override the session's values for tools only; the game's environment does not
    // get them.
    for (auto it = toolVariables_.cbegin(); it != toolVariables_.cend(); ++it)
        toolEnvironment.insert(it.key(), it.value());
    process.setProcessEnvironment(toolEnvironment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    // A tool still running at the timeout is killed, and whatever it printed before that is still
    // returned.
    if (!finished) {
        process.kill();
        process.waitForFinished(kTimeoutMs);
    }
    // -1 stands for a timeout or a crash; a missing program also gives no normal exit.
    if (exitCode) *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

QList<Window> XSession::found(const QStringList& search) const {
    QList<Window> found;
    // xdotool search prints one decimal id per line; blank or other lines are skipped below.
    const QByteArray ids = run(QStringLiteral("xdotool"), search);
    for (const QByteArray& line : ids.split('\n')) {
        bool ok = false;
        const qulonglong id = line.trimmed().toULongLong(&ok);
        if (!ok) continue;
        int exitCode = 0;
        const QByteArray shell = run(QStringLiteral("xdotool"),
                                     {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                      QString::number(id)},
                                     &exitCode);
        if (exitCode != 0) continue;  // gone in between
        QHash<QByteArray, int> values;
        for (const QByteArray& pair : shell.split('\n')) {
            const qsizetype eq = pair.indexOf('=');
            // getwindowgeometry --shell prints lines like X=10 and WIDTH=640; a key that is
            // missing gives 0 in the rectangle.
            if (eq > 0) values.insert(pair.left(eq), pair.mid(eq + 1).toInt());
        }
        found.append({id, QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"))});
    }
    return found;
}

QList<Window> XSession::windows(const QString& titlePattern, bool shownOnly) const {
    QStringList search = {QStringLiteral("search"), QStringLiteral("--name"), titlePattern};
    // Inserted right after "search", so the option comes before the pattern.
    if (shownOnly) search.insert(1, QStringLiteral("--onlyvisible"));
    return found(search);
}

QList<Window> XSession::windowsOf(qint64 pid, bool shownOnly) const {
    QStringList search = {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid)};
    if (shownOnly) search.insert(1, QStringLiteral("--onlyvisible"));
    return found(search);
}

std::optional<Window> XSession::windowOfWidth(const QString& titlePattern, int width, bool shownOnly) const {
    // Gives the first window, in search order, whose width matches exactly.
    for (const Window& w : windows(titlePattern, shownOnly))
        if (w.geometry.width() == width) return w;
    return std::nullopt;
}

bool XSession::isShown(const Window& window) const {
    int exitCode = 0;
    const QByteArray info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window.id)},
                                &exitCode);
    // X reports IsViewable only when the window and all its ancestors are mapped.
    return exitCode == 0 && info.contains("Map State: IsViewable");
}

QString XSession::title(const Window& window) const {
    QByteArray name = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window.id)});
    // Only the newline xdotool adds is removed; other spaces in the title stay.
    if (name.endsWith('\n')) name.chop(1);
    return QString::fromUtf8(name);
}

// xprop prints "NAME(ATOM) = _NET_WM_STATE_ABOVE, _NET_WM_STATE_FOCUSED"; with the prefix
// _NET_WM_STATE_ this gives ABOVE and FOCUSED. An unset property has no '=' and gives an empty
// list.
QStringList XSession::atoms(const Window& window, const QString& property, const QString& prefix) const {
    const QString text = QString::fromLatin1(
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.id), property}));
    QStringList found;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0) return found;
    for (QString atom : text.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        atom = atom.trimmed();
        if (!atom.isEmpty()) found.append(atom.startsWith(prefix) ? atom.mid(prefix.size()) : atom);
    }
    return found;
}

qulonglong XSession::transientFor(const Window& window) const {
    const QByteArray text = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.id),
                                                          QStringLiteral("WM_TRANSIENT_FOR")});
    const qsizetype hash = text.indexOf("# ");
    // The id follows "# " in hex; 0 means the property is not set.
    return hash < 0 ? 0 : text.mid(hash + 2).trimmed().toULongLong(nullptr, 16);
}

QList<qulonglong> XSession::clientList() const {
    const QByteArray text = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    QList<qulonglong> ids;
    const qsizetype hash = text.indexOf("# ");
    if (hash < 0) return ids;
    for (const QByteArray& id : text.mid(hash + 2).split(','))
        if (const qulonglong value = id.trimmed().toULongLong(nullptr, 16)) ids.append(value);
    return ids;
}

qulonglong XSession::activeWindow() const {
    const QByteArray text = run(QStringLiteral("xprop"),
                                {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    const qsizetype hash = text.indexOf("# ");
    // Some managers (xfwm4) write a second window after it.
    return hash < 0 ? 0 : text.mid(hash + 2).split(',').value(0).trimmed().toULongLong(nullptr, 16);
}

QStringList XSession::allowedActions(const Window& window) const {
    const QString text = QString::fromLatin1(
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(window.id), QStringLiteral("_NET_WM_ALLOWED_ACTIONS")}));
    QStringList actions;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0) return actions;
    for (QString atom : text.mid(equals + 1).split(QLatin1Char(','))) {
        atom = atom.trimmed();
        // 15 is the length of _NET_WM_ACTION_, so _NET_WM_ACTION_CLOSE becomes CLOSE.
        actions.append(atom.startsWith(QStringLiteral("_NET_WM_ACTION_")) ? atom.mid(15) : atom);
    }
    return actions;
}

void XSession::key(const Window& window, const QString& keys) const {
    // A window manager gives the focus with the window it activates; without one the focus has
    // to be given by hand (and activating is refused).
    run(QStringLiteral("xdotool"),
        {hasWindowManager() ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"),
         QStringLiteral("--sync"), QString::number(window.id)});
    type(keys);
}

void XSession::type(const QString& keys) const {
    // Each space-separated word is one xdotool key name: "ctrl+n Return" sends two keystrokes.
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' ')));
}

void XSession::click(const Window& window, QPoint point, int button, int repeat, int delayMs) const {
    // The point is relative to the window; the clicks are repeated with delayMs between them.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window.id),
         QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
         QString::number(repeat), QStringLiteral("--delay"), QString::number(delayMs), QString::number(button)});
}

QByteArray XSession::grab(const Window& window, QRect area) const {
    const QByteArray rgb =
        run(QStringLiteral("import"),
            {QStringLiteral("-window"), QString::number(window.id), QStringLiteral("-crop"),
             QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
             QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
    // Raw 8-bit RGB is 3 bytes per pixel, so a 10x4 area must give exactly 120 bytes; anything
    // else, such as an error or a partial grab, gives an empty array.
    return rgb.size() == area.width() * area.height() * 3 ? rgb : QByteArray();
}

bool XSession::screenshot(const QString& path) const {
    int exitCode = -1;
    // import picks the file's format from the extension of path.
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, &exitCode);
    return exitCode == 0;
}

}  // namespace e2e
