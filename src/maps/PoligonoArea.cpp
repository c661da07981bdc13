// The vertex text of the map areas and the point test on their outlines.
#include "maps/PoligonoArea.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"

namespace vek {

namespace {
// Counted in pairs, so a text may have at most 32,766 pieces.
constexpr std::size_t kMaxVertici = 16383;
}

double ValoreDecimale(std::string_view pezzo) {
    // The old runtime also read "&H" and "&O" forms; a vertex is always decimal.
    for (char c : pezzo) {
        // Leading blanks are skipped and the first other character decides: "&H10" gives 0, not
        // 16, while an "&" after a digit is left to Val.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '&') return 0;
        break;
    }
    try {
        return vb::Val(pezzo);
    } catch (const VbError&) {
        // A number no double holds: no vertex can stand there.
        return std::numeric_limits<double>::quiet_NaN();
    }
}

LetturaVertici LeggiVertici(std::string_view testo, int twips_x, int twips_y) {
    LetturaVertici out;
    // Without this test an empty text would split into one empty piece and be reported as an odd
    // count.
    if (testo.empty()) {
        out.errore = ErroreVertici::NessunNumero;
        return out;
    }
    // The pieces are views into `testo`, so nothing is copied. A trailing comma adds an empty
    // piece: "10,20," has three and is refused as odd.
    std::vector<std::string_view> pezzi;
    std::size_t inizio = 0;
    for (;;) {
        const std::size_t virgola = testo.find(',', inizio);
        if (virgola == std::string_view::npos) {
            pezzi.push_back(testo.substr(inizio));
            break;
        }
        pezzi.push_back(testo.substr(inizio, virgola - inizio));
        inizio = virgola + 1;
    }
    if (pezzi.size() % 2 != 0) {
        out.errore = ErroreVertici::ConteggioDispari;
        return out;
    }
    if (pezzi.size() / 2 > kMaxVertici) {
        out.errore = ErroreVertici::TroppiVertici;
        return out;
    }
    // Halves go to the even neighbour (the default rounding mode).
    const auto twips = [](double pixel, int per_pixel, std::int32_t& valore) {
        // With 15 twips per pixel, 9.5 gives 142.5 and becomes 142, while 10.5 gives 157.5 and
        // becomes 158.
        const double prodotto = std::nearbyint(pixel * per_pixel);
        // The negated form also refuses the NaN that ValoreDecimale returns for a number too
        // large.
        if (!(prodotto >= std::numeric_limits<std::int32_t>::min() && prodotto <= std::numeric_limits<std::int32_t>::max())) {
            return false;
        }
        valore = static_cast<std::int32_t>(prodotto);
        return true;
    };
    out.vertici.X.reserve(pezzi.size() / 2);
    out.vertici.Y.reserve(pezzi.size() / 2);
    for (std::size_t i = 0; i + 1 < pezzi.size(); i += 2) {
        std::int32_t x = 0, y = 0;
        if (!twips(ValoreDecimale(pezzi[i]), twips_x, x) || !twips(ValoreDecimale(pezzi[i + 1]), twips_y, y)) {
            // Vertices already read are dropped, so an error never comes with part of an outline.
            out.vertici = {};
            out.errore = ErroreVertici::FuoriIntervallo;
            return out;
        }
        out.vertici.X.push_back(x);
        out.vertici.Y.push_back(y);
    }
    return out;
}

RiquadroArea RiquadroDi(const VerticiArea& v) {
    RiquadroArea r;
    // The default box has right and bottom at -1, below left and top, so ContornoContiene refuses
    // every point for an empty outline.
    if (v.X.empty()) return r;
    // Starting from vertex 0 and not from the defaults keeps the origin out of boxes that do not
    // reach it.
    r.left = r.right = v.X[0];
    r.top = r.bottom = v.Y[0];
    for (std::size_t k = 1; k < v.X.size(); ++k) {
        r.left = std::min(r.left, v.X[k]);
        r.right = std::max(r.right, v.X[k]);
        r.top = std::min(r.top, v.Y[k]);
        r.bottom = std::max(r.bottom, v.Y[k]);
    }
    return r;
}

ContornoArea ContornoDi(const VerticiArea& v) {
    ContornoArea c;
    c.riquadro = RiquadroDi(v);
    c.punti.reserve(v.X.size());
    for (std::size_t k = 0; k < v.X.size(); ++k) c.punti.push_back({v.X[k], v.Y[k]});
    return c;
}

bool ContornoContiene(const ContornoArea& c, std::int32_t x, std::int32_t y) {
    const RiquadroArea& box = c.riquadro;
    // Right and bottom are outside, as in the polygon test: for a box from 0 to 1500, x = 1499
    // passes and x = 1500 does not.
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return false;
    return gfx::PolygonContains(c.punti, {x, y}, gfx::FillMode::Alternate);
}

// Rebuilds box and points at each call; for repeated tests on one outline, keep a ContornoArea.
bool PoligonoContiene(const VerticiArea& v, std::int32_t x, std::int32_t y) { return ContornoContiene(ContornoDi(v), x, y); }

}  // namespace vek
