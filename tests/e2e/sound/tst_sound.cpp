// Synchronous playback against a private PulseAudio server with a null sink: the call returns
// only after the sound has ended, the recording of the sink holds the whole sound, and every
// failure returns at once in silence.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <vector>

#include <sndfile.h>

#include "core/files.h"
#include "core/game.h"
#include "fake_host.h"
#include "platform/sound.h"
#include "sound_server.h"
#include "x_session.h"

using arvuri::platform::playSoundFileSync;

namespace {

constexpr int kRecordRate = 22050;
constexpr int kAudibleLevel = 328;  // 1 % of full scale
constexpr double kToneSeconds = 0.6;

// Writes a 440 Hz tone at half of full scale in the given libsndfile format.
bool writeTone(const QString& path, double seconds, int format, int rate, int channels) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    const auto frames = static_cast<sf_count_t>(std::lround(seconds * rate));
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i * channels + c)] = float(0.5 * std::sin(2 * M_PI * 440.0 * double(i) / rate));
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}

// What a stretch of the recording holds: the span from the first to the last audible sample,
// the longest quiet stretch inside it (a dropout) and the loudest sample.
struct Heard {
    double seconds = 0;
    double longestGap = 0;
    double peak = 0;
};

Heard analyse(const QByteArray& raw) {
    const auto* samples = reinterpret_cast<const qint16*>(raw.constData());
    const qsizetype count = raw.size() / 2;
    qsizetype first = -1, last = -1, gap = 0, lastLoud = -1;
    int peak = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int level = std::abs(int(samples[i]));
        peak = std::max(peak, level);
        if (level < kAudibleLevel) continue;
        if (first < 0)
            first = i;
        else
            gap = std::max(gap, i - lastLoud - 1);
        last = lastLoud = i;
    }
    Heard heard;
    if (first >= 0) heard.seconds = double(last - first + 1) / kRecordRate;
    heard.longestGap = double(gap) / kRecordRate;
    heard.peak = peak / 32768.0;
    return heard;
}

// Collects what is written to stderr (fd 2) while it lives, libpulse's and libsndfile's included.
class StderrCapture {
public:
    explicit StderrCapture(const QString& path) : path(path) {
        std::fflush(stderr);
        saved = dup(2);
        std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
        dup2(fileno(file), 2);
        std::fclose(file);
    }
    QByteArray finish() {
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(capture lost)");
    }

private:
    QString path;
    int saved = -1;
};

// The scripted host, with real sound: the order of the calls is recorded.
class SoundHost : public arvuri::testing::FakeHost {
public:
    QStringList calls;

    void processEvents() override { calls << "processEvents"; }
    void playSoundFile(const std::string& path) override {
        calls << "playSoundFile";
        playSoundFileSync(path);
    }
};

}  // namespace

class TestSound : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void playsWholeSoundBeforeReturning();
    void decodesCommonWaveFormats_data();
    void decodesCommonWaveFormats();
    void failsAtOnceInSilence_data();
    void failsAtOnceInSilence();
    void gameHonoursSoundSwitch();

private:
    QString file(const QString& name) const { return runtime.filePath(name); }
    // The recording made since the last call, after the sink's short tail has come through.
    QByteArray takeRecording();

    QTemporaryDir runtime;       // the server's XDG_RUNTIME_DIR and HOME, sounds and the recording
    QTemporaryDir emptyRuntime;  // a runtime folder with no server in it
    e2e::SoundServer server;
    qint64 recordedUpTo = 0;
};

void TestSound::initTestCase() {
    QVERIFY(runtime.isValid() && emptyRuntime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only our server may be found: through the runtime folder, never an X11 property or a
    // server named by the developer's environment.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("HOME", QFile::encodeName(runtime.path()));
    qunsetenv("PULSE_SERVER");
    qunsetenv("DISPLAY");
    QVERIFY(writeTone(file("tone.wav"), kToneSeconds, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1));

    // A sound server that cannot be installed beside a desktop's own is left out by scripts/test;
    // one that runs but does not answer is a fault.
    if (const QString why = server.start(runtime.path()); !why.isEmpty()) {
        if (why.contains(QStringLiteral("does not answer"))) QFAIL(qPrintable(why));
        QSKIP(qPrintable(why));
    }
    const QString started = server.startRecorder(file("recording.raw"),
                                                 {"--format=s16le", QString("--rate=%1").arg(kRecordRate),
                                                  "--channels=1"});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    e2e::SoundServer::letSinkSettle();
    takeRecording();
}

void TestSound::cleanupTestCase() { server.stop(); }

QByteArray TestSound::takeRecording() {
    // What was played up to now is in the file once a further quarter second has been recorded:
    // the recorder lags that little behind the sink.
    const auto recorded = [&] { return QFileInfo(file("recording.raw")).size(); };
    const qint64 wanted = recorded() + kRecordRate * 2 / 4;
    if (!e2e::waitUntil([&] { return recorded() >= wanted; }))
        qWarning("the recorder stopped at %lld bytes of the %lld awaited", recorded(), wanted);
    QFile recording(file("recording.raw"));
    if (!recording.open(QIODevice::ReadOnly) || !recording.seek(recordedUpTo)) return {};
    QByteArray raw = recording.readAll();
    raw.truncate(raw.size() & ~qsizetype(1));
    recordedUpTo += raw.size();
    return raw;
}

void TestSound::playsWholeSoundBeforeReturning() {
    for (int round = 1; round <= 2; ++round) {
        QElapsedTimer call;
        call.start();
        QVERIFY(playSoundFileSync(file("tone.wav").toStdString()));
        const double seconds = call.nsecsElapsed() / 1e9;
        const Heard heard = analyse(takeRecording());
        qInfo("round %d: %.3f s sound, call took %.3f s, heard %.3f s (longest gap %.4f s, peak %.2f)", round,
              kToneSeconds, seconds, heard.seconds, heard.longestGap, heard.peak);
        QVERIFY2(seconds >= kToneSeconds - 0.005, "returned before the sound had ended");
        QVERIFY2(seconds < kToneSeconds + 1.5, "returned long after the sound had ended");
        QVERIFY2(std::abs(heard.seconds - kToneSeconds) < 0.02, "the recording does not hold the whole sound");
        QVERIFY2(heard.longestGap < 0.005, "the sound had a dropout");
    }
}

void TestSound::decodesCommonWaveFormats_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("length");
    QTest::newRow("8-bit unsigned PCM, 11025 Hz") << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 11025 << 1 << 0.3;
    QTest::newRow("16-bit PCM stereo, 44100 Hz") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 2 << 0.3;
    QTest::newRow("24-bit PCM, 48000 Hz") << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << 48000 << 1 << 0.3;
    QTest::newRow("32-bit PCM, 22050 Hz") << (SF_FORMAT_WAV | SF_FORMAT_PCM_32) << 22050 << 1 << 0.3;
    QTest::newRow("32-bit float stereo") << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 22050 << 2 << 0.3;
    QTest::newRow("IMA ADPCM") << (SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM) << 22050 << 1 << 0.3;
    QTest::newRow("MS ADPCM") << (SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM) << 11025 << 1 << 0.3;
    QTest::newRow("mu-law, 8000 Hz") << (SF_FORMAT_WAV | SF_FORMAT_ULAW) << 8000 << 1 << 0.3;
    QTest::newRow("A-law, 8000 Hz") << (SF_FORMAT_WAV | SF_FORMAT_ALAW) << 8000 << 1 << 0.3;
    QTest::newRow("8 channels (7.1)") << (SF_FORMAT_WAVEX | SF_FORMAT_PCM_16) << 48000 << 8 << 0.3;
    // Shorter than the buffer the server fills before it starts: the drain must start it.
    QTest::newRow("50 ms click") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 22050 << 1 << 0.05;
}

