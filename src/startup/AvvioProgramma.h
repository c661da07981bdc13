// The program's start: the entry point once the screen is open (the single-instance
// check, the switches, the splash window), and the start-up sequence up to the loading of
// the main window, which opens no window of its own: settings, the current disc (waiting
// for one when none is in a drive), the databases, the full-text configuration, the
// private fonts and the data corrections. The splash window runs the sequence at its first
// activation; it runs even when the splash stays hidden.
#pragma once

#include <functional>
#include <string_view>

#include "common/Avanti.h"

namespace vek {

// Shows the insert-disc window modally, asking for any disc of the set; its cancel ends
// the program. Its loop is a pass: the answer says whether the start may go on. Until that
// window is installed, the wait runs without one.
void SetFinestraInserisciCD(std::function<Avanti()> mostra);

// Settings (a damaged installation ends the program), current disc, display checks,
// databases and resident tables, full-text configuration, rich-text header, private fonts,
// data corrections. Failures go to the failure protocol under "Form_Activate". A pass of the
// loop runs on the way: the answer says whether the start may go on.
Avanti AvvioFinoAllaFinestraPrincipale();

// True when another copy of the program runs (it has been asked to come to the front):
// this one then ends at once, with no message. Otherwise this copy holds the lock.
bool IstanzaGiaInEsecuzione();

// The entry point, once the screen is open: answers false, having asked the running copy
// to come to the front, when another copy of the program runs (the caller then ends,
// with no message). Otherwise sets the switches from the command line, installs the
// insert-disc window and the disc change's windows, listens for later copies and loads
// the splash window, whose first activation (or, when its picture is missing, the event
// loop) runs the rest of the start-up; the caller then runs the event loop.
bool Main(std::string_view riga_di_comando);

}  // namespace vek
