// The media control's type table and layout arithmetic.
#include "media/RegoleMediaZEL.h"

#include <cmath>
#include <limits>
#include <string>

namespace vek {
namespace {

// Trims the space character alone: a tab stays in the text, and LeggeNumero then refuses it.
std::string_view SenzaSpazi(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

// Plain decimal digits with an optional sign and fraction, spaces around allowed.
std::optional<double> LeggeNumero(std::string_view testo) {
    std::string_view t = SenzaSpazi(testo);
    if (t.empty()) return std::nullopt;
    std::size_t i = 0;
    if (t[0] == '+' || t[0] == '-') ++i;
    bool cifre = false, punto = false;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9') cifre = true;
        else if (t[k] == '.' && !punto) punto = true;
        else return std::nullopt;
    }
    // A text such as "+" or "-." gets this far without a digit, and std::stod would throw on it.
    if (!cifre) return std::nullopt;
    const double v = std::stod(std::string(t));
    // Accepts -2147483647 to 2147483647. A number beyond that is refused, and the callers fall
    // back to the first character: "3000000000" gives 51, the code of '3'.
    if (!(std::fabs(v) <= std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return v;
}

// `t` must not be empty. The cast through unsigned char keeps characters above 127 from turning
// into negative codes.
std::int32_t Carattere(std::string_view t) { return static_cast<unsigned char>(t.front()); }

}  // namespace

std::int32_t ArrotondaMediaZEL(double valore) {
    // NaN would pass both limit tests below and reach a cast that is undefined for it; infinities
    // also end here as 0, not at a limit.
    if (!std::isfinite(valore)) return 0;
    const double r = std::nearbyint(valore);
    // The limits are tested on the double, before the cast, because converting an out-of-range
    // double to an integer is undefined.
    if (r >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (r <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

std::optional<std::int32_t> CodiceTipoOggetto(std::string_view testo) {
    // One character is never read as a number: "5" gives 53, while "05" gives 5.
    if (testo.size() > 1)
        if (auto n = LeggeNumero(testo)) return ArrotondaMediaZEL(*n);
    if (testo.empty()) return std::nullopt;
    return Carattere(testo);
}

std::optional<std::int32_t> CodiceSottoTipoOggetto(std::string_view testo) {
    if (testo.size() > 1)
        if (auto n = LeggeNumero(testo)) return ArrotondaMediaZEL(*n);
    // Tested after the number, on the trimmed text, so "  " gives no code here while
    // CodiceTipoOggetto answers 32 for it.
    if (SenzaSpazi(testo).empty()) return std::nullopt;
    return Carattere(testo);
}

FiglioMediaZEL FiglioPerTipo(std::int32_t tipo, std::int32_t sotto_tipo) {
    switch (tipo) {
    case '1': case '2': case '7': case 'A': return FiglioMediaZEL::Immagine;
    case '3': case '9': case 'B': return FiglioMediaZEL::Sonoro;
    case '4': return FiglioMediaZEL::Filmato;
    // The one type whose child depends on the sub-type: code 50 ('2') picks Flash, and any other
    // value Filmato.
    case '5': return sotto_tipo == '2' ? FiglioMediaZEL::Flash : FiglioMediaZEL::Filmato;
    case '6': return FiglioMediaZEL::Tabella;
    case 'Q': return FiglioMediaZEL::Panorama;
    default: return FiglioMediaZEL::Nessuno;
    }
}

GenereMediaZEL GenerePerTipo(std::int32_t tipo) {
    // Sub-type 0 makes type '5' come out as Filmato; Flash would land in Altro just the same, so
    // the real sub-type is not needed.
    switch (FiglioPerTipo(tipo, 0)) {
    case FiglioMediaZEL::Immagine: return GenereMediaZEL::Immagine;
    case FiglioMediaZEL::Sonoro: return GenereMediaZEL::Sonoro;
    case FiglioMediaZEL::Panorama: return GenereMediaZEL::Panorama;
    default: return GenereMediaZEL::Altro;
    }
}

RettangoloMediaZEL DisponiFilmato(double larghezza_controllo, double altezza_controllo, std::int32_t larghezza,
                                  std::int32_t altezza, const RettangoloMediaZEL& interno) {
    if (larghezza <= 0 || altezza <= 0) return interno;
    // Tries the full width first, then the full height if the result is too tall. In a 4800 x 3600
    // control, 240 x 320 pixels give h = 6400, too tall, so h = 3600 and w = 2700.
    std::int32_t w = ArrotondaMediaZEL(larghezza_controllo);
    std::int32_t h = ArrotondaMediaZEL(altezza * (static_cast<double>(w) / larghezza));
    if (altezza_controllo < h) {
        h = ArrotondaMediaZEL(altezza_controllo);
        w = ArrotondaMediaZEL(larghezza * (static_cast<double>(h) / altezza));
    }
    // The two widths are halved separately, each dropping its fraction: 4800 and 2700 give 2400 -
    // 1350 = 1050.
    const std::int32_t left = ArrotondaMediaZEL(larghezza_controllo) / 2 - w / 2;
    const std::int32_t top = ArrotondaMediaZEL(altezza_controllo - h) / 2;
    return {left, top, w, h};
}

float ZoomAdattato(std::int32_t larghezza, std::int32_t altezza, float zoom_attuale, double larghezza_interna,
                   double altezza_interna, int twips_per_pixel) {
    // A zoom of 0 or below gives no own size to work from: the picture shows at 100.
    std::int32_t orig_w = 0, orig_h = 0;
    // Works back to the size at 100 percent: 200 pixels shown at a zoom of 50 come from 400.
    if (zoom_attuale > 0) {
        orig_w = ArrotondaMediaZEL(larghezza / (zoom_attuale / 100.0));
        orig_h = ArrotondaMediaZEL(altezza / (zoom_attuale / 100.0));
    }
    const std::int32_t avail_w = ArrotondaMediaZEL(larghezza_interna);
    const std::int32_t avail_h = ArrotondaMediaZEL(altezza_interna);
    double zoom = 1.0;
    // When a size or the twips per pixel is missing, `zoom` keeps its 1.0, and no division by zero
    // can occur below.
    if (orig_w > 0 && orig_h > 0 && twips_per_pixel > 0) {
        std::int32_t w = avail_w;
        std::int32_t h = ArrotondaMediaZEL(static_cast<double>(w) / orig_w * orig_h);
        if (h > avail_h) {
            h = avail_h;
            w = ArrotondaMediaZEL(static_cast<double>(h) / orig_h * orig_w);
        }
        // With 15 twips per pixel, a 400 x 300 picture in 3000 x 3000 twips gets w = 3000 and h =
        // 2250, so the zoom is 3000 / 6000 = 0.5, returned as 50.
        zoom = static_cast<double>(w) / (static_cast<double>(twips_per_pixel) * orig_w);
        if (zoom > 1.0) zoom = 1.0;
    }
    return static_cast<float>(zoom * 100.0);
}

}  // namespace vek
