// The arithmetic of printouts, apart from any printer: how a picture is fitted to the
// page and placed on it, where a caption starts under it, and the region each printout
// hands to the text engine. All values are twips; "pixels" are screen pixels of 15 twips.
#pragma once

#include <cstdint>

namespace vek {

inline constexpr std::int32_t kTwipsPerPixelStampa = 15;

// The larger and the smaller of two values: Max answers a when a >= b, Min answers b then.
template <class T>
T Max(T a, T b) {
    return a >= b ? a : b;
}
template <class T>
T Min(T a, T b) {
    return a >= b ? b : a;
}

struct DimensioniStampa {
    std::int32_t w = 0;
    std::int32_t h = 0;
    friend bool operator==(const DimensioniStampa&, const DimensioniStampa&) = default;
};

// A picture W x H fitted into the printable area less 100 pixels each way, with one scale
// min(1, room width / W, room height / H): it keeps its proportions, never grows, and
// fills the room along the side that limits it. A picture with no size gives 0 x 0.
DimensioniStampa AdattaImmagineAllaPagina(std::int64_t W, std::int64_t H, std::int64_t scale_width,
                                          std::int64_t scale_height);

struct PosizioneStampa {
    std::int32_t left = 0;
    std::int32_t top = 0;
    friend bool operator==(const PosizioneStampa&, const PosizioneStampa&) = default;
};

// The picture centred on the paper (width x height), 25 pixels left of and 10 pixels
// above the centre, never before the corner.
PosizioneStampa CentraImmagineNellaPagina(DimensioniStampa dimensioni, std::int32_t paper_width,
                                          std::int32_t paper_height);

// Where a caption starts: halfway down the room left under the picture, less 20 pixels.
std::int32_t InizioDidascalia(std::int32_t printer_top, std::int32_t printer_height, std::int32_t paper_height);

// The values a printout passes to the engine: its left and top, the second vertical value
// (printable height less factor x top) and the second horizontal value (paper width less
// left less 1440). The engine reads the second values as extents: the region runs from
// (left, top) to (left + horizontal, top + vertical), so a factor of 1 reaches the foot of
// the printable area and a factor of 2 leaves at the foot the room left at the top.
struct RegioneStampa {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t verticale = 0;
    std::int32_t orizzontale = 0;
    std::int32_t Right() const { return left + orizzontale; }
    std::int32_t Bottom() const { return top + verticale; }
    friend bool operator==(const RegioneStampa&, const RegioneStampa&) = default;
};

RegioneStampa CalcolaRegioneStampa(std::int32_t left, std::int32_t top, std::int32_t fattore, double scale_height,
                                   double paper_width);

}  // namespace vek
