// The timeline window's layout pass.
#include "timeline/TimelineLayout.h"

#include <algorithm>

#include "platform/base/VbFunctions.h"

namespace vek {

namespace {
constexpr std::int32_t kSpazioTraStriscePx = 3;
constexpr std::int32_t kTopToolbarPx = 7;
}  // namespace

LayoutTimeline CalcolaLayoutTimeline(const DatiLayoutTimeline& d) {
    LayoutTimeline l;
    const std::int32_t spazio = kSpazioTraStriscePx * d.twips_per_pixel_x;
    l.sfondo = {d.left, d.top, d.width, d.height};

    // The year scale runs along the bottom, full width, keeping its own height.
    std::int32_t h = vb::CInt(static_cast<double>(d.height - d.altezza_scala));
    l.strisce[2] = {d.left, d.top + h, d.width, d.altezza_scala};

    for (int i = 0; i < 2; ++i) {
        l.scroll[i] = {i == 0 ? d.left : d.left + d.width - d.larghezza_scroll[i],
                       d.top + d.height - d.altezza_scroll[i], d.larghezza_scroll[i], d.altezza_scroll[i]};
    }

    if (d.confronto_visibile) h = vb::CInt(static_cast<double>(h / 2 - spazio));
    h = std::max<std::int32_t>(h, 0);
    l.strisce[0] = {d.left, d.top, d.width, h};
    // The comparison strip is placed under the timeline whether it shows or not.
    l.strisce[1] = {d.left, l.strisce[0].top + l.strisce[0].height + spazio, d.width, h};

    l.left_toolbar = d.left + d.left_toolbar_principale - d.larghezza_toolbar - d.twips_per_pixel_x;
    l.top_toolbar = d.spessore_bordo_px + kTopToolbarPx * d.twips_per_pixel_y;
    return l;
}

}  // namespace vek
