// The built game on a real X server of its own (Xvfb), driven from outside with xdotool the way a
// player would: the start-up order, a slot click, a checked row, a lost game up to the top-10 list.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr int kTimeoutMs = 10000;
constexpr int kMainWidth = 430;     // 6456 twips
constexpr int kMessageWidth = 232;  // 3480 twips
constexpr int kRowHeight = 32;      // 480 twips
constexpr int kBoardHeightRow0 = 135;  // 2650 - 630 twips below the menu bar
const QString kTitle = QStringLiteral("^Arvuri$");
const QString kTop10Title = QStringLiteral("^Arvuri - Top 10 Tulokset$");

struct Window {
    qulonglong id = 0;
    QRect geometry;
};

struct HallOfFameEntry {
    QByteArray name;
    qint32 points = 0;
    qint16 level = 0;
    QByteArray date;
    bool operator==(const HallOfFameEntry&) const = default;
};

template <typename T> void appendLittleEndian(QByteArray& bytes, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));  // the machines we run on are little-endian
    bytes.append(raw, sizeof(T));
}

template <typename T> std::optional<T> readLittleEndian(const QByteArray& bytes, qsizetype& pos) {
    if (pos + qsizetype(sizeof(T)) > bytes.size()) return std::nullopt;
    T value;
    std::memcpy(&value, bytes.constData() + pos, sizeof(T));
    pos += sizeof(T);
    return value;
}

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

// The ten records at the start of the file; fewer when the file is cut short.
QList<HallOfFameEntry> parseHallOfFame(const QByteArray& bytes) {
    QList<HallOfFameEntry> entries;
    qsizetype pos = 0;
    for (int i = 0; i < 10; ++i) {
        HallOfFameEntry e;
        const auto nameLength = readLittleEndian<quint16>(bytes, pos);
        if (!nameLength || pos + *nameLength > bytes.size()) break;
        e.name = bytes.mid(pos, *nameLength);
        pos += *nameLength;
        const auto points = readLittleEndian<qint32>(bytes, pos);
        const auto level = readLittleEndian<qint16>(bytes, pos);
        const auto dateLength = readLittleEndian<quint16>(bytes, pos);
        if (!points || !level || !dateLength || pos + *dateLength > bytes.size()) break;
        e.points = *points;
        e.level = *level;
        e.date = bytes.mid(pos, *dateLength);
        pos += *dateLength;
        entries.append(e);
    }
    return entries;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void startUpShowsBoardAndMenuExits();
    void wholeGameToHallOfFame();

private:
    // xdotool and friends on our display; the output of a failed command is kept for messages.
    QByteArray run(const QString& program, const QStringList& arguments, int* exitCode = nullptr);
    QList<Window> windows(const QString& titlePattern);
    std::optional<Window> windowOfWidth(int width);
    std::optional<Window> dialog() { return windowOfWidth(kMessageWidth); }
    void key(const Window& window, const QString& keys);
    void click(const Window& window, QPoint point, int button);
    QByteArray grab(const Window& window, QRect area);

    void prepareFolder(QTemporaryDir& folder);
    void startGame(const QString& folder);
    bool gameEnds(int* exitCode);
    Window waitForMain();
    QList<Window> waitForFirstWindow();
    // Checks the row in play: returns true when the window grew by one row, false when a message
    // came up instead (the guess solved the code, or it was the last row).
    bool checkRow(Window& main);

    QProcess xvfb_;
    QString display_;
    QTemporaryDir displayFile_;
    std::unique_ptr<QProcess> game_;
};

QByteArray TestX11::run(const QString& program, const QStringList& arguments, int* exitCode) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(kTimeoutMs);
    if (exitCode) *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

