// The looks the dialogs share: their fonts and the gold of their labels.
#pragma once

#include <QFont>
#include <QString>

#include <string>

#include "dialog_context.h"
#include "render/looks.h"

class QLabel;
class QWidget;

namespace arvuri::dialogs {

using render::comicSans;
// A transparent label in the dialogs' gold, left-aligned from the top, showing plain text.
void dressGoldLabel(QLabel& label, const QFont& font);
// Message text as the label shows it: CR LF, LF CR and lone CRs are line breaks.
QString labelText(const std::string& text);

}  // namespace arvuri::dialogs
