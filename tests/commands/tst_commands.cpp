// The menu commands: the sound switch, the top-10 window's two ways of opening, and exit.
#include <QtTest>

#include "commands/commands.h"
#include "fake_host.h"

using namespace arvuri;
using arvuri::testing::codes;
using arvuri::testing::FakeHost;

namespace {

struct Windows : CommandWindows {
    std::vector<std::string> log;
    std::function<void()> whileOpen;
    void showTop10(bool modal) override {
        log.push_back(modal ? "top10 modal" : "top10 modeless");
        if (whileOpen) whileOpen();
    }
    void unloadMainWindow() override { log.push_back("unload"); }
};

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void soundSwitchToggles() {
        FakeHost host;
        Game game(host);
        QVERIFY(game.board.Mnuaanet.checked);
        Mnuaanet_Click(game);
        QVERIFY(!game.board.Mnuaanet.checked);
        Mnuaanet_Click(game);
        QVERIFY(game.board.Mnuaanet.checked);
    }

    void topTenDuringLevelHoldsPotUntilClosed() {
        FakeHost host;
        Game game(host);
        host.queueCode(codes("1 2"));
        game.uuspeli_Click();
        Windows windows;
        bool heldWhileOpen = false;
        windows.whileOpen = [&] {
            heldWhileOpen = !game.board.window.visible && !game.board.Timer1.enabled && game.board.Timer1.tag == "1";
        };
        top10_Click(game, windows);
        QCOMPARE(windows.log, std::vector<std::string>{"top10 modeless"});
        QVERIFY(heldWhileOpen);
        resumeAfterWindow(game);
        QVERIFY(game.board.window.visible && game.board.Timer1.enabled);
        QCOMPARE(game.board.Timer1.tag, std::string("0"));
    }

    void topTenOutsideLevelIsModalAndTouchesNoPot() {
        FakeHost host;
        Game game(host);
        game.board.window.visible = true;
        Windows windows;
        top10_Click(game, windows);
        QCOMPARE(windows.log, std::vector<std::string>{"top10 modal"});
        resumeAfterWindow(game);
        QVERIFY(!game.board.Timer1.enabled);
        QVERIFY(game.board.window.visible);
    }

    void exitUnloadsWithoutQuestion() {
        FakeHost host;
        Game game(host);
        Windows windows;
        poistu_Click(windows);
        QCOMPARE(windows.log, std::vector<std::string>{"unload"});
        QCOMPARE(host.count("message"), 0);
    }
};

QTEST_GUILESS_MAIN(CommandsTest)
#include "tst_commands.moc"
