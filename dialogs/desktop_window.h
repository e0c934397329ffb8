// How the game's windows meet the desktop's window manager: the dialogs' type, title bar and
// parent, the keyboard when a window opens or a modal one closes, and a window shown while the
// window manager was still starting.
#pragma once

#include <Qt>

class QWidget;

namespace arvuri::dialogs {

struct DialogContext;

// The flags of every game dialog: a title bar with its close button alone, no minimise and no
// maximise. A window of its own in Qt's terms; dressAsDialog makes it a dialog to the desktop.
inline constexpr Qt::WindowFlags kDialogFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                Qt::WindowCloseButtonHint;

// Marks a window as the desktop's ordinary dialog over the main window: the dialog type, and
// transient for the main window while that is on screen. Over a hidden board the dialog stands
// alone, with a task-bar entry of its own, so the game never vanishes from the desktop. The
// window is watched as watchMapping does.
void dressAsDialog(QWidget& dialog, const DialogContext& context);

// Watches the window each time it is shown, and asks again for it to be mapped while it is
// not on screen. A window manager that takes over the screen while the game maps its window
// may drop the request: the window would exist, sized and placed as it was created, and never
// show. The window also refuses to be full screen or maximised, and on Wayland goes back to its
// one size when the compositor gives it another.
void watchMapping(QWidget& window);

// A modeless window just shown takes the keyboard, also while the board is hidden.
void takeKeyboard(QWidget& window);
// A modal window has closed: the keyboard goes back to the modal window still open, or else
// to the main window, which some window managers (kwin) leave without it.
void giveKeyboardBack(const DialogContext& context);

}  // namespace arvuri::dialogs
