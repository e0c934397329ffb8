// Whole games played against the scripted host: rounds, the pot, level changes, both ends of a
// game, the hall of fame and the new-game question.
#include <QtTest>

#include "core/layout.h"
#include "core/messages.h"
#include "fake_host.h"

using namespace arvuri;
using arvuri::testing::codes;
using arvuri::testing::enterGuess;
using arvuri::testing::FakeHost;

namespace {

// The code length of each level: 2 slots for levels 1-2, then one more after every run.
int codeLengthAt(int level) {
    // The run lengths are 2, 3, 4, 5, 6, 7 and 8 levels for codes of 2 to 8 slots. For example,
    // level 3 fails 3 <= 2 and passes 3 <= 5, so it returns 3. Level 35 returns 8, and any level
    // above 35 gives -1.
    const int lastLevelOfLength[] = {2, 5, 9, 14, 20, 27, 35};
    for (int k = 0; k < 7; ++k) {
        if (level <= lastLevelOfLength[k]) return k + 2;
    }
    return -1;
}

// Each rank holds 1000 points more than the one below it. With a tenthPoints of 500, ranks 1 to 10
// hold 9500, 8500, … 500, and the table is sorted from the highest.
HallOfFame tableWithTenthPlace(std::int32_t tenthPoints) {
    HallOfFame table;
    for (int i = 0; i < kHallOfFameSize; ++i) {
        table[i] = {"Rank" + std::to_string(i + 1), tenthPoints + (9 - i) * 1000, 1, "01.01.2026 10:00"};
    }
    return table;
}

struct Fixture {
    // host is declared before game, so it is built first. game is given host and host.store when
    // it is constructed.
    FakeHost host;
    Game game{host, host.store};

    explicit Fixture(std::int32_t tenthPoints = 500) {
        fillLevelColours(game.state);
        game.state.hallOfFame = tableWithTenthPlace(tenthPoints);
    }
    // Starts a new game whose first code is the given one.
    void newGame(const std::string& firstCode) {
        host.queueCode(codes(firstCode));
        game.uuspeli_Click();
        // Clearing the log here means that counts and indexes in a test see only what follows the
        // new game.
        host.log.clear();
    }
    void check(const std::string& guess) {
        enterGuess(game, codes(guess));
        // The guess is entered first, then the check button is pressed, just as a player would do
        // it.
        game.tarkistaArvaus_Click();
    }
    std::vector<std::string> messages() const { return host.entries("message"); }
    std::string sound(const char* file) const { return "sound /app/" + std::string(file); }
    int indexOf(const std::string& line) const {
        const auto it = std::find(host.log.begin(), host.log.end(), line);
        // This gives the position of the first matching line, or -1. Comparing two positions shows
        // which step came first.
        return it == host.log.end() ? -1 : int(it - host.log.begin());
    }
};

std::string message(int mode, const std::string& text) { return "message " + std::to_string(mode) + " " + text; }

}  // namespace

class GameFlowTest : public QObject {
    Q_OBJECT
private slots:
    void firstRoundOfNewGame() {
        Fixture f;
        // The two answer covers are visible even before any game starts.
        QVERIFY(f.game.board.vastausPic[0].visible && f.game.board.vastausPic[1].visible);
        QVERIFY(!f.game.board.vastausPic[2].visible);
        f.newGame("4 6");
        const auto& board = f.game.board;
        QCOMPARE(board.TasoLbl.caption, std::string("1"));
        QCOMPARE(board.pottiLbl.caption, std::string("1000"));
        QCOMPARE(board.pisteetLbl.caption, std::string("0"));
        for (int i = 0; i < kSlotCount; ++i) {
            QCOMPARE(board.arvausPic[i].visible, i < 2);
            QCOMPARE(int(board.arvausPic[i].picture), 0);
        }
        for (int k = 0; k < kSlotsPerRow; ++k) {
            QCOMPARE(board.vastausPic[k].visible, k < 2);
            QCOMPARE(int(board.vastausPic[k].picture), int(kCoverPicture));
            // Only the label of row 0 is shown in the first round.
            QCOMPARE(board.arvausLbl[k].visible, k == 0);
        }
        QVERIFY(board.mnuStop.enabled && board.MnuTalleta.enabled && board.tarkistaArvausEnabled);
        QVERIFY(board.Timer1.running && board.window.visible);
        for (const auto& button : board.kuviotPic) QVERIFY(button.enabled);
        // 2650 is the window height for the first row. The height grows with each row; see
        // gameLostOnEighthWrongGuess.
        QCOMPARE(board.window.heightTwips, 2650);
        QCOMPARE(int(f.game.state.secretCode[0]), 4);
        QCOMPARE(int(f.game.state.secretCode[1]), 6);
    }

