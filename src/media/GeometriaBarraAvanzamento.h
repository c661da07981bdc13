// The seek bar's arithmetic, apart from its window: where the knob goes for a value, and
// which value a pointer position along the track stands for. Lengths are in twips; the
// screen's twips per pixel are passed in. Rounding is to the nearest whole number with
// halves to the even neighbour, as the old runtime rounds.
#pragma once

#include <cstdint>

namespace vek {

// The knob's box in twips of the bar, and whether there is room for it.
struct ManopolaBarraAvanzamento {
    bool visibile = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The knob's width: nine pixels.
int LarghezzaManopola(int tpp_x);

// The knob's travel along a bar `larghezza_barra` wide with buttons `larghezza_pulsante`
// wide at both ends and a knob `larghezza_manopola` wide. Zero or less when there is no room.
int CorsaManopola(int larghezza_barra, int larghezza_pulsante, int larghezza_manopola);

// Where the knob goes: Value 1 at the track's start, Max at its end (values outside that
// range lie beyond the ends). Hidden when the bar is less than nine pixels wider than its
// two buttons. With Max 1 every value sits at the track's start.
ManopolaBarraAvanzamento PosizionaManopola(int larghezza_barra, int altezza_barra, int larghezza_pulsante,
                                           std::int32_t max, std::int32_t value, int tpp_x, int tpp_y);

// The value for a pointer at `x` (twips of the bar) during a drag grabbed at `offset_presa`:
// the travel 0 .. corsa maps onto 0 .. Max, and a pointer beyond either end gives 0 or Max.
// A bar without travel (the knob has no room to move) gives 0.
std::int32_t ValoreDaPuntatore(double x, std::int32_t offset_presa, int larghezza_barra, int larghezza_pulsante,
                               int larghezza_manopola, std::int32_t max);

}  // namespace vek
