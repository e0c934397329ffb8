// A player of an installed game: as root, the user nobody, since permission bits do not stop root
// and a system-wide install would then keep the player's files in the program's folder.
#include "player.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include "x_session.h"

namespace e2e {

// Sets up a throwaway player for an installed game and starts it. prepare makes a temporary home
// holding a runtime folder and a tools folder, writes there an xdg-open script that appends each
// argument it gets as one line of the opened file, and, when the effective user is root, looks up
// nobody and gives the home and runtime to that user. start needs a successful prepare first: it
// builds the child's environment from the X session, points HOME and every XDG folder into that
// home, and puts tools first on PATH so the script shadows the real opener. prepare returns an
// empty string on success, otherwise the reason it stopped.
QString Player::prepare() {
    if (!home_.isValid()) return QStringLiteral("no temporary folder for the player's home");
    // Root ignores permission bits, so the player becomes nobody only when the effective uid is 0;
    // otherwise uid_ and gid_ stay 0 and are never used.
    asNobody_ = geteuid() == 0;
    if (asNobody_) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) return QStringLiteral("running as root needs the user nobody to play as");
        uid_ = nobody->pw_uid;
        gid_ = nobody->pw_gid;
    }
    const QString runtime = home_.filePath(QStringLiteral("runtime"));
    const QString tools = home_.filePath(QStringLiteral("tools"));
    if (!QDir().mkpath(runtime) || !QDir().mkpath(tools)) return QStringLiteral("the player's home could not be made");
    const QByteArray opener = "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + QFile::encodeName(opened()) + "\"\n";
    // Read and execute for others let nobody run a script it does not own; the runtime folder is
    // kept owner-only.
    if (!writeFile(QDir(tools).filePath(QStringLiteral("xdg-open")), opener) ||
        !QFile::setPermissions(QDir(tools).filePath(QStringLiteral("xdg-open")),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                   QFileDevice::ReadOther | QFileDevice::ExeOther) ||
        !QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QStringLiteral("the stand-in xdg-open could not be made");
    // Only the home and runtime are handed over; tools and the script stay with the current user.
    if (asNobody_) {
        for (const QString& path : {home_.path(), runtime}) {
            if (chown(QFile::encodeName(path).constData(), uid_, gid_) != 0)
                return QStringLiteral("%1 could not be given to nobody").arg(path);
        }
    }
    return {};
}

void Player::start(QProcess& game, const QString& program, const XSession& x) const {
    QProcessEnvironment environment = x.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.insert(QStringLiteral("PATH"), home_.filePath(QStringLiteral("tools")) + QLatin1Char(':') +
                                                   environment.value(QStringLiteral("PATH")));
    // A unix socket at /nonexistent, so the game finds no sound server to reach.
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    game.setProcessEnvironment(environment);
    game.setWorkingDirectory(QDir::rootPath());
    game.setProcessChannelMode(QProcess::MergedChannels);
    // setpriv sets the real and effective ids and drops supplementary groups before running the
    // program; "--" keeps the program path from being read as an option.
    if (asNobody_) {
        game.start(QStringLiteral("setpriv"),
                   {QStringLiteral("--reuid=%1").arg(uid_), QStringLiteral("--regid=%1").arg(gid_),
                    QStringLiteral("--clear-groups"), QStringLiteral("--"), program});
    } else {
        game.start(program, {});
    }
}

}  // namespace e2e