    void wholeGameWon() {
        Fixture f(1000);
        std::vector<std::vector<int>> levelCodes;
        // All 35 codes are queued up front, because each solved level draws its next code at once.
        // The digits of level 1 are 3 and (3 + 5) % 8 = 0.
        for (int level = 1; level <= 35; ++level) {
            std::vector<int> code;
            for (int k = 0; k < codeLengthAt(level); ++k) code.push_back((level * 3 + k * 5) % 8);
            levelCodes.push_back(code);
            f.host.queueCode(code);
        }
        f.game.uuspeli_Click();
        std::int32_t expectedPoints = 0;
        std::uint32_t paintingsBeforeLastCheck = 0;
        for (int level = 1; level <= 35; ++level) {
            const int length = codeLengthAt(level);
            QCOMPARE(f.game.state.lastSlot + 1, length);
            QCOMPARE(int(f.game.state.levelNumber), level);
            QCOMPARE(f.game.board.TasoLbl.caption, std::to_string(level));
            // Each level starts with a pot of (length − 1) × 1000, so level 1 has 1000 and level
            // 35 has 7000. Nothing ticks the timer here, so the whole pot is banked.
            QCOMPARE(int(f.game.state.pot), (length - 1) * 1000);
            int visibleAnswers = 0;
            for (const auto& answer : f.game.board.vastausPic) visibleAnswers += answer.visible;
            QCOMPARE(visibleAnswers, length);

            f.host.log.clear();
            paintingsBeforeLastCheck = f.game.board.picTausta.paintings;
            enterGuess(f.game, levelCodes[level - 1]);
            f.game.tarkistaArvaus_Click();
            // Summed over the runs, this gives 2×1000 + 3×2000 + 4×3000 + 5×4000 + 6×5000 + 7×6000
            // + 8×7000 = 168000, the total checked below.
            expectedPoints += (length - 1) * 1000;
            QCOMPARE(f.game.state.totalPoints, expectedPoints);
            if (level < 35) {
                // Each level except the last shows exactly one message: a mode-0 level change that
                // names the banked pot and the next level.
                QCOMPARE(f.messages(),
                         std::vector<std::string>{
                             message(0, messages::levelChange(std::int16_t((length - 1) * 1000), level + 1))});
            }
        }
        QCOMPARE(expectedPoints, 168000);
        const auto shown = f.messages();
        // The last level shows the completion message with its 7000 points and then the name
        // prompt. 168000 beats every place of a table topped by 10000, so the entry takes place 1.
        QCOMPARE(shown.size(), std::size_t(2));
        QCOMPARE(shown[0], message(1, "MAHTAVAA! Pelasit kaikki tasot läpi.\r\nSait 7000 pistettä lisää."));
        QCOMPARE(shown[1], message(3, "Onneksi olkoon, pääsit TOP 10 -listalle!\r\n Anna nimesi:"));
        QCOMPARE(f.game.state.hallOfFame[0].points, 168000);
        QCOMPARE(int(f.game.state.hallOfFame[0].level), 35);
        QCOMPARE(f.game.board.pisteetLbl.caption, std::string("168000"));
        // No level 36: the game has ended.
        QCOMPARE(int(f.game.state.levelNumber), 35);
        // The final check does not repaint the background, unlike a level change.
        QCOMPARE(f.game.board.picTausta.paintings, paintingsBeforeLastCheck);
        QVERIFY(!f.game.board.Timer1.running);
        QVERIFY(!f.game.board.tarkistaArvausEnabled);
        QVERIFY(!f.game.board.mnuStop.enabled);
        QVERIFY(!f.game.board.MnuTalleta.enabled);
        for (const auto& button : f.game.board.kuviotPic) QVERIFY(!button.enabled);
        // The winning sound comes after the completion message.
        QVERIFY(f.indexOf(f.sound("2.wav")) > f.indexOf(shown[0]));
    }

