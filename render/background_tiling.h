// The wood backgrounds: one small tile repeated over a panel or a window from its top left
// corner.
#pragma once

#include <QImage>

namespace arvuri::render {

class Panel;
class BackdropDialog;

// Covers the panel with copies of the tile; an empty tile paints nothing.
void tileBackground(Panel& target, const QImage& tile);
// The same over a window's client area.
void tileFormBackground(BackdropDialog& target, const QImage& tile);

}  // namespace arvuri::render
