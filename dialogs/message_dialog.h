// msgFrm, the one dialog for messages, questions, name entry and button-less notices, and its
// drivers showMessage and closeMessage.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cstdint>
#include <string>

#include "core/messages.h"
#include "dialog_context.h"
#include "render/backdrop.h"
#include "render/picture_button.h"

namespace arvuri::dialogs {

// The room a small tool-window title bar and its borders take around the client area.
inline constexpr int kMessageNonClientHeight = 360;
inline constexpr int kMessageNonClientWidth = 90;

// Design client area of the dialog, in twips.
inline constexpr int kMessageClientWidth = 3480;
inline constexpr int kMessageClientHeight = 1944;

class MsgFrm : public render::BackdropDialog {
public:
    // Creating the dialog loads it (Form_Load): wood background, button faces, place on screen.
    explicit MsgFrm(const DialogContext& context);

    // The outer size in twips, title bar and borders included, as the dialog sets them.
    int heightTwips() const { return heightTwips_; }
    int widthTwips() const { return kMessageClientWidth + kMessageNonClientWidth; }
    void setHeightTwips(int height);

    QLabel* msgLbl;
    render::PictureButton* unloadBtn;
    render::PictureButton* cancelBtn;
    QLineEdit* inputTxt;
    QTimer* Timer1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load(const DialogContext& context);
    void unloadBtn_Click();
    void cancelBtn_Click();
    void Timer1_Timer();

    int heightTwips_ = kMessageClientHeight + kMessageNonClientHeight;
};

// Shows text in the dialog shaped for mode (a value MessageMode does not name is a notice). A
// message, a question or a name entry returns once the dialog has closed: a message "", a
// question "0" for "OK" and "1" for "Peruuta" or a closed window, a name entry the typed name
// ("" when closed otherwise). A notice stays open and returns "" at once.
std::string showMessage(const std::string& text, MessageMode mode, const DialogContext& context);
// Closes and discards the dialog if one is open; otherwise does nothing.
void closeMessage();
// The dialog now open, if any (a notice, or a modal one from inside its own event loop).
MsgFrm* currentMessage();

}  // namespace arvuri::dialogs
