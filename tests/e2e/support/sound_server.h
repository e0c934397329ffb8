// A PulseAudio server of the test's own, with a null sink whose monitor a recorder can hear, and
// nothing of the developer's sound: what the game plays goes there and nowhere else.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace e2e {

class SoundServer {
public:
    SoundServer() = default;
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;
    ~SoundServer() { stop(); }

    // Why a sound server cannot run here: the first missing tool and its Debian package.
    static QString missingTool();

    // Starts the server with its socket and log in the runtime folder (made private to the user),
    // which is also its home, and waits until it answers. Returns why it could not, or nothing.
    QString start(const QString& runtimeFolder,
                  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    // A low-latency recorder on the null sink's monitor, into the file (or nowhere), with the
    // format's parec options. Its presence keeps the sink in short blocks, so sounds end on time.
    QString startRecorder(const QString& file = {}, const QStringList& format = {});
    // An idle null sink renders two seconds at a time; it leaves those blocks only after the
    // recorder has been on it that long, and nothing outside tells when it has.
    static void letSinkSettle();
    // Ends the recorder and the server, by their process ids.
    void stop();

    const QString& runtimeFolder() const { return runtimeFolder_; }
    // What a client puts in PULSE_SERVER.
    QString address() const { return QStringLiteral("unix:") + runtimeFolder_ + QStringLiteral("/pulse/native"); }
    // A client's environment: the base with this server's address and runtime folder.
    QProcessEnvironment clientEnvironment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

private:
    QString runtimeFolder_;
    QProcessEnvironment environment_;
    QProcess server_, recorder_;
};

}  // namespace e2e
