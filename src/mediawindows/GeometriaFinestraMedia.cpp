// The media window's layout and button rules.
#include "mediawindows/GeometriaFinestraMedia.h"

#include <cmath>

#include "common/TextHelpers.h"

namespace vek {

namespace {
// Works out the media window's layout and the states of its buttons from the values passed in,
// touching no control and keeping nothing between calls. The caller measures, asks and then
// applies the answer.
constexpr std::int32_t kSenzaLimite = 999999;
constexpr std::int32_t kLimiteMinimoPixel = 100;
constexpr std::int32_t kMargineBassoPixel = 30;
constexpr std::int32_t kAltoLinkPixel = 7;
}  // namespace

LayoutFinestraMedia CalcolaLayoutFinestraMedia(const MisureFinestraMedia& m, bool con_didascalia) {
    LayoutFinestraMedia l;
    const std::int32_t barra = 2 * m.pixel_y;
    if (con_didascalia) {
        // The caption keeps its height unless the medium would fall below a sixth of the space.
        // With sh 6000 and a bar of 30, a caption of 1500 leaves 4470; one of 5800 would leave
        // 170, so the medium gets 1000 and the caption 4970.
        const std::int32_t h = Limita(m.sh - m.altezza_didascalia - barra, m.sh / 6, kSenzaLimite);
        l.media = {m.sl, m.st, m.sw, h};
        l.didascalia = {m.sl, m.st + h + barra, m.sw, m.sh - h - barra};
        l.splitter = {m.sl, l.didascalia.top - barra, m.sw, barra};
        l.limite_massimo = m.altezza_finestra - kMargineBassoPixel * m.pixel_y;
        l.limite_minimo = kLimiteMinimoPixel * m.pixel_y;
    } else {
        l.media = {m.sl, m.st, m.sw, m.sh};
    }
    l.link_left = m.sl + m.sinistra_toolbar - m.larghezza_link - m.pixel_x;
    l.link_top = kAltoLinkPixel * m.pixel_y;
    return l;
}

PosizioneNellArray CercaCodiceNellArray(const std::vector<std::string>* array, const std::string& codice) {
    PosizioneNellArray p;
    if (array == nullptr) return p;
    bool trovato = false;
    // The search runs to the end, so of duplicate codes the last one counts.
    for (std::size_t i = 0; i < array->size(); ++i) {
        if ((*array)[i] == codice) {
            p.indice = static_cast<std::int32_t>(i);
            trovato = true;
        }
    }
    std::int32_t ultimo = static_cast<std::int32_t>(array->size()) - 1;
    if (!trovato) {
        p.svuota = true;
        p.indice = 0;
        ultimo = 0;
    }
    if (p.indice > 1) p.precedente = 0;
    if (p.indice < ultimo) p.seguente = 0;
    return p;
}

StatiZoomMedia StatiZoomPerCodice(const std::string& codice) {
    StatiZoomMedia z;
    const char c = codice.empty() ? '\0' : codice.front();
    switch (c) {
        case '1': case '2': case '3': case '7': case '8': case 'A': case 'B':
            z = {0, 3, true};
            break;
        case 'Q':
            z = {0, 3, false};
            break;
        default:
            break;
    }
    return z;
}

StatiLivelloZoom StatiPerLivelloDiZoom(float minimo, float livello, float massimo) {
    StatiLivelloZoom s;
    // Whole levels are compared: at 1.2 with a maximum of 1.9 both become 1, and zoom_in gets 3.
    const auto intero = [](float v) { return std::trunc(static_cast<double>(v)); };
    s.zoom_in = intero(massimo) > intero(livello) ? 0 : 3;
    s.zoom_out = intero(minimo) < intero(livello) ? 0 : 3;
    return s;
}

}  // namespace vek
