// Freezing one window's drawing while it is rebuilt.
#pragma once

#include "platform/forms/Control.h"

namespace vek {

// Stops the window from being redrawn until called again with 0; one window at a time.
// The answer of the window layer is not looked at.
void VBLockWindowUpdate(forms::Hwnd hwnd);

}  // namespace vek
