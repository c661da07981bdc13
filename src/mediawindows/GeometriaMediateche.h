// The media libraries window's layout as plain functions: the list, the drag bar and the
// box of the media window inside the frame, and the Link, work and author buttons in the
// frame's title band. Twips throughout.
#pragma once

#include <cstdint>

#include "windows/GeometriaFinestra.h"

namespace vek {

struct MisureMediateche {
    std::int32_t sl = 0, st = 0, sw = 0, sh = 0;  // the frame's ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight
    std::int32_t sinistra_splitter = 0;           // the drag bar's left edge as it stands
    std::int32_t larghezza_splitter = 0;
    bool splitter_spostato = false;               // the bar was just dropped: the list ends at it
    std::int32_t larghezza_form = 0;              // the form's ScaleWidth
    std::int32_t tipo_finestra = 0;               // the frame's window type
    std::int32_t sinistra_toolbar = 0;            // the title-bar toolbar's left edge
    std::int32_t larghezza_link = 0;
    std::int32_t pixel = 15;                      // twips per pixel
};

struct LayoutMediateche {
    std::int32_t sinistra_splitter = 0;  // the bar's left edge, kept 100 pixels from either side
    RettangoloTwips lista;
    RettangoloTwips splitter;
    std::int32_t limite_minimo = 0;
    std::int32_t limite_massimo = 0;
    RettangoloTwips media;
    std::int32_t link_left = 0;
    std::int32_t link_top = 0;
};

// The list takes its share of the frame's inner width (2/9 for the dynamic maps, 2/5 for
// the other libraries) or, right after a drop, the width up to the bar; the media box
// takes the rest.
LayoutMediateche CalcolaLayoutMediateche(const MisureMediateche& m);

struct PosizionePulsantiMediateche {
    std::int32_t opera_left = 0;
    std::int32_t autore_left = 0;
};

// From right to left after the Link button's place, 1 pixel apart: the work button when
// shown, then the author button when shown.
PosizionePulsantiMediateche CalcolaPosizionePulsantiMediateche(std::int32_t link_left, bool opera_visibile,
                                                               std::int32_t larghezza_opera, bool autore_visibile,
                                                               std::int32_t larghezza_autore, std::int32_t pixel);

}  // namespace vek