QList<Window> TestX11::windows(const QString& titlePattern) {
    QList<Window> found;
    const QByteArray ids = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                           QStringLiteral("--name"), titlePattern});
    for (const QByteArray& line : ids.split('\n')) {
        bool ok = false;
        const qulonglong id = line.trimmed().toULongLong(&ok);
        if (!ok) continue;
        int exitCode = 0;
        const QByteArray shell = run(QStringLiteral("xdotool"),
                                     {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(id)},
                                     &exitCode);
        if (exitCode != 0) continue;  // gone in between
        QHash<QByteArray, int> values;
        for (const QByteArray& pair : shell.split('\n')) {
            const qsizetype eq = pair.indexOf('=');
            if (eq > 0) values.insert(pair.left(eq), pair.mid(eq + 1).toInt());
        }
        found.append({id, QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"))});
    }
    return found;
}

// Both the board and the message dialog are titled "Arvuri"; their widths tell them apart.
std::optional<Window> TestX11::windowOfWidth(int width) {
    for (const Window& w : windows(kTitle))
        if (w.geometry.width() == width) return w;
    return std::nullopt;
}

void TestX11::key(const Window& window, const QString& keys) {
    // Without a window manager the focus has to be given by hand before typing.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.id)});
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' ')));
}

void TestX11::click(const Window& window, QPoint point, int button) {
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window.id),
                                    QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
                                    QString::number(button)});
}

QByteArray TestX11::grab(const Window& window, QRect area) {
    return run(QStringLiteral("import"), {QStringLiteral("-window"), QString::number(window.id), QStringLiteral("-crop"),
                                          QStringLiteral("%1x%2+%3+%4")
                                              .arg(area.width())
                                              .arg(area.height())
                                              .arg(area.x())
                                              .arg(area.y()),
                                          QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
}

void TestX11::initTestCase() {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed; real-window tests need the packages xvfb and xdotool")
                                 .arg(QString::fromLatin1(tool))));
    }
    QVERIFY(QFileInfo(QStringLiteral(ARVURI_EXECUTABLE)).isExecutable());
    QVERIFY(displayFile_.isValid());
    // Xvfb picks a free display itself and writes its number once it is ready; exec keeps the
    // process id ours to stop. Without -noreset it resets whenever its last client leaves (each
    // xdotool run, each game) and refuses the next connection while it does.
    const QString numberFile = displayFile_.filePath(QStringLiteral("display"));
    xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb_.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>\"$0\" 2>/dev/null"),
                 numberFile});
    QVERIFY(xvfb_.waitForStarted(kTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(readFile(numberFile).endsWith('\n') || xvfb_.state() == QProcess::NotRunning, kTimeoutMs);
    QVERIFY2(xvfb_.state() == QProcess::Running, "Xvfb did not start");
    display_ = QLatin1Char(':') + QString::fromLatin1(readFile(numberFile).trimmed());
}

void TestX11::cleanupTestCase() {
    cleanup();
    if (xvfb_.state() != QProcess::NotRunning) {
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(kTimeoutMs)) {
            xvfb_.kill();
            xvfb_.waitForFinished(kTimeoutMs);
        }
    }
}

void TestX11::cleanup() {
    if (game_ && QTest::currentTestFailed()) qInfo("game output: %s", game_->readAll().constData());
    if (game_ && game_->state() != QProcess::NotRunning) {
        game_->kill();
        game_->waitForFinished(kTimeoutMs);
    }
    game_.reset();
}

// A folder of its own for each run: the game keeps its files beside its executable.
void TestX11::prepareFolder(QTemporaryDir& folder) {
    QVERIFY(folder.isValid());
    const QFileInfo executable(QStringLiteral(ARVURI_EXECUTABLE));
    for (const QString& name : {executable.fileName(), QStringLiteral("0.wav"), QStringLiteral("1.wav"),
                                QStringLiteral("2.wav"), QStringLiteral("3.wav"), QStringLiteral("README.TXT")}) {
        QVERIFY2(QFile::copy(executable.dir().filePath(name), folder.filePath(name)), qPrintable(name));
    }
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("runtime")));
    QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void TestX11::startGame(const QString& folder) {
    game_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(folder).filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("HOME"), QDir(folder).filePath(QStringLiteral("runtime")));
    // Even with sounds switched on, no real sound server is reached.
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    game_->setProcessEnvironment(environment);
    game_->setWorkingDirectory(folder);
    game_->setProcessChannelMode(QProcess::MergedChannels);
    game_->start(QDir(folder).filePath(QFileInfo(QStringLiteral(ARVURI_EXECUTABLE)).fileName()), {});
    QVERIFY2(game_->waitForStarted(kTimeoutMs), qPrintable(game_->errorString()));
}

