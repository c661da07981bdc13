// The media window's rules as plain functions: its layout (the medium, the caption under it,
// the drag bar between them, the Link button), where a code stands in the window's sequence
// and which title-bar buttons a code and a zoom level leave enabled. Twips throughout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows/GeometriaFinestra.h"

namespace vek {

struct MisureFinestraMedia {
    std::int32_t sl = 0, st = 0, sw = 0, sh = 0;  // the frame's ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight
    std::int32_t altezza_finestra = 0;            // the window's own ScaleHeight
    std::int32_t altezza_didascalia = 0;          // the caption's height as it stands
    std::int32_t pixel_x = 15;                    // twips per pixel
    std::int32_t pixel_y = 15;
    std::int32_t sinistra_toolbar = 0;  // the title-bar toolbar's left edge
    std::int32_t larghezza_link = 0;    // the Link button's width
};

struct LayoutFinestraMedia {
    RettangoloTwips media;
    RettangoloTwips didascalia;  // with the caption only
    RettangoloTwips splitter;    // with the caption only
    std::int32_t limite_minimo = 0;
    std::int32_t limite_massimo = 0;
    std::int32_t link_left = 0;
    std::int32_t link_top = 0;
};

// With the caption the medium takes what the caption leaves above a 2-pixel bar, but never
// less than a sixth of the client height; the caption takes the rest. Without it the
// medium fills the client rectangle. The Link button sits one pixel left of the toolbar.
LayoutFinestraMedia CalcolaLayoutFinestraMedia(const MisureFinestraMedia& m, bool con_didascalia);

// A code looked for in the sequence (null: the window has none).
struct PosizioneNellArray {
    std::int32_t indice = 0;      // the last position holding the code; 0 when none
    bool svuota = false;          // not found: the sequence becomes one empty code
    std::int32_t precedente = 3;  // the previous and next buttons' states
    std::int32_t seguente = 3;
};
PosizioneNellArray CercaCodiceNellArray(const std::vector<std::string>* array, const std::string& codice);

// The zoom buttons for a code, by its first character.
struct StatiZoomMedia {
    std::int32_t stato = 3;          // both zoom buttons
    std::int32_t tipo_pulsante = 0;  // 3 repeats while held, 0 plain
    bool zoom_immagine = false;      // the zoom level drives the buttons afterwards
};
StatiZoomMedia StatiZoomPerCodice(const std::string& codice);

// The zoom buttons' states at a zoom level: a button is disabled at its end of the range
// (whole parts compared).
struct StatiLivelloZoom {
    std::int32_t zoom_out = 3;
    std::int32_t zoom_in = 3;
};
StatiLivelloZoom StatiPerLivelloDiZoom(float minimo, float livello, float massimo);

}  // namespace vek
