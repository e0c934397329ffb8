// mainFrm, the game's main window: a thin view of the game's board data. It mirrors the data
// onto widgets after every handler and whenever the game reports a change, and turns mouse,
// keyboard and timer events into the game's handlers. It also owns the game, the Host that
// serves it and the files it keeps.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

#include <array>
#include <deque>
#include <functional>
#include <memory>

#include "core/game.h"
#include "dialogs/dialog_context.h"
#include "storage/file_store.h"

class QAction;
class QLabel;
class QPushButton;

namespace arvuri::render {
class Panel;
}

namespace arvuri::board {

class Announcer;
class FocusRing;
class GuessSlot;
class PatternButton;
class PictureLabel;
class QtHost;

class MainFrm : public QMainWindow {
    Q_OBJECT
public:
    // The program's folder holds its sounds and help; by default the executable's folder. The
    // data folder holds the game's files; by default the program's folder.
    explicit MainFrm(const QString& programFolder = QString(), const QString& dataFolder = QString(),
                     QWidget* parent = nullptr);
    ~MainFrm() override;

    Game& game() { return *game_; }
    const QString& programFolder() const { return programFolder_; }

    // The start-up of the window: the wood of the status panel and the slots' cursor, then the
    // game's own start-up (board, settings, hall of fame, a new game).
    void Form_Load();
    // How the program ends once the game has written its settings: by default the event loop
    // is left, every nested one with it, and main returns. Tests replace it.
    std::function<void()> endProgram;
    // The game ends the program: no handler runs after it and the window changes no more, then
    // endProgram runs. The handler that ended it goes no further (see QtHost).
    void programEnds();
    bool ended() const { return unloading_; }

    // Shows the game's board data on the widgets.
    void mirror();

    // The controls, by their names, for the dialogs and the tests.
    render::Panel* picTausta = nullptr;
    render::Panel* picStatus = nullptr;
    QImage picTausta2;  // the wood tile behind the status panel and the dialogs, never shown itself
    QPushButton* tarkistaArvaus = nullptr;
    std::array<GuessSlot*, kSlotCount> arvausPic{};
    std::array<PictureLabel*, kSlotsPerRow> vastausPic{};
    std::array<PatternButton*, kPatternCount> kuviotPic{};
    std::array<QLabel*, kRowCount> arvausLbl{}, oikeatLbl{}, eiKohdallaLbl{};
    QLabel *pottiLbl = nullptr, *TasoLbl = nullptr, *pisteetLbl = nullptr;
    QLabel* vaihtoehdotLbl = nullptr;
    PictureLabel* vastausPiilotettuPic = nullptr;
    PictureLabel *rightPlacePic = nullptr, *wrongPlacePic = nullptr;
    QAction *uuspeli = nullptr, *mnuStop = nullptr, *MnuTalleta = nullptr, *mnuLataa = nullptr, *Mnuaanet = nullptr,
            *top10 = nullptr, *poistu = nullptr, *mnuOhje = nullptr, *about = nullptr;
    QTimer Timer1;

    // What the dialogs take from this window: its place, the wood tile and the button face.
    dialogs::DialogContext dialogContext();
    // Open the top-10 and about windows; their closing is reported to the game.
    void openTop10(bool modal);
    void openAbout(bool modal);

    // The picture of a pattern code, or of the hidden-answer cover.
    QPixmap pictureOf(std::int16_t picture) const;

    // Something the player who cannot see the board must hear once the running handler is over:
    // it is read with the slot that takes the focus then.
    void addNews(const QString& news);
    // The pot, the points and the level in words, as the T key announces them.
    QString statusText() const;
    Announcer* announcer() const { return announcer_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildBoard();
    void buildStatusPanel(QWidget* central);
    void buildMenus();
    // Runs one of the game's handlers, then shows its outcome.
    void handle(const std::function<void()>& handler);
    // What a piece of the player's input does once it runs: a handler of the game, or nothing
    // when the control it is for takes no input by then.
    using Input = std::function<std::function<void()>()>;
    // Runs the player's input. Input that arrives while a handler runs (a sound plays, pending
    // events are let through) waits, in order, until that handler has returned. Either way it
    // is resolved only when it runs, against the board as it stands then: the slot that has the
    // focus, the control under the pointer, and only if that control still takes input. So no
    // input is lost, none cuts into a handler, and none reaches a control that is disabled,
    // hidden or behind a dialog.
    void handleInput(Input input);
    void runWaitingInput();
    // The window takes the player's input: it is on screen and no dialog stands over it.
    bool takesInput() const;
    bool takesInput(const QWidget* control) const;
    bool takesInput(const QAction* item) const;
    // A key of keyboard play, for the slot that has the focus when it runs.
    Input slotKey(int key);
    // Gives the focus to a slot of the row in play; false when that slot cannot take it.
    bool focusSlot(int index);
    // After the outermost handler: when the window's focus is nowhere usable, it goes to the row
    // in play, in the column it was in (or the last column used), carrying the news; news for a
    // focus that is back where it was is announced.
    void settleFocus(int column, const GuessSlot* before);
    // The check of the row in play, and the news of its counts.
    void checkRow();
    // The names and descriptions a screen reader gives the board's controls.
    void describeControls();
    void describeState();
    void placeForHeight(std::int32_t heightTwips);
    void paintBoardGradient(Colour startColour);
    void centreOnScreen();

    QString programFolder_;
    storage::FileStore store_;
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<Game> game_;
    QWidget* central_ = nullptr;
    FocusRing* focusRing_ = nullptr;
    Announcer* announcer_ = nullptr;
    int lastColumn_ = 0;  // of the slot that had the focus last
    QString news_;
    std::array<QPixmap, kPatternCount> patternPictures_;
    QPixmap coverPicture_;
    QImage buttonFace_;
    std::int32_t shownHeight_ = -1;
    std::uint32_t paintedGradients_ = 0;
    int handling_ = 0;  // handlers running now, one inside another's pending events
    std::deque<Input> waitingInput_;
    bool unloading_ = false;
    bool iconGiven_ = false;
};

}  // namespace arvuri::board
