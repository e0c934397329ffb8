// Shared dressing of the dialogs.
#include "dialog_looks.h"

#include <QLabel>
#include <QWindow>

#include "render/background_tiling.h"
#include "render/persistent_form.h"
#include "render/picture_box.h"

namespace arvuri::dialogs {

void dressGoldLabel(QLabel& label, const QFont& font) {
    label.setTextFormat(Qt::PlainText);  // names and dates come from a file: never markup
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setAutoFillBackground(false);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, platform::toQColor(render::kGold));
    label.setPalette(palette);
}

void tileWithWood(render::PersistentForm& form, const QImage& tile) {
    if (tile.isNull()) return;
    render::PictureBox tileBox;  // stands in for the main window's hidden picTausta2
    tileBox.setPicture(tile);
    render::tileFormBackground(form, tileBox);
}

void offerCloseButtonOnly(QWidget& window) {
    // The window flags ask for a close button only, and most window managers follow them, but
    // some (openbox) offer minimise on every dialog and tool window whatever the flags say. A
    // toolbar window, the small titled window of a torn-off palette, gets neither minimise nor
    // maximise there. The type the flags give stays next in line for managers without toolbars.
    // The type is written on the native window: set before it exists, it is not applied.
    window.winId();
    window.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
}

void keepAboveMainWindow(QWidget& window, const DialogContext& context) {
    if (!context.mainWindow || !context.mainWindow->windowHandle()) return;
    window.winId();  // creates the native window, so that it has a handle to stack
    if (QWindow* handle = window.windowHandle()) handle->setTransientParent(context.mainWindow->windowHandle());
}

QString labelText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace arvuri::dialogs
