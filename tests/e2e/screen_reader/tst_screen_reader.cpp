// The built game played by ear: Orca reads it on a desktop of the test's own (Xvfb, openbox,
// session bus, AT-SPI bus, sound server), sounds on. The test presses keys and decides every
// guess only from what Orca said: the pattern of each slot it steps, the counts after each
// Enter. It solves level 1 that way, then checks the menus and the name entry by ear.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <map>
#include <memory>

#include "screen_reader.h"
#include "x_session.h"

using e2e::kTimeoutMs;
using e2e::readFile;
using e2e::uncleanEnd;

namespace {

// The patterns by code, as the game names them.
const QStringList kPatterns = {QStringLiteral("kello"),     QStringLiteral("avain"), QStringLiteral("surullinen naama"),
                               QStringLiteral("hymynaama"), QStringLiteral("sydän"), QStringLiteral("pata"),
                               QStringLiteral("risti"),     QStringLiteral("ruutu")};
constexpr int kCodes = 64;  // every code of two slots
using Code = std::array<int, 2>;
Code codeOf(int index) { return {index / 8, index % 8}; }

// The counts a guess earns against a code: 10 x right place + right pattern in the wrong place.
int counts(const Code& guess, const Code& code) {
    int right = 0, common = 0;
    for (int k = 0; k < 2; ++k) right += guess[k] == code[k];
    for (int pattern = 0; pattern < 8; ++pattern) {
        int inGuess = 0, inCode = 0;
        for (int k = 0; k < 2; ++k) {
            inGuess += guess[k] == pattern;
            inCode += code[k] == pattern;
        }
        common += std::min(inGuess, inCode);
    }
    return 10 * right + common - right;
}

// The guess whose worst answer leaves the fewest codes (one still possible when that ties): it
// solves any two-slot code within six rows.
Code nextGuess(const QList<Code>& possible) {
    if (possible.size() == 1) return possible.front();
    Code best{};
    int bestWorst = kCodes + 1;
    bool bestPossible = false;
    for (int i = 0; i < kCodes; ++i) {
        const Code guess = codeOf(i);
        std::map<int, int> answers;
        int worst = 0;
        for (const Code& code : possible) worst = std::max(worst, ++answers[counts(guess, code)]);
        const bool isPossible = possible.contains(guess);
        if (worst < bestWorst || (worst == bestWorst && isPossible && !bestPossible)) {
            best = guess;
            bestWorst = worst;
            bestPossible = isPossible;
        }
    }
    return best;
}

}  // namespace

class TestScreenReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void levelOneByEar();
    void nameEntryByEar();

private:
    void prepareFolder(QTemporaryDir& folder);
    void startGame(const QString& folder);
    // Presses keys and returns how much Orca had said before.
    int press(const QString& keys);
    // Waits for an utterance from index from on; fails the test with what Orca said instead.
    QRegularExpressionMatch hear(const QString& pattern, int from);
    // The slot with the focus as Orca names it: "Arvaus 2, paikka 1 kello spin button".
    struct Slot {
        int row = 0, place = 0, pattern = -1;
    };
    Slot slotIn(const QRegularExpressionMatch& match) const;
    // Steps the focused slot from its pattern to another, by the arrow keys or a digit, and
    // hears the new pattern.
    void setPattern(int from, int to);
    // Alt and the menu's letter, and its first item heard.
    void openMenu(const QString& letter, const QString& firstItem);
    // Plays the level in play from the focused slot to its solution, deciding each guess only
    // from what Orca says; returns what it said after the solving Enter.
    QString solveByEar(Slot at);

    e2e::XSession x_;
    e2e::ScreenReader reader_;
    std::unique_ptr<QProcess> game_;
};

// QCOMPARE for a function that returns a value.
#define QCOMPARE_OR_EMPTY(actual, expected)                                                        \
    do {                                                                                           \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__)) return {}; \
    } while (false)

