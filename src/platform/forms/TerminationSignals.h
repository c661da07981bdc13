// Termination signals: SIGTERM, SIGINT and SIGHUP (the system shutting down, a kill, Ctrl+C
// or a closed terminal) ask the program to end whatever waits, a question included. The
// signal handler only notes the request and wakes the loop; the loop, at its next pass at any
// depth (the main loop's, a modal form's, a question's, a pump's), runs the application's
// termination handler once (Application::SetTerminationHandler).
//
// A system shutting down gives a program a few seconds. When the UI thread makes no pass in
// time (a long read of its own, a wait for a command it started), the signal's own thread
// ends the process without it, through the end given to SetEndWithoutLoop; one atomic choice
// says which of the two ends the program, so that they never run side by side.
#pragma once

#include <chrono>
#include <functional>

namespace vek::forms {

// How long after a signal the loop has to begin its end before the signal's thread ends the
// process itself, and how long the loop's end may last once begun.
inline constexpr std::chrono::milliseconds kTerminationLoopBound{1000};
inline constexpr std::chrono::milliseconds kTerminationEndBound{2000};

// Installs the handlers of the three signals, once for the process (a later call does
// nothing, unless made in a child forked since), and a thread that wakes the running
// application's loop when one comes. The SDL window leaves these signals to us.
void InstallTerminationSignals();

// Whether a termination signal came since the handlers were installed, or since the last
// ForgetTerminationRequest. Any thread.
bool TerminationRequested();

// A new application starts with no request pending: the one a previous application of the
// process handled is done with, and so is the choice of who ended it.
void ForgetTerminationRequest();

// The loop, as it begins the end a signal asked for: true when the end is the loop's from
// now on; false when the signal's thread took it first and is ending the process (the loop
// then runs nothing more of its own).
bool LoopTakesTheEnd();

// The end without the loop, run on the signal's thread when the loop has not begun its end
// within kTerminationLoopBound of the signal, or has not ended the process within
// kTerminationEndBound of it. It runs beside a UI thread that goes on with its work, so it
// does only what is safe from another thread (a log line, removing files), and answers the
// exit code; the process then ends with _exit, no destructor run. Without one (the default)
// only the loop ends the program. Set from the UI thread before a signal can come.
void SetEndWithoutLoop(std::function<int()> end);

}  // namespace vek::forms
