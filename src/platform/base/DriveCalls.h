// Calls on a drive once the process's end is decided. A system shutting down gives a program a
// few seconds, and a drive that holds its calls (a scratched disc, a network share that stopped
// answering) keeps the process from ending until every call under way returns: once the end is
// decided, no thread begins another. The reads, writes and syncs ask here before each call;
// from the decision on, the thread that asks begins none, and waits here for the process's
// end instead, so that nothing it does next takes a call cut short for a failure.
#pragma once

namespace vek {

// The end is decided (a termination signal came, and the process is sure to end). Any thread;
// safe in a signal handler.
void DecideTheEnd();

// The end decided is called off (a test's application that goes on after its signal): the
// threads waiting in BeforeDriveCall go on with their calls. Any thread.
void CallOffTheEnd();

bool EndDecided();

// Before each call on a drive (a read, a write, a sync): returns at once until the end is
// decided; from then on it returns only if the end is called off. Any thread.
void BeforeDriveCall();

}  // namespace vek
