// The glossary window's layout as plain functions: the theme tree, the drag bar and the
// search panel inside the window frame, and the search box, entry list and button inside
// the panel. Twips throughout.
#pragma once

#include <cstdint>

#include "windows/GeometriaFinestra.h"

namespace vek {

struct MisureFinestraGlossario {
    std::int32_t sl = 0, st = 0, sw = 0, sh = 0;  // the frame's ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight
    std::int32_t sinistra_splitter = 0;           // the drag bar's left edge as it stands
    std::int32_t larghezza_splitter = 0;
    bool splitter_spostato = false;               // the bar was just dropped: keep the tree's width
    std::int32_t larghezza_form = 0;              // the form's ScaleWidth
    std::int32_t pixel = 15;                      // twips per pixel
};

struct LayoutFinestraGlossario {
    std::int32_t sinistra_splitter = 0;  // the bar's left edge, kept 100 pixels from either side
    RettangoloTwips sfondo;
    RettangoloTwips albero;
    RettangoloTwips splitter;
    std::int32_t limite_minimo = 0;
    std::int32_t limite_massimo = 0;
    RettangoloTwips pannello;
};

// The tree takes half of the client width, or, right after the bar was dropped, the width
// up to the bar.
LayoutFinestraGlossario CalcolaLayoutFinestraGlossario(const MisureFinestraGlossario& m);

struct MisurePannelloGlossario {
    std::int32_t sw = 0, sh = 0;  // the panel's ScaleWidth and ScaleHeight
    std::int32_t altezza_banda = 0;
    std::int32_t altezza_casella = 0;
    std::int32_t altezza_pulsante = 0;
    std::int32_t pixel = 15;
};

struct LayoutPannelloGlossario {
    RettangoloTwips banda;
    RettangoloTwips casella;
    RettangoloTwips lista;
    RettangoloTwips pulsante;
    std::int32_t larghezza_pulsante_px = 0;
};

// The search box centred in its band at the top, the list 1 pixel below the band, the
// button at the bottom, all as wide as the panel.
LayoutPannelloGlossario CalcolaLayoutPannelloGlossario(const MisurePannelloGlossario& m);

}  // namespace vek
