// mainFrm, the game's main window: a thin view of the game's board data. It mirrors the data
// onto widgets after every handler and turns mouse, keyboard and timer events into the game's
// handlers. It also owns the game and the Host that serves it.
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

#include "core/game.h"
#include "dialogs/dialog_context.h"

class QAction;
class QLabel;
class QPushButton;

namespace arvuri::render {
class PictureBox;
}

namespace arvuri::board {

class GuessSlot;
class PatternButton;
class PictureLabel;
class QtHost;

class MainFrm : public QMainWindow {
    Q_OBJECT
public:
    // The program's folder holds its files and sounds; by default the executable's folder.
    explicit MainFrm(const QString& programFolder = QString(), QWidget* parent = nullptr);
    ~MainFrm() override;

    Game& game() { return *game_; }
    const QString& programFolder() const { return programFolder_; }

    // The start-up of the window: the board, the settings, the hall of fame, then a new game.
    void Form_Load();
    // Writes the settings and ends the program at once.
    void Form_Unload();
    // How the program ends; tests replace it.
    std::function<void()> endProgram;

    // Paints the board's gradient from the given colour down to red and shows it.
    void paintBoardGradient(Colour startColour);

    // Shows the game's board data on the widgets.
    void mirror();

    // The controls, by their names, for the dialogs and the tests.
    render::PictureBox* picTausta = nullptr;
    render::PictureBox* picStatus = nullptr;
    render::PictureBox* picTausta2 = nullptr;
    QPushButton* tarkistaArvaus = nullptr;
    std::array<GuessSlot*, kSlotCount> arvausPic{};
    std::array<PictureLabel*, kSlotsPerRow> vastausPic{};
    std::array<PatternButton*, kPatternCount> kuviotPic{};
    std::array<QLabel*, kRowCount> arvausLbl{}, oikeatLbl{}, eiKohdallaLbl{};
    QLabel *pottiLbl = nullptr, *TasoLbl = nullptr, *pisteetLbl = nullptr;
    QLabel* vaihtoehdotLbl = nullptr;
    PictureLabel* vastausPiilotettuPic = nullptr;
    PictureLabel *rightPlacePic = nullptr, *wrongPlacePic = nullptr;
    QAction *uuspeli = nullptr, *mnuStop = nullptr, *MnuTalleta = nullptr, *mnuLataa = nullptr,
            *Mnuaanet = nullptr, *top10 = nullptr, *poistu = nullptr, *mnuOhje = nullptr, *about = nullptr;
    QTimer Timer1;

    // What the dialogs take from this window: its place, the wood tile and the button face.
    dialogs::DialogContext dialogContext();
    // Opens the top-10 window on the hall of fame; its closing lets a held pot run again.
    void openTop10(bool modal);

    // The picture of a pattern code, or of the hidden-answer cover.
    QPixmap pictureOf(std::int16_t picture) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBoard();
    void buildStatusPanel(QWidget* central);
    void buildMenus();
    // Runs one of the game's handlers, then shows its outcome.
    void handle(const std::function<void()>& handler);
    void placeForHeight(std::int32_t heightTwips);
    void centreOnScreen();

    QString programFolder_;
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<Game> game_;
    QWidget* central_ = nullptr;
    std::array<QPixmap, kPatternCount> patternPictures_;
    QPixmap coverPicture_;
    QImage buttonFace_;
    std::int32_t shownHeight_ = -1;
    bool unloading_ = false;
};

}  // namespace arvuri::board
