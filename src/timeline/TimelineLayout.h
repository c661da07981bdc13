// Where every resize puts the timeline window's controls inside its frame's free client
// area: the white background over the whole area, the year-scale strip along its bottom,
// the timeline strip (or the timeline and comparison strips, equally high, 3 px apart)
// above it, the two scroll buttons in the bottom corners and the window toolbar at the top,
// just left of the frame's own buttons. Twips throughout, unless a name says px.
#pragma once

#include <array>
#include <cstdint>

namespace vek {

struct RettangoloLayout {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const RettangoloLayout&) const = default;
};

struct DatiLayoutTimeline {
    // The frame's free client area (ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight).
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    std::int32_t altezza_scala = 0;  // the year-scale strip's own height
    bool confronto_visibile = false;
    std::int32_t larghezza_scroll[2] = {0, 0};
    std::int32_t altezza_scroll[2] = {0, 0};
    std::int32_t left_toolbar_principale = 0;  // the frame's own button toolbar
    std::int32_t larghezza_toolbar = 0;        // the window toolbar
    std::int32_t spessore_bordo_px = 0;        // the frame's border, a pixel count
    std::int32_t twips_per_pixel_x = 15;
    std::int32_t twips_per_pixel_y = 15;
};

struct LayoutTimeline {
    RettangoloLayout sfondo;
    std::array<RettangoloLayout, 3> strisce;  // 0 timeline, 1 comparison, 2 year scale
    std::array<RettangoloLayout, 2> scroll;   // the buttons keep their own size
    std::int32_t left_toolbar = 0;
    std::int32_t top_toolbar = 0;
    bool operator==(const LayoutTimeline&) const = default;
};

// The layout of one resize. The timeline strips never get a negative height: a client area
// lower than the year scale leaves them 0 high. The 3 px gaps between the strips use the
// horizontal pixel size, and the frame's border is added to the toolbar's top as twips, as
// the window always has.
LayoutTimeline CalcolaLayoutTimeline(const DatiLayoutTimeline& d);

}  // namespace vek
