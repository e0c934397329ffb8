// What every window of the game draws with: its font, design places in twips, and pictures
// from the resources that stay sharp on high-DPI screens.
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>

#include "core/units.h"

namespace arvuri::render {

// The gold of every caption on wood, in the status panel and the dialogs, and the navy behind
// the dialogs until their wood is tiled.
inline constexpr Colour kGold = RGB(224, 187, 64);
inline constexpr Colour kDialogNavy = RGB(0, 0, 64);

QFont comicSans(double pointSize, bool bold = false);

// A colour given as 0x00BBGGRR.
QColor toQColor(Colour colour);

// Twips to pixels, halves to even as the toolkit always rounded them.
int twipsToPixels(double twips);

// A design rectangle in twips, in device-independent pixels.
QRect twipsRect(int left, int top, int width, int height);

// The pointing hand over the pattern buttons, the guess slots and the about window's links.
QCursor handCursor();
// The program's light-bulb icon, in every size a desktop asks for.
QIcon appIcon();

// A picture from the resources: its "@2x" twin on a high-DPI screen, the plain one elsewhere.
QPixmap loadPicture(const char* path);
// The "@2x" twin of a picture as an image, or a null image when it has none.
QImage loadSharperImage(const QString& path);

}  // namespace arvuri::render
