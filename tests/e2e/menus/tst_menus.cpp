// The menu commands of the built game on a desktop (its own X server with openbox), chosen as a
// player does, through the menus' access keys and the shortcut keys: save and quit, the saved
// game loaded once, pause, help and the about window, and the files each run leaves behind.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "x_session.h"

using e2e::kTimeoutMs;
using e2e::readFile;
using e2e::uncleanEnd;
using e2e::waitUntil;
using e2e::Window;

namespace {

constexpr int kMainWidth = 430;         // 6456 twips
constexpr int kMessageWidth = 232;      // 3480 twips
constexpr int kStatusPanelHeight = 65;  // 975 twips, at the bottom of the main window
constexpr int kTickMs = 1000;           // the pot's clock
const QString kAboutTitle = QStringLiteral("^Tietoja Arvurista$");

// Places in the status panel, from its top left corner.
const QRect kPotCaption(8, 32, 38, 25);  // "Potti:"
const QRect kPot(48, 32, 49, 25);        // the pot
const QRect kPoints(160, 32, 65, 25);    // the points
const QRect kLevel(264, 32, 33, 25);     // the level
// A dialog's text, golden on wood; a question's "OK" stands where a message shows only wood.
const QRect kDialogText(8, 8, 215, 57);
const QRect kQuestionOkButton(12, 68, 80, 18);

const QByteArray kSoundsOff("\0\0", 2);
const QString kSavedGame = QStringLiteral("vbProj.env");
const QString kHiddenList = QStringLiteral(".hidden");
// A date long past: whatever writes the settings file gives it a new one.
const QDateTime kLongAgo(QDate(2001, 2, 3), QTime(4, 5, 6));

QRect inStatusPanel(const Window& main, QRect place) {
    return place.translated(0, main.geometry.height() - kStatusPanelHeight);
}

int pixelsWhere(const QByteArray& rgb, const std::function<bool(int, int, int)>& wanted) {
    int count = 0;
    for (qsizetype i = 0; i + 2 < rgb.size(); i += 3) {
        const auto* p = reinterpret_cast<const uchar*>(rgb.constData()) + i;
        count += wanted(p[0], p[1], p[2]) ? 1 : 0;
    }
    return count;
}

bool isGold(int red, int green, int blue) {
    return qAbs(red - 224) < 40 && qAbs(green - 187) < 40 && qAbs(blue - 64) < 50;
}

bool isBright(int red, int green, int blue) { return (red * 30 + green * 59 + blue * 11) / 100 > 150; }

template <typename T> T littleEndianAt(const QByteArray& bytes, qsizetype offset) {
    T value{};
    if (offset + qsizetype(sizeof(T)) <= bytes.size()) std::memcpy(&value, bytes.constData() + offset, sizeof(T));
    return value;
}

}  // namespace

class TestMenus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void saveAndQuitAtTheStartOfALevel();
    void savedGameLoadsOnce();
    void pauseHidesTheBoardAndHoldsThePot();
    void helpHandsReadmeToTheDesktop();
    void aboutWindowDuringALevel();

private:
    QString gameFolder() const { return scratch_->filePath(QStringLiteral("Arvurin kansio")); }
    QString gameFile(const QString& name) const { return QDir(gameFolder()).filePath(name); }
    QString home() const { return scratch_->filePath(QStringLiteral("home")); }
    QString opened() const { return scratch_->filePath(QStringLiteral("opened")); }

    void startGame();
    bool gameEnds();
    Window waitForBoard();
    // The game's windows on screen: the board, a dialog, an open menu, the about window.
    QList<Window> shownWindows() const { return x_.windowsOf(game_->processId()); }
    std::optional<Window> shownDialog() const;
    std::optional<Window> waitForDialog(qulonglong other = 0);
    bool isPainted(const Window& dialog) const { return pixelsWhere(x_.grab(dialog, kDialogText), isGold) > 30; }
    bool isQuestion(const Window& dialog) const {
        return pixelsWhere(x_.grab(dialog, kQuestionOkButton), isBright) * 2 >
               kQuestionOkButton.width() * kQuestionOkButton.height();
    }
    // Opens a menu of the board with its key ("alt+p") and returns its window once it is shown.
    std::optional<Window> openMenu(const Window& main, const QString& keys);
    void closeMenu(const Window& menu);
    void chooseDisabledLoad(const Window& main);
    void quit(const Window& main);
    void saveAtStartAndQuit();
    void verifyFiles(const QStringList& besideTheGame);
    // Opens a window over the board during a level and closes it again: meanwhile the board is
    // hidden and the pot does not fall, and afterwards the board is back with its clock running.
    void verifyBoardHeld(const Window& main, const std::function<void()>& open,
                         const std::function<std::optional<Window>()>& openedWindow, const QString& closeKey,
                         int holdMs, const std::function<void(const Window&)>& whileOpen = {});
    void screenshot(const QString& name);

    e2e::XSession x_;
    std::unique_ptr<QTemporaryDir> scratch_;
    std::unique_ptr<QProcess> game_;
    QByteArray hallOfFame_;
};

