// The article window's layout as a plain function: where the structure tree, the drag bar
// between it and the text, the text and the Link button go inside the window frame.
// Twips throughout; the frame's client rectangle and the split come in, the rectangles
// go out.
#pragma once

#include <cstdint>

#include "windows/GeometriaFinestra.h"

namespace vek {

struct MisureFinestraLemma {
    std::int32_t sl = 0, st = 0, sw = 0, sh = 0;  // the frame's ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight
    std::int32_t sinistra_splitter = 0;            // the drag bar's left edge as it stands
    bool albero_visibile = false;
    std::int32_t pixel = 15;                 // twips per pixel
    std::int32_t sinistra_toolbar = 0;       // the frame's title-bar toolbar's left edge
    std::int32_t larghezza_pulsante = 0;     // the Link button's width
};

struct LayoutFinestraLemma {
    std::int32_t split = 0;  // S: the text's left edge when the tree shows
    bool splitter_visibile = false;
    RettangoloTwips albero;  // only when the tree shows
    RettangoloTwips splitter;
    RettangoloTwips testo;
    std::int32_t sinistra_pulsante_link = 0;
    std::int32_t alto_pulsante_link = 0;
};

// The narrowest split: 100 pixels.
inline constexpr std::int32_t kSplitMinimoPixel = 100;

// The split is read as the bar's left edge plus the frame margin (the bar sits one margin
// left of the split), so a pass leaves it where the user put it; it is kept between 100
// pixels and half the client width less the margins.
LayoutFinestraLemma CalcolaLayoutFinestraLemma(const MisureFinestraLemma& m);

}  // namespace vek
