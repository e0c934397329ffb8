// The menu commands against the scripted host: for each, the order of its questions, messages,
// files and windows, with where the board and the pot's clock stand at every step.
#include <QtTest>

#include "commands/commands.h"
#include "core/messages.h"
#include "fake_host.h"

using namespace arvuri;
using arvuri::testing::codes;
using arvuri::testing::FakeGame;

namespace {

// How the game stands: the main window, and the pot's clock (running, held for a window, or
// stopped).
std::string standing(const Game& game) {
    // The checks run in order, so a timer with both running and heldForWindow set reads "on".
    // Every log annotation and every "after" column in this file is compared against these exact
    // strings.
    const auto& timer = game.board.Timer1;
    const char* clock = timer.running ? "on" : timer.heldForWindow ? "held" : "off";
    return std::string(game.board.window.visible ? "shown" : "hidden") + ", clock " + clock;
}

using Command = void (*)(Game&);

// This maps a row's command column to the function under test. An unknown name gives nullptr, so
// each row must use one of these seven names. top10_Click is a member of Game, so a captureless
// lambda wraps it; such a lambda converts to the plain Command pointer.
Command commandNamed(const QString& name) {
    if (name == "pause") return mnuStop_Click;
    if (name == "save") return MnuTalleta_Click;
    if (name == "load") return mnuLataa_Click;
    if (name == "top10") return [](Game& game) { game.top10_Click(); };
    if (name == "about") return about_Click;
    if (name == "exit") return poistu_Click;
    if (name == "help") return mnuOhje_Click;
    return nullptr;
}

// A game at the start of level 3 with 1640 points, sounds on; or, for "game over", the same
// game after its eighth wrong guess.
struct Scene : FakeGame {
    // The order matters. A real new game is started first, then its state is overwritten to look
    // like level 3. The log is cleared last, so nothing from setup reaches the expected lists.
    // annotate is set after that, so every later log line ends with the standing at the moment it
    // was written.
    explicit Scene(const QString& setup) {
        fillLevelColours(game.state);
        // Every place holds 100000 points, so the 1640 points of a "game over" scene never reach
        // the table and no name prompt enters the log.
        for (int i = 0; i < kHallOfFameSize; ++i) game.state.hallOfFame[i] = {"X", 100000, 1, "d"};
        // The queued code "1 1" becomes the secret that uuspeli_Click draws.
        host.queueCode(codes("1 1"));
        game.uuspeli_Click();
        game.state.totalPoints = 1640;
        // lastSlot is the index of the last slot, so 2 means a code of three slots; the game-flow
        // tests check that lastSlot + 1 is the length.
        game.state.lastSlot = 2;
        game.state.levelsLeftAtLength = 2;
        game.state.levelNumber = 3;
        game.board.window.visible = true;
        // The load rows expect gameLoaded(1, 500) to be built from this record.
        if (setup.contains("saved game")) {
            host.store.savedGame = SavedGame{500, 0, 2, 1, 46361.5, 0};
        } else {
            // Without a save, the load command starts disabled, as it would in a real game with
            // nothing stored.
            game.board.mnuLataa.enabled = false;
        }
        // Saved by another game in the same folder since this one started.
        if (setup.contains("another game's save")) host.store.savedGame = SavedGame{700, 0, 2, 1, 46361.5, 0};
        // lastSlot goes back to 1, so the checks run against the two-slot code "1 1". Running
        // kRowCount checks with no guess entered ends the game, as the comment above the struct
        // says.
        if (setup.contains("game over")) {
            game.state.lastSlot = 1;
            for (int row = 0; row < kRowCount; ++row) game.tarkistaArvaus_Click();
        }
        // One tick takes the pot from 1 to 0, and that stops Timer1. This is why the "empty pot"
        // rows start with the clock off.
        if (setup.contains("empty pot")) {
            game.state.pot = 1;
            game.Timer1_Timer();
        }
        // These three flags make the fake store or host fail at one step. They let a row show how
        // a command reports the failure and where the clock is left.
        if (setup.contains("save fails")) host.store.saveFails = true;
        if (setup.contains("load refused")) host.store.refuseLoad = true;
        if (setup.contains("help fails")) host.openError = ShellError{2, "Ei avaajaa."};
        host.log.clear();
        host.annotate = [this] { return standing(game); };
    }
};

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    // setup is a list of keywords that Scene matches with contains. answers are the replies to
    // message boxes, used in order. expected is the whole log, each line with its " | standing"
    // suffix. after is the standing once the command returns.
    void sequence_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("after");

