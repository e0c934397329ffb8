// What the tests that drive the built game from outside share: an X server of their own (Xvfb,
// optionally with a desktop's window manager, and a session bus, home and runtime folder of its
// own), the X tools run against it, and the game's files in a scratch folder.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <utility>

namespace e2e {

inline constexpr int kTimeoutMs = 10000;

// A top-level window as the X server knows it: its geometry is that of the client area, on the
// screen, without the window manager's frame.
struct Window {
    qulonglong id = 0;
    QRect geometry;
};

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

// Polls the condition, letting events run in between, until it holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kTimeoutMs);

// Waits for a game that ends by itself. Returns why it did not end cleanly (still running,
// crashed, or ended with another status than 0, as a sanitizer build ends when it finds a
// leak on the way out), and then logs what it wrote; or nothing. Its leak check takes a while.
QString uncleanEnd(QProcess& game, int timeoutMs = 3 * kTimeoutMs);

// Why a test cannot run: "xprop is not installed (Debian package x11-utils)" for the first tool
// of the list that is missing, or nothing.
QString missingTool(const QList<std::pair<QString, QString>>& toolsAndPackages);

// One record of HallOfFame.dat, and a whole table as the file holds it.
struct HallOfFameEntry {
    QByteArray name;
    qint32 points = 0;
    qint16 level = 0;
    QByteArray date;
    bool operator==(const HallOfFameEntry&) const = default;
};
QByteArray hallOfFameBytes(const QList<HallOfFameEntry>& entries);

// Copies the built game and the named files beside it into the folder: the game keeps its own
// files beside its executable. Returns what could not be copied, or nothing.
QString copyGame(const QString& executable, const QString& folder, const QStringList& besideIt);

// Every path under the folder, hidden ones too, relative to it, sorted.
QStringList tree(const QString& folder);

// The window managers of the desktops players have, each from its Debian package.
enum class WindowManager { None, Openbox, Xfwm4, Mutter, KWin, IceWM };

struct WindowManagerInfo {
    QString name;     // as the player knows it
    QString program;  // the command
    QString package;  // the Debian package
};
WindowManagerInfo windowManagerInfo(WindowManager windowManager);

class XSession {
public:
    XSession() = default;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession();

    // Starts Xvfb on a free display, and openbox on it when asked, with settings of its own and
    // none of the developer's. Returns why it could not, or nothing.
    QString start(bool withWindowManager);
    // The same with the given window manager, started once Xvfb is up and waited for until it
    // has taken the screen (_NET_SUPPORTING_WM_CHECK). Every session has a home and a runtime
    // folder of its own, and a session bus of its own (without services to start) where
    // dbus-daemon is installed, else none: a client never starts one of its own, which would
    // write into the home and outlive the test.
    QString start(WindowManager windowManager);
    // The window manager alone, on a running X server: without waiting when asked, as a desktop
    // starts its programs while its window manager starts.
    QString startWindowManager(WindowManager windowManager, bool wait = true);
    // Ends the window manager at once, as a crash would: what it had not handled yet is lost.
    void killWindowManager();
    // A Wayland desktop on this X server: weston in a window of its own, which xdotool drives
    // like any X program, with XWayland for X programs. Returns why it could not, or nothing.
    QString startWeston();
    // The compositor's socket name, and XWayland's display (":N") once weston has opened it.
    const QString& waylandDisplay() const { return waylandDisplay_; }
    const QString& xwaylandDisplay() const { return xwaylandDisplay_; }
    // Weston's window on this X server, in which it shows its desktop; none before it is shown.
    std::optional<Window> westonWindow() const;
    void stop();

    const QString& display() const { return display_; }
    bool hasWindowManager() const { return windowManager_.state() == QProcess::Running; }
    qint64 windowManagerPid() const { return windowManager_.processId(); }
    // The session's home and runtime folders (the runtime folder is private to the user).
    QString home() const;
    QString runtimeFolder() const;

    // Variables the tools get beside DISPLAY, such as the address of a sound server.
    void setToolVariable(const QString& name, const QString& value) { toolVariables_.insert(name, value); }
    void clearToolVariables() { toolVariables_.clear(); }

    // The system's environment on this display, with the session's bus (or none), home and
    // runtime folder: the base for the game's own.
    QProcessEnvironment environment() const;

    // A tool on this display: its standard output. A tool still busy after the timeout is stopped
    // and its exit code is -1.
    QByteArray run(const QString& program, const QStringList& arguments, int* exitCode = nullptr,
                   int timeoutMs = kTimeoutMs) const;

    // Windows whose title matches the pattern, or that belong to a process; shown ones only, or
    // also those created but not (yet, or no longer) on screen.
    QList<Window> windows(const QString& titlePattern, bool shownOnly = true) const;
    QList<Window> windowsOf(qint64 pid, bool shownOnly = true) const;
    std::optional<Window> windowOfWidth(const QString& titlePattern, int width, bool shownOnly = true) const;
    // Whether the window is on screen now (mapped, and so are its parents).
    bool isShown(const Window& window) const;
    QString title(const Window& window) const;

    // What the window manager lets the player do with a window, as it announces it on the
    // window: "MINIMIZE", "MAXIMIZE_HORZ", "CLOSE" and so on.
    QStringList allowedActions(const Window& window) const;
    // The window's atoms of a property, without their prefix: _NET_WM_STATE gives "MODAL",
    // "SKIP_TASKBAR"...; _NET_WM_WINDOW_TYPE gives "DIALOG", "NORMAL".
    QStringList atoms(const Window& window, const QString& property, const QString& prefix) const;
    // The window the window is transient for, or 0.
    qulonglong transientFor(const Window& window) const;
    // The windows the window manager lists for task bars and Alt+Tab.
    QList<qulonglong> clientList() const;
    // The window that has the keyboard, as the window manager says.
    qulonglong activeWindow() const;

    // Gives the window the keyboard, then types the keys ("alt+p", "Return", "ctrl+p").
    void key(const Window& window, const QString& keys) const;
    // Types the keys to whatever has the keyboard, such as an open menu.
    void type(const QString& keys) const;
    void click(const Window& window, QPoint point, int button, int repeat = 1, int delayMs = 0) const;
    // What the player sees of a window's area, 8-bit RGB row by row; empty when it is not shown.
    QByteArray grab(const Window& window, QRect area) const;
    // The whole screen into a picture file; false when it could not be taken.
    bool screenshot(const QString& path) const;

private:
    QList<Window> found(const QStringList& search) const;

    QString startSessionBus();

    QTemporaryDir folder_;  // the display number, the home, the runtime folder and the bus
    QProcess xvfb_;
    QProcess windowManager_;
    QProcess weston_;
    QString waylandDisplay_;
    QString xwaylandDisplay_;
    QString windowManagerName_;
    QString busAddress_;
    qint64 busPid_ = 0;
    QString display_;
    QHash<QString, QString> toolVariables_;
};

}  // namespace e2e
