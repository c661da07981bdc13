// Drawing helpers shared by windows: the etched two-pixel frame along the edges of a window's
// or picture box's client area, and the opener of the program's picture files.
#pragma once

#include <string_view>

#include "common/Avanti.h"

#include "platform/forms/Canvas.h"
#include "platform/forms/Control.h"

namespace vek {

inline constexpr int kGrigioChiaroBordo = 221;  // red, green and blue of the light lines
inline constexpr int kGrigioScuroBordo = 85;    // and of the dark ones

// Clears the target when asked (a failure is ignored), switches its AutoRedraw on (so the
// frame survives being covered) and draws eight lines in the target's scale: the outer ring
// light at the top and left and dark at the bottom and right, the inner ring one pixel
// further in the other way about.
void DisegnaBordoControllo(forms::Canvas& target, bool pulisci);

// Loads the picture `percorso` (a full Windows-form path) into a picture box, a window or
// an image control. Shared bitmaps and "0_" files come from the installation folder (see
// ScegliFileImmagine). A missing file of the installation offers to leave the program
// ("Non trovo il file ..."): Yes ends it, No returns with the target unchanged. A missing
// disc file first has the current disc asked for with the insert-disc window while it is
// out of its drive (giving up ends the program); with the disc in place, the same offer to
// leave. Any other kind of
// target gets a message and keeps its content; an unreadable picture goes through the
// failure protocol under "ApriImmagine". Answers whether the caller may go on: false when
// the loop, while the disc was asked for, began the program's end (nothing is loaded).
Avanti ApriImmagine(forms::Control& destinazione, std::string_view percorso);
// The same without a target: `picture` is the loaded picture, or no picture when nothing
// was loaded.
Avanti ApriImmagine(std::string_view percorso, forms::Picture& picture);

}  // namespace vek
