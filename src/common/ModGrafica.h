// Drawing helpers shared by windows: the etched two-pixel frame along the edges of a window's
// or picture box's client area.
#pragma once

#include "platform/forms/Canvas.h"

namespace vek {

inline constexpr int kGrigioChiaroBordo = 221;  // red, green and blue of the light lines
inline constexpr int kGrigioScuroBordo = 85;    // and of the dark ones

// Clears the target when asked (a failure is ignored), switches its AutoRedraw on (so the
// frame survives being covered) and draws eight lines in the target's scale: the outer ring
// light at the top and left and dark at the bottom and right, the inner ring one pixel
// further in the other way about.
void DisegnaBordoControllo(forms::Canvas& target, bool pulisci);

}  // namespace vek