        // This builds the log line of one message box: its mode, its text and the standing while
        // it is shown. In the rows below, answer "0" is the one named OK and "1" is Peruuta.
        const auto msg = [](int mode, const std::string& text, const char* standing) {
            return QString::fromStdString("message " + std::to_string(mode) + " " + text + " | " + standing);
        };
        using namespace messages;
        // Pausing hides the board and stops the clock only while its message is shown. Afterwards
        // the board is back and the clock runs.
        QTest::newRow("pause") << "level"
                               << "pause" << QStringList() << QStringList{msg(1, kPaused, "hidden, clock off")}
                               << "shown, clock on";
        // The clock runs after the pause even though the pot was already empty;
        // pausedEmptyPotStaysEmpty checks what the next tick does.
        QTest::newRow("pause with an empty pot")
            << "empty pot"
            << "pause" << QStringList() << QStringList{msg(1, kPaused, "hidden, clock off")} << "shown, clock on";

        // With no save there is no question. The clock stays held through the save, the settings
        // write and "end", and it is still held afterwards.
        QTest::newRow("save, none saved before")
            << "level"
            << "save" << QStringList()
            << QStringList{"saveGame | shown, clock held", msg(1, kGameSaved, "shown, clock held"),
                           "saveSettings -1 | shown, clock held", "end | shown, clock held"}
            << "shown, clock held";
        // Declining the overwrite question releases the hold, so the clock runs again.
        QTest::newRow("save over a saved game, Peruuta")
            << "level, saved game"
            << "save" << QStringList{"1"} << QStringList{msg(2, kSaveOverwriteQuestion, "hidden, clock held")}
            << "shown, clock on";
        QTest::newRow("save over a saved game, OK")
            << "level, saved game"
            << "save" << QStringList{"0"}
            << QStringList{msg(2, kSaveOverwriteQuestion, "hidden, clock held"), "saveGame | shown, clock held",
                           msg(1, kGameSaved, "shown, clock held"), "saveSettings -1 | shown, clock held",
                           "end | shown, clock held"}
            << "shown, clock held";
        // The setup has no "saved game", so the load command is disabled, yet the question is
        // still asked. Whether it is asked depends on what the store holds, not on the menu state.
        QTest::newRow("save over another game's save, Peruuta")
            << "level, another game's save"
            << "save" << QStringList{"1"} << QStringList{msg(2, kSaveOverwriteQuestion, "hidden, clock held")}
            << "shown, clock on";
        // A failed save logs neither saveSettings nor end, and the clock runs again.
        QTest::newRow("save fails") << "level, save fails"
                                    << "save" << QStringList()
                                    << QStringList{"saveGame | shown, clock held",
                                                   msg(1, kSaveFailed, "shown, clock held")}
                                    << "shown, clock on";

