// How a row of the list or the tree list looks in each item state: background, text
// colour, bold flag, the row of the icon strip its icon is cut from, and the outline.
// Pure functions of the state and the control's colours, so they can be tested alone.
#pragma once

#include <cstdint>
#include <optional>

namespace vek::lists {

// Colours are RGB values as the controls take them (red + 256 x green + 65536 x blue).
struct ColoriRighe {
    std::int32_t sfondo = 0;
    std::int32_t sfondo_highlight = 0;
    std::int32_t sfondo_premuto = 0;
    std::int32_t evidenziazione = 0;  // outline of the row under the pointer
    std::int32_t testo = 0;
    std::int32_t testo_highlight = 0;
    std::int32_t testo_premuto = 0;
    bool bold_testo = false;
    bool bold_highlight = false;
    bool bold_premuto = false;
};

struct AspettoRiga {
    std::int32_t sfondo = 0;
    std::int32_t testo = 0;
    std::optional<bool> bold;  // none: the font keeps the boldness the previous row left
    std::int32_t riga_striscia = 0;  // 0-based row of the icon strip
    std::optional<std::int32_t> contorno;  // outline colour, rows under the pointer only
};

// The grey of disabled text, RGB(127, 127, 127).
inline constexpr std::int32_t kGrigioDisabilitato = 0x7F7F7F;

// States 0 to 5: normal, under the pointer, pressed, and the same three disabled (grey
// text, grey outline). Any other value: the background, black text, boldness unchanged.
AspettoRiga AspettoRigaPerStato(std::int32_t stato, const ColoriRighe& colori);

}  // namespace vek::lists
