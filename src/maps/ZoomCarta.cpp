// The interactive picture control's zoom and size arithmetic.
#include "maps/ZoomCarta.h"

#include <cmath>

namespace vek::maps {

std::int32_t Arrotonda(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// Only the whole part is compared, so 70.9 counts as 70: upwards it gives 100, downwards 50 and
// not 70. A `direzione` of 0 searches down.
float RitornaPercentualeDiZoomPiuVicino(float percentuale, int direzione) {
    const double t = std::floor(static_cast<double>(percentuale));
    if (direzione > 0) {
        for (std::size_t i = 1; i < kLivelliZoom.size(); ++i) {
            if (kLivelliZoom[i] > t) return static_cast<float>(kLivelliZoom[i]);
        }
    } else {
        // Stopping at 1 also keeps the unsigned index from wrapping below 0.
        for (std::size_t i = kLivelliZoom.size() - 1; i >= 1; --i) {
            if (kLivelliZoom[i] < t) return static_cast<float>(kLivelliZoom[i]);
        }
    }
    return percentuale;
}

float MaxZoomLevelPercentuale() { return RitornaPercentualeDiZoomPiuVicino(10000, -1); }
float MinZoomLevelPercentuale() { return RitornaPercentualeDiZoomPiuVicino(0, 1); }

// The default -1 selects the 5-point step, where a factor of 2.98 gives 303, cut to 300. The table
// branch has no cut: an argument of 350 comes back as 350.
float PercentualeZoomIn(float fattore, float argomento) {
    if (argomento >= 0) return RitornaPercentualeDiZoomPiuVicino(argomento, 1);
    const float p = fattore * 100.0f + 5.0f;
    const float massimo = MaxZoomLevelPercentuale();
    return p > massimo ? massimo : p;
}

float PercentualeZoomOut(float fattore, float argomento) {
    if (argomento >= 0) return RitornaPercentualeDiZoomPiuVicino(argomento, -1);
    const float p = fattore * 100.0f - 5.0f;
    const float minimo = MinZoomLevelPercentuale();
    return p < minimo ? minimo : p;
}

// Whole pixels come before the zoom: 100 twips at 15 per pixel and a factor of 3 make 7 x 3 = 21,
// where LatoZoomatoInPixel makes 300 / 15 = 20.
std::int32_t LatoInPixel(std::int32_t twips, int twips_per_pixel, float fattore) {
    const std::int32_t pixel = Arrotonda(static_cast<double>(twips) / twips_per_pixel);
    return Arrotonda(static_cast<double>(fattore) * pixel);
}

std::int32_t LatoZoomatoInPixel(std::int32_t twips, float fattore, int twips_per_pixel) {
    const std::int32_t zoomato = Arrotonda(static_cast<double>(fattore) * twips);
    return static_cast<std::int32_t>(std::floor(static_cast<double>(zoomato) / twips_per_pixel + 0.5));
}

std::int32_t PosizioneCentrata(std::int32_t controllo, std::int32_t immagine, float fattore) {
    return Arrotonda(controllo - static_cast<double>(fattore) * immagine) / 2;
}

// At 15 twips per pixel a control side of 3000 lets a picture side of 3015 move, but not one of
// 3014.
bool Trascinabile(std::int32_t controllo_w, std::int32_t controllo_h, std::int32_t immagine_w,
                  std::int32_t immagine_h, float fattore, int twips_per_pixel) {
    const double f = fattore;
    return f * immagine_w > controllo_w + twips_per_pixel - 1 || f * immagine_h > controllo_h + twips_per_pixel - 1;
}

std::int32_t PosizioneDopoTrascinamento(std::int32_t posizione, std::int32_t spostamento, std::int32_t viewport,
                                        std::int32_t immagine) {
    std::int32_t nuova = posizione + spostamento;
    if (nuova > 0) nuova = 0;
    const std::int32_t spazio = viewport - immagine;
    // With a viewport of 300 and a picture of 500, -150 moved by -80 is -230 and is held at -200.
    // A picture of 200 leaves 100 free and lands at 50, wherever it was dragged.
    if (spazio > nuova) {
        nuova = spazio;
        if (spazio > 0) nuova = spazio / 2;
    }
    return nuova;
}

}  // namespace vek::maps
