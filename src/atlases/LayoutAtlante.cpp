// The object atlas window's layout.
#include "atlases/LayoutAtlante.h"

#include <algorithm>
#include <cmath>

#include "common/TextHelpers.h"

namespace vek {

namespace {

constexpr std::int32_t kTipoSfondoPoesia = 17;
constexpr std::int32_t kTipoSfondoTeatro = 18;

// Margins, in pixels.
constexpr int kMargineBarraVerticale = 100;   // the vertical bar stays this far inside the frame
constexpr int kMargineColonna = 2;            // around the column
constexpr int kRientroBarraOrizzontale = 3;   // the horizontal bar starts this far inside the column
constexpr int kSpessoreBarra = 2;
constexpr int kLimiteMinimoBarre = 100;
constexpr int kLimiteMassimoBarraOrizzontale = 200;  // from the window's foot
constexpr int kLimiteMassimoBarraVerticale = 100;    // from the window's right edge

// A size that would come out negative is no size at all.
std::int32_t Dimensione(double valore) { return std::max(ArrotondaPari(valore), 0); }

// Controls keep their sizes in whole pixels, so a size has changed when its pixel count has.
std::int64_t InPixel(std::int32_t twips, std::int32_t pixel) {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(twips) / pixel + 0.5));
}

}  // namespace

QuoteAtlante QuoteAtlanteDaSfondo(bool sfondo_caricato, std::int32_t tipo_finestra_sfondo) {
    if (!sfondo_caricato) return {};
    switch (tipo_finestra_sfondo) {
        case kTipoSfondoPoesia: return {1.0f / 3.0f, 2.0f / 5.0f};
        case kTipoSfondoTeatro: return {2.0f / 3.0f, 2.0f / 5.0f};
        default: return {2.0f / 3.0f, 3.0f / 5.0f};
    }
}

void DisponiColonnaAtlante(PannelliAtlante& p) {
    const RettangoloTwips& c = p.contenitore;
    const RettangoloTwips& b = p.barra_orizzontale;
    const std::int32_t py = p.pixel_y;
    p.media = {c.left, b.top + kSpessoreBarra * py, std::max(c.width, 0),
               Dimensione(c.height - (b.top - c.top) - kSpessoreBarra * py)};
    p.albero = {c.left, c.top, std::max(c.width, 0), Dimensione(c.height - p.media.height - kSpessoreBarra * py)};
    p.barra_orizzontale_massimo = p.altezza_finestra - kLimiteMassimoBarraOrizzontale * py;
    p.barra_orizzontale_minimo = kLimiteMinimoBarre * py;
    ++p.colonne_disposte;
}

void PosizionaBarraVerticaleAtlante(PannelliAtlante& p) {
    const RettangoloTwips& c = p.contenitore;
    p.barra_verticale = {c.left + c.width, c.top, p.barra_verticale.width,
                         p.testo_visibile ? c.height : p.albero.height};
}

void DisponiFinestraAtlante(PannelliAtlante& p, const QuoteAtlante& quote) {
    const std::int32_t px = p.pixel_x;
    const std::int32_t py = p.pixel_y;

    // The maximum is tested first: in a frame narrower than 200 pixels the bar goes to the
    // upper bound when right of it, else to the lower one.
    p.barra_verticale.left = Limita(p.barra_verticale.left, ArrotondaPari(kMargineBarraVerticale * px),
                                    ArrotondaPari(p.area.width - kMargineBarraVerticale * px));

    p.sfondo = p.area;
    const RettangoloTwips& s = p.sfondo;

    const std::int32_t w =
        p.barra_verticale_spostata
            ? Dimensione(p.barra_verticale.left - (s.left + kMargineColonna * px))
            : Dimensione(static_cast<double>(s.width - 2 * kMargineColonna * px) * static_cast<double>(quote.colonna));
    const std::int32_t l = ArrotondaPari(s.left + kMargineColonna * px);
    const std::int32_t t = s.top;
    // The column's foot margin has always been counted with the horizontal factor.
    const std::int32_t h = Dimensione(s.height - 2 * kMargineColonna * px);

    const float quota_albero = 1.0f - quote.media;
    p.barra_orizzontale = {l + kRientroBarraOrizzontale * px,
                           ArrotondaPari(t + static_cast<double>(quota_albero) * h - kSpessoreBarra * py),
                           Dimensione(w - kRientroBarraOrizzontale * px), kSpessoreBarra * py};
    p.barra_orizzontale_visibile = true;

    const RettangoloTwips colonna{l, t, w, h};
    const bool cambia_dimensione = InPixel(colonna.width, px) != InPixel(p.contenitore.width, px) ||
                                   InPixel(colonna.height, py) != InPixel(p.contenitore.height, py);
    p.contenitore = colonna;
    if (cambia_dimensione) DisponiColonnaAtlante(p);

    PosizionaBarraVerticaleAtlante(p);

    p.barra_verticale_massimo = p.larghezza_finestra - kLimiteMassimoBarraVerticale * py;
    p.barra_verticale_minimo = kLimiteMinimoBarre * py;

    // The text pane starts right of the vertical bar, which lies over it otherwise and hides
    // the first pixels of every line; it ends at the right edge of S all the same.
    const RettangoloTwips& c = p.contenitore;
    const std::int32_t barra = p.barra_verticale.width;
    p.testo = {c.left + c.width + barra, c.top, Dimensione(s.width - c.width - barra - kMargineColonna * px),
               c.height};

    p.barra_verticale_spostata = false;
}

void SpostaBarraOrizzontaleAtlante(PannelliAtlante& p, std::int32_t top) {
    p.barra_orizzontale.top = top;
    DisponiColonnaAtlante(p);
    PosizionaBarraVerticaleAtlante(p);
}

void SpostaBarraVerticaleAtlante(PannelliAtlante& p, const QuoteAtlante& quote, std::int32_t left) {
    p.barra_verticale_spostata = true;
    p.barra_verticale.left = left;
    DisponiFinestraAtlante(p, quote);
}

}  // namespace vek
