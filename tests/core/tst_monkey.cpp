// Ten thousand random player actions against the game and the scripted host, each only where the
// window would let it happen, with the game's rules checked after every one of them.
#include <QtTest>

#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <utility>

#include "commands/commands.h"
#include "core/messages.h"
#include "fake_host.h"

using namespace arvuri;

namespace {

constexpr std::uint32_t kDefaultSeed = 20261205;
constexpr int kDefaultActions = 10000;

std::uint32_t fromEnvironment(const char* name, std::uint32_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0));
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The scripted host, drawing its codes from the monkey's own generator. Input never runs inside a
// handler (the window holds it until the handler has returned), so every action runs to its end
// before the next.
class MonkeyHost : public testing::FakeHost {
public:
    explicit MonkeyHost(std::mt19937& rng) : rng_(rng) {}
    double randomUnit() override { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }

private:
    std::mt19937& rng_;
};

// What the monkey saw, to show that it went deep.
struct Tally {
    int programs = 0, edits = 0, checks = 0, levelsSolved = 0, gameOvers = 0, allLevels = 0;
    int saves = 0, loads = 0, refusedLoads = 0, hallOfFameEntries = 0, modeless = 0, ticks = 0;
    int deepestLevel = 0;
};

class Monkey {
public:
    explicit Monkey(std::uint32_t seed) : rng_(seed), host_(rng_) {
        host_.onMessage = [this](const std::string& text, MessageMode mode) { onMessage(text, mode); };
        host_.onWindow = [this](const std::string& request) { onWindow(request); };
        startProgram();
    }

    // Runs the actions; the first broken rule ends the run with what led to it.
    std::string run(int actions) {
        while (done_ < actions && failure_.empty()) {
            if (ended_) startProgram();
            savedBefore_ = host_.store.savedGame;
            if (!act()) continue;  // the window would not have let that happen: choose again
            ++done_;
            afterAction();
        }
        return failure_.empty() ? std::string() : report();
    }

    const Tally& tally() const { return tally_; }

private:
    std::mt19937 rng_;
    MonkeyHost host_;
    std::unique_ptr<Game> game_;
    Tally tally_;

    // What the monkey knows of the game from outside its state.
    bool gameOn_ = false;                   // a game is in progress: started or loaded, not yet ended
    bool modelessOpen_ = false;             // the top-10 or about window stands over the hidden board
    bool editedThisRound_ = false;          // a slot of the round in play was changed
    std::uint32_t rounds_ = 0;              // the board's gradient paintings: one per round
    std::int32_t lastTotal_ = 0;            // the points after the last action
    bool ended_ = false;                    // the program has ended; the next one starts on the same files
    std::optional<SavedGame> savedBefore_;  // the saved game as the action found it

    bool expert_ = false;  // plays to win for a while, so that the monkey gets far
    int moodLeft_ = 0;
    int done_ = 0;
    std::string failure_;
    std::deque<std::string> history_;

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
    Game& game() { return *game_; }
    const Board& board() const { return game_->board; }
    const GameState& state() const { return game_->state; }

    void note(const std::string& action) {
        history_.push_back(action);
        if (history_.size() > 25) history_.pop_front();
    }

    std::string report() const {
        std::ostringstream out;
        out << failure_ << "\n  after action " << done_ << "; the last actions:";
        for (const auto& action : history_) out << "\n    " << action;
        return out.str();
    }

    void fail(const std::string& rule) {
        if (failure_.empty()) failure_ = rule;
    }

    // A new run of the program on the same files: the settings written at exit are read again.
    void startProgram() {
        if (host_.store.writtenSettings)
            host_.store.settings = {SettingsReading::Outcome::read, *host_.store.writtenSettings};
        host_.store.saveFails = chance(0.1);
        host_.store.refuseLoad = chance(0.1);
        host_.log.clear();
        game_ = std::make_unique<Game>(host_, host_.store);
        ended_ = false;
        modelessOpen_ = false;
        gameOn_ = false;
        rounds_ = 0;  // a new board has never been painted
        ++tally_.programs;
        note("start the program");
        lastTotal_ = 0;
        const bool savedGameThere = host_.store.savedGameExists();
        game().Form_Load();
        if (board().mnuLataa.enabled != savedGameThere)
            fail("the load command does not follow the saved game at start-up");
        afterAction();
    }

