// The handlers of the termination signals, and the thread that wakes the loop for them and
// ends the process when the loop does not come in time.
#include "platform/forms/TerminationSignals.h"

#include <fcntl.h>
#include <poll.h>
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

using SteadyClock = std::chrono::steady_clock;

std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read and written in a signal handler");

// Who ends the program after the signal: nobody yet, the loop, or the signal's thread.
enum Owner : int { kNobody, kLoop, kSignalThread };
std::atomic<int> g_end_owner{kNobody};

// Counts ForgetTerminationRequest, so that the thread drops the time of a request forgotten.
std::atomic<unsigned> g_generation{0};

std::mutex g_end_mutex;
std::function<int()> g_end_without_loop;  // under g_end_mutex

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

std::function<int()> EndWithoutLoop() {
    std::lock_guard lock(g_end_mutex);
    return g_end_without_loop;
}

[[noreturn]] void EndHere(const std::function<int()>& end) {
    int code = 0;
    try {
        code = end();
    } catch (...) {
        // What could be done is done; the end goes on.
    }
    ::_exit(code);
}

// The end's deadlines, once a request came: the loop begins its end within the first bound,
// or the signal's thread takes it; the loop's end is over by the second, or the signal's
// thread ends the process all the same.
void EndIfTheLoopIsLate(SteadyClock::time_point came) {
    if (!g_requested.load()) return;
    const SteadyClock::duration since = SteadyClock::now() - came;
    if (since < kTerminationLoopBound) return;
    std::function<int()> end = EndWithoutLoop();
    if (!end) return;
    int expected = kNobody;
    if (g_end_owner.compare_exchange_strong(expected, kSignalThread)) EndHere(end);
    if (expected == kLoop && since >= kTerminationEndBound) EndHere(end);
}

// The time of the request the thread watches over, while it has one.
struct Watch {
    bool on = false;
    SteadyClock::time_point came{};
    unsigned generation = 0;
};

// How long to wait for the next signal before the next deadline; -1: no deadline.
int PollTimeout(const Watch& watch) {
    if (!watch.on) return -1;
    const SteadyClock::time_point now = SteadyClock::now();
    for (const auto bound : {kTerminationLoopBound, kTerminationEndBound}) {
        if (now < watch.came + bound) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(watch.came + bound - now).count();
            return static_cast<int>(left) + 1;
        }
    }
    return -1;  // past both: nothing is left for this thread to do about that request
}

// The waking thread: the loop may be waiting for input or a timer, which no signal ends; and
// it may be in no loop at all for a long time.
void WakeOnEverySignal() {
    Watch watch;
    char bytes[16];
    for (;;) {
        if (watch.on && (watch.generation != g_generation.load() || !g_requested.load())) watch.on = false;
        pollfd p{g_wake_pipe[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, PollTimeout(watch));
        if (ready < 0 && errno != EINTR) return;
        if (ready > 0) {
            const ssize_t n = ::read(g_wake_pipe[0], bytes, sizeof bytes);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return;
            if (n > 0) {
                if (!watch.on) watch = {true, SteadyClock::now(), g_generation.load()};
                Application::WakeIfRunning();
            }
        }
        if (watch.on) EndIfTheLoopIsLate(watch.came);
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
    // Once for each process: a child forked from a process that installed them (a test's
    // child) has the handlers but not the thread, which does not survive the fork.
    static std::mutex mutex;
    static pid_t installed_in = 0;
    std::lock_guard lock(mutex);
    if (installed_in == ::getpid()) return;
    installed_in = ::getpid();
    for (int& fd : g_wake_pipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    StartWakingThread();
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal_number, &action, nullptr);
}

bool TerminationRequested() { return g_requested.load(); }

void ForgetTerminationRequest() {
    g_generation.fetch_add(1);
    g_requested.store(false);
    g_end_owner.store(kNobody);
}

bool LoopTakesTheEnd() {
    int expected = kNobody;
    return g_end_owner.compare_exchange_strong(expected, kLoop) || expected == kLoop;
}

void SetEndWithoutLoop(std::function<int()> end) {
    std::lock_guard lock(g_end_mutex);
    g_end_without_loop = std::move(end);
}

}  // namespace vek::forms
