// The wood backgrounds: one small tile copied block by block over a picture box or a window.
#pragma once

namespace arvuri::render {

class PictureBox;
class PersistentForm;

// Covers the target picture box with copies of the tile box's image (the box may be hidden).
void tileBackground(PictureBox& target, PictureBox& tile);
// The same over a window's client area, reaching as far as the window's outer size.
void tileFormBackground(PersistentForm& target, PictureBox& tile);

}  // namespace arvuri::render