// Each format plays whole and at its own level: a float file must not come out silent nor
// scaled to full volume.
void TestSound::decodesCommonWaveFormats() {
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(double, length);
    const QString path = file("format.wav");
    QVERIFY(writeTone(path, length, format, rate, channels));

    QElapsedTimer call;
    call.start();
    QVERIFY(playSoundFileSync(path.toStdString()));
    const double seconds = call.nsecsElapsed() / 1e9;
    const Heard heard = analyse(takeRecording());
    qInfo("call took %.3f s, heard %.3f s (longest gap %.4f s, peak %.2f)", seconds, heard.seconds, heard.longestGap,
          heard.peak);
    QVERIFY(seconds >= length - 0.005);
    QVERIFY(std::abs(heard.seconds - length) < 0.02);
    QVERIFY(heard.longestGap < 0.005);
    QVERIFY2(heard.peak > 0.35 && heard.peak < 0.65, "played at the wrong level");
}

void TestSound::failsAtOnceInSilence_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // written to the file unless empty
    QTest::addColumn<bool>("serverUp");
    QTest::newRow("missing file") << "missing.wav" << QByteArray() << true;
    QTest::newRow("text named .wav") << "text.wav" << QByteArray("Ei tämä ole ääni.\r\n") << true;
    QTest::newRow("truncated header") << "cut.wav" << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) << true;
    QTest::newRow("rate 500 Hz") << "slow.wav" << QByteArray() << true;
    QTest::newRow("no audio server") << "tone.wav" << QByteArray() << false;
}

void TestSound::failsAtOnceInSilence() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, serverUp);
    if (!content.isEmpty()) {
        QFile out(file(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    if (name == "slow.wav") QVERIFY(writeTone(file(name), 0.3, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 500, 1));
    if (!serverUp) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(emptyRuntime.path()));

    StderrCapture capture(file("stderr.txt"));
    QElapsedTimer call;
    call.start();
    const bool played = playSoundFileSync(file(name).toStdString());
    const qint64 ms = call.elapsed();
    const QByteArray printed = capture.finish();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const Heard heard = analyse(takeRecording());
    qInfo("failed in %lld ms", ms);

    QVERIFY(!played);
    QVERIFY2(ms < 100, "a failure did not return at once");
    QCOMPARE(printed, QByteArray());
    QCOMPARE(heard.seconds, 0.0);
}

// The game lets pending events run first, then plays its click only when "&Äänet" is checked.
void TestSound::gameHonoursSoundSwitch() {
    QVERIFY(QFile::copy(file("tone.wav"), file(arvuri::files::kClickSound)));
    SoundHost host;
    host.folder = runtime.path().toStdString();
    arvuri::Game game(host, host.store);

    game.board.Mnuaanet.checked = false;
    game.playSound(arvuri::files::kClickSound);
    QCOMPARE(host.calls, QStringList{"processEvents"});
    QCOMPARE(analyse(takeRecording()).seconds, 0.0);

    host.calls.clear();
    game.board.Mnuaanet.checked = true;
    QElapsedTimer call;
    call.start();
    game.playSound(arvuri::files::kClickSound);
    const double seconds = call.nsecsElapsed() / 1e9;
    QCOMPARE(host.calls, (QStringList{"processEvents", "playSoundFile"}));
    const Heard heard = analyse(takeRecording());
    qInfo("game sound: call took %.3f s, heard %.3f s", seconds, heard.seconds);
    QVERIFY(seconds >= kToneSeconds - 0.005);
    QVERIFY(std::abs(heard.seconds - kToneSeconds) < 0.02);
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
