// The outline of a map area and the point test the atlas uses on it: the vertex text of
// the areas table read into whole twips, and an even-odd point-in-polygon test that answers
// exactly as a polygon region built on the same outline would (left and top edges inside,
// right and bottom edges outside), without building the region.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// The vertices of one area in twips of the full-size picture: X(k), Y(k) is vertex k.
struct VerticiArea {
    std::vector<std::int32_t> X;
    std::vector<std::int32_t> Y;
    std::int32_t Conteggio() const { return static_cast<std::int32_t>(X.size()); }
    friend bool operator==(const VerticiArea&, const VerticiArea&) = default;
};

// Why a vertex text could not be read.
enum class ErroreVertici { Nessuno, NessunNumero, ConteggioDispari, FuoriIntervallo, TroppiVertici };

struct LetturaVertici {
    VerticiArea vertici;
    ErroreVertici errore = ErroreVertici::Nessuno;
};

// Reads "x1,y1,x2,y2,..." (pixels) into twips, `twips_x` and `twips_y` per pixel. Pieces are
// split at every ","; each is read leniently (blanks ignored, the leading decimal number
// counts, a piece with no number counts 0) and the product is rounded halves to even. A
// text with no piece at all, an odd number of pieces, a product beyond 32 bits or more than
// 16,383 vertices is an error.
LetturaVertici LeggiVertici(std::string_view testo, int twips_x, int twips_y);

// The leading decimal number of a piece, as the vertex text reads it (0 without one, NaN for
// a number beyond any double).
double ValoreDecimale(std::string_view pezzo);

// The bounding box of the outline (inclusive of its extreme vertices).
struct RiquadroArea {
    std::int32_t left = 0, top = 0, right = -1, bottom = -1;
};
RiquadroArea RiquadroDi(const VerticiArea& v);

// Even-odd test of the point (x, y) against the outline; fewer than three vertices enclose
// nothing.
bool PoligonoContiene(const VerticiArea& v, std::int32_t x, std::int32_t y);
// The same with the box already known (a quick rejection of points outside it).
bool PoligonoContiene(const VerticiArea& v, const RiquadroArea& box, std::int32_t x, std::int32_t y);

}  // namespace vek
