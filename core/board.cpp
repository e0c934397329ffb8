// The controls as the window is designed, before start-up touches them.
#include "board.h"

#include "layout.h"

namespace arvuri {

Board::Board() {
    for (int i = 0; i < kSlotsPerRow; ++i) {
        // Only two answer slots show, covered: the first level plays a code of two patterns, as
        // levelNumberAt(1, 1) gives 1.
        vastausPic[i].visible = i < 2;
        vastausPic[i].picture = kCoverPicture;
    }
    for (int code = 0; code < kPatternCount; ++code) {
        kuviotPic[code].visible = true;
        // Each button's picture is its own code, so button 3 shows pattern 3.
        kuviotPic[code].picture = static_cast<std::int16_t>(code);
    }
    for (int row = 0; row < kRowCount; ++row) {
        // Row 0 reads "1. Arvaus:".
        arvausLbl[row].caption = std::to_string(row + 1) + ". Arvaus:";
        oikeatLbl[row].visible = false;
        eiKohdallaLbl[row].visible = false;
    }
    mnuStop.enabled = false;
    MnuTalleta.enabled = false;
    Mnuaanet.checked = true;
    window.heightTwips = layout::kDesignClientHeight + layout::kNonClientHeight;
}

}  // namespace arvuri