void TestMenus::initTestCase() {
    const QString missing = e2e::missingTool({{QStringLiteral("Xvfb"), QStringLiteral("xvfb")},
                                              {QStringLiteral("xdotool"), QStringLiteral("xdotool")},
                                              {QStringLiteral("openbox"), QStringLiteral("openbox")},
                                              {QStringLiteral("xprop"), QStringLiteral("x11-utils")},
                                              {QStringLiteral("xwininfo"), QStringLiteral("x11-utils")},
                                              {QStringLiteral("import"), QStringLiteral("imagemagick")}});
    if (!missing.isEmpty()) QSKIP(qPrintable(missing));
    QVERIFY(QFileInfo(QStringLiteral(ARVURI_EXECUTABLE)).isExecutable());
    const QString why = x_.start(true);
    QVERIFY2(why.isEmpty(), qPrintable(why));

    QList<e2e::HallOfFameEntry> table;
    for (int i = 0; i < 10; ++i)
        table.append({"Pelaaja " + QByteArray::number(i + 1), 1000 * (10 - i), qint16(10 - i), "01.02.2003 04:05"});
    hallOfFame_ = e2e::hallOfFameBytes(table);
}

void TestMenus::cleanupTestCase() {
    cleanup();
    x_.stop();
}

// A scratch place for each scenario: the game's folder (its name has a blank in it, as folders
// often do), the player's home and runtime folder, and a stand-in desktop opener first on the
// game's PATH that notes what it is asked to open. Sounds off, and a hall of fame that reads
// without complaint, so that start-up asks nothing.
void TestMenus::init() {
    scratch_ = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch_->isValid());
    QVERIFY(QDir().mkpath(gameFolder()));
    const QString copied = e2e::copyGame(QStringLiteral(ARVURI_EXECUTABLE), gameFolder(),
                                         {QStringLiteral("0.wav"), QStringLiteral("1.wav"), QStringLiteral("2.wav"),
                                          QStringLiteral("3.wav"), QStringLiteral("README.TXT")});
    QVERIFY2(copied.isEmpty(), qPrintable(copied));
    QVERIFY(e2e::writeFile(gameFile(QStringLiteral("HallOfFame.dat")), hallOfFame_));
    {
        QFile settings(gameFile(QStringLiteral("Initialize.dat")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        QCOMPARE(settings.write(kSoundsOff), qint64(2));
        QVERIFY(settings.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
    }
    for (const QString& folder :
         {home(), scratch_->filePath(QStringLiteral("runtime")), scratch_->filePath(QStringLiteral("tools"))})
        QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(scratch_->filePath(QStringLiteral("runtime")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString xdgOpen = scratch_->filePath(QStringLiteral("tools/xdg-open"));
    QVERIFY(e2e::writeFile(xdgOpen, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + QFile::encodeName(opened()) + "\"\n"));
    QVERIFY(QFile::setPermissions(xdgOpen, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void TestMenus::cleanup() {
    if (game_ && QTest::currentTestFailed()) {
        screenshot(QStringLiteral("menus-failed-%1.png").arg(QLatin1String(QTest::currentTestFunction())));
        qInfo("game output: %s", game_->readAll().constData());
    }
    if (game_ && game_->state() != QProcess::NotRunning) {
        game_->kill();
        game_->waitForFinished(kTimeoutMs);
    }
    game_.reset();
    scratch_.reset();
}

void TestMenus::screenshot(const QString& name) {
    const QString path = QDir(QStringLiteral(ARVURI_SCREENSHOT_DIR)).filePath(name);
    if (x_.screenshot(path)) qInfo("screenshot: %s", qPrintable(path));
}

void TestMenus::startGame() {
    game_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = x_.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home()).filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home()).filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home()).filePath(QStringLiteral(".cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch_->filePath(QStringLiteral("runtime")));
    // No desktop of its own: Qt hands documents to xdg-open, which is our stand-in.
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.remove(QStringLiteral("DESKTOP_SESSION"));
    environment.insert(QStringLiteral("PATH"), scratch_->filePath(QStringLiteral("tools")) + QLatin1Char(':') +
                                                   environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    game_->setProcessEnvironment(environment);
    game_->setWorkingDirectory(home());
    game_->setProcessChannelMode(QProcess::MergedChannels);
    game_->start(gameFile(QFileInfo(QStringLiteral(ARVURI_EXECUTABLE)).fileName()), {});
    QVERIFY2(game_->waitForStarted(kTimeoutMs), qPrintable(game_->errorString()));
}

bool TestMenus::gameEnds() {
    const QString unclean = uncleanEnd(*game_);
    if (!unclean.isEmpty()) qWarning("%s", qPrintable(unclean));
    return unclean.isEmpty();
}

// The board, once it is on screen and is the game's only window: nothing was asked at start.
Window TestMenus::waitForBoard() {
    QList<Window> shown;
    [&] {
        QVERIFY2(waitUntil([&] {
                     shown = shownWindows();
                     return !shown.isEmpty() || game_->state() == QProcess::NotRunning;
                 }),
                 "no window came up");
        QVERIFY2(game_->state() == QProcess::Running, "the game ended without showing a window");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].geometry.width(), kMainWidth);
    }();
    return shown.value(0);
}

std::optional<Window> TestMenus::shownDialog() const {
    for (const Window& w : shownWindows())
        if (w.geometry.width() == kMessageWidth) return w;
    return std::nullopt;
}

// A dialog on screen with its text painted, other than the one given (every message is a window
// of its own).
std::optional<Window> TestMenus::waitForDialog(qulonglong other) {
    std::optional<Window> dialog;
    const bool shown = waitUntil([&] { return (dialog = shownDialog()) && dialog->id != other && isPainted(*dialog); });
    return shown ? dialog : std::nullopt;
}

std::optional<Window> TestMenus::openMenu(const Window& main, const QString& keys) {
    x_.key(main, keys);
    std::optional<Window> menu;
    waitUntil([&] {
        for (const Window& w : shownWindows()) {
            if (w.id != main.id && w.geometry.width() != kMessageWidth) menu = w;
        }
        return menu.has_value();
    });
    return menu;
}

void TestMenus::closeMenu(const Window& menu) {
    x_.type(QStringLiteral("Escape"));
    QVERIFY2(waitUntil([&] { return !x_.isShown(menu); }), "Esc did not close the menu");
}

// "&Lataa Peli" is disabled: its access key selects it and nothing happens, the menu stays open
// until Esc closes it, and no dialog comes up.
void TestMenus::chooseDisabledLoad(const Window& main) {
    const std::optional<Window> menu = openMenu(main, QStringLiteral("alt+p"));
    QVERIFY2(menu, "Alt+P did not open the game menu");
    x_.type(QStringLiteral("l"));
    closeMenu(*menu);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(!waitUntil([&] { return shownDialog().has_value(); }, 500), "the disabled load command did something");
    const QList<Window> shown = shownWindows();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].id, main.id);
}

void TestMenus::quit(const Window& main) {
    x_.key(main, QStringLiteral("ctrl+p"));  // "P&oistu"
    QVERIFY2(gameEnds(), "Ctrl+P did not end the game with status 0");
}

void TestMenus::verifyFiles(const QStringList& besideTheGame) {
    QStringList expected = {QFileInfo(QStringLiteral(ARVURI_EXECUTABLE)).fileName(),
                            QStringLiteral("0.wav"),
                            QStringLiteral("1.wav"),
                            QStringLiteral("2.wav"),
                            QStringLiteral("3.wav"),
                            QStringLiteral("README.TXT"),
                            QStringLiteral("HallOfFame.dat"),
                            QStringLiteral("Initialize.dat")};
    expected += besideTheGame;
    expected.sort();
    QCOMPARE(e2e::tree(gameFolder()), expected);
    QCOMPARE(readFile(gameFile(QStringLiteral("HallOfFame.dat"))), hallOfFame_);
    QCOMPARE(readFile(gameFile(QStringLiteral("Initialize.dat"))), kSoundsOff);
    // The game keeps nothing in the player's home while its own folder can be written; a font
    // cache there belongs to the system's font library.
    QStringList atHome = e2e::tree(home());
    atHome.removeIf([](const QString& path) { return path.startsWith(QStringLiteral(".cache")); });
    QCOMPARE(atHome, QStringList());
}

// A new game is at the very start of level 1 and no saved game exists: "T&allenna Peli Ja Poistu"
// asks nothing, saves, says so, and the program ends once the message is closed.
void TestMenus::saveAtStartAndQuit() {
    startGame();
    if (QTest::currentTestFailed()) return;
    const Window main = waitForBoard();
    if (QTest::currentTestFailed()) return;
    QVERIFY2(openMenu(main, QStringLiteral("alt+p")), "Alt+P did not open the game menu");
    x_.type(QStringLiteral("a"));
    const std::optional<Window> saved = waitForDialog();
    QVERIFY2(saved, "no message after choosing save and quit");
    QVERIFY2(!isQuestion(*saved), "saving asked a question although there was no saved game");
    QVERIFY2(x_.isShown(main), "the board was hidden although nothing was asked");
    QCOMPARE(QFileInfo(gameFile(kSavedGame)).size(), qint64(22));  // saved before the message shows
    QVERIFY(game_->state() == QProcess::Running);
    screenshot(QStringLiteral("menus-saved.png"));
    x_.key(*saved, QStringLiteral("Return"));
    QVERIFY2(gameEnds(), "the game did not end with status 0 after the saved message");
}

void TestMenus::saveAndQuitAtTheStartOfALevel() {
    saveAtStartAndQuit();
    if (QTest::currentTestFailed()) return;
    // Level 1 of a new game: one level less and one more left at this length than in play, as
    // the level is replayed after a load; points 0, code length 2, tag 7 before the stamp,
    // sounds off.
    const QByteArray saved = readFile(gameFile(kSavedGame));
    QCOMPARE(saved.size(), qsizetype(22));
    QCOMPARE(littleEndianAt<qint32>(saved, 0), 0);
    QCOMPARE(littleEndianAt<qint16>(saved, 4), qint16(0));
    QCOMPARE(littleEndianAt<qint16>(saved, 6), qint16(2));
    QCOMPARE(littleEndianAt<qint16>(saved, 8), qint16(1));
    QCOMPARE(littleEndianAt<qint16>(saved, 10), qint16(7));
    QCOMPARE(littleEndianAt<qint16>(saved, 20), qint16(0));
    QCOMPARE(readFile(gameFile(kHiddenList)), QByteArray("vbProj.env\n"));
    // The settings are written on the way out.
    QVERIFY(QFileInfo(gameFile(QStringLiteral("Initialize.dat"))).lastModified() > kLongAgo.addDays(1));
    verifyFiles({kHiddenList, kSavedGame});
}

// The run after a save offers "&Lataa Peli". A level is in play, so it asks first; then the game
// is loaded, says which level it replays with which points, and level 1 starts again. The file
// is gone, and the load command stays disabled for the rest of the run and in the next run.
void TestMenus::savedGameLoadsOnce() {
    saveAtStartAndQuit();
    if (QTest::currentTestFailed()) return;

    startGame();
    if (QTest::currentTestFailed()) return;
    const Window main = waitForBoard();
    if (QTest::currentTestFailed()) return;
    const QByteArray levelShown = x_.grab(main, inStatusPanel(main, kLevel));
    const QByteArray pointsShown = x_.grab(main, inStatusPanel(main, kPoints));
    QVERIFY(!levelShown.isEmpty() && !pointsShown.isEmpty());

    QVERIFY2(openMenu(main, QStringLiteral("alt+p")), "Alt+P did not open the game menu");
    x_.type(QStringLiteral("l"));
    const std::optional<Window> question = waitForDialog();
    QVERIFY2(question, "no question after choosing load during a level");
    QVERIFY2(isQuestion(*question), "loading during a level did not ask first");
    QVERIFY2(!x_.isShown(main), "the board stayed on screen behind the question");
    QVERIFY(QFileInfo::exists(gameFile(kSavedGame)));  // nothing loaded before the answer
    x_.key(*question, QStringLiteral("Return"));       // "OK"

    const std::optional<Window> loaded = waitForDialog(question->id);
    QVERIFY2(loaded, "no message after the load");
    QVERIFY2(!isQuestion(*loaded), "a second question after the load");
    QVERIFY2(x_.isShown(main), "the board did not come back with the loaded message");
    QVERIFY2(!QFileInfo::exists(gameFile(kSavedGame)), "the loaded game is still there");
    screenshot(QStringLiteral("menus-loaded.png"));
    x_.key(*loaded, QStringLiteral("Return"));
    QVERIFY2(waitUntil([&] { return !shownDialog() && x_.isShown(main); }), "the board did not come back");

    // Level 1 again, with its points 0, at the board's first row.
    QVERIFY2(waitUntil([&] { return x_.grab(main, inStatusPanel(main, kLevel)) == levelShown; }),
             "the board does not show level 1 again");
    QCOMPARE(x_.grab(main, inStatusPanel(main, kPoints)), pointsShown);
    QCOMPARE(shownWindows().value(0).geometry.size(), main.geometry.size());

    chooseDisabledLoad(main);
    if (QTest::currentTestFailed()) return;
    quit(main);
    if (QTest::currentTestFailed()) return;
    verifyFiles({});

    // The next run finds nothing to load.
    startGame();
    if (QTest::currentTestFailed()) return;
    const Window next = waitForBoard();
    if (QTest::currentTestFailed()) return;
    chooseDisabledLoad(next);
    if (QTest::currentTestFailed()) return;
    quit(next);
    if (QTest::currentTestFailed()) return;
    verifyFiles({});
}

void TestMenus::verifyBoardHeld(const Window& main, const std::function<void()>& open,
                                const std::function<std::optional<Window>()>& openedWindow, const QString& closeKey,
                                int holdMs, const std::function<void(const Window&)>& whileOpen) {
    const QRect strip = inStatusPanel(main, kPotCaption.united(kPot));
    const auto caption = [&](const QByteArray& rgb) {
        QByteArray part;
        for (int y = 0; y < strip.height(); ++y) part += rgb.mid(3 * (y * strip.width()), 3 * kPotCaption.width());
        return part;
    };
    const auto pot = [&](const QByteArray& rgb) {
        QByteArray part;
        const int left = kPot.left() - kPotCaption.left();
        for (int y = 0; y < strip.height(); ++y) part += rgb.mid(3 * (y * strip.width() + left), 3 * kPot.width());
        return part;
    };

    // The pot's picture can only be compared, not read: it must look the same after the window as
    // at the moment the clock stopped. That moment is known when the clock stops within a tick of
    // the last change seen; a slow machine may miss it, and the attempt is made again.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        QElapsedTimer clock;
        clock.start();
        QByteArray before = x_.grab(main, strip);
        QVERIFY2(!before.isEmpty(), "the pot could not be looked at");
        const QByteArray shownCaption = caption(before);
        qint64 lastOldLook = 0, look = 0;
        QByteArray now;
        QVERIFY2(waitUntil([&] {
                     look = clock.elapsed();
                     now = x_.grab(main, strip);
                     if (pot(now) != pot(before)) return true;
                     lastOldLook = look;
                     return false;
                 }),
                 "the pot does not fall");
        const QByteArray held = pot(now);

        open();
        std::optional<Window> window;
        QVERIFY2(waitUntil([&] { return (window = openedWindow()).has_value(); }), "the window did not open");
        // The clock stops before the window is shown: it stopped at the pot seen last if the
        // window was seen within a tick of the last look at the pot before it.
        const bool stoppedAtHeld = clock.elapsed() < lastOldLook + kTickMs;
        QVERIFY2(!x_.isShown(main), "the board is still on screen");
        if (whileOpen) {
            whileOpen(*window);
            if (QTest::currentTestFailed()) return;
        }
        QTest::qWait(holdMs);
        QVERIFY2(!x_.isShown(main), "the board came back by itself");
        QVERIFY2(x_.isShown(*window), "the window closed by itself");

        const qint64 closed = clock.elapsed();
        x_.key(*window, closeKey);
        QVERIFY2(waitUntil([&] { return !x_.isShown(*window) && x_.isShown(main); }), "the board did not come back");
        // Once it is painted again, the board shows the held pot until the restarted clock first ticks.
        bool sameAsHeld = false, judged = false;
        QVERIFY2(waitUntil([&] {
                     now = x_.grab(main, strip);
                     if (caption(now) != shownCaption) return false;  // not painted yet
                     sameAsHeld = pot(now) == held;
                     judged = clock.elapsed() < closed + kTickMs;
                     return true;
                 }),
                 "the board was not painted again");
        if (!sameAsHeld) {
            QVERIFY2(!(stoppedAtHeld && judged), "the pot fell while the board was hidden");
            qInfo("attempt %d could not tell the pot at the stop from the next one; again", attempt);
            continue;
        }
        // The clock runs again.
        QVERIFY2(waitUntil([&] { return pot(x_.grab(main, strip)) != held; }, 3 * kTickMs), "the pot stays still");
        return;
    }
    QFAIL("the machine was too slow to see the pot held in any attempt");
}

// F12 pauses: the board is hidden while the message is up and the pot stands still, and Return
// brings the board back with its clock running.
void TestMenus::pauseHidesTheBoardAndHoldsThePot() {
    startGame();
    if (QTest::currentTestFailed()) return;
    const Window main = waitForBoard();
    if (QTest::currentTestFailed()) return;
    bool pictured = false;
    verifyBoardHeld(
        main, [&] { x_.key(main, QStringLiteral("F12")); }, [&] { return shownDialog(); }, QStringLiteral("Return"),
        3000,
        [&](const Window& paused) {
            QVERIFY2(waitUntil([&] { return isPainted(paused); }), "the pause message was not painted");
            QVERIFY2(!isQuestion(paused), "pausing asked a question");
            if (!pictured) screenshot(QStringLiteral("menus-paused.png"));
            pictured = true;
        });
    if (QTest::currentTestFailed()) return;
    quit(main);
    if (QTest::currentTestFailed()) return;
    verifyFiles({});
}

// F1 hands README.TXT of the program's folder to the desktop's opener, and nothing else comes up.
void TestMenus::helpHandsReadmeToTheDesktop() {
    startGame();
    if (QTest::currentTestFailed()) return;
    const Window main = waitForBoard();
    if (QTest::currentTestFailed()) return;
    x_.key(main, QStringLiteral("F1"));
    QVERIFY2(waitUntil([&] { return readFile(opened()).endsWith('\n'); }), "nothing was handed to xdg-open");
    const QString readme = QDir(QFileInfo(gameFolder()).canonicalFilePath()).filePath(QStringLiteral("README.TXT"));
    QCOMPARE(readFile(opened()), QUrl::fromLocalFile(readme).toEncoded() + '\n');
    // The command has returned once the menu opens again; no message box came up on the way.
    const std::optional<Window> menu = openMenu(main, QStringLiteral("alt+p"));
    QVERIFY2(menu, "Alt+P did not open the game menu after F1");
    closeMenu(*menu);
    if (QTest::currentTestFailed()) return;
    const QList<Window> shown = shownWindows();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].id, main.id);
    QCOMPARE(readFile(opened()).count('\n'), 1);
    quit(main);
    if (QTest::currentTestFailed()) return;
    verifyFiles({});
}