bool TestX11::gameEnds(int* exitCode) {
    if (!game_->waitForFinished(kTimeoutMs)) return false;
    *exitCode = game_->exitStatus() == QProcess::NormalExit ? game_->exitCode() : -1;
    return true;
}

Window TestX11::waitForMain() {
    std::optional<Window> main;
    [&] { QTRY_VERIFY_WITH_TIMEOUT((main = windowOfWidth(kMainWidth)).has_value(), kTimeoutMs); }();
    return main.value_or(Window{});
}

// The game's first window, or a failure at once when the game ended without one.
QList<Window> TestX11::waitForFirstWindow() {
    QList<Window> found;
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(!(found = windows(kTitle)).isEmpty() || game_->state() == QProcess::NotRunning,
                                 kTimeoutMs);
        QVERIFY2(!found.isEmpty(), "the game ended without showing a window");
    }();
    return found;
}

bool TestX11::checkRow(Window& main) {
    const int before = main.geometry.height();
    key(main, QStringLiteral("Return"));
    std::optional<Window> grown, message;
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(
            (message = dialog()) ||
                ((grown = windowOfWidth(kMainWidth)) && grown->geometry.height() == before + kRowHeight),
            kTimeoutMs);
    }();
    if (message) return false;
    if (grown) main = *grown;
    return true;
}

// Scenario 1: the game comes up on a real display, its board can be looked at, and the exit
// command reached through the menu mnemonics ends it and writes the settings.
void TestX11::startUpShowsBoardAndMenuExits() {
    QTemporaryDir folder;
    prepareFolder(folder);
    if (QTest::currentTestFailed()) return;
    startGame(folder.path());
    if (QTest::currentTestFailed()) return;

    // The first window is the note about the missing hall of fame, the board comes after it.
    const QList<Window> first = waitForFirstWindow();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(first[0].geometry.width(), kMessageWidth);
    key(first[0], QStringLiteral("Return"));
    const Window main = waitForMain();
    QVERIFY(main.id);
    QVERIFY2(main.geometry.height() > kBoardHeightRow0, "the board has no room for its menu bar");

    if (!QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()) {
        const QString shot = QDir(QStringLiteral(ARVURI_SCREENSHOT_DIR)).filePath(QStringLiteral("x11-board.png"));
        int exitCode = 0;
        run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, &exitCode);
        QCOMPARE(exitCode, 0);
        qInfo("screenshot of the board: %s", qPrintable(shot));
    }

    key(main, QStringLiteral("alt+p o"));  // "&Peli" > "P&oistu"
    int exitCode = -1;
    QVERIFY2(gameEnds(&exitCode), "the exit command did not end the game");
    QCOMPARE(exitCode, 0);
    QCOMPARE(readFile(folder.filePath(QStringLiteral("Initialize.dat"))), QByteArray("\0\0", 2));
}

