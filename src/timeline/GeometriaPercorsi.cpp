// The paths window's two layout passes.
#include "timeline/GeometriaPercorsi.h"

#include <cmath>

#include "common/TextHelpers.h"

namespace vek {

namespace {
// Works out the window's layout by pure arithmetic: measures in twips go in, rectangles come out,
// and no control is touched. The first pass places the two bars, the left container, the text pane
// and the link. The second pass reads the container's top and inner sizes and the horizontal bar's
// top, which the first pass computes, so it has to follow it. The list comes last, since it needs
// the height the media pane has ended up with.
constexpr std::int32_t kMarginePixel = 2;
constexpr std::int32_t kRientroSplitterHPixel = 3;
constexpr std::int32_t kAltezzaSplitterPixel = 2;
constexpr std::int32_t kLimiteSplitterPixel = 100;
constexpr std::int32_t kTopLinkPixel = 7;
}  // namespace

LayoutPercorsi CalcolaLayoutPercorsi(const MisurePercorsi& m) {
    const std::int32_t px = m.pixel;
    LayoutPercorsi l;
    // This clamped value survives only for a dropped bar; otherwise the third below replaces it.
    // With 15 twips per pixel and a client width of 9000, a drop is kept between 1500 and 7500.
    l.splitter_v_left = Limita(m.splitter_v_left, kLimiteSplitterPixel * px,
                               m.cliente.width - kLimiteSplitterPixel * px);
    // A third of the window, a real division rounded to whole twips (a half to even).
    if (!m.splitter_v_spostato) {
        l.splitter_v_left = static_cast<std::int32_t>(std::nearbyint(m.larghezza_interna / 3.0));
    }
    // Chosen so that the container's right edge falls exactly on the vertical bar's left: bar
    // 3000, client left 0 and 15 twips per pixel give left 30, width 2970, right edge 3000.
    const std::int32_t larghezza = l.splitter_v_left - (m.cliente.left + kMarginePixel * px);
    const std::int32_t left = m.cliente.left + kMarginePixel * px;
    const std::int32_t top = m.cliente.top + kMarginePixel * px;
    const std::int32_t altezza = m.cliente.height - 2 * kMarginePixel * px;

    // The bar's bottom edge, not its top, lies a third of the way down the container: height 6000
    // and top 30 give a bar from 2000 to 2030, which is 30 + 6000 / 3.
    l.splitter_h = {left + kRientroSplitterHPixel * px, altezza / 3 - kAltezzaSplitterPixel * px + top,
                    larghezza - kRientroSplitterHPixel * px, kAltezzaSplitterPixel * px};
    l.contenitore = {left, top, larghezza, altezza};
    const std::int32_t destra = l.contenitore.left + l.contenitore.width;
    l.splitter_v = {destra, l.contenitore.top, m.splitter_v_larghezza, l.contenitore.height};
    l.limite_massimo_splitter_v = m.larghezza_interna - kLimiteSplitterPixel * px;
    l.limite_minimo_splitter_v = kLimiteSplitterPixel * px;
    const std::int32_t testi_left = destra + kMarginePixel * px;
    l.testi = {testi_left, l.contenitore.top, m.cliente.width - testi_left, l.contenitore.height};
    l.link_left = m.cliente.left + m.toolbar_left - m.larghezza_link - px;
    l.link_top = kTopLinkPixel * px;
    return l;
}

LayoutRiquadroPercorsi CalcolaLayoutRiquadroPercorsi(const MisureRiquadroPercorsi& m) {
    const std::int32_t px = m.pixel;
    LayoutRiquadroPercorsi l;
    // Subtracting the container's top turns the bar's window position into the container's own. A
    // bar at 2000 in a container at 30 puts the media pane's top at 2000 + 30 - 30 = 2000.
    const std::int32_t alto_media = m.splitter_h_top + kAltezzaSplitterPixel * px - m.contenitore_top;
    l.media = {0, alto_media, m.contenitore_larghezza, m.contenitore_altezza - alto_media};
    l.limite_massimo_splitter_h = m.altezza_interna - kLimiteSplitterPixel * px;
    l.limite_minimo_splitter_h = kLimiteSplitterPixel * px;
    return l;
}

RettangoloTwips ListaSopraIlMedia(std::int32_t contenitore_larghezza, std::int32_t contenitore_altezza,
                                  std::int32_t altezza_media, std::int32_t pixel) {
    // Derived from the media pane's real height, so the list still meets the bar if that pane was
    // not resized: 6000 - 4000 - 30 = 1970.
    return {0, 0, contenitore_larghezza, contenitore_altezza - altezza_media - kAltezzaSplitterPixel * pixel};
}

}  // namespace vek
