// A screen reader for the end-to-end tests: a private session bus, the AT-SPI bus, a private
// sound server (the reader's speech needs one) and Orca, whose speech is read as it is spoken.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "sound_server.h"
#include "x_session.h"

class QSocketNotifier;

namespace e2e {

class ScreenReader {
public:
    ScreenReader() = default;
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;
    ~ScreenReader();

    // Why a screen reader cannot run here: the first missing tool and its Debian package.
    static QString missingTool();

    // Starts the buses, the sound server and Orca on the session's display and waits until Orca
    // speaks. Returns why it could not, or nothing.
    QString start(const XSession& x);
    void stop();

    // What a program needs to be read: the display, the buses, the runtime folder and home, the
    // sound server, and Qt's accessibility switched on.
    QProcessEnvironment environment() const { return environment_; }

    // Everything Orca has said so far, one utterance per entry.
    QStringList said();
    // Waits until an utterance from index `from` on matches; returns its index, or -1 when
    // the time is up.
    int waitFor(const QRegularExpression& pattern, int from, int timeoutMs = kTimeoutMs);
    // The last utterances, for a failure's message.
    QString lastSaid(int count = 12);
    // Everything Orca logged so far, into a file; false when it could not be written.
    bool saveLog(const QString& path);

private:
    void readSpeech();

    QTemporaryDir folder_;  // runtime folder and home of everything started here
    QProcessEnvironment environment_;
    SoundServer soundServer_;
    QProcess bus_, accessibilityBus_, orca_;
    int ptyMaster_ = -1, ptySlave_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray unparsed_;
    QByteArray log_;
    QStringList said_;
};

}  // namespace e2e
