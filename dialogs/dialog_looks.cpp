// Shared dressing of the dialogs.
#include "dialog_looks.h"

#include <QLabel>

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

QString labelText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace arvuri::dialogs
