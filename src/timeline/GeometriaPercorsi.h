// Where the thematic paths window puts its panes, in twips of its frame: the left pane (the
// list above the media pane) takes a third of the window's width unless the vertical bar was
// just dropped elsewhere, the horizontal bar goes back to a third of the left pane's height
// at every window layout, the text pane takes the rest on the right, and the Link button
// stands one pixel left of the frame's own title-bar buttons.
#pragma once

#include <cstdint>

#include "windows/GeometriaFinestra.h"

namespace vek {

struct MisurePercorsi {
    std::int32_t larghezza_interna = 0;  // the window's ScaleWidth
    // The frame's client rectangle (ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight).
    RettangoloTwips cliente;
    std::int32_t splitter_v_left = 0;      // where the vertical bar stands now
    std::int32_t splitter_v_larghezza = 0;
    bool splitter_v_spostato = false;      // the layout runs for a drop of the vertical bar
    std::int32_t toolbar_left = 0;         // the frame's title-bar toolbar, in its own Left
    std::int32_t larghezza_link = 0;
    std::int32_t pixel = 15;               // twips per pixel
};

struct LayoutPercorsi {
    std::int32_t splitter_v_left = 0;  // after the clamp and the third
    RettangoloTwips splitter_h;
    RettangoloTwips contenitore;
    RettangoloTwips splitter_v;
    std::int32_t limite_minimo_splitter_v = 0;
    std::int32_t limite_massimo_splitter_v = 0;
    RettangoloTwips testi;
    std::int32_t link_left = 0;
    std::int32_t link_top = 0;
};

LayoutPercorsi CalcolaLayoutPercorsi(const MisurePercorsi& m);

struct MisureRiquadroPercorsi {
    std::int32_t contenitore_top = 0;
    std::int32_t contenitore_larghezza = 0;  // inner sizes of the left pane
    std::int32_t contenitore_altezza = 0;
    std::int32_t splitter_h_top = 0;
    std::int32_t altezza_interna = 0;  // the window's ScaleHeight
    std::int32_t pixel = 15;
};

struct LayoutRiquadroPercorsi {
    // The height falls below zero in a left pane too short for it; such a move fails.
    RettangoloTwips media;
    std::int32_t limite_minimo_splitter_h = 0;
    std::int32_t limite_massimo_splitter_h = 0;
};

// The media pane runs from just below the horizontal bar to the left pane's bottom;
// positions in the left pane's own twips.
LayoutRiquadroPercorsi CalcolaLayoutRiquadroPercorsi(const MisureRiquadroPercorsi& m);

// The list above the media pane as it stands (`altezza_media`, its height after its move,
// which may have failed): it ends where the horizontal bar begins.
RettangoloTwips ListaSopraIlMedia(std::int32_t contenitore_larghezza, std::int32_t contenitore_altezza,
                                  std::int32_t altezza_media, std::int32_t pixel);

}  // namespace vek