const QString kSlotSpoken = QStringLiteral("Arvaus (\\d), paikka (\\d) (.+) spin button\\.?$");

void TestScreenReader::initTestCase() {
    QString missing = e2e::missingTool({{QStringLiteral("Xvfb"), QStringLiteral("xvfb")},
                                        {QStringLiteral("xdotool"), QStringLiteral("xdotool")},
                                        {QStringLiteral("openbox"), QStringLiteral("openbox")},
                                        {QStringLiteral("xprop"), QStringLiteral("x11-utils")}});
    if (missing.isEmpty()) missing = e2e::ScreenReader::missingTool();
    if (!missing.isEmpty()) QSKIP(qPrintable(missing));
    QVERIFY(QFileInfo(QStringLiteral(ARVURI_EXECUTABLE)).isExecutable());
    const QString why = x_.start(true);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const QString readerWhy = reader_.start(x_);
    // Orca runs once per user: one already running elsewhere keeps ours from starting.
    if (readerWhy.contains(QStringLiteral("already running"))) QSKIP(qPrintable(readerWhy));
    QVERIFY2(readerWhy.isEmpty(), qPrintable(readerWhy));
    x_.setToolVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       reader_.environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
}

void TestScreenReader::cleanupTestCase() {
    cleanup();
    reader_.stop();
    x_.stop();
}

void TestScreenReader::cleanup() {
    if (QTest::currentTestFailed()) {
        qInfo("%s", qPrintable(reader_.lastSaid(30)));
        const QString log = QDir(QStringLiteral(ARVURI_LOG_DIR))
                                .filePath(QStringLiteral("orca-%1.log").arg(QTest::currentTestFunction()));
        if (reader_.saveLog(log)) qInfo("what Orca logged: %s", qPrintable(log));
        if (game_) qInfo("game output: %s", game_->readAll().constData());
    }
    if (game_ && game_->state() != QProcess::NotRunning) {
        game_->kill();
        game_->waitForFinished(kTimeoutMs);
    }
    game_.reset();
}

void TestScreenReader::prepareFolder(QTemporaryDir& folder) {
    QVERIFY(folder.isValid());
    const QString copied = e2e::copyGame(QStringLiteral(ARVURI_EXECUTABLE), folder.path(),
                                         {QStringLiteral("0.wav"), QStringLiteral("1.wav"), QStringLiteral("2.wav"),
                                          QStringLiteral("3.wav"), QStringLiteral("README.TXT")});
    QVERIFY2(copied.isEmpty(), qPrintable(copied));
    // Sounds on, as a player who hears the game has them.
    QVERIFY(e2e::writeFile(folder.filePath(QStringLiteral("Initialize.dat")), QByteArray("\xFF\xFF", 2)));
}

void TestScreenReader::startGame(const QString& folder) {
    game_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = reader_.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    game_->setProcessEnvironment(environment);
    game_->setWorkingDirectory(folder);
    game_->setProcessChannelMode(QProcess::MergedChannels);
    game_->start(QDir(folder).filePath(QFileInfo(QStringLiteral(ARVURI_EXECUTABLE)).fileName()), {});
    QVERIFY2(game_->waitForStarted(kTimeoutMs), qPrintable(game_->errorString()));
}

int TestScreenReader::press(const QString& keys) {
    const int before = int(reader_.said().size());
    x_.type(keys);
    return before;
}

QRegularExpressionMatch TestScreenReader::hear(const QString& pattern, int from) {
    const QRegularExpression expression(pattern);
    const int at = reader_.waitFor(expression, from, 3 * kTimeoutMs);
    if (at < 0) {
        QTest::qFail(qPrintable(QStringLiteral("Orca never said /%1/. %2").arg(pattern, reader_.lastSaid())), __FILE__,
                     __LINE__);
        return {};
    }
    return expression.match(reader_.said().at(at));
}

