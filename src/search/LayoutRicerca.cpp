// The search window's layout arithmetic.
#include "search/LayoutRicerca.h"

namespace vek {

LayoutRicerca CalcolaLayoutRicerca(const MisureRicerca& m) {
    const std::int32_t altezza = m.altezza_interna - 30 * m.tpp_y - m.altezza_etichetta0 - m.altezza_etichetta1 -
                                 m.altezza_vai - 5 * m.tpp_y - m.altezza_avanzata;
    // Takes the index list to be exactly as high as computed, without rounding.
    return CalcolaLayoutRicerca(m, altezza / 2);
}

LayoutRicerca CalcolaLayoutRicerca(const MisureRicerca& m, std::int32_t altezza_lista_effettiva) {
    LayoutRicerca l;
    l.larghezza = m.larghezza_interna - 2 * m.margine;
    // The same sum as in the overload above: the two must change together, or the height assumed
    // there no longer matches altezza_lista.
    const std::int32_t altezza = m.altezza_interna - 30 * m.tpp_y - m.altezza_etichetta0 - m.altezza_etichetta1 -
                                 m.altezza_vai - 5 * m.tpp_y - m.altezza_avanzata;
    l.altezza_lista = altezza / 2;
    // With the list's top at 500, 3000 computed and 2900 really taken, the caption goes to 500 +
    // 2900 + 75 = 3475, while the second list still gets 3000.
    std::int32_t y = m.top_lista + altezza_lista_effettiva + 5 * m.tpp_y;
    l.top_etichetta1 = y;
    y += m.altezza_etichetta1 + 5 * m.tpp_y;
    l.top_lista_fulcrum = y - 2 * m.tpp_x;
    y += l.altezza_lista + 5 * m.tpp_y;
    l.top_vai = y;
    l.top_avanzata = l.top_vai + m.altezza_vai + 5 * m.tpp_y;
    l.larghezza_pulsanti_px = l.larghezza / m.tpp_x;
    return l;
}

}  // namespace vek