// Scenario 2: a first start without files, a move and a checked row, then a second start with a
// hand-made hall of fame and a game played to its end and into the top-10 list.
void TestX11::wholeGameToHallOfFame() {
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        QSKIP("import is not installed; looking at the board needs the package imagemagick");
    QTemporaryDir folder;
    prepareFolder(folder);
    if (QTest::currentTestFailed()) return;
    const QString hallOfFame = folder.filePath(QStringLiteral("HallOfFame.dat"));
    const QString settings = folder.filePath(QStringLiteral("Initialize.dat"));

    // --- First start: the hall-of-fame message comes before the board, then the file is made.
    startGame(folder.path());
    if (QTest::currentTestFailed()) return;
    const QList<Window> first = waitForFirstWindow();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(first.size(), 1);
    QCOMPARE(first[0].geometry.width(), kMessageWidth);
    const int messageHeight = first[0].geometry.height();  // a message with OK only
    QVERIFY(!QFileInfo::exists(hallOfFame));
    key(first[0], QStringLiteral("Return"));
    Window main = waitForMain();
    QVERIFY(main.id);
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(hallOfFame).size(), qint64(306), kTimeoutMs);
    const QList<HallOfFameEntry> builtIn = parseHallOfFame(readFile(hallOfFame));
    QCOMPARE(builtIn.size(), 10);
    const QList<QByteArray> names = {"Zazu", "Vozu", "Dodar", "Rirav", "Dizu", "Veviz", "Vozod", "Daviv", "Revu", "Veruv"};
    const QList<int> points = {10000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 500};
    const QList<int> levels = {10, 8, 7, 6, 6, 6, 5, 4, 3, 1};
    const QRegularExpression stamp(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"));
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(builtIn[i].name, names[i]);
        QCOMPARE(builtIn[i].points, points[i]);
        QCOMPARE(builtIn[i].level, levels[i]);
        QVERIFY2(stamp.match(QString::fromLatin1(builtIn[i].date)).hasMatch(), builtIn[i].date.constData());
        QCOMPARE(builtIn[i].date, builtIn[0].date);
    }

    // A left click steps the first slot of row 0 to the next pattern, a right click back again.
    const int menuBar = main.geometry.height() - kBoardHeightRow0;
    const QRect slot(88, menuBar + 40, 24, 22);
    const QByteArray shown = grab(main, slot);
    QVERIFY2(shown.size() == 24 * 22 * 3, "no picture of the slot from import");
    click(main, slot.center(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(grab(main, slot) != shown, kTimeoutMs);
    click(main, slot.center(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(grab(main, slot), shown, kTimeoutMs);
    click(main, slot.center(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(grab(main, slot) != shown, kTimeoutMs);

    // Return checks the row; a wrong guess opens the next row and the window grows by one row.
    // A lucky guess (1 in 64) brings the level-change message instead; past it, try again.
    bool grew = false;
    for (int attempt = 0; attempt < 3 && !grew; ++attempt) {
        grew = checkRow(main);
        if (QTest::currentTestFailed()) return;
        if (!grew) {
            const std::optional<Window> levelChange = dialog();
            QVERIFY(levelChange);
            key(*levelChange, QStringLiteral("Return"));
            QTRY_VERIFY_WITH_TIMEOUT(!dialog(), kTimeoutMs);
            main = waitForMain();
        }
    }
    QVERIFY(grew);

    key(main, QStringLiteral("ctrl+p"));
    int exitCode = -1;
    QVERIFY2(gameEnds(&exitCode), "Ctrl+P did not end the game");
    QCOMPARE(exitCode, 0);
    QCOMPARE(readFile(settings), QByteArray("\0\0", 2));

    // --- Second start: a table of negative results, so that whatever the game ends with
    // reaches the list.
    QList<HallOfFameEntry> negative;
    for (int i = 0; i < 10; ++i)
        negative.append({"Pelaaja " + QByteArray::number(i + 1), -100 * (i + 1), qint16(i + 1), "01.02.2003 04:05"});
    negative[3].name = "\xC4ij\xE4";  // "Äijä" in Windows-1252
    {
        QFile file(hallOfFame);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(hallOfFameBytes(negative)) > 0);
    }
    const QByteArray negativeBytes = readFile(hallOfFame);

    startGame(folder.path());
    if (QTest::currentTestFailed()) return;
    const QList<Window> second = waitForFirstWindow();
    if (QTest::currentTestFailed()) return;
    // The table was read without complaint: the board is the first and only window.
    QCOMPARE(second.size(), 1);
    QCOMPARE(second[0].geometry.width(), kMainWidth);
    main = second[0];
    const int row0Height = main.geometry.height();

    // Return checks the same guess again and again (each new row is a copy of the last); eight
    // wrong rows in one round end the game. A solved code brings a level-change message with OK.
    int row = 0, levelChanges = 0;
    bool gameOver = false;
    std::optional<Window> nameEntry;
    for (int guesses = 0; guesses < 80 && !gameOver; ++guesses) {
        const bool grewByRow = checkRow(main);
        if (QTest::currentTestFailed()) return;
        if (grewByRow) {
            ++row;
            QVERIFY(row <= 7);
            continue;
        }
        const std::optional<Window> message = dialog();
        QVERIFY(message);
        QCOMPARE(message->geometry.height(), messageHeight);
        key(*message, QStringLiteral("Return"));
        // After the last row the message is either the game over, followed by the name entry
        // (taller), or a level change, after which the board is back at its first row.
        std::optional<Window> next;
        QTRY_VERIFY_WITH_TIMEOUT(
            ((nameEntry = dialog()) && nameEntry->geometry.height() > message->geometry.height()) ||
                (!(next = dialog()) && (next = windowOfWidth(kMainWidth)) && next->geometry.height() == row0Height),
            kTimeoutMs);
        if (nameEntry && nameEntry->geometry.height() > message->geometry.height()) {
            QCOMPARE(row, 7);
            gameOver = true;
        } else {
            nameEntry.reset();
            ++levelChanges;
            row = 0;
            main = waitForMain();
        }
    }
    QVERIFY2(gameOver, "the game did not end");
    qInfo("game over after %d level change(s)", levelChanges);
    QVERIFY(windows(kTop10Title).isEmpty());

    // The name box takes the focus 50 ms after the dialog opens; Return would do nothing there.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(nameEntry->id)});
    QTest::qWait(200);
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                                    QStringLiteral("Testaaja")});
    click(*nameEntry, QPoint(180, 108), 1);  // "OK"

    if (levelChanges == 0) {
        // Nothing was won: the total is 0, which qualifies against this table but is no valid
        // result (zero points), so writing the table stops at it: the write error comes up and
        // the file keeps its old contents.
        std::optional<Window> error;
        QTRY_VERIFY_WITH_TIMEOUT((error = dialog()) && error->geometry.height() == messageHeight, kTimeoutMs);
        QVERIFY(windows(kTop10Title).isEmpty());
        QCOMPARE(readFile(hallOfFame), negativeBytes);
        key(*error, QStringLiteral("Return"));
    }

    QTRY_VERIFY_WITH_TIMEOUT(!windows(kTop10Title).isEmpty(), kTimeoutMs);
    const Window top10 = windows(kTop10Title).value(0);
    QVERIFY(!dialog());
    if (levelChanges > 0) {
        // Points were won: the new result heads the table and the last old one drops out.
        const QList<HallOfFameEntry> saved = parseHallOfFame(readFile(hallOfFame));
        QCOMPARE(saved.size(), 10);
        QCOMPARE(saved[0].name, QByteArray("Testaaja"));
        QVERIFY(saved[0].points > 0);
        QCOMPARE(saved[0].level, qint16(1 + levelChanges));
        QVERIFY2(stamp.match(QString::fromLatin1(saved[0].date)).hasMatch(), saved[0].date.constData());
        QCOMPARE(saved.mid(1), negative.mid(0, 9));
    }
    key(top10, QStringLiteral("Return"));  // "Jatka"
    QTRY_VERIFY_WITH_TIMEOUT(windows(kTop10Title).isEmpty(), kTimeoutMs);

    main = waitForMain();
    key(main, QStringLiteral("ctrl+p"));
    QVERIFY2(gameEnds(&exitCode), "Ctrl+P did not end the game");
    QCOMPARE(exitCode, 0);
    QCOMPARE(readFile(settings), QByteArray("\0\0", 2));
}

QTEST_GUILESS_MAIN(TestX11)
#include "tst_x11.moc"
