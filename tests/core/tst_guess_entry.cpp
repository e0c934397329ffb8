// Composing a guess: drops, clicks that step a slot, and the pattern buttons' state.
#include <QtTest>

#include "fake_host.h"

using namespace arvuri;
using arvuri::testing::codes;
using arvuri::testing::FakeHost;

class GuessEntryTest : public QObject {
    Q_OBJECT
private slots:
    void clickStepsSlot_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<MouseButton>("button");
        QTest::addColumn<int>("after");
        // Left steps the slot's pattern up and right steps it down over 0 to 7, wrapping at both
        // ends; middle leaves it alone.
        QTest::newRow("left wraps 7 to 0") << 7 << MouseButton::left << 0;
        QTest::newRow("right wraps 0 to 7") << 0 << MouseButton::right << 7;
        QTest::newRow("left steps on") << 3 << MouseButton::left << 4;
        QTest::newRow("right steps back") << 3 << MouseButton::right << 2;
        QTest::newRow("middle keeps") << 5 << MouseButton::middle << 5;
    }
    void clickStepsSlot() {
        QFETCH(int, before);
        QFETCH(MouseButton, button);
        QFETCH(int, after);
        FakeHost host;
        Game game(host, host.store);
        // Starting a game with a two-slot code makes the slots of row 0 take drops and clicks.
        host.queueCode(codes("1 2"));
        game.uuspeli_Click();
        game.arvausPic_DragDrop(1, before);
        // Set on by hand so that the test can see the click turn saving off again.
        game.board.MnuTalleta.enabled = true;
        // Cleared so that only the click's own log lines are compared below.
        host.log.clear();

        game.arvausPic_MouseDown(1, button);
        QCOMPARE(int(game.state.guessBoard[1]), after);
        QCOMPARE(int(game.board.arvausPic[1].picture), after);
        // Any click on the row disables saving, even one that leaves the pattern as it was, as the
        // middle-button row shows.
        QVERIFY(!game.board.MnuTalleta.enabled);
        // Pending events run before the click sound, which plays even when nothing changed.
        QCOMPARE(host.log, (std::vector<std::string>{"events", "sound /app/0.wav"}));
    }

    void dropStoresPatternAndPicture() {
        FakeHost host;
        Game game(host, host.store);
        host.queueCode(codes("1 2"));
        game.uuspeli_Click();
        host.log.clear();
        game.arvausPic_DragDrop(0, 5);
        QCOMPARE(int(game.state.guessBoard[0]), 5);
        QCOMPARE(int(game.board.arvausPic[0].picture), 5);
        // A drop leaves saving off and logs the same events and sound as a click.
        QVERIFY(!game.board.MnuTalleta.enabled);
        QCOMPARE(host.log, (std::vector<std::string>{"events", "sound /app/0.wav"}));
    }

    void soundsOffStillEditsSilently() {
        FakeHost host;
        Game game(host, host.store);
        game.board.Mnuaanet.checked = false;
        host.queueCode(codes("1 2"));
        game.uuspeli_Click();
        host.log.clear();
        game.arvausPic_MouseDown(0, MouseButton::left);
        game.arvausPic_DragDrop(1, 6);
        // The left click stepped slot 0 from 0 to 1, and the drop set slot 1 to 6.
        QCOMPARE(int(game.state.guessBoard[0]), 1);
        QCOMPARE(int(game.state.guessBoard[1]), 6);
        // One events entry per edit and no sound line, since the sound menu item was unchecked.
        QCOMPARE(host.log, (std::vector<std::string>{"events", "events"}));
    }

    // The pattern buttons follow the pause command: on while a game is in play, off once it is over.
    void patternButtonsFollowPauseCommand() {
        FakeHost host;
        Game game(host, host.store);
        host.queueCode(codes("1 2"));
        game.uuspeli_Click();
        QVERIFY(game.board.mnuStop.enabled);
        for (const auto& button : game.board.kuviotPic) QVERIFY(button.enabled);
        // A guess of 0 0 never matches the code 1 2, so checking every row loses the game.
        for (int row = 0; row < kRowCount; ++row) game.tarkistaArvaus_Click();  // "0 0" every time
        QVERIFY(!game.board.mnuStop.enabled);
        for (const auto& button : game.board.kuviotPic) QVERIFY(!button.enabled);
    }
};

QTEST_GUILESS_MAIN(GuessEntryTest)
#include "tst_guess_entry.moc"
