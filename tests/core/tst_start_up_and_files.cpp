// The start-up, and what the game does with its files: the hall of fame rebuilt when it cannot be
// read, the sound setting in the check mark, and saved games that describe no reachable level.
#include <QtTest>

#include <stdexcept>

#include "core/messages.h"
#include "fake_host.h"

using namespace arvuri;
using arvuri::testing::FakeGame;
using Outcome = SettingsReading::Outcome;
Q_DECLARE_METATYPE(Outcome)

namespace {

const std::string kReadFailed = "message 1 " + messages::kHallOfFameReadFailed;
const std::string kWriteFailed = "message 1 " + messages::kHallOfFameWriteFailed;

HallOfFame builtInTable() {
    const std::string d = "05.12.2026 23:44";  // the fake clock's time
    return {{{"Zazu", 10000, 10, d},
             {"Vozu", 8000, 8, d},
             {"Dodar", 7000, 7, d},
             {"Rirav", 6000, 6, d},
             {"Dizu", 5000, 6, d},
             {"Veviz", 4000, 6, d},
             {"Vozod", 3000, 5, d},
             {"Daviv", 2000, 4, d},
             {"Revu", 1000, 3, d},
             {"Veruv", 500, 1, d}}};
}

// A store whose hall of fame cannot even be read without an error of the program's own.
struct BrokenStore : testing::FakeStore {
    using FakeStore::FakeStore;
    std::optional<HallOfFame> readHallOfFame() override { throw std::runtime_error("broken"); }
};

}  // namespace

class StartUpAndFilesTest : public QObject {
    Q_OBJECT
private slots:
    void startUp_data() {
        QTest::addColumn<bool>("savedGame");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("no saved game") << false << false;
        QTest::newRow("a saved game") << true << false;
        // There, but it cannot be opened: it counts as there, and the start-up goes on.
        QTest::newRow("a saved game that cannot be opened") << false << true;
    }
    void startUp() {
        QFETCH(bool, savedGame);
        QFETCH(bool, unreadable);
        FakeGame f;
        f.host.store.hallOfFame = builtInTable();
        f.host.store.hallOfFame->at(0).name = "Luettu";
        if (savedGame) f.host.store.savedGame = SavedGame{0, 0, 2, 1, 1.0, 0};
        f.host.store.savedGameUnreadable = unreadable;
        f.host.store.settings = {Outcome::read, -1};
        f.game.Form_Load();

        QCOMPARE(f.game.board.mnuLataa.enabled, savedGame || unreadable);
        QCOMPARE(f.game.state.hallOfFame[0].name, std::string("Luettu"));
        QVERIFY(f.game.board.Mnuaanet.checked);
        QVERIFY(f.host.log.empty());
        QCOMPARE(f.game.board.TasoLbl.caption, std::string("1"));
        QVERIFY(f.game.board.window.visible && f.game.board.Timer1.running);
        QCOMPARE(f.game.board.window.heightTwips, 2650);
        QCOMPARE(f.game.board.picTausta.startColour, Colour(0xC0FFC0));
        QCOMPARE(f.game.board.picTausta.paintings, 2u);  // at start-up, then for the first round
    }

    // Any other failure stops the start-up where it is, with its message; no game starts.
    void failedStartUpStopsWithItsMessage() {
        testing::FakeHost host;
        BrokenStore store([&](const std::string& line) { host.log.push_back(line); });
        Game game(host, store);
        game.Form_Load();
        QCOMPARE(host.entries("message"), std::vector<std::string>{"message 1 " + messages::kStartUpFailed});
        QVERIFY(game.board.window.visible);
        QVERIFY(!game.board.Timer1.running);
        QCOMPARE(game.board.TasoLbl.caption, std::string("0"));
    }

