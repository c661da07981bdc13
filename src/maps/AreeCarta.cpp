// The sensitive areas of the interactive picture control.
#include "maps/AreeCarta.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/base/VbError.h"

namespace vek::maps {

// Turns vertex text and corner coordinates into outlines and finds which outline holds a pixel.
// Text is cut at its commas, each piece becomes a whole number, and the numbers are paired into
// points. Both ways of adding an area end in the same private append, which stores the area and
// its bounding box at the same index of two parallel vectors. The hit test depends on that
// pairing: the box rules out most misses cheaply before the polygon is tested. Init must come
// before an append.
std::optional<std::int32_t> NumeroVertice(const std::string& pezzo) {
    std::size_t i = 0, n = pezzo.size();
    while (i < n && std::isspace(static_cast<unsigned char>(pezzo[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(pezzo[n - 1]))) --n;
    if (i == n) return std::nullopt;
    std::size_t j = i;
    if (pezzo[j] == '+' || pezzo[j] == '-') ++j;
    bool cifre = false;
    while (j < n && std::isdigit(static_cast<unsigned char>(pezzo[j]))) {
        ++j;
        cifre = true;
    }
    if (j < n && pezzo[j] == '.') {
        ++j;
        while (j < n && std::isdigit(static_cast<unsigned char>(pezzo[j]))) {
            ++j;
            cifre = true;
        }
    }
    // A lone sign or dot has no digit, and in "12a" or "1e3" the scan stops before the end, so
    // these are all refused.
    if (!cifre || j != n) return std::nullopt;
    const std::string testo = pezzo.substr(i, n - i);
    const double v = std::strtod(testo.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(v);  // halves to even
    // Checked while still a double, because casting a value outside the 32-bit range is undefined.
    // 2147483647.5 rounds up to 2147483648 and is refused.
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::vector<gfx::Point> VerticiDaTesto(const std::string& testo) {
    std::vector<std::int32_t> numeri;
    std::size_t inizio = 0;
    while (true) {
        const std::size_t virgola = testo.find(',', inizio);
        const std::string pezzo = testo.substr(inizio, virgola == std::string::npos ? std::string::npos : virgola - inizio);
        const std::optional<std::int32_t> v = NumeroVertice(pezzo);
        if (!v) {
            // Tells the two failures apart by characters alone: "99999999999" raises 6, while
            // "abc" or the empty piece after a trailing comma raises 13.
            const bool numero = pezzo.find_first_not_of(" \t+-.0123456789") == std::string::npos &&
                                pezzo.find_first_of("0123456789") != std::string::npos;
            if (numero) throw VbError(6, "AREA_AddAreaPoligonale", "Overflow");
            throw VbError(13, "AREA_AddAreaPoligonale", "Type mismatch");
        }
        numeri.push_back(*v);
        if (virgola == std::string::npos) break;
        inizio = virgola + 1;
    }
    std::vector<gfx::Point> punti;
    if (numeri.size() < 4) {
        punti.push_back({0, 0});
        return punti;
    }
    // Five numbers give two points, from k = 0 and k = 2; at k = 4 no partner is left and the loop
    // ends.
    for (std::size_t k = 0; k + 1 < numeri.size(); k += 2) punti.push_back({numeri[k], numeri[k + 1]});
    return punti;
}

gfx::Point PuntoInPixel(std::int32_t x_twips, std::int32_t y_twips, int twips_per_pixel_x, int twips_per_pixel_y) {
    // The divisor is held to at least 1, so a zero scale cannot divide by zero. At 15 twips per
    // pixel, 100 twips give 6.
    return {x_twips / std::max(twips_per_pixel_x, 1), y_twips / std::max(twips_per_pixel_y, 1)};
}

void ListaAree::Init() {
    m_aree.clear();
    m_aree.shrink_to_fit();
    m_contorni.clear();
    m_contorni.shrink_to_fit();
    m_esiste = true;
}

void ListaAree::Aggiungi(AreaSensibile area) {
    if (!m_esiste) throw VbError(91, "AREA_AddArea", "Object variable or With block variable not set");
    gfx::Rect box;
    if (!area.Vertici.empty()) {
        // Starts from the first vertex rather than from zero, which would stretch the box to the
        // origin for an outline lying away from it.
        box = {area.Vertici[0].x, area.Vertici[0].y, area.Vertici[0].x, area.Vertici[0].y};
        for (const gfx::Point& p : area.Vertici) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
    }
    m_contorni.push_back(box);
    m_aree.push_back(std::move(area));
}

void ListaAree::AggiungiQuadrata(std::int32_t CodiceImmagine, std::int32_t CodiceArea, std::int32_t CoordX1,
                                 std::int32_t CoordY1, std::int32_t CoordX2, std::int32_t CoordY2,
                                 const std::string& DescrizioneLink, std::int16_t LinkType,
                                 const std::string& LinkTarget) {
    AreaSensibile a;
    a.CodiceArea = CodiceArea;
    a.CodiceImmagine = CodiceImmagine;
    a.DescrizioneLink = DescrizioneLink;
    // The corners run round the perimeter so that the edges do not cross. Swapped coordinates
    // still work, as the box is built from minima and maxima.
    a.Vertici = {{CoordX1, CoordY1}, {CoordX2, CoordY1}, {CoordX2, CoordY2}, {CoordX1, CoordY2}};
    a.LinkTarget = LinkTarget;
    a.LinkType = LinkType;
    Aggiungi(std::move(a));
}

void ListaAree::AggiungiPoligonale(std::int32_t CodiceImmagine, std::int32_t CodiceArea,
                                   const std::string& sCoordinateVertici, const std::string& DescrizioneLink,
                                   std::int16_t LinkType, const std::string& LinkTarget) {
    // Tested before the text is parsed, so a list that does not exist reports 91 even when the
    // text is bad too.
    if (!m_esiste) throw VbError(91, "AREA_AddArea", "Object variable or With block variable not set");
    AreaSensibile a;
    a.CodiceArea = CodiceArea;
    a.CodiceImmagine = CodiceImmagine;
    a.DescrizioneLink = DescrizioneLink;
    a.Vertici = VerticiDaTesto(sCoordinateVertici);
    a.LinkTarget = LinkTarget;
    a.LinkType = LinkType;
    Aggiungi(std::move(a));
}

std::size_t ListaAree::Trova(gfx::Point pixel) const {
    for (std::size_t i = 0; i < m_aree.size(); ++i) {
        const gfx::Rect& b = m_contorni[i];
        // The region never reaches its outline's right and bottom extremes.
        if (pixel.x < b.left || pixel.x >= b.right || pixel.y < b.top || pixel.y >= b.bottom) continue;
        // Areas are tried in the order they were added, so the earliest wins where two overlap.
        // The result is i + 1 because 0 means no area.
        if (gfx::PolygonContains(m_aree[i].Vertici, pixel, gfx::FillMode::Alternate)) return i + 1;
    }
    return 0;
}

}  // namespace vek::maps
