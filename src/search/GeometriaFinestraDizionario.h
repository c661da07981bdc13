// The dictionary window's layout as a plain function: where its toolbar, the search band
// and box, the list of headwords, the drag bar and the text pane go inside the window
// frame. Twips throughout; the frame's client rectangle and the sizes that stay come in,
// the rectangles go out.
#pragma once

#include <cstdint>

#include "windows/GeometriaFinestra.h"
#include "windows/GeometriaListaETesto.h"

namespace vek {

struct MisureFinestraDizionario {
    std::int32_t sl = 0, st = 0, sw = 0, sh = 0;  // the frame's ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight
    std::int32_t pixel = 15;                      // twips per pixel
    std::int32_t sinistra_toolbar_cornice = 0;    // left edge of the frame's own title-bar buttons
    std::int32_t larghezza_toolbar = 0;           // the dictionaries' toolbar, as it stands
    std::int32_t altezza_toolbar = 0;
    std::int32_t altezza_banda = 0;               // the search band and box keep their heights
    std::int32_t altezza_casella = 0;
    std::int32_t altezza_testo = 0;               // the text pane's height as it stands
    std::int32_t altezza_form = 0;                // the window's ScaleHeight
};

// The list, the text pane and the drag bar come from the layout the windows with a list
// above a text share.
struct LayoutFinestraDizionario : LayoutListaETesto {
    std::int32_t sinistra_toolbar = 0;
    std::int32_t alto_toolbar = 0;
    RettangoloTwips banda;
    RettangoloTwips casella;
};

// The text pane's height when the window loads.
inline constexpr std::int32_t kAltezzaTestoIniziale = 1455;

// The text pane keeps its height and the list takes the rest, down to 32 pixels; from
// there on the text pane gives way. The drag bar lies in the 2-pixel gap above the text.
LayoutFinestraDizionario CalcolaLayoutFinestraDizionario(const MisureFinestraDizionario& m);

}  // namespace vek