TestScreenReader::Slot TestScreenReader::slotIn(const QRegularExpressionMatch& match) const {
    if (!match.hasMatch()) return {};
    return {match.captured(1).toInt(), match.captured(2).toInt(), int(kPatterns.indexOf(match.captured(3)))};
}

void TestScreenReader::setPattern(int from, int to) {
    if (from == to) return;
    QString key = QString::number(to + 1);  // a digit picks the pattern
    if (to == (from + 1) % 8) key = QStringLiteral("Up");
    if (to == (from + 7) % 8) key = QStringLiteral("Down");
    hear(QLatin1Char('^') + QRegularExpression::escape(kPatterns[to]) + QLatin1Char('$'), press(key));
}

void TestScreenReader::openMenu(const QString& letter, const QString& firstItem) {
    // Alt goes to the application only once the screen reader has seen it, while the letter is
    // a shortcut that goes at once: Alt is held a moment first, or the menu opens and shuts.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int from = int(reader_.said().size());
        x_.run(QStringLiteral("xdotool"),
               {QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("sleep"), QStringLiteral("0.3"),
                QStringLiteral("key"), letter, QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("keyup"),
                QStringLiteral("alt")});
        if (reader_.waitFor(QRegularExpression(QLatin1Char('^') + firstItem), from, 3000) >= 0) return;
        press(QStringLiteral("Escape"));
    }
    QFAIL(qPrintable(QStringLiteral("Alt+%1 never opened the menu. ").arg(letter) + reader_.lastSaid()));
}

QString TestScreenReader::solveByEar(Slot at) {
    QList<Code> possible;
    for (int i = 0; i < kCodes; ++i) possible << codeOf(i);
    std::array<int, 2> shown{-1, -1};  // the patterns heard in the row in play
    shown[at.place - 1] = at.pattern;
    bool solved = false;
    QString news;
    for (int row = 1; row <= 8 && !solved; ++row) {
        const Code guess = nextGuess(possible);
        // Each slot of the row: move there (Orca names it and its pattern), then set it by ear.
        for (int place = 1; place <= 2; ++place) {
            if (at.place != place) {
                at = slotIn(hear(QStringLiteral("^") + kSlotSpoken,
                                 press(place > at.place ? QStringLiteral("Right") : QStringLiteral("Left"))));
                if (QTest::currentTestFailed()) return {};
                QCOMPARE_OR_EMPTY(at.place, place);
                shown[place - 1] = at.pattern;
            }
            setPattern(shown[place - 1], guess[place - 1]);
            if (QTest::currentTestFailed()) return {};
            shown[place - 1] = guess[place - 1];
        }
        // Enter: the counts come first, then the slot the focus moved to.
        const QRegularExpressionMatch result = hear(
            QStringLiteral("^(?:notification )?Arvaus %1: (\\d) oikein, (\\d) väärässä paikassa\\. (.*)$").arg(row),
            press(QStringLiteral("Return")));
        if (QTest::currentTestFailed()) return {};
        const int heard = 10 * result.captured(1).toInt() + result.captured(2).toInt();
        QList<Code> still;
        for (const Code& code : possible)
            if (counts(guess, code) == heard) still << code;
        possible = still;
        if (possible.isEmpty()) QTest::qFail("the counts heard fit no code", __FILE__, __LINE__);
        if (QTest::currentTestFailed()) return {};
        solved = heard == 20;
        news = result.captured(3);
        if (!solved) {
            // The new row is a copy of the guess just checked.
            at = slotIn(QRegularExpression(kSlotSpoken).match(news));
            QCOMPARE_OR_EMPTY(at.row, row + 1);
            shown = {guess[0], guess[1]};
            QCOMPARE_OR_EMPTY(at.pattern, shown[at.place - 1]);
        }
    }
    if (!solved) QTest::qFail("the level was not solved in eight rows", __FILE__, __LINE__);
    return news;
}

