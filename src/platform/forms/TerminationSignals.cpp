// The handlers of the termination signals and the thread that wakes the loop for them.
#include "platform/forms/TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/forms/Application.h"

namespace vek::forms {
namespace {

std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read and written in a signal handler");

// The handler writes one byte to it per signal; the waking thread reads them.
int g_wake_pipe[2] = {-1, -1};

// Only what a signal handler may do: a lock-free store and a write.
extern "C" void OnTerminationSignal(int) {
    const int saved_errno = errno;
    g_requested.store(true);
    const char byte = 1;
    // A pipe that is full already holds a wake: a write that fails loses nothing.
    if (g_wake_pipe[1] >= 0 && ::write(g_wake_pipe[1], &byte, 1) < 0) errno = saved_errno;
    errno = saved_errno;
}

// The waking thread: the loop may be waiting for input or a timer, which no signal ends.
void WakeOnEverySignal() {
    char bytes[16];
    for (;;) {
        const ssize_t n = ::read(g_wake_pipe[0], bytes, sizeof bytes);
        if (n > 0) {
            Application::WakeIfRunning();
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

void StartWakingThread() {
    if (::pipe2(g_wake_pipe, O_CLOEXEC) != 0) return;  // the loop then sees the request at its next pass
    // The handler never blocks on a full pipe.
    ::fcntl(g_wake_pipe[1], F_SETFL, O_NONBLOCK);
    // The thread takes no signal itself, so that none interrupts it in the middle of a wake.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    std::thread(WakeOnEverySignal).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

void InstallTerminationSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        StartWakingThread();
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal_number, &action, nullptr);
    });
}

bool TerminationRequested() { return g_requested.load(); }

}  // namespace vek::forms