    // Inside a modal dialog the pot's clock goes on ticking, and the answer comes from the queue.
    void onMessage(const std::string& text, MessageMode mode) {
        if (mode != MessageMode::notice && board().Timer1.running && chance(0.3)) tick();
        if (startsWith(text, "Peli loppu!")) ++tally_.gameOvers;
        if (startsWith(text, "MAHTAVAA!")) ++tally_.allLevels;
        if (startsWith(text, "Onneksi olkoon! Arvasit oikein.")) ++tally_.levelsSolved;
        if (startsWith(text, "Onneksi olkoon, pääsit TOP 10")) ++tally_.hallOfFameEntries;
    }

    // A modal window is closed by the player before the game goes on; a modeless one stays up
    // until the monkey closes it.
    void onWindow(const std::string& request) {
        if (request.find("modeless") != std::string::npos) {
            modelessOpen_ = true;
            ++tally_.modeless;
        } else {
            game().secondaryWindowClosed();
        }
    }

    void tick() {
        const std::int16_t before = state().pot;
        game().Timer1_Timer();
        ++tally_.ticks;
        if (state().pot != std::max(0, before - 1)) fail("a tick took other than one point from the pot");
        if (state().pot == 0 && board().Timer1.running) fail("the clock runs on after the pot ran out");
    }

    // The slot the player aims at: mostly the row in play, sometimes anywhere on the board.
    int anySlot() {
        if (chance(0.3)) return below(kSlotCount);
        return state().currentRow * kSlotsPerRow + below(state().lastSlot + 1);
    }

    bool slotTakesInput(int index) const {
        return board().window.visible && board().arvausPic[index].visible && board().arvausPic[index].enabled;
    }

    // Drops the pattern on the slot if the window would: an enabled pattern button can be
    // dragged, and only onto a visible, enabled slot.
    bool drop(int index, int pattern) {
        if (!slotTakesInput(index) || !board().kuviotPic[pattern].enabled) return false;
        note("drop " + std::to_string(pattern) + " on slot " + std::to_string(index));
        game().arvausPic_DragDrop(index, pattern);
        editedThisRound_ = true;
        ++tally_.edits;
        return true;
    }

    bool click(int index, MouseButton button) {
        if (!slotTakesInput(index)) return false;
        note("button " + std::to_string(static_cast<int>(button)) + " on slot " + std::to_string(index));
        game().arvausPic_MouseDown(index, button);
        editedThisRound_ = true;
        ++tally_.edits;
        return true;
    }

    bool check() {
        if (!board().window.visible || !board().tarkistaArvausEnabled) return false;
        note("check row " + std::to_string(state().currentRow));
        const std::int16_t pot = state().pot;
        const std::int32_t total = state().totalPoints;
        const int level = state().levelNumber;
        game().tarkistaArvaus_Click();
        ++tally_.checks;
        const bool solved = state().guessScore == (state().lastSlot + 1) * 10 || state().levelNumber != level;
        if (solved && state().totalPoints != total + pot) fail("a solved code did not bank exactly the pot");
        return true;
    }

    // Enters the hidden code in the row in play, then checks it.
    bool solve() {
        if (!board().window.visible || !board().tarkistaArvausEnabled) return false;
        const int row = state().currentRow;
        for (int k = 0; k <= state().lastSlot; ++k) {
            const int index = row * kSlotsPerRow + k;
            if (state().guessBoard[index] != state().secretCode[k]) drop(index, state().secretCode[k]);
        }
        return check();
    }

