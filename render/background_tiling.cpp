// Tiling: the copies start at the target's top left corner and reach past its far edges, as the
// widget's painter clips them.
#include "background_tiling.h"

#include <QPixmap>

#include "backdrop.h"

namespace arvuri::render {

void tileBackground(Panel& target, const QImage& tile) { target.setWood(QPixmap::fromImage(tile)); }

void tileFormBackground(BackdropDialog& target, const QImage& tile) { target.setWood(QPixmap::fromImage(tile)); }

}  // namespace arvuri::render
