// The seek bar's arithmetic.
#include "media/GeometriaBarraAvanzamento.h"

#include <algorithm>
#include <cmath>

#include "common/TextHelpers.h"

namespace vek {
namespace {

// Far beyond any screen, yet small enough that the knob's box never overflows: a value far
// outside 1 .. Max puts the knob out of sight all the same.
constexpr double kLimitePosizione = 100'000'000.0;

int Arrotonda(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

int LarghezzaManopola(int tpp_x) { return Arrotonda(9.0 * tpp_x); }

int CorsaManopola(int larghezza_barra, int larghezza_pulsante, int larghezza_manopola) {
    return larghezza_barra - (larghezza_pulsante + larghezza_pulsante + larghezza_manopola);
}

ManopolaBarraAvanzamento PosizionaManopola(int larghezza_barra, int altezza_barra, int larghezza_pulsante,
                                           std::int32_t max, std::int32_t value, int tpp_x, int tpp_y) {
    ManopolaBarraAvanzamento m;
    if (larghezza_pulsante + 9 * tpp_x + larghezza_pulsante > larghezza_barra) return m;
    const int k = LarghezzaManopola(tpp_x);
    const int corsa = CorsaManopola(larghezza_barra, larghezza_pulsante, k);
    double pos = 0;
    // Max 1 leaves no range to divide: the knob rests at the track's start.
    if (max != 1) {
        pos = static_cast<double>(corsa) * (static_cast<double>(value) - 1.0) / (static_cast<double>(max) - 1.0);
        pos = std::clamp(pos, -kLimitePosizione, kLimitePosizione);
    }
    m.visibile = true;
    m.left = larghezza_pulsante + Arrotonda(pos) + tpp_x;
    m.top = 2 * tpp_y;
    m.width = k;
    m.height = altezza_barra - 3 * tpp_y;
    return m;
}

std::int32_t ValoreDaPuntatore(double x, std::int32_t offset_presa, int larghezza_barra, int larghezza_pulsante,
                               int larghezza_manopola, std::int32_t max) {
    const int corsa = CorsaManopola(larghezza_barra, larghezza_pulsante, larghezza_manopola);
    // No travel, no range to map onto: the start.
    if (corsa <= 0) return 0;
    const double punto = std::clamp(x - offset_presa, -2e9, 2e9);
    const std::int32_t p = Limita(Arrotonda(punto), 0, corsa);
    const double v = std::floor(static_cast<double>(max) / corsa * p + 0.5);
    return static_cast<std::int32_t>(std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

}  // namespace vek
