// frmAbout, the about window: the program's title and version, a credit line, the web and mail
// links, and "&System info..." to start the system-information program.
#pragma once

#include <QLabel>

#include <functional>

#include "dialog_context.h"
#include "render/backdrop.h"
#include "render/picture_button.h"

namespace arvuri::dialogs {

// Client area of the window, in twips.
inline constexpr int kAboutClientWidth = 4440;
inline constexpr int kAboutClientHeight = 3504;

// A label that is a link: Tag holds its target, and every press of a mouse button on it goes to
// mouseDown with the button pressed. It takes the focus from the keyboard too (Tab), and Enter or
// the space bar then presses it as the left button does; a screen reader sees a link.
class LinkLabel : public QLabel {
public:
    explicit LinkLabel(QWidget* parent);

    QString Tag;
    std::function<void(Qt::MouseButton)> mouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class FrmAbout : public render::BackdropDialog {
public:
    // Loads the window (Form_Load). formUnload runs once when the window closes, by "OK",
    // Enter, Esc or its title bar.
    FrmAbout(const DialogContext& context, std::function<void()> formUnload);

    // In tab order.
    render::PictureButton* cmdOK;
    QLabel* picIcon;
    render::PictureButton* cmdSysInfo;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* Label1;
    QLabel* Label2;
    LinkLabel* lblAuthor;  // the mail link; Tag is the bare address
    QLabel* Label3;
    LinkLabel* Label4;  // the web link; Tag is the address with its scheme

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();
    void Label4_MouseDown(Qt::MouseButton Button);
    void lblAuthor_MouseDown(Qt::MouseButton Button);
    void openLink(const QString& target);
    void Form_Unload();

    DialogContext context_;
    std::function<void()> formUnload_;
    bool unloaded_ = false;
};

// Opens the window over the main window. Modal: returns after it has closed. Modeless:
// returns at once; the window discards itself when closed.
void openAbout(const DialogContext& context, std::function<void()> formUnload, Opening opening);
// The about window now open, if any.
FrmAbout* currentAbout();

}  // namespace arvuri::dialogs
