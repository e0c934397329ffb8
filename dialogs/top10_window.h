// top10Frm, the hall of fame on screen: ten ranks under a banner, and "Jatka" to close it.
#pragma once

#include <QLabel>

#include <array>
#include <functional>

#include "core/game_state.h"
#include "dialog_context.h"
#include "render/backdrop.h"
#include "render/picture_button.h"

namespace arvuri::dialogs {

// Client area of the window, in twips.
inline constexpr int kTop10ClientWidth = 5748;
inline constexpr int kTop10ClientHeight = 5520;

class Top10Frm : public render::BackdropDialog {
public:
    // Loads the window (Form_Load) from the table as it is now. formUnload runs once when the
    // window closes, by "Jatka" or by its title bar.
    Top10Frm(const HallOfFame& hallOfFame, const DialogContext& context, std::function<void()> formUnload);

    render::PictureButton* Command1;
    QWidget* Image1;
    QLabel* Label2;  // "#"
    QLabel* Nimi;    // "Pelaaja"
    QLabel* Label1;  // "Pisteet"
    QLabel* Label4;  // "Taso"
    QLabel* Label3;  // "Päivämäärä"
    std::array<QLabel*, kHallOfFameSize> sijoitusLbl{};
    std::array<QLabel*, kHallOfFameSize> nimiLbl{};
    // The game's own names for the points, level and date columns ("pisteet", "taso", "päiväys"),
    // each missing the "l" of "lbl": kept as they are.
    std::array<QLabel*, kHallOfFameSize> pisteetbl{};
    std::array<QLabel*, kHallOfFameSize> tasobl{};
    std::array<QLabel*, kHallOfFameSize> paivaysbl{};

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load(const HallOfFame& hallOfFame, const DialogContext& context);
    void Command1_Click();
    void Form_Unload();

    std::function<void()> formUnload_;
    bool unloaded_ = false;
};

// Opens the window over the main window. Modal: returns after it has closed. Modeless:
// returns at once; the window discards itself when closed.
void openTop10(const HallOfFame& hallOfFame, const DialogContext& context, std::function<void()> formUnload,
               Opening opening);
// The top-10 window now open, if any.
Top10Frm* currentTop10();

}  // namespace arvuri::dialogs
