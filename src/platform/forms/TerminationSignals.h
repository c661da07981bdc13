// Termination signals: SIGTERM, SIGINT and SIGHUP (the system shutting down, a kill, Ctrl+C
// or a closed terminal) ask the program to end whatever waits, a question included. The
// signal handler only notes the request and wakes the loop; the loop, at its next pass at any
// depth (the main loop's, a modal form's, a question's, a pump's), runs the application's
// termination handler once (Application::SetTerminationHandler). A pass blocked in a read
// meanwhile reaches it as soon as the read returns.
#pragma once

namespace vek::forms {

// Installs the handlers of the three signals, once for the process (a later call does
// nothing), and a thread that wakes the running application's loop when one comes. The SDL
// window leaves these signals to us.
void InstallTerminationSignals();

// Whether a termination signal came since the handlers were installed. Any thread.
bool TerminationRequested();

}  // namespace vek::forms
