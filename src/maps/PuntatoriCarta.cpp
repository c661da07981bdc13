// The pointer pictures of the interactive picture control.
#include "maps/PuntatoriCarta.h"

#include <vector>

namespace vek::maps {
namespace {

constexpr gfx::Color kNero = gfx::Rgb(0, 0, 0);
constexpr gfx::Color kBianco = gfx::Rgb(255, 255, 255);

forms::Picture Disegna(const std::vector<std::vector<gfx::Point>>& sagome) {
    gfx::Bitmap bmp(32, 32, kBianco);
    gfx::Dc dc(bmp);
    for (const auto& s : sagome) dc.Polygon(s, kBianco, kNero);
    return forms::MakePicture(std::move(bmp));
}

}  // namespace

forms::Picture PuntatoreSuAreaAttiva() {
    // The forefinger up from (5, 0), three folded fingers and the palm below it.
    return Disegna({
        {{5, 0}, {8, 0}, {9, 2}, {9, 12}, {21, 12}, {23, 14}, {23, 24}, {20, 31}, {8, 31}, {3, 22}, {1, 16},
         {3, 15}, {5, 17}, {4, 2}},
        {{9, 12}, {13, 12}, {13, 17}, {9, 17}},
        {{13, 12}, {17, 12}, {17, 17}, {13, 17}},
        {{17, 12}, {21, 12}, {21, 17}, {17, 17}},
    });
}

forms::Picture ManoAperta() {
    // Four spread fingers, the thumb to the left, the palm.
    return Disegna({
        {{8, 14}, {22, 14}, {24, 20}, {21, 29}, {11, 29}, {8, 24}},
        {{8, 4}, {11, 4}, {11, 15}, {8, 15}},
        {{12, 2}, {15, 2}, {15, 15}, {12, 15}},
        {{16, 3}, {19, 3}, {19, 15}, {16, 15}},
        {{20, 6}, {23, 6}, {23, 17}, {20, 17}},
        {{2, 14}, {5, 13}, {9, 19}, {8, 23}},
    });
}

forms::Picture ManoChiusa() {
    // The fist: folded fingers over the palm.
    return Disegna({
        {{7, 11}, {23, 11}, {25, 18}, {22, 27}, {11, 27}, {7, 21}},
        {{8, 8}, {12, 8}, {12, 13}, {8, 13}},
        {{12, 8}, {16, 8}, {16, 13}, {12, 13}},
        {{16, 8}, {20, 8}, {20, 13}, {16, 13}},
        {{20, 9}, {24, 9}, {24, 14}, {20, 14}},
    });
}

}  // namespace vek::maps
