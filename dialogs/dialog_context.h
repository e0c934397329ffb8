// What the secondary windows take from the main window: where it stands, the wood tile of its
// picTausta2 and the light wood face of its check button; and how a window is opened.
#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace arvuri::dialogs {

struct DialogContext {
    QRect mainFrame;                // the main window's outer geometry in pixels, frame included, hidden or not
    QImage tile;                    // the wood tile (picTausta2's picture)
    QImage buttonFace;              // the face of the check button tarkistaArvaus
    QWidget* mainWindow = nullptr;  // optional: the dialogs are kept above it; never owned
};

// Modal: the opening call returns once the window has closed. Modeless: it returns at once and
// the window discards itself when closed.
enum class Opening { Modal, Modeless };

// Opens a window that discards itself once closed, as the opening asks. Either way the window
// takes the keyboard; a modal one gives it back when it closes.
void openDialog(QDialog* window, Opening opening, const DialogContext& context);

}  // namespace arvuri::dialogs