// "&Tietoja Arvurista..." during a level hides the board and holds the pot while the about
// window is up; the window can be closed but neither minimised nor maximised, and Esc closes it.
void TestMenus::aboutWindowDuringALevel() {
    startGame();
    if (QTest::currentTestFailed()) return;
    const Window main = waitForBoard();
    if (QTest::currentTestFailed()) return;
    bool pictured = false;
    verifyBoardHeld(
        main,
        [&] {
            if (openMenu(main, QStringLiteral("alt+o"))) x_.type(QStringLiteral("t"));
        },
        [&]() -> std::optional<Window> {
            const QList<Window> shown = x_.windows(kAboutTitle);
            return shown.isEmpty() ? std::nullopt : std::optional(shown[0]);
        },
        QStringLiteral("Escape"), 2000,
        [&](const Window& about) {
            QStringList actions;
            QVERIFY(waitUntil([&] { return !(actions = x_.allowedActions(about)).isEmpty(); }));
            const QString shown = actions.join(QLatin1Char(' '));
            QVERIFY2(actions.contains(QStringLiteral("CLOSE")), qPrintable(shown));
            // No maximise; openbox offers minimise on every dialog whatever it asks for.
            QVERIFY2(!actions.contains(QStringLiteral("MAXIMIZE_HORZ")) &&
                         !actions.contains(QStringLiteral("MAXIMIZE_VERT")),
                     qPrintable(shown));
            if (!pictured) screenshot(QStringLiteral("menus-about.png"));
            pictured = true;
        });
    if (QTest::currentTestFailed()) return;
    quit(main);
    if (QTest::currentTestFailed()) return;
    verifyFiles({});
}

QTEST_GUILESS_MAIN(TestMenus)
#include "tst_menus.moc"
