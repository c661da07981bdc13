// Threads that nobody waits for. A medium's reading thread may stall on the drive for
// seconds (a sector read again and again); closing the medium, opening another or the
// program's end must not wait for it. Such a thread holds everything it uses itself
// (shared state, never the engine or a window) and ends on its own once the read comes
// back. They are counted, so that a test can let its stalled drives go and then wait for
// every such thread to have ended before what the drives use goes away.
#pragma once

#include <chrono>
#include <functional>

namespace vek::player::detail {

// Runs `body` on a thread of its own that nobody joins. What escapes `body` ends the
// thread, not the program.
void StartLoneThread(std::function<void()> body);

// Waits up to `timeout` for the threads StartLoneThread started to end; true once no more
// than `most` run.
bool WaitForLoneThreads(std::chrono::milliseconds timeout, int most = 0);

// How many still run.
int LoneThreadsRunning();

}  // namespace vek::player::detail