    bool command(const char* name, bool enabled, void (*handler)(Game&)) {
        if (!board().window.visible || !enabled) return false;
        note(name);
        handler(game());
        return true;
    }

    // One action the window allows; false when the chosen one was not possible.
    bool act() {
        if (modelessOpen_) {
            // The board is hidden: the open window is all the player can reach.
            if (chance(0.2)) return answer();
            note("close the window over the board");
            modelessOpen_ = false;
            game().secondaryWindowClosed();
            return true;
        }
        if (--moodLeft_ <= 0) {
            expert_ = chance(0.5);
            moodLeft_ = 100 + below(300);
        }
        const int roll = below(1000);
        // The expert solves most rows and rarely leaves the game.
        if (expert_ && roll < 350) return solve();
        if (roll < 250) return drop(anySlot(), below(kPatternCount));
        if (roll < 450) {
            const MouseButton buttons[] = {MouseButton::left, MouseButton::right, MouseButton::middle};
            return click(anySlot(), buttons[below(3)]);
        }
        if (roll < 560) return check();
        if (roll < 600) return solve();
        if (roll < 700) {
            if (!board().Timer1.running) return false;
            note("tick");
            tick();
            return true;
        }
        if (roll < 705) return drain();
        if (roll < 760) return answer();
        if (roll < 775) return command("pause", board().mnuStop.enabled, mnuStop_Click);
        if (roll < 805) return command("save and quit", board().MnuTalleta.enabled, MnuTalleta_Click);
        if (roll < 825) return command("load", board().mnuLataa.enabled, mnuLataa_Click);
        if (roll < 845) return command("sounds", true, Mnuaanet_Click);
        if (roll < 865) return command("top 10", true, [](Game& g) { g.top10_Click(); });
        if (roll < 880) return command("about", true, about_Click);
        if (roll < 890) return command("help", true, mnuOhje_Click);
        // ... and starts a new one only once the game has ended.
        if (expert_ && board().tarkistaArvausEnabled) return false;
        if (roll < 900) return command("new game", true, [](Game& g) { g.uuspeli_Click(); });
        if (roll < 903 && !expert_) return command("exit", true, poistu_Click);
        return false;
    }

    // The pot runs out, one tick at a time.
    bool drain() {
        if (!board().Timer1.running) return false;
        note("let the pot run out");
        for (int ticks = 0; board().Timer1.running && ticks <= 8000; ++ticks) tick();
        return true;
    }

    // Queues the answer to the next question or name entry.
    bool answer() {
        if (host_.answers.size() >= 3) return false;
        const char* answers[] = {"0", "1", "0", "", "Matti", "Äijä Öhman"};
        const std::string text = answers[below(6)];
        note("the next answer will be \"" + text + "\"");
        host_.answers.push_back(text);
        return true;
    }

    // Follows what the action did, as the window shows it: rounds begun, games started, loaded
    // and ended, the program ended. Then checks the rules.
    void afterAction() {
        // A round begins only in a game: a new one, a loaded one, or the next level.
        if (board().picTausta.paintings != rounds_) {
            rounds_ = board().picTausta.paintings;
            editedThisRound_ = false;
            gameOn_ = true;
        }
        bool loaded = false, saveTried = false;
        for (const auto& line : host_.log) {
            if (line == "end") ended_ = true;
            if (line == "saveGame") saveTried = true;
            if (startsWith(line, "message 1 Peli loppu!") || startsWith(line, "message 1 MAHTAVAA!")) gameOn_ = false;
            if (startsWith(line, "message 1 Peli ladattu.")) loaded = true;
            if (line == "message 1 " + messages::kLoadFailed) ++tally_.refusedLoads;
        }
        host_.log.clear();
        if (ended_ && saveTried) ++tally_.saves;
        if (loaded) {
            ++tally_.loads;
            // The saved level is played again, with the points and the sound switch it had.
            const GameState& s = state();
            if (!savedBefore_) {
                fail("a game loaded where none was saved");
            } else if (s.totalPoints != savedBefore_->points || s.levelNumber != savedBefore_->levelNumber + 1 ||
                       board().Mnuaanet.checked != (savedBefore_->soundsOn != 0)) {
                fail("the loaded game is not the saved one");
            }
            // Loaded once: it cannot be loaded again, nor saved again before the level is solved.
            if (board().mnuLataa.enabled || board().MnuTalleta.enabled)
                fail("a loaded game can be loaded or saved again");
            lastTotal_ = s.totalPoints;
        }
        tally_.deepestLevel = std::max<int>(tally_.deepestLevel, state().levelNumber);
        // An ended program has closed its windows; the next one starts from the files.
        if (!ended_) {
            std::string broken = brokenSafetyRule();
            if (broken.empty()) broken = brokenFlowRule();
            if (!broken.empty()) fail(broken);
        }
        lastTotal_ = state().totalPoints;
    }

