// Shared dressing of the dialogs.
#include "dialog_looks.h"

#include <QLabel>

namespace arvuri::dialogs {

void dressGoldLabel(QLabel& label, const QFont& font) {
    label.setTextFormat(Qt::PlainText);  // names and dates come from a file: never markup
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setAutoFillBackground(false);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, render::toQColor(render::kGold));
    label.setPalette(palette);
}

QString labelText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace arvuri::dialogs
