// How a drawn button looks: the colour arithmetic, the strip cell of a state and the whole
// face (strip cell or coloured face with caption and border) as pure functions over a
// device context, so the look can be checked without a window.
//
// Colours are the program's 32-bit colour values: RGB (red in the low byte) or a system
// colour (high bit set, index in the low bits). They reach the device context resolved;
// blending resolves a system colour first. Every size is in pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::controls {

// The red, green and blue channels of a colour; a system colour is resolved first.
struct Canali {
    int r = 0;
    int g = 0;
    int b = 0;
};
Canali RgbColore(std::int32_t colour);

// Per channel (a x wa + b x wb) / (wa + wb), the remainder dropped; worked in 32 bits.
std::int32_t ColoreMedio(std::int32_t a, std::int32_t b, int wa, int wb);

// The first entry is the centre: -1 when any later entry is -1, else per channel
// (sum of the later entries + centre x w) / (n + w - 1).
std::int32_t MediaArrayColori(const std::vector<std::int32_t>& colours, int w);

// The rectangle of the strip a button shows: column is 1-based from the strip's left edge
// (a column below 1 is taken as 1, so a cell never lies left of the strip), row = state.
gfx::Rect CellFor(int column, int stato, int cell_w, int cell_h);

// The border's ring colours, outermost first: each ring lies half-way between the one
// outside it and the background. At most kMaxAnelli rings.
inline constexpr int kMaxAnelli = 100;
struct Anelli {
    std::vector<std::int32_t> chiari;  // top and left sides
    std::vector<std::int32_t> scuri;   // bottom and right sides
};
Anelli ColoriAnelli(std::int32_t chiaro, std::int32_t scuro, std::int32_t sfondo, int count);

// Everything the face of a button is drawn from.
struct AspettoPulsante {
    int larghezza = 0;  // the button's size
    int altezza = 0;
    int stato = 0;  // 0 normal, 1 pointer over, 2 pressed, 3 disabled; others draw as 0
    bool modo3d = true;
    int bordo = 3;  // rings
    bool gradiente = false;
    bool antialiasing = false;
    std::int32_t colore_bordo = 0;
    std::int32_t colore_sfondo[4] = {};  // by state
    std::int32_t colore_testo[4] = {};   // by state
    std::int32_t gradiente_iniziale = 0;
    std::int32_t gradiente_finale = 0;
    std::string caption;
    gfx::Font font;
    // Strip face when set (the hidden picture box's picture).
    const gfx::Bitmap* strip = nullptr;
    int cella_larghezza = 15;
    int cella_altezza = 15;
    int colonna = 1;
};

// The background and caption colour of a coloured face in `stato`.
std::int32_t SfondoPerStato(const AspettoPulsante& a);
std::int32_t TestoPerStato(const AspettoPulsante& a);

// Where the caption of a coloured face starts (the pressed 3D face moves it 2 left, 1 up).
gfx::Point PosizioneCaption(const AspettoPulsante& a, gfx::Size text);

// Draws the border rings of `a` fading toward `sfondo` on a surface of size `size`.
void DisegnaContorno(gfx::Dc& dc, gfx::Size size, const AspettoPulsante& a, std::int32_t sfondo);

// Draws the whole face onto `dc`, whose surface is `a.larghezza` x `a.altezza`. With no
// strip and an empty caption nothing is drawn.
void DisegnaPulsante(gfx::Dc& dc, const AspettoPulsante& a);

}  // namespace vek::controls
