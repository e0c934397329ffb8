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

#include "x_session.h"

using e2e::hallOfFameBytes;
using e2e::HallOfFameEntry;
using e2e::kTimeoutMs;
using e2e::readFile;
using e2e::uncleanEnd;
using e2e::Window;

namespace {

constexpr int kMainWidth = 430;        // 6456 twips
constexpr int kMessageWidth = 232;     // 3480 twips
constexpr int kRowHeight = 32;         // 480 twips
constexpr int kBoardHeightRow0 = 135;  // 2650 - 630 twips below the menu bar
const QString kTitle = QStringLiteral("^Arvuri$");
const QString kTop10Title = QStringLiteral("^Arvuri - Top 10 Tulokset$");

template <typename T> std::optional<T> readLittleEndian(const QByteArray& bytes, qsizetype& pos) {
    if (pos + qsizetype(sizeof(T)) > bytes.size()) return std::nullopt;
    T value;
    std::memcpy(&value, bytes.constData() + pos, sizeof(T));
    pos += sizeof(T);
    return value;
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
    // Both the board and the message dialog are titled "Arvuri"; their widths tell them apart.
    std::optional<Window> windowOfWidth(int width) { return x_.windowOfWidth(kTitle, width); }
    std::optional<Window> dialog() { return windowOfWidth(kMessageWidth); }

    void prepareFolder(QTemporaryDir& folder);
    void startGame(const QString& folder);
    bool gameEnds(int* exitCode);
    Window waitForMain();
    QList<Window> waitForFirstWindow();
    // Checks the row in play: returns true when the window grew by one row, false when a message
    // came up instead (the guess solved the code, or it was the last row).
    bool checkRow(Window& main);

    e2e::XSession x_;  // no window manager
    std::unique_ptr<QProcess> game_;
};

void TestX11::initTestCase() {
    const QString missing = e2e::missingTool(
        {{QStringLiteral("Xvfb"), QStringLiteral("xvfb")}, {QStringLiteral("xdotool"), QStringLiteral("xdotool")}});
    if (!missing.isEmpty()) QSKIP(qPrintable(missing));
    QVERIFY(QFileInfo(QStringLiteral(ARVURI_EXECUTABLE)).isExecutable());
    const QString why = x_.start(false);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void TestX11::cleanupTestCase() {
    cleanup();
    x_.stop();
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
    const QString copied = e2e::copyGame(QStringLiteral(ARVURI_EXECUTABLE), folder.path(),
                                         {QStringLiteral("0.wav"), QStringLiteral("1.wav"), QStringLiteral("2.wav"),
                                          QStringLiteral("3.wav"), QStringLiteral("README.TXT")});
    QVERIFY2(copied.isEmpty(), qPrintable(copied));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("runtime")));
    QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void TestX11::startGame(const QString& folder) {
    game_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = x_.environment();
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
    const QString unclean = uncleanEnd(*game_);
    if (!unclean.isEmpty()) qWarning("%s", qPrintable(unclean));
    if (game_->state() != QProcess::NotRunning) return false;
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
        QTRY_VERIFY_WITH_TIMEOUT(!(found = x_.windows(kTitle)).isEmpty() || game_->state() == QProcess::NotRunning,
                                 kTimeoutMs);
        QVERIFY2(!found.isEmpty(), "the game ended without showing a window");
    }();
    return found;
}