        // The board is hidden only while the question is up. After a refusal it is shown with the
        // clock running.
        QTest::newRow("load during a level, Peruuta")
            << "level, saved game"
            << "load" << QStringList{"1"} << QStringList{msg(2, kLoadQuestion, "hidden, clock held")}
            << "shown, clock on";
        QTest::newRow("load during a level, OK")
            << "level, saved game"
            << "load" << QStringList{"0"}
            << QStringList{msg(2, kLoadQuestion, "hidden, clock held"), "loadGame | shown, clock held",
                           msg(1, gameLoaded(1, 500), "shown, clock held")}
            << "shown, clock on";
        // A game that is over has no level at stake, so loading asks nothing. The clock stays off
        // until the loaded level starts it.
        QTest::newRow("load after the game is over")
            << "game over, saved game"
            << "load" << QStringList()
            << QStringList{"loadGame | shown, clock off", msg(1, gameLoaded(1, 500), "shown, clock off")}
            << "shown, clock on";
        QTest::newRow("load with an empty pot")
            << "empty pot, saved game"
            << "load" << QStringList()
            << QStringList{"loadGame | shown, clock off", msg(1, gameLoaded(1, 500), "shown, clock off")}
            << "shown, clock on";
        // A refused load still passes the question and the attempt, then reports kLoadFailed and
        // restarts the clock.
        QTest::newRow("load refused") << "level, saved game, load refused"
                                      << "load" << QStringList{"0"}
                                      << QStringList{msg(2, kLoadQuestion, "hidden, clock held"),
                                                     "loadGame | shown, clock held",
                                                     msg(1, kLoadFailed, "shown, clock held")}
                                      << "shown, clock on";

        // During a level the hall of fame opens modeless. The board stays hidden with the clock
        // held until the window closes, which windowClosingResumesOnlyAHeldClock tests.
        QTest::newRow("top 10 during a level")
            << "level"
            << "top10" << QStringList() << QStringList{"top10 modeless | hidden, clock held"} << "hidden, clock held";
        // After the game the same window opens modal over the shown board, and the stopped clock
        // is left alone.
        QTest::newRow("top 10 after the game")
            << "game over"
            << "top10" << QStringList() << QStringList{"top10 modal | shown, clock off"} << "shown, clock off";
        QTest::newRow("about during a level")
            << "level"
            << "about" << QStringList() << QStringList{"about modeless | hidden, clock held"} << "hidden, clock held";
        QTest::newRow("about with an empty pot")
            << "empty pot"
            << "about" << QStringList() << QStringList{"about modal | shown, clock off"} << "shown, clock off";

