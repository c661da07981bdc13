// The start-up sequence up to the loading of the main window, without windows of its own:
// settings, the current disc (waiting for one when none is in a drive), the databases,
// the full-text configuration, the private fonts and the data corrections. The splash
// window runs it at its first activation; it runs even when the splash stays hidden.
#pragma once

#include <functional>

namespace vek {

// Shows the insert-disc window modally, asking for any disc of the set; its cancel ends
// the program. Until that window is installed, the wait runs without one.
void SetFinestraInserisciCD(std::function<void()> mostra);

// Settings (a damaged installation ends the program), current disc, databases and
// resident tables, full-text configuration, rich-text header, private fonts, data
// corrections. Failures go to the failure protocol under "Form_Activate".
void AvvioFinoAllaFinestraPrincipale();

}  // namespace vek