    void missingHallOfFameIsRebuilt_data() {
        QTest::addColumn<bool>("writable");
        QTest::newRow("and written") << true;
        // When even the built-in table cannot be written, it serves this run all the same.
        QTest::newRow("but cannot be written") << false;
    }
    void missingHallOfFameIsRebuilt() {
        QFETCH(bool, writable);
        FakeGame f;
        f.host.store.hallOfFameWritable = writable;
        f.game.loadHallOfFame();
        const std::vector<std::string> told = writable ? std::vector<std::string>{kReadFailed}
                                                       : std::vector<std::string>{kReadFailed, kWriteFailed};
        QCOMPARE(f.host.entries("message"), told);
        QVERIFY(f.game.state.hallOfFame == builtInTable());
        QCOMPARE(f.host.store.hallOfFame.has_value(), writable);
    }

    // A failed write tells the player; the table in memory keeps its new entry.
    void failedWriteKeepsTheTable() {
        FakeGame f;
        f.game.defaultHallOfFame();
        f.game.insertHallOfFame({"Uusi", 9000, 9, "d"});
        const HallOfFame table = f.game.state.hallOfFame;
        f.host.store.hallOfFameWritable = false;
        f.game.saveHallOfFame();
        QCOMPARE(f.host.entries("message"), std::vector<std::string>{kWriteFailed});
        QVERIFY(f.game.state.hallOfFame == table);
    }

    void soundSetting_data() {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("checked");
        QTest::newRow("no file: sounds off on the first run") << Outcome::missing << 0 << false;
        QTest::newRow("on") << Outcome::read << -1 << true;
        QTest::newRow("any value but 0 is on") << Outcome::read << 1 << true;
        QTest::newRow("off") << Outcome::read << 0 << false;
        QTest::newRow("unreadable: as designed") << Outcome::unreadable << 0 << true;
    }
    void soundSetting() {
        QFETCH(Outcome, outcome);
        QFETCH(int, stored);
        QFETCH(bool, checked);
        FakeGame f;
        f.host.store.hallOfFame = builtInTable();
        f.host.store.settings = {outcome, std::int16_t(stored)};
        f.game.Form_Load();
        QCOMPARE(f.game.board.Mnuaanet.checked, checked);
        f.game.Form_Unload();
        QCOMPARE(f.host.store.writtenSettings, std::optional<std::int16_t>(checked ? -1 : 0));
    }

    // The game never writes these; a damaged file that slipped past its stamp is refused.
    void unreachableSavedGamesAreRefused_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("levelNumber");
        QTest::addColumn<int>("levelsLeft");
        QTest::addColumn<int>("lastSlot");
        QTest::addColumn<bool>("loads");
        QTest::newRow("level 1") << 0 << 0 << 2 << 1 << true;
        QTest::newRow("level 3, first of three slots") << 1640 << 2 << 3 << 2 << true;
        QTest::newRow("level 35") << 160000 << 34 << 1 << 7 << true;
        QTest::newRow("nine slots") << 0 << 35 << 1 << 8 << false;
        QTest::newRow("no slot") << 0 << 0 << 1 << 0 << false;
        QTest::newRow("more levels left than slots") << 0 << 0 << 3 << 1 << false;
        QTest::newRow("no level left") << 0 << 1 << 0 << 1 << false;
        QTest::newRow("level out of step") << 0 << 7 << 2 << 1 << false;
        QTest::newRow("negative points") << -1 << 0 << 2 << 1 << false;
        QTest::newRow("more points than all pots") << 168001 << 0 << 2 << 1 << false;
    }
    void unreachableSavedGamesAreRefused() {
        QFETCH(int, points);
        QFETCH(int, levelNumber);
        QFETCH(int, levelsLeft);
        QFETCH(int, lastSlot);
        QFETCH(bool, loads);
        FakeGame f;
        fillLevelColours(f.game.state);
        f.host.store.savedGame =
            SavedGame{points, std::int16_t(levelNumber), std::int16_t(levelsLeft), std::int16_t(lastSlot), 1.0, 0};
        QCOMPARE(f.game.loadGame(), loads);
        QVERIFY(!f.host.store.savedGame);
        if (!loads) return;
        f.game.uusiKierros();
        QCOMPARE(int(f.game.state.levelNumber), levelNumber + 1);
        QCOMPARE(int(f.game.state.lastSlot), lastSlot);
    }
};

QTEST_GUILESS_MAIN(StartUpAndFilesTest)
#include "tst_start_up_and_files.moc"
