// The reader's keys stay with the window on top: a road that leaves the main window active
// under the windows over it (a click on its bar, its focus given back) hands the activation
// on to the topmost of them.
#pragma once

namespace vek {
namespace forms {
class Form;
}

// When `principale` is the active window and windows that take input lie over it, the topmost
// of them is activated (its Activate handler runs); otherwise nothing changes. UI thread only.
void AttivaLaFinestraInCima(const forms::Form& principale);

}  // namespace vek
