// A player of an installed game: a user who is not root (nobody when the test runs as root) with a
// home of its own, where the game has made nothing yet, and a stand-in for the desktop's opener.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace e2e {

class XSession;

class Player {
public:
    // Makes the home, its runtime folder and the stand-in xdg-open, which notes what it is asked
    // to open. Returns why it could not, or nothing.
    QString prepare();

    QString home() const { return home_.path(); }
    // Where a system-wide install keeps this player's files.
    QString dataFolder() const { return home_.filePath(QStringLiteral(".local/share/Arvuri")); }
    // The files and addresses the help asked xdg-open to open, one a line.
    QString opened() const { return home_.filePath(QStringLiteral("opened")); }

    // Starts the program as the player on the X server, with no sound server, from the root folder.
    void start(QProcess& game, const QString& program, const XSession& x) const;

private:
    QTemporaryDir home_;
    bool asNobody_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

}  // namespace e2e
