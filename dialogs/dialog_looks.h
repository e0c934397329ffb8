// The looks the dialogs share: their fonts, the gold of their labels, the wood background.
#pragma once

#include <QFont>
#include <QString>

#include <string>

#include "dialog_context.h"
#include "render/looks.h"

class QLabel;
class QWidget;

namespace arvuri::render {
class BackdropDialog;
}

namespace arvuri::dialogs {

using render::comicSans;
// A transparent label in the dialogs' gold, left-aligned from the top, showing plain text.
void dressGoldLabel(QLabel& label, const QFont& font);
// Covers the window with the context's wood tile (nothing when the context has none).
void tileWithWood(render::BackdropDialog& form, const QImage& tile);
// Message text as the label shows it: CR LF, LF CR and lone CRs are line breaks.
QString labelText(const std::string& text);

}  // namespace arvuri::dialogs
