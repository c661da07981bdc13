// The media libraries window's layout.
#include "mediawindows/GeometriaMediateche.h"

#include <algorithm>
#include <cmath>

#include "common/TextHelpers.h"
#include "windows/TipiFinestra.h"

namespace vek {

namespace {
// Works out the media libraries window's positions from measurements handed in, touching no
// control and keeping no state. The layout runs left to right: the list's width fixes the drag
// bar, and the bar's right edge fixes the media box. The title-band buttons are placed the other
// way, leftwards from a Link position the caller gives.
constexpr std::int32_t kDistanzaMinimaSplitterPixel = 100;
constexpr std::int32_t kSporgenzaMediaPixel = 4;
constexpr std::int32_t kTopPulsantiPixel = 7;

// The old runtime's rounding: to the nearest, halves to even.
std::int32_t Arrotonda(double valore) { return static_cast<std::int32_t>(std::nearbyint(valore)); }
}  // namespace

LayoutMediateche CalcolaLayoutMediateche(const MisureMediateche& m) {
    const std::int32_t px = m.pixel;
    LayoutMediateche l;
    const double quota = m.tipo_finestra == kFinestraMappeDinamiche ? 2.0 / 9.0 : 2.0 / 5.0;
    l.sinistra_splitter =
        Limita(m.sinistra_splitter, kDistanzaMinimaSplitterPixel * px, m.sw - kDistanzaMinimaSplitterPixel * px);
    // The clamped bar position counts only just after a drop; otherwise the share of the frame
    // decides. With `sw` 9000 the list gets 3600 at 2/5 and 2000 at 2/9.
    const std::int32_t larghezza =
        m.splitter_spostato ? l.sinistra_splitter - m.sl : Arrotonda(m.sw * quota);
    l.lista = {m.sl, m.st, std::max(larghezza, 0), std::max(m.sh, 0)};
    l.splitter = {l.lista.left + l.lista.width, l.lista.top, m.larghezza_splitter, l.lista.height};
    l.limite_massimo = m.larghezza_form - kDistanzaMinimaSplitterPixel * px;
    l.limite_minimo = kDistanzaMinimaSplitterPixel * px;
    const std::int32_t x = l.splitter.left + l.splitter.width;
    // The box runs 4 pixels past `sw`: with `sw` 9000, `x` 3660 and 15 twips per pixel its width
    // is 9000 - 3660 + 60 = 5400.
    l.media = {x, l.lista.top, std::max(m.sw - x + kSporgenzaMediaPixel * px, 0), l.lista.height};
    l.link_left = m.sl + m.sinistra_toolbar - m.larghezza_link - px;
    l.link_top = kTopPulsantiPixel * px;
    return l;
}

PosizionePulsantiMediateche CalcolaPosizionePulsantiMediateche(std::int32_t link_left, bool opera_visibile,
                                                               std::int32_t larghezza_opera, bool autore_visibile,
                                                               std::int32_t larghezza_autore, std::int32_t pixel) {
    PosizionePulsantiMediateche p;
    std::int32_t x = link_left;
    // A hidden button takes no room and its left stays 0. From a Link at 6000, with widths of 900
    // and a 15-twip pixel, the work button lands at 5085 and the author button at 4170, or at 5085
    // when the work button is hidden.
    if (opera_visibile) {
        x -= larghezza_opera + pixel;
        p.opera_left = x;
    }
    if (autore_visibile) {
        x -= larghezza_autore + pixel;
        p.autore_left = x;
    }
    return p;
}

}  // namespace vek