bool TestX11::checkRow(Window& main) {
    const int before = main.geometry.height();
    x_.key(main, QStringLiteral("Return"));
    std::optional<Window> grown, message;
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT((message = dialog()) || ((grown = windowOfWidth(kMainWidth)) &&
                                                          grown->geometry.height() == before + kRowHeight),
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
    x_.key(first[0], QStringLiteral("Return"));
    const Window main = waitForMain();
    QVERIFY(main.id);
    QVERIFY2(main.geometry.height() > kBoardHeightRow0, "the board has no room for its menu bar");

    if (!QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()) {
        const QString shot = QDir(QStringLiteral(ARVURI_SCREENSHOT_DIR)).filePath(QStringLiteral("x11-board.png"));
        int exitCode = 0;
        x_.run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, &exitCode);
        QCOMPARE(exitCode, 0);
        qInfo("screenshot of the board: %s", qPrintable(shot));
    }

    x_.key(main, QStringLiteral("alt+p o"));  // "&Peli" > "P&oistu"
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
    x_.key(first[0], QStringLiteral("Return"));
    Window main = waitForMain();
    QVERIFY(main.id);
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(hallOfFame).size(), qint64(306), kTimeoutMs);
    const QList<HallOfFameEntry> builtIn = parseHallOfFame(readFile(hallOfFame));
    QCOMPARE(builtIn.size(), 10);
    const QList<QByteArray> names = {"Zazu",  "Vozu",  "Dodar", "Rirav", "Dizu",
                                     "Veviz", "Vozod", "Daviv", "Revu",  "Veruv"};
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
    const QByteArray shown = x_.grab(main, slot);
    QVERIFY2(shown.size() == 24 * 22 * 3, "no picture of the slot from import");
    x_.click(main, slot.center(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(x_.grab(main, slot) != shown, kTimeoutMs);
    x_.click(main, slot.center(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(x_.grab(main, slot), shown, kTimeoutMs);
    x_.click(main, slot.center(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(x_.grab(main, slot) != shown, kTimeoutMs);

    // Return checks the row; a wrong guess opens the next row and the window grows by one row.
    // A lucky guess (1 in 64) brings the level-change message instead; past it, try again.
    bool grew = false;
    for (int attempt = 0; attempt < 3 && !grew; ++attempt) {
        grew = checkRow(main);
        if (QTest::currentTestFailed()) return;
        if (!grew) {
            const std::optional<Window> levelChange = dialog();
            QVERIFY(levelChange);
            x_.key(*levelChange, QStringLiteral("Return"));
            QTRY_VERIFY_WITH_TIMEOUT(!dialog(), kTimeoutMs);
            main = waitForMain();
        }
    }
    QVERIFY(grew);

    x_.key(main, QStringLiteral("ctrl+p"));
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
    bool gameOver = false, nothingWon = false;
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
        x_.key(*message, QStringLiteral("Return"));
        // After the last row the message is either the game over, followed by the name entry
        // (taller), or a level change, after which the board is back at its first row.
        // A game over with nothing won asks no name: the board stays as it is.
        const bool maybeNothingWon = row == 7 && levelChanges == 0;
        std::optional<Window> next;
        QTRY_VERIFY_WITH_TIMEOUT(((nameEntry = dialog()) &&
                                  nameEntry->geometry.height() > message->geometry.height()) ||
                                     (!(next = dialog()) && (next = windowOfWidth(kMainWidth)) &&
                                      (next->geometry.height() == row0Height || maybeNothingWon)),
                                 kTimeoutMs);
        const auto levelChangeShows = [&] {
            const std::optional<Window> board = windowOfWidth(kMainWidth);
            return dialog().has_value() || (board && board->geometry.height() == row0Height);
        };
        if (nameEntry && nameEntry->geometry.height() > message->geometry.height()) {
            QCOMPARE(row, 7);
            gameOver = true;
        } else if (maybeNothingWon && !e2e::waitUntil(levelChangeShows, 1000)) {
            gameOver = nothingWon = true;
        } else {
            nameEntry.reset();
            ++levelChanges;
            row = 0;
            main = waitForMain();
        }
    }
    QVERIFY2(gameOver, "the game did not end");
    qInfo("game over after %d level change(s)", levelChanges);
    QVERIFY(x_.windows(kTop10Title).isEmpty());
    if (nothingWon) {
        // Nothing was won: the total is 0, which this table's tenth place would let in, but the
        // file holds no result without points. No name is asked and the file keeps its table.
        QVERIFY(!dialog());
        QCOMPARE(readFile(hallOfFame), negativeBytes);
        main = waitForMain();
        x_.key(main, QStringLiteral("ctrl+p"));
        QVERIFY2(gameEnds(&exitCode), "Ctrl+P did not end the game");
        QCOMPARE(exitCode, 0);
        return;
    }

    // The name box takes the focus 50 ms after the dialog opens; Return would do nothing there.
    x_.run(QStringLiteral("xdotool"),
           {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(nameEntry->id)});
    QTest::qWait(200);
    x_.run(QStringLiteral("xdotool"),
           {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Testaaja")});
    x_.click(*nameEntry, QPoint(180, 108), 1);  // "OK"

    QTRY_VERIFY_WITH_TIMEOUT(!x_.windows(kTop10Title).isEmpty(), kTimeoutMs);
    const Window top10 = x_.windows(kTop10Title).value(0);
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
    x_.key(top10, QStringLiteral("Return"));  // "Jatka"
    QTRY_VERIFY_WITH_TIMEOUT(x_.windows(kTop10Title).isEmpty(), kTimeoutMs);

    main = waitForMain();
    x_.key(main, QStringLiteral("ctrl+p"));
    QVERIFY2(gameEnds(&exitCode), "Ctrl+P did not end the game");
    QCOMPARE(exitCode, 0);
    QCOMPARE(readFile(settings), QByteArray("\0\0", 2));
}

QTEST_GUILESS_MAIN(TestX11)
#include "tst_x11.moc"