        // Exiting saves the settings and ends without any question, and the clock is not touched.
        QTest::newRow("exit") << "level"
                              << "exit" << QStringList()
                              << QStringList{"saveSettings -1 | shown, clock on", "end | shown, clock on"}
                              << "shown, clock on";
        QTest::newRow("help") << "level"
                              << "help" << QStringList() << QStringList{"open /app/README.TXT | shown, clock on"}
                              << "shown, clock on";
        // A failed open is reported as critical with the code and text from ShellError.
        QTest::newRow("help fails") << "level, help fails"
                                    << "help" << QStringList()
                                    << QStringList{"open /app/README.TXT | shown, clock on",
                                                   "critical (2) Ei avaajaa. | shown, clock on"}
                                    << "shown, clock on";
    }
    // The answers are queued before the command runs, because its message boxes use them as they
    // come. The whole log is compared, so any extra or reordered line fails the row.
    void sequence() {
        QFETCH(QString, setup);
        QFETCH(QString, command);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, expected);
        QFETCH(QString, after);
        Scene s(setup);
        for (const QString& answer : answers) s.host.answers.push_back(answer.toStdString());
        commandNamed(command)(s.game);
        QStringList log;
        for (const auto& line : s.host.log) log << QString::fromStdString(line);
        QCOMPARE(log, expected);
        QCOMPARE(QString::fromStdString(standing(s.game)), after);
    }

    // Closing the window a command opened lets a held pot run again and shows the board; after
    // a modal opening nothing is touched.
    void windowClosingResumesOnlyAHeldClock() {
        Scene during("level");
        during.game.top10_Click();
        // Closing releases the hold taken by the modeless opening.
        during.game.secondaryWindowClosed();
        QCOMPARE(standing(during.game), std::string("shown, clock on"));

        Scene over("game over");
        about_Click(over.game);
        // The about window after the game was modal, so closing it must not start a clock that was
        // off.
        over.game.secondaryWindowClosed();
        QCOMPARE(standing(over.game), std::string("shown, clock off"));
    }

    // A pot that had run out stops again at its next tick, unchanged.
    void pausedEmptyPotStaysEmpty() {
        Scene s("empty pot");
        // Pausing restarts the clock, as the "pause with an empty pot" row shows. The next tick
        // therefore runs with the pot at 0 and must stop the timer again without going below zero.
        mnuStop_Click(s.game);
        s.game.Timer1_Timer();
        QCOMPARE(int(s.game.state.pot), 0);
        QVERIFY(!s.game.board.Timer1.running);
    }

    // "Peruuta" leaves everything of the game as it was.
    void declinedSaveChangesNothing() {
        Scene s("level, saved game");
        // Copies of the state and the board are taken before the command, so the comparisons show
        // that declining changed nothing.
        const GameState before = s.game.state;
        const Board board = s.game.board;
        s.host.answers = {"1"};
        MnuTalleta_Click(s.game);
        QCOMPARE(s.game.state.pot, before.pot);
        QVERIFY(s.game.state.secretCode == before.secretCode && s.game.state.guessBoard == before.guessBoard);
        QCOMPARE(s.game.board.MnuTalleta.enabled, board.MnuTalleta.enabled);
        QVERIFY(!s.game.board.Timer1.heldForWindow);
        // The earlier save is still in the store.
        QVERIFY(s.host.store.savedGame.has_value());
    }

    // After a load the replayed level runs; saving waits for its solution, and loading for the
    // next save. A refused load leaves the command enabled and the next save still asks.
    void menuStatesAfterLoading() {
        Scene loaded("game over, saved game");
        // The replayed level draws this queued code.
        loaded.host.queueCode(codes("4 4"));
        mnuLataa_Click(loaded.game);
        const Board& board = loaded.game.board;
        QVERIFY(board.mnuStop.enabled && !board.MnuTalleta.enabled && !board.mnuLataa.enabled);
        QVERIFY(board.tarkistaArvausEnabled);
        for (const auto& button : board.kuviotPic) QVERIFY(button.enabled);
        // Level 1 and 500 points come from the SavedGame record of the "saved game" setup.
        QCOMPARE(int(loaded.game.state.levelNumber), 1);
        QCOMPARE(loaded.game.state.totalPoints, 500);

        Scene refused("level, saved game, load refused");
        // No answers are queued for this first load.
        mnuLataa_Click(refused.game);
        QVERIFY(refused.game.board.mnuLataa.enabled);
        refused.host.log.clear();
        // The log is cleared before this second attempt, so a count of 1 shows exactly one failure
        // message for it.
        mnuLataa_Click(refused.game);
        QCOMPARE(refused.host.count("message 1 " + messages::kLoadFailed), 1);
        refused.host.log.clear();
        // The save command is enabled by hand so the save path can run. Its question still comes
        // because the store still holds the save that was refused.
        refused.game.board.MnuTalleta.enabled = true;
        refused.host.answers = {"1"};
        MnuTalleta_Click(refused.game);
        QCOMPARE(refused.host.count("message 2 " + messages::kSaveOverwriteQuestion), 1);
    }

    void soundSwitchToggles() {
        // A fresh FakeGame starts with sounds checked. Each click flips the check, and neither
        // click writes to the log.
        FakeGame f;
        QVERIFY(f.game.board.Mnuaanet.checked);
        Mnuaanet_Click(f.game);
        QVERIFY(!f.game.board.Mnuaanet.checked);
        Mnuaanet_Click(f.game);
        QVERIFY(f.game.board.Mnuaanet.checked);
        QVERIFY(f.host.log.empty());
    }
};

// The tests run without a GUI. Including the moc file is needed because the test class with
// Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(CommandsTest)
#include "tst_commands.moc"
