// Window redraw lock.
#include "common/VBLockWindowUpdate.h"

#include "common/FailureProtocol.h"
#include "platform/forms/WindowApi.h"

namespace vek {

// Hands the handle to the window layer within RunStep, which carries this function's name.
void VBLockWindowUpdate(forms::Hwnd hwnd) {
    RunStep("VBLockWindowUpdate", [&] { forms::win::LockWindowUpdate(hwnd); });
}

}  // namespace vek