    // The rules of safety: the board shows what the game holds, nothing leaves its range, the
    // counters tie.
    // The first one broken, or "".
    std::string brokenSafetyRule() const {
        const Board& b = board();
        const GameState& s = state();
        for (int i = 0; i < kSlotCount; ++i) {
            const int row = i / kSlotsPerRow, column = i % kSlotsPerRow;
            if (s.guessBoard[i] < 0 || s.guessBoard[i] >= kPatternCount) return "a slot holds no pattern code";
            const bool shown = row <= s.currentRow && column <= s.lastSlot;
            if (b.arvausPic[i].visible != shown) return "slot " + std::to_string(i) + " shown out of the rows in play";
            if (shown && b.arvausPic[i].picture != s.guessBoard[i])
                return "slot " + std::to_string(i) + " shows another pattern than it holds";
        }
        for (int k = 0; k < kSlotsPerRow; ++k) {
            if (b.vastausPic[k].visible != (k <= s.lastSlot)) return "an answer slot shown out of the code";
        }

        if (s.currentRow < 0 || s.currentRow >= kRowCount) return "the row in play is off the board";
        if (s.lastSlot < 1 || s.lastSlot > 7) return "lastSlot out of 1..7";
        if (s.levelsLeftAtLength < 0 || s.levelsLeftAtLength > s.lastSlot)
            return "levelsLeftAtLength out of 0..lastSlot";
        if (s.levelNumber != levelNumberAt(s.lastSlot, s.levelsLeftAtLength)) return "the level counters came apart";
        if (b.TasoLbl.caption != std::to_string(s.levelNumber)) return "the level label shows another level";

        if (s.pot < 0 || s.pot > 7000 || s.pot > s.lastSlot * 1000) return "the pot out of its range";
        if (b.pisteetLbl.caption != std::to_string(s.totalPoints)) return "the points label shows other points";
        if (s.totalPoints < 0 || s.totalPoints > 168000) return "the points out of their range";

        for (const auto& button : b.kuviotPic) {
            if (button.enabled != b.mnuStop.enabled) return "the pattern buttons do not follow the pause command";
        }
        if (host_.store.savedGame && !b.mnuLataa.enabled) return "a saved game is there but cannot be loaded";
        for (int i = 0; i < kHallOfFameSize; ++i) {
            const auto& entry = s.hallOfFame[i];
            if (entry.name.empty() || entry.points == 0 || entry.level == 0) return "an invalid hall-of-fame entry";
            if (i > 0 && entry.points > s.hallOfFame[i - 1].points) return "the hall of fame is out of order";
        }
        return {};
    }