void TestScreenReader::levelOneByEar() {
    QTemporaryDir folder;
    prepareFolder(folder);
    if (QTest::currentTestFailed()) return;
    const int started = int(reader_.said().size());
    startGame(folder.path());
    if (QTest::currentTestFailed()) return;

    // The first start: no hall of fame yet, and the message says so.
    hear(QStringLiteral("^Arvuri dialog Virhe tiedoston HallOfFame.dat lukemisessa"), started);
    hear(QStringLiteral("^OK push button"), started);
    if (QTest::currentTestFailed()) return;
    Slot at = slotIn(hear(QStringLiteral("^") + kSlotSpoken, press(QStringLiteral("Return"))));
    if (QTest::currentTestFailed()) return;
    QCOMPARE(at.row, 1);

    const QString news = solveByEar(at);
    if (QTest::currentTestFailed()) return;
    // The level-change notice stood only while its tune played; it is read again with the first
    // slot of level 2 (or announced, when the focus is back on the slot it left).
    QVERIFY2(news.contains(QStringLiteral("Onneksi olkoon! Arvasit oikein.")) &&
                 news.contains(QStringLiteral("Ladataan taso 2.")),
             qPrintable(news));

    // T: the pot, the points and the level, heard as a notification.
    const QRegularExpressionMatch status =
        hear(QStringLiteral("^notification Potti (\\d+), pisteet (\\d+), taso 2\\.$"), press(QStringLiteral("t")));
    if (QTest::currentTestFailed()) return;
    QVERIFY(status.captured(2).toInt() > 0);

    // The menu: "Äänet" heard as on, chosen, and heard as off.
    for (const QString& state : {QStringLiteral("checked"), QStringLiteral("not checked")}) {
        openMenu(QStringLiteral("p"), QStringLiteral("Uusi Peli"));
        if (QTest::currentTestFailed()) return;
        int from = 0, found = -1;
        for (int step = 0; step < 8 && found < 0; ++step) {
            from = press(QStringLiteral("Down"));
            hear(QStringLiteral("."), from);  // whatever comes next
            found = reader_.waitFor(QRegularExpression(QStringLiteral("^Äänet check box")), from, 1000);
        }
        QVERIFY2(found >= 0, qPrintable(reader_.lastSaid()));
        QCOMPARE(reader_.said().at(found), QStringLiteral("Äänet check box %1.").arg(state));
        press(QStringLiteral("Return"));
        hear(kSlotSpoken, found);  // back on the board
        if (QTest::currentTestFailed()) return;
    }

    // The top-10 list and the about window, opened from the second slot: the list is read with
    // "Jatka", and closing either window brings the focus back to that slot.
    if (slotIn(QRegularExpression(kSlotSpoken).match(news)).place != 2) {
        QCOMPARE(slotIn(hear(QStringLiteral("^") + kSlotSpoken, press(QStringLiteral("Right")))).place, 2);
    }
    openMenu(QStringLiteral("p"), QStringLiteral("Uusi Peli"));
    if (QTest::currentTestFailed()) return;
    int opened = press(QStringLiteral("t"));
    hear(QStringLiteral("^Jatka push button"), opened);
    hear(QStringLiteral("^1\\. Zazu, 10000 pistettä, taso 10"), opened);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(slotIn(hear(QStringLiteral("^") + kSlotSpoken, press(QStringLiteral("Return")))).place, 2);
    openMenu(QStringLiteral("o"), QStringLiteral("Näytä LUEMINUT.TXT"));
    if (QTest::currentTestFailed()) return;
    opened = press(QStringLiteral("t"));
    hear(QStringLiteral("^Tietoja Arvurista dialog"), opened);
    hear(QStringLiteral("^OK push button"), opened);
    if (QTest::currentTestFailed()) return;
    // Tab past "System info..." to the links.
    hear(QStringLiteral("arvuri@example.org"), press(QStringLiteral("Tab Tab")));
    QCOMPARE(slotIn(hear(QStringLiteral("^") + kSlotSpoken, press(QStringLiteral("Escape")))).place, 2);
    if (QTest::currentTestFailed()) return;

    // Pause: its message is heard, OK goes back to the board.
    const int from = int(reader_.said().size());
    press(QStringLiteral("F12"));
    hear(QStringLiteral("Peli pysäytetty. Jatka painamalla OK."), from);
    hear(QStringLiteral("^OK push button"), from);
    if (QTest::currentTestFailed()) return;
    hear(kSlotSpoken, press(QStringLiteral("Return")));
    if (QTest::currentTestFailed()) return;

    press(QStringLiteral("ctrl+p"));  // the exit command
    const QString unclean = uncleanEnd(*game_);
    QVERIFY2(unclean.isEmpty(), qPrintable(unclean));
    // Switched off and on again: still on.
    QCOMPARE(readFile(folder.filePath(QStringLiteral("Initialize.dat"))), QByteArray("\xFF\xFF", 2));
}

