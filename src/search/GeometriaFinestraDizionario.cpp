// The dictionary window's layout.
#include "search/GeometriaFinestraDizionario.h"

#include "common/TextHelpers.h"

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
    const std::int32_t y1 = l.banda.top + l.banda.height + px;
    const std::int32_t altezza_lista =
        Limita(fondo - y1 - m.altezza_testo - 2 * px, kListaMinimaPixel * px, 999999);
    l.lista = {m.sl, y1, m.sw, altezza_lista};
    const std::int32_t y2 = l.lista.top + l.lista.height + 2 * px;
    l.testo = {m.sl, y2, m.sw, fondo - y2};
    l.splitter = {m.sl, l.testo.top - 2 * px, m.sw, 2 * px};
    l.limite_massimo_splitter = m.altezza_form - kListaMinimaPixel * px;
    l.limite_minimo_splitter = 100 * px;
    return l;
}

std::int32_t AltezzaTestoDopoSpostamento(std::int32_t altezza_form, std::int32_t NewPosY) {
    return altezza_form - NewPosY;
}

}  // namespace vek
