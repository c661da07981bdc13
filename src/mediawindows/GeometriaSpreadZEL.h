// Where the table view puts its parts, with no window: which scroll bars show, the
// visible area they leave to the grid, where the grid sits when it fits, and the bars'
// ranges. Sizes are in twips; the bars' values in screen pixels.
#pragma once

#include <cstdint>

namespace vek {

struct IngressoGeometriaSpread {
    int larghezza = 0;  // the control's inner size
    int altezza = 0;
    int spessore_v = 0;  // the vertical bar's width
    int spessore_h = 0;  // the horizontal bar's height
    int griglia_larghezza = 0;  // the grid at the size of its whole content
    int griglia_altezza = 0;
    int tpp_x = 15;
    int tpp_y = 15;
};

struct RangeBarra {
    std::int32_t max = 0;
    std::int32_t small_change = 0;
    std::int32_t large_change = 0;
};

struct GeometriaSpread {
    bool barra_h = false;
    bool barra_v = false;
    // The visible area (the picture box holding the grid), at 0, 0.
    int area_larghezza = 0;
    int area_altezza = 0;
    // The bars along the bottom and right edges; each stops short of the other.
    int barra_h_top = 0;
    int barra_h_larghezza = 0;
    int barra_v_left = 0;
    int barra_v_altezza = 0;
    // The grid inside the area: 0 along a bar's direction, centred where it fits.
    int griglia_left = 0;
    int griglia_top = 0;
    RangeBarra range_h;  // meaningful while the bar shows
    RangeBarra range_v;
};

// The layout: the visibility check runs twice, as one bar narrows the area and can bring
// the other. Sizes never go below 0.
GeometriaSpread CalcolaGeometriaSpread(const IngressoGeometriaSpread& in);

// Where the picture box goes for a scroll value: its left (or top) edge and its width (or
// height), so that its far edge stays at the far edge of the visible area.
struct PosizioneScorrimento {
    int inizio = 0;
    int estensione = 0;
};
PosizioneScorrimento PosizionePerValore(std::int32_t valore, int tpp, int area);

}  // namespace vek