    // The rules of the game's flow, which hold while every handler runs to its end before the
    // next input: a game is on from its start or load to its end, and the board, the menus and
    // the clock follow that; the points only grow within a game.
    std::string brokenFlowRule() {
        const Board& b = board();
        const GameState& s = state();
        for (int i = 0; i < kSlotCount; ++i) {
            const int row = i / kSlotsPerRow, column = i % kSlotsPerRow;
            if (column > s.lastSlot || row > s.currentRow) continue;
            if (row < s.currentRow && b.arvausPic[i].enabled) return "a checked row is not frozen";
            if (row == s.currentRow && b.arvausPic[i].enabled != gameOn_)
                return "the row in play is open exactly while a game is on";
        }
        if (b.pottiLbl.caption != std::to_string(s.pot) && !(b.pottiLbl.caption == "0" && !gameOn_))
            return "the pot label shows another pot";

        // A new game starts the points at 0; a load at the saved ones (the baseline taken above).
        if (s.totalPoints < lastTotal_ && !(s.totalPoints == 0 && s.levelNumber == 1 && s.currentRow == 0))
            return "the points fell within a game";

        if (b.Timer1.running && b.Timer1.heldForWindow) return "the clock runs while marked as held";
        if (b.Timer1.heldForWindow != modelessOpen_)
            return "the clock is held exactly while a window stands over the board";
        if (b.window.visible == modelessOpen_) return "the board shows exactly while no window stands over it";
        if (b.Timer1.running && !gameOn_) return "the clock runs with no game on";
        if (gameOn_ && !modelessOpen_ && s.pot > 0 && !b.Timer1.running)
            return "a level in play with points in the pot has its clock stopped";

        if (b.mnuStop.enabled != gameOn_) return "the pause command is enabled exactly while a game is on";
        if (b.tarkistaArvausEnabled != gameOn_) return "the check button is enabled exactly while a game is on";
        if (b.MnuTalleta.enabled && (!gameOn_ || s.currentRow != 0 || editedThisRound_))
            return "saving is possible after the level began";
        return {};
    }
};

}  // namespace

// Runs the monkey and reports the seed, how far it got and the first broken rule.
void runMonkey() {
    const std::uint32_t seed = fromEnvironment("ARVURI_MONKEY_SEED", kDefaultSeed);
    const int actions = int(fromEnvironment("ARVURI_MONKEY_ACTIONS", kDefaultActions));
    qInfo("monkey seed %u (ARVURI_MONKEY_SEED replays another), %d actions", seed, actions);
    Monkey monkey(seed);
    const std::string failure = monkey.run(actions);
    const Tally& t = monkey.tally();
    qInfo(
        "programs %d, edits %d, checks %d, levels solved %d, deepest level %d, game overs %d, all levels %d, "
        "hall of fame %d, saves %d, loads %d, loads refused %d, modeless windows %d, ticks %d",
        t.programs, t.edits, t.checks, t.levelsSolved, t.deepestLevel, t.gameOvers, t.allLevels, t.hallOfFameEntries,
        t.saves, t.loads, t.refusedLoads, t.modeless, t.ticks);
    QVERIFY2(failure.empty(), failure.c_str());

    // A run of full length goes deep: every seed tried plays through all 35 levels dozens of times.
    // A change that kept the monkey near the start would leave the rules above untested.
    if (actions < kDefaultActions) return;
    const std::pair<const char*, int> reached[] = {
        {"the deepest level", t.deepestLevel >= 35 ? 1 : 0},
        {"games won through all levels", t.allLevels},
        {"games lost", t.gameOvers},
        {"levels solved (100 or more)", t.levelsSolved >= 100 ? 1 : 0},
        {"entries in the hall of fame", t.hallOfFameEntries},
        {"games saved", t.saves},
        {"games loaded", t.loads},
        {"loads refused", t.refusedLoads},
        {"windows over the board", t.modeless},
    };
    for (const auto& [what, count] : reached) {
        if (count == 0) QFAIL(qPrintable(QStringLiteral("the monkey never got to %1").arg(QLatin1String(what))));
    }
}

class MonkeyTest : public QObject {
    Q_OBJECT
private slots:
    // Every action runs to its end before the next: all the rules hold.
    void randomPlayKeepsTheRules() { runMonkey(); }
};

QTEST_GUILESS_MAIN(MonkeyTest)
#include "tst_monkey.moc"
