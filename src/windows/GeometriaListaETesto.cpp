// The list-above-text layout.
#include "windows/GeometriaListaETesto.h"

#include "common/TextHelpers.h"

namespace vek {

LayoutListaETesto CalcolaLayoutListaETesto(const MisureListaETesto& m) {
    const std::int32_t px = m.pixel;
    LayoutListaETesto l;
    const std::int32_t y1 = m.alto_lista;
    // With 15 twips per pixel, a top of 600, a bottom of 6000 and a text of 1500, the list gets
    // 3870.
    const std::int32_t altezza_lista = Limita(m.fondo - y1 - m.altezza_testo - 2 * px, kListaMinimaPixel * px, 999999);
    l.lista = {m.sinistra, y1, m.larghezza, altezza_lista};
    // The text takes what is left from here to the bottom, 6000 - 4500 = 1500 in that case, so it
    // absorbs any shortage once the list is at its minimum.
    const std::int32_t y2 = l.lista.top + l.lista.height + 2 * px;
    l.testo = {m.sinistra, y2, m.larghezza, m.fondo - y2};
    l.splitter = {m.sinistra, l.testo.top - 2 * px, m.larghezza, 2 * px};
    l.limite_massimo_splitter = m.altezza_form - kListaMinimaPixel * px;
    l.limite_minimo_splitter = 100 * px;
    return l;
}

std::int32_t AltezzaTestoDopoSpostamento(std::int32_t altezza_form, std::int32_t NewPosY) {
    return altezza_form - NewPosY;
}

}  // namespace vek
