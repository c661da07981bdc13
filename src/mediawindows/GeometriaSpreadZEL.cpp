#include "mediawindows/GeometriaSpreadZEL.h"

#include <algorithm>

namespace vek {

namespace {

RangeBarra Range(int griglia, int area, int tpp) {
    tpp = std::max(tpp, 1);
    RangeBarra r;
    r.max = (griglia - area) / tpp;  // what does not fit, in pixels
    r.small_change = 15 * tpp;        // a number of pixels: 225 at 15 twips per pixel
    r.large_change = area / tpp;      // one visible extent
    return r;
}

}  // namespace

GeometriaSpread CalcolaGeometriaSpread(const IngressoGeometriaSpread& in) {
    GeometriaSpread g;
    const int larghezza = std::max(in.larghezza, 0);
    const int altezza = std::max(in.altezza, 0);
    g.area_larghezza = larghezza;
    g.area_altezza = altezza;
    // Docked along the whole edges before the check.
    g.barra_h_top = std::max(altezza - in.spessore_h, 0);
    g.barra_h_larghezza = larghezza;
    g.barra_v_left = std::max(larghezza - in.spessore_v, 0);
    g.barra_v_altezza = altezza;
    for (int giro = 0; giro < 2; ++giro) {
        // Both tests use the area as it stood at the start of this run.
        g.barra_h = in.griglia_larghezza > g.area_larghezza;
        g.barra_v = in.griglia_altezza > g.area_altezza;
        if (g.barra_h) {
            g.area_altezza = std::max(altezza - in.spessore_h, 0);
            g.barra_v_altezza = g.area_altezza;
        }
        if (g.barra_v) {
            g.area_larghezza = std::max(larghezza - in.spessore_v, 0);
            g.barra_h_larghezza = g.area_larghezza;
        }
    }
    if (g.barra_h) g.range_h = Range(in.griglia_larghezza, g.area_larghezza, in.tpp_x);
    else g.griglia_left = (g.area_larghezza - in.griglia_larghezza) / 2;
    if (g.barra_v) g.range_v = Range(in.griglia_altezza, g.area_altezza, in.tpp_y);
    else g.griglia_top = (g.area_altezza - in.griglia_altezza) / 2;
    return g;
}

PosizioneScorrimento PosizionePerValore(std::int32_t valore, int tpp, int area) {
    const int spostamento = valore * tpp;
    return {-spostamento, spostamento + area};
}

}  // namespace vek
