// The dictionary window's layout.
#include "search/GeometriaFinestraDizionario.h"

namespace vek {

LayoutFinestraDizionario CalcolaLayoutFinestraDizionario(const MisureFinestraDizionario& m) {
    const std::int32_t px = m.pixel;
    const std::int32_t fondo = m.st + m.sh;
    LayoutFinestraDizionario l;
    // The toolbar ends where the frame's own buttons begin, centred in the title band.
    l.sinistra_toolbar = m.sinistra_toolbar_cornice - m.larghezza_toolbar;
    l.alto_toolbar = 2 * px + (m.st - m.altezza_toolbar) / 2;
    l.banda = {m.sl, m.st, m.sw, m.altezza_banda};
    l.casella = {l.banda.left + 2 * px, l.banda.top + (l.banda.height - m.altezza_casella) / 2,
                 l.banda.width - 5 * px, m.altezza_casella};
    MisureListaETesto misure;
    misure.sinistra = m.sl;
    misure.larghezza = m.sw;
    misure.alto_lista = l.banda.top + l.banda.height + px;
    misure.fondo = fondo;
    misure.altezza_testo = m.altezza_testo;
    misure.altezza_form = m.altezza_form;
    misure.pixel = px;
    static_cast<LayoutListaETesto&>(l) = CalcolaLayoutListaETesto(misure);
    return l;
}

}  // namespace vek
