// The outline of a map area and the point test the atlas uses on it: the vertex text of
// the areas table read into whole twips, and the even-odd test of gfx's polygon regions
// (left and top edges inside, right and bottom edges outside), after a box check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Gfx.h"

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

// An outline ready for the point test: its vertices as points and its box, for a quick
// rejection of the points outside it.
struct ContornoArea {
    RiquadroArea riquadro;
    std::vector<gfx::Point> punti;
};
ContornoArea ContornoDi(const VerticiArea& v);

// Even-odd test of the point (x, y) against the outline, as gfx's polygon test answers it;
// fewer than three vertices enclose nothing.
bool ContornoContiene(const ContornoArea& c, std::int32_t x, std::int32_t y);
bool PoligonoContiene(const VerticiArea& v, std::int32_t x, std::int32_t y);

}  // namespace vek
