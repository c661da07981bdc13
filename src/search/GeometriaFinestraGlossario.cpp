// The glossary window's layout.
#include "search/GeometriaFinestraGlossario.h"

#include <algorithm>

#include "common/TextHelpers.h"

namespace vek {

namespace {
// One margin serves both the clamp on the bar's position and the limits handed back, 1500 twips at
// 15 per pixel.
constexpr std::int32_t kDistanzaMinimaSplitterPixel = 100;
}

LayoutFinestraGlossario CalcolaLayoutFinestraGlossario(const MisureFinestraGlossario& m) {
    const std::int32_t px = m.pixel;
    LayoutFinestraGlossario l;
    l.sinistra_splitter =
        Limita(m.sinistra_splitter, kDistanzaMinimaSplitterPixel * px, m.sw - kDistanzaMinimaSplitterPixel * px);
    l.sfondo = {m.sl, m.st, m.sw, m.sh};
    // With sl 0, sw 9000 and 15 twips per pixel, a bar dropped at 3000 gives a tree 2970 wide, its
    // right edge at the bar; otherwise the bar's position is ignored and the tree gets (9000 - 60)
    // / 2 = 4470.
    const std::int32_t larghezza_albero =
        m.splitter_spostato ? l.sinistra_splitter - (m.sl + 2 * px) : (m.sw - 4 * px) / 2;
    // A window narrower than its margins gives empty panes, never negative ones.
    l.albero = {m.sl + 2 * px, m.st + 2 * px, std::max(larghezza_albero, 0), std::max(m.sh - 4 * px, 0)};
    // Placed from the tree's right edge, not from sinistra_splitter, so the bar follows the tree
    // when the width is halved too.
    l.splitter = {l.albero.left + l.albero.width, l.albero.top, m.larghezza_splitter, l.albero.height};
    l.limite_massimo = m.larghezza_form - kDistanzaMinimaSplitterPixel * px;
    l.limite_minimo = kDistanzaMinimaSplitterPixel * px;
    const std::int32_t sinistra_pannello = l.albero.left + l.albero.width + 2 * px;
    l.pannello = {sinistra_pannello, l.albero.top, std::max(m.sw - sinistra_pannello, 0), l.albero.height};
    return l;
}

LayoutPannelloGlossario CalcolaLayoutPannelloGlossario(const MisurePannelloGlossario& m) {
    const std::int32_t px = m.pixel;
    LayoutPannelloGlossario l;
    l.banda = {0, 0, m.sw, m.altezza_banda};
    l.casella = {l.banda.left + 2 * px, l.banda.top + (l.banda.height - m.altezza_casella) / 2,
                 std::max(l.banda.width - 5 * px, 0), m.altezza_casella};
    const std::int32_t y1 = l.banda.top + l.banda.height + px;
    // The button keeps its height and the list gives way, down to zero in a short panel.
    l.lista = {0, y1, m.sw, std::max(m.sh - y1 - m.altezza_pulsante, 0)};
    l.pulsante = {0, m.sh - m.altezza_pulsante, m.sw, m.altezza_pulsante};
    // A zero pixel size gives 0 here instead of a division by zero.
    l.larghezza_pulsante_px = px > 0 ? m.sw / px : 0;
    return l;
}

}  // namespace vek
