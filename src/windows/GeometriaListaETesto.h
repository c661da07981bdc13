// The layout that windows with a list above a text pane share: from a given top down to
// the bottom of the frame's client area, the text pane keeps its height and the list takes
// the rest, never less than 32 pixels (from there on the text pane gives way); a 2-pixel
// drag bar lies in the gap above the text pane and moves between 100 pixels from the
// window's top and 32 pixels above its bottom. Twips throughout.
#pragma once

#include <cstdint>

#include "windows/GeometriaFinestra.h"

namespace vek {

struct MisureListaETesto {
    std::int32_t sinistra = 0;     // the frame's ScaleLeft
    std::int32_t larghezza = 0;    // the frame's ScaleWidth
    std::int32_t alto_lista = 0;   // where the list begins
    std::int32_t fondo = 0;        // ScaleTop + ScaleHeight of the frame
    std::int32_t altezza_testo = 0;  // the text pane's height as it stands
    std::int32_t altezza_form = 0;   // the window's ScaleHeight
    std::int32_t pixel = 15;         // twips per pixel
};

struct LayoutListaETesto {
    RettangoloTwips lista;
    RettangoloTwips testo;  // its height is below zero when the window is too short for it
    RettangoloTwips splitter;
    std::int32_t limite_minimo_splitter = 0;
    std::int32_t limite_massimo_splitter = 0;
};

// The list is never lower than 32 pixels.
inline constexpr std::int32_t kListaMinimaPixel = 32;

LayoutListaETesto CalcolaLayoutListaETesto(const MisureListaETesto& m);

// The text pane's height after the drag bar was dropped at `NewPosY` (twips from the
// window's top).
std::int32_t AltezzaTestoDopoSpostamento(std::int32_t altezza_form, std::int32_t NewPosY);

}  // namespace vek