void TestScreenReader::nameEntryByEar() {
    QTemporaryDir folder;
    prepareFolder(folder);
    if (QTest::currentTestFailed()) return;
    // A hall of fame that any game with points enters.
    QList<e2e::HallOfFameEntry> table;
    for (int i = 0; i < 10; ++i) table.append({"Alku", 1, 1, "01.01.2026 12:00"});
    QVERIFY(e2e::writeFile(folder.filePath(QStringLiteral("HallOfFame.dat")), e2e::hallOfFameBytes(table)));
    const int started = int(reader_.said().size());
    startGame(folder.path());
    if (QTest::currentTestFailed()) return;
    const Slot at = slotIn(hear(QStringLiteral("^") + kSlotSpoken, started));
    if (QTest::currentTestFailed()) return;
    solveByEar(at);  // level 1 brings the points
    if (QTest::currentTestFailed()) return;

    // Then Enter on an unchanged row until the game is over (a row that happens to solve a
    // level only moves the game on).
    int gameOver = -1;
    for (int presses = 0; presses < 40 && gameOver < 0; ++presses) {
        const int from = press(QStringLiteral("Return"));
        hear(QStringLiteral("oikein, \\d väärässä paikassa|Peli loppu!"), from);
        if (QTest::currentTestFailed()) return;
        gameOver = reader_.waitFor(QRegularExpression(QStringLiteral("Peli loppu! Sait yhteensä \\d+ pistettä")), from,
                                   500);
    }
    QVERIFY2(gameOver >= 0, qPrintable(reader_.lastSaid()));
    hear(QStringLiteral("^OK push button"), gameOver);
    if (QTest::currentTestFailed()) return;

    // The name entry: its message, then the name box by its name, with the way on.
    int from = press(QStringLiteral("Return"));
    hear(QStringLiteral("Onneksi olkoon, pääsit TOP 10 -listalle!"), from);
    hear(QStringLiteral("^Nimi text"), from);
    if (QTest::currentTestFailed()) return;
    x_.run(QStringLiteral("xdotool"),
           {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("Kuulija")});
    hear(QStringLiteral("^OK push button"), press(QStringLiteral("Tab")));
    if (QTest::currentTestFailed()) return;
    from = press(QStringLiteral("Return"));
    hear(QStringLiteral("^Arvuri - Top 10 Tulokset dialog"), from);
    hear(QStringLiteral("^1\\. Kuulija, \\d+ pistettä, taso \\d+"), from);  // the list, with "Jatka"
    if (QTest::currentTestFailed()) return;
    QVERIFY(readFile(folder.filePath(QStringLiteral("HallOfFame.dat"))).mid(2, 7) == "Kuulija");
    press(QStringLiteral("Return"));
}

QTEST_MAIN(TestScreenReader)
#include "tst_screen_reader.moc"