    void gameLostOnEighthWrongGuess() {
        Fixture f(5000);
        // The tenth place holds 5000, so the game's 1000 points can never enter the table.
        f.newGame("3 3");
        f.host.queueCode(codes("1 2"));
        f.check("3 3");  // level 1 banks 1000
        QCOMPARE(f.game.state.totalPoints, 1000);
        f.host.log.clear();
        for (int row = 0; row < 7; ++row) {
            // The code is "1 2", so the guess "2 1" has no colour in place and both colours
            // present. Each wrong guess costs 100 from the pot of 1000, so seven of them leave
            // 300.
            f.check("2 1");
            QCOMPARE(int(f.game.state.currentRow), row + 1);
            QVERIFY(f.game.board.arvausLbl[row + 1].visible);
            QCOMPARE(f.game.board.window.heightTwips, layout::windowHeightForRow(row + 1));
        }
        QCOMPARE(f.game.board.window.heightTwips, 6010);
        QCOMPARE(f.game.board.oikeatLbl[6].caption, std::string("0"));
        QCOMPARE(f.game.board.eiKohdallaLbl[6].caption, std::string("2"));
        QCOMPARE(int(f.game.state.pot), 300);
        // Each wrong guess plays 1.wav once.
        QCOMPARE(f.host.count("sound /app/1.wav"), 7);

        // The eighth wrong guess ends the game. 3.wav plays before the game-over message, and the
        // pot is shown as 0 while the total stays at 1000.
        f.check("2 1");
        QCOMPARE(f.messages(), std::vector<std::string>{message(1, "Peli loppu! Sait yhteensä 1000 pistettä.")});
        QVERIFY(f.indexOf(f.sound("3.wav")) < f.indexOf(f.messages()[0]));
        QCOMPARE(f.game.board.pottiLbl.caption, std::string("0"));
        QCOMPARE(f.game.state.totalPoints, 1000);
        QCOMPARE(int(f.game.state.currentRow), 7);
        // The covers now show the secret "1 2".
        QCOMPARE(int(f.game.board.vastausPic[0].picture), 1);
        QCOMPARE(int(f.game.board.vastausPic[1].picture), 2);
        QVERIFY(!f.game.board.tarkistaArvausEnabled);
        QVERIFY(!f.game.board.mnuStop.enabled);
        QVERIFY(!f.game.board.Timer1.running);
        for (const auto& button : f.game.board.kuviotPic) QVERIFY(!button.enabled);
        // Indices 56 and 57 are the two slots of row 7, the last row, at 7 × 8.
        for (int i = 56; i < 58; ++i) QVERIFY(!f.game.board.arvausPic[i].enabled);
        // 1000 points do not reach a table whose tenth place has 5000.
        QCOMPARE(f.host.count("top10"), 0);
    }

