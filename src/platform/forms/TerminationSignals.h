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
//
// From the signal on, no thread begins a call on a drive (platform/base/DriveCalls.h): the
// reads, writes and syncs wait for the end instead, so that the process, which cannot leave
// while a drive holds one of its calls, waits at most for the calls under way at the signal.
//
// The signals are taken by that thread alone: every other thread blocks them. A signal the
// kernel handed to a thread held in a drive's call would wait, unseen, until the drive
// answered; the signal's thread waits for nothing but signals.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

namespace vek::forms {

// How long after a signal the loop has to begin its end before the signal's thread ends the
// process itself, and how long the loop's end may last once begun.
inline constexpr std::chrono::milliseconds kTerminationLoopBound{1000};
inline constexpr std::chrono::milliseconds kTerminationEndBound{2000};
// By then, after the signal, the process has ended, whatever of the end's own work (a log
// line, files removed on a drive that holds its calls) is not done: that is left.
inline constexpr std::chrono::milliseconds kTerminationExitBound{2500};

// Blocks the three signals in the calling thread and so in every thread it makes from now on.
// The program's main calls it first, before any thread (a library's included) is made.
void BlockTerminationSignals();

// Installs the handlers of the three signals, once for the process (a later call does
// nothing, unless made in a child forked since), and the thread that takes them, which wakes
// the running application's loop when one comes. The calling thread (the UI thread) blocks
// them too, as do the threads it makes afterwards. The SDL window leaves these signals to us.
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

// What the end without the loop does: its exit code, and its steps, each of which may wait on
// a drive (a log line, a file removed). The steps run side by side, each on a thread of its
// own, so that one held by its drive holds none of the others.
struct EndWithoutLoop {
    int exit_code = 0;
    std::vector<std::function<void()>> steps;
};

// The end without the loop, asked on the signal's thread when the loop has not begun its end
// within kTerminationLoopBound of the signal, or has not ended the process within
// kTerminationEndBound of it. It answers at once, without waiting on anything; its steps run
// beside a UI thread that goes on with its work, so they do only what is safe from another
// thread. The process ends with _exit, no destructor run, once the steps are done or
// kTerminationExitBound after the signal, whichever comes first. Without one (the default)
// only the loop ends the program, and a signal decides no end for the drives' calls (the
// process's end is not sure to come). Set from the UI thread before a signal can come.
void SetEndWithoutLoop(std::function<EndWithoutLoop()> end);

}  // namespace vek::forms
