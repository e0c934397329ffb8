// The private PulseAudio server of the end-to-end tests: started with a null sink, waited for
// until it answers, ended by its process id.
#include "sound_server.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "x_session.h"

namespace e2e {

namespace {

// Runs pactl info in the server's own environment and counts as an answer only when it ends
// normally with status 0 within kTimeoutMs, so a server still starting and a server already gone
// both read as false.
bool answers(const QProcessEnvironment& environment) {
    QProcess pactl;
    pactl.setProcessEnvironment(environment);
    pactl.setStandardOutputFile(QProcess::nullDevice());
    pactl.setStandardErrorFile(QProcess::nullDevice());
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return pactl.waitForFinished(kTimeoutMs) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

// Kills at once, with no gentler signal first, and waits up to kTimeoutMs; a process that never
// started or has already ended is left alone, so stop may run twice, as it does when the
// destructor follows an explicit stop.
void end(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(kTimeoutMs);
}

}  // namespace

QString SoundServer::missingTool() {
    return e2e::missingTool({{QStringLiteral("pulseaudio"), QStringLiteral("pulseaudio")},
                             {QStringLiteral("pactl"), QStringLiteral("pulseaudio-utils")},
                             {QStringLiteral("parec"), QStringLiteral("pulseaudio-utils")}});
}

QString SoundServer::start(const QString& runtimeFolder, QProcessEnvironment environment) {
    // Checked first, so a missing program is reported with its package instead of as a failed
    // start.
    if (const QString missing = missingTool(); !missing.isEmpty()) return missing;
    // mkpath also succeeds on a folder that already exists, so a folder shared with other programs
    // is reused; its permissions are then narrowed to the owner.
    if (!QDir().mkpath(runtimeFolder) ||
        !QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("no runtime folder for pulseaudio");
    runtimeFolder_ = runtimeFolder;
    // Only this server may be found: through its runtime folder, never an X11 property or a
    // server named by the developer's environment.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    environment.insert(QStringLiteral("HOME"), runtimeFolder);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    // Kept so that answers() and the recorder use this stripped environment too and reach this
    // server only.
    environment_ = environment;
    const QString log = QDir(runtimeFolder).filePath(QStringLiteral("pulseaudio.log"));
    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // With the channels merged, both outputs land in the one log, which the failure messages below
    // quote.
    server_.setStandardOutputFile(log);
    server_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                   QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                   QStringLiteral("--use-pid-file=no"), QStringLiteral("-n"),
                   QStringLiteral("--load=module-null-sink sink_name=nullsink rate=44100"),
                   QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
                   QStringLiteral("--log-level=error")});
    if (!server_.waitForStarted(kTimeoutMs)) return QStringLiteral("pulseaudio could not be started");
    // The condition also turns true when the server stops, so a server that dies is not polled for
    // the whole timeout.
    const bool up = waitUntil([&] { return server_.state() != QProcess::Running || answers(environment_); });
    // Checked before up, because a stopped server makes the wait's condition true, and up alone
    // would then look like success.
    if (server_.state() != QProcess::Running)
        return QStringLiteral("pulseaudio stopped at once: ") + QString::fromLocal8Bit(readFile(log));
    if (!up) return QStringLiteral("pulseaudio runs but does not answer: ") + QString::fromLocal8Bit(readFile(log));
    return {};
}

QString SoundServer::startRecorder(const QString& file, const QStringList& format) {
    recorder_.setProcessEnvironment(environment_);
    // An empty name sends the samples to the null device: the recorder still keeps the sink in
    // short blocks, and nothing is stored.
    recorder_.setStandardOutputFile(file.isEmpty() ? QProcess::nullDevice() : file);
    recorder_.start(QStringLiteral("parec"),
                    QStringList{QStringLiteral("-d"), QStringLiteral("nullsink.monitor")} + format +
                        QStringList{QStringLiteral("--raw"), QStringLiteral("--latency-msec=10")});
    if (!recorder_.waitForStarted(kTimeoutMs)) return QStringLiteral("parec could not be started");
    return {};
}

// 2200 ms is a little more than the two-second blocks the sink renders while idle.
void SoundServer::letSinkSettle() { QTest::qWait(2200); }

void SoundServer::stop() {
    // The recorder goes first, before the server it records from.
    end(recorder_);
    end(server_);
}

// Names the server through PULSE_SERVER and keeps the base's DISPLAY. Only meaningful after start
// has set runtimeFolder_; before that, the address would be unix:/pulse/native.
QProcessEnvironment SoundServer::clientEnvironment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder_);
    base.insert(QStringLiteral("PULSE_SERVER"), address());
    return base;
}

}  // namespace e2e
