// Window services shared by every window: the one tooltip shown near the pointer for the
// stand-alone buttons.
#pragma once

#include <string>

namespace vek {

// Shows the shared tooltip window with `text` (trimmed) in the normal colours, its left at
// the pointer and its top 25 pixels below it, without taking the activation. The same text
// already on screen is only brought up again, without moving.
void MostraToolTip(const std::string& text);

// Hides the shared tooltip window (it stays loaded).
void HideToolTip();

}  // namespace vek