    void wrongGuessCostsPot_data() {
        QTest::addColumn<int>("potBefore");
        QTest::addColumn<int>("potAfter");
        // A wrong guess takes 100 while the pot holds at least 100. So 150 becomes 50 and 100
        // becomes 0, but 99 is left as it is.
        QTest::newRow("150") << 150 << 50;
        QTest::newRow("100") << 100 << 0;
        QTest::newRow("99") << 99 << 99;
    }
    void wrongGuessCostsPot() {
        QFETCH(int, potBefore);
        QFETCH(int, potAfter);
        Fixture f;
        f.newGame("5 5");
        f.game.state.pot = std::int16_t(potBefore);
        f.game.board.pottiLbl.caption = std::to_string(potBefore);
        f.check("5 0");
        QCOMPARE(int(f.game.state.pot), potAfter);
        QCOMPARE(f.game.board.pottiLbl.caption, std::to_string(potAfter));
        QVERIFY(f.game.board.tarkistaArvausEnabled);
        // After a wrong guess, saving is disabled until the level is solved.
        QVERIFY(!f.game.board.MnuTalleta.enabled);
        // The new row opens as a copy of the guess just checked.
        QCOMPARE(int(f.game.state.guessBoard[8]), 5);
        QCOMPARE(int(f.game.board.arvausPic[9].picture), 0);
        QVERIFY(f.game.board.arvausPic[8].visible && f.game.board.arvausPic[8].enabled);
        // The rows already checked are locked.
        QVERIFY(!f.game.board.arvausPic[0].enabled);
    }

    void potDrainsToZeroAndBanksNothing() {
        Fixture f;
        f.newGame("2 2");
        f.host.queueCode(codes("0 0"));
        f.game.state.pot = 3;
        // Each tick takes 1 from the pot, and the tick that reaches 0 stops the timer.
        for (const char* shown : {"2", "1", "0"}) {
            QVERIFY(f.game.board.Timer1.running);
            f.game.Timer1_Timer();
            QCOMPARE(f.game.board.pottiLbl.caption, std::string(shown));
        }
        QVERIFY(!f.game.board.Timer1.running);
        f.game.Timer1_Timer();  // a tick already queued when the timer stopped
        QCOMPARE(int(f.game.state.pot), 0);
        // Solving with an empty pot banks 0, and the level-change message says so.
        f.check("2 2");
        QCOMPARE(f.game.state.totalPoints, 0);
        QCOMPARE(f.messages().front(), message(0, messages::levelChange(0, 2)));
    }

    void levelChange_data() {
        QTest::addColumn<bool>("soundsOn");
        QTest::newRow("sounds on") << true;
        QTest::newRow("sounds off") << false;
    }
    void levelChange() {
        QFETCH(bool, soundsOn);
        Fixture f;
        // With sounds on, the message is shown in mode 0; with sounds off it is mode 1. This is
        // checked at index 516.
        f.game.board.Mnuaanet.checked = soundsOn;
        f.newGame("6 1");
        f.host.queueCode(codes("0 7"));
        f.check("6 1");
        f.host.queueCode(codes("2 4 4"));
        f.host.log.clear();
        f.game.state.pot = 640;
        const auto paintingsBefore = f.game.board.picTausta.paintings;
        std::uint32_t paintingsAtClose = 0;
        // onClose records the paintings at the moment of "close". This shows that the background
        // is repainted only after the close.
        f.host.onClose = [&] { paintingsAtClose = f.game.board.picTausta.paintings; };
        // The banked pot reaches the points shown only once the notice about it has been read.
        std::string pointsWhileTold;
        f.host.onMessage = [&](const std::string&, MessageMode) { pointsWhileTold = f.game.board.pisteetLbl.caption; };
        f.check("0 7");

        const std::string text = "Onneksi olkoon! Arvasit oikein. Sait 640 pistettä lisää.\r\nLadataan taso 3.";
        const int shown = f.indexOf(message(soundsOn ? 0 : 1, text));
        QVERIFY(shown >= 0);
        const int played = f.indexOf(f.sound("2.wav"));
        const int closed = f.indexOf("close");
        QVERIFY(closed > shown);
        if (soundsOn) {
            // The sound plays while the message is up, between showing it and closing it. With
            // sounds off it is not played at all.
            QVERIFY(played > shown && played < closed);
        } else {
            QCOMPARE(played, -1);
        }
        // The next level may be saved before its first move; its board takes the new colour.
        QVERIFY(f.game.board.MnuTalleta.enabled);
        QCOMPARE(paintingsAtClose, paintingsBefore);
        QCOMPARE(f.game.board.picTausta.paintings, paintingsBefore + 1);
        // The new start colour comes from the level colours that fillLevelColours set.
        QCOMPARE(f.game.board.picTausta.startColour, Colour(0xFFFFC0));
        QCOMPARE(f.game.state.totalPoints, 1000 + 640);
        QCOMPARE(pointsWhileTold, std::string("1000"));
        QCOMPARE(f.game.board.pisteetLbl.caption, std::string("1640"));
        QCOMPARE(int(f.game.state.levelNumber), 3);
        QCOMPARE(f.game.state.lastSlot + 1, 3);
        // Level 3 has three slots, so its pot opens at 2000.
        QCOMPARE(int(f.game.state.pot), 2000);
        QCOMPARE(int(f.game.board.vastausPic[0].picture), int(kCoverPicture));
    }

    void hallOfFameEntry_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("tenth");
        QTest::addColumn<bool>("entered");
        // A result equal to the tenth place enters the table, and one point less does not.
        QTest::newRow("equal to tenth place") << 500 << 500 << true;
        QTest::newRow("one point less") << 499 << 500 << false;
        // The file cannot hold a result without points: it would read as a damaged table.
        QTest::newRow("no points, the tenth place below zero") << 0 << -5 << false;
    }
    void hallOfFameEntry() {
        QFETCH(int, points);
        QFETCH(int, tenth);
        QFETCH(bool, entered);
        Fixture f(tenth);
        const HallOfFame before = f.game.state.hallOfFame;
        f.newGame("1 1");
        f.host.answers = {"", "", "Zed"};
        f.game.state.totalPoints = points;
        // With the pot at 0, eight wrong checks end the game and leave the points as set.
        f.game.state.pot = 0;
        for (int row = 0; row < 8; ++row) f.check("0 0");

        const std::string prompt = message(3, "Onneksi olkoon, pääsit TOP 10 -listalle!\r\nAnna nimesi:");
        const auto shown = f.messages();
        if (!entered) {
            QCOMPARE(shown.size(), std::size_t(1));
            QCOMPARE(f.game.state.hallOfFame, before);
            QCOMPARE(f.host.count("saveHallOfFame") + f.host.count("top10"), 0);
            return;
        }
        // An empty name asks again with the same text.
        QCOMPARE(shown, (std::vector<std::string>{message(1, messages::gameOver(points)), prompt, prompt, prompt}));
        const HallOfFameEntry expected{"Zed", points, 1, "05.12.2026 23:44"};
        // The newcomer takes place 10, and the old tenth place drops off the table.
        QCOMPARE(f.game.state.hallOfFame[9], expected);
        for (int i = 0; i < 9; ++i) QCOMPARE(f.game.state.hallOfFame[i], before[i]);
        // The table is saved after the name is given and before the modal top-10 window opens.
        QVERIFY(f.indexOf("saveHallOfFame") < f.indexOf("top10 modal"));
        QVERIFY(f.indexOf(prompt) < f.indexOf("saveHallOfFame"));
    }

    void insertionKeepsOrderAndFavoursNewcomer() {
        Fixture f(500);
        const HallOfFame before = f.game.state.hallOfFame;  // 9500, 8500, ... 500
        // Tie has the same 8500 as place 2, so it goes in above it. Every place from there moves
        // down by one, and the old 500 drops off.
        f.game.insertHallOfFame({"Tie", 8500, 4, "d"});
        QCOMPARE(f.game.state.hallOfFame[0], before[0]);
        QCOMPARE(f.game.state.hallOfFame[1].name, std::string("Tie"));
        for (int i = 2; i < kHallOfFameSize; ++i) QCOMPARE(f.game.state.hallOfFame[i], before[i - 1]);
        // 10 points do not reach the tenth place, now 1500, so the table is unchanged.
        f.game.insertHallOfFame({"Low", 10, 1, "d"});
        QCOMPARE(f.game.state.hallOfFame[9], before[8]);
    }

    void newGameQuestion_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("declined") << "1";
        QTest::newRow("accepted") << "0";
    }
    void newGameQuestion() {
        QFETCH(QString, answer);
        Fixture f;
        f.newGame("3 7");
        // The guess "7 3" is wrong, so the level is in row 1 with a pot running.
        f.check("7 3");
        f.game.state.totalPoints = 1234;
        f.game.state.pot = 777;
        const GameState stateBefore = f.game.state;
        const auto slotsBefore = f.game.board.arvausPic;
        f.host.answers = {answer.toStdString()};
        f.host.queueCode(codes("5 5"));
        bool hiddenAndStoppedWhileAsked = false;
        // The hook records how the board stands while the question is shown.
        f.host.onMessage = [&](const std::string&, MessageMode) {
            hiddenAndStoppedWhileAsked = !f.game.board.window.visible && !f.game.board.Timer1.running &&
                                         f.game.board.Timer1.heldForWindow;
        };
        f.host.log.clear();
        f.game.uuspeli_Click();

        // While asking, the board is hidden and the clock stopped and held. After the answer, both
        // are restored whatever it was.
        QCOMPARE(f.messages(), std::vector<std::string>{message(2, "Haluatko varmasti aloittaa uuden pelin?")});
        QVERIFY(hiddenAndStoppedWhileAsked);
        QVERIFY(f.game.board.window.visible);
        QVERIFY(f.game.board.Timer1.running);
        QVERIFY(!f.game.board.Timer1.heldForWindow);
        if (answer == "1") {
            // Declining keeps the code, the guesses, the pot, the points and the row.
            QCOMPARE(f.game.state.secretCode, stateBefore.secretCode);
            QCOMPARE(f.game.state.guessBoard, stateBefore.guessBoard);
            QCOMPARE(int(f.game.state.pot), 777);
            QCOMPARE(f.game.state.totalPoints, 1234);
            QCOMPARE(int(f.game.state.currentRow), 1);
            for (int i = 0; i < kSlotCount; ++i) QCOMPARE(f.game.board.arvausPic[i].visible, slotsBefore[i].visible);
        } else {
            // Accepting starts over at level 1, with the queued code "5 5".
            QCOMPARE(int(f.game.state.levelNumber), 1);
            QCOMPARE(f.game.state.totalPoints, 0);
            QCOMPARE(int(f.game.state.currentRow), 0);
            QCOMPARE(int(f.game.state.secretCode[0]), 5);
        }
    }

    void newGameWithoutRunningPotAsksNothing() {
        Fixture f(5000);
        f.newGame("1 1");
        // Once the game is over, no pot is running, so a new game starts without any question.
        for (int row = 0; row < 8; ++row) f.check("0 0");  // the game is over
        f.host.log.clear();
        f.host.queueCode(codes("2 2"));
        f.game.uuspeli_Click();
        QCOMPARE(f.host.count("message"), 0);
        QCOMPARE(int(f.game.state.levelNumber), 1);
        QVERIFY(f.game.board.Timer1.running && f.game.board.tarkistaArvausEnabled && f.game.board.mnuStop.enabled);
    }
};

// The tests run without a GUI, and the moc file supplies the Q_OBJECT code for this class.
QTEST_GUILESS_MAIN(GameFlowTest)
#include "tst_game_flow.moc"
