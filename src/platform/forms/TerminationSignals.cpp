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
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/base/ChildSignals.h"
#include "platform/base/DriveCalls.h"
#include "platform/forms/Application.h"

namespace vek::forms {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The signal's thread, by name, as the system's tools show it.
constexpr char kSignalThreadName[] = "vek-signals";

// Starts `body` on a detached thread whose signal mask is `mask`, the caller's own left as it
// was. Throws what std::thread throws.
void StartThreadMasked(const sigset_t& mask, std::function<void()> body) {
    sigset_t before;
    pthread_sigmask(SIG_SETMASK, &mask, &before);
    try {
        std::thread(std::move(body)).detach();
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read and written in a signal handler");

// Who ends the program after the signal: nobody yet, the loop, or the signal's thread.
enum Owner : int { kNobody, kLoop, kSignalThread };
std::atomic<int> g_end_owner{kNobody};

// Counts ForgetTerminationRequest, so that the thread drops the time of a request forgotten.
std::atomic<unsigned> g_generation{0};

std::mutex g_end_mutex;
std::function<EndWithoutLoop()> g_end_without_loop;  // under g_end_mutex
// Whether there is one: only then is the process's end sure to come, whatever the UI thread
// waits for, and a thread that would begin a call on a drive may wait for it instead.
std::atomic<bool> g_end_without_loop_given{false};

// The handler writes one byte to it per signal; the waking thread reads them.
int g_wake_pipe[2] = {-1, -1};

// Only what a signal handler may do: a lock-free store and a write.
extern "C" void OnTerminationSignal(int) {
    const int saved_errno = errno;
    g_requested.store(true);
    if (g_end_without_loop_given.load()) DecideTheEnd();
    const char byte = 1;
    // A pipe that is full already holds a wake: a write that fails loses nothing.
    if (g_wake_pipe[1] >= 0 && ::write(g_wake_pipe[1], &byte, 1) < 0) errno = saved_errno;
    errno = saved_errno;
}

std::function<EndWithoutLoop()> TheEndWithoutLoop() {
    std::lock_guard lock(g_end_mutex);
    return g_end_without_loop;
}

// Runs each step on a thread of its own and waits until all are done or `deadline` has come;
// a step still running then is left to the process's end. The steps' threads take no signal.
void RunStepsUntil(const std::vector<std::function<void()>>& steps, SteadyClock::time_point deadline) {
    struct Running {
        std::mutex mutex;
        std::condition_variable done;
        std::size_t steps = 0;
    };
    // Shared with the steps' threads, which may outlive this call until the process ends.
    auto running = std::make_shared<Running>();
    sigset_t all;
    sigfillset(&all);
    for (const std::function<void()>& step : steps) {
        if (!step) continue;
        {
            std::lock_guard lock(running->mutex);
            ++running->steps;
        }
        try {
            StartThreadMasked(all, [running, step] {
                try {
                    step();
                } catch (...) {
                    // What the step could do is done; the end goes on.
                }
                std::lock_guard lock(running->mutex);
                --running->steps;
                running->done.notify_all();
            });
        } catch (...) {
            // No thread for this step: it is left, as one that does not finish in time.
            std::lock_guard lock(running->mutex);
            --running->steps;
        }
    }
    std::unique_lock lock(running->mutex);
    running->done.wait_until(lock, deadline, [&] { return running->steps == 0; });
}

[[noreturn]] void EndHere(const std::function<EndWithoutLoop()>& end, SteadyClock::time_point came) {
    EndWithoutLoop what;
    try {
        what = end();
    } catch (...) {
        // Nothing could be asked of the end: the process ends all the same.
    }
    RunStepsUntil(what.steps, came + kTerminationExitBound);
    ::_exit(what.exit_code);
}

// The end's deadlines, once a request came: the loop begins its end within the first bound,
// or the signal's thread takes it; the loop's end is over by the second, or the signal's
// thread ends the process all the same.
void EndIfTheLoopIsLate(SteadyClock::time_point came) {
    if (!g_requested.load()) return;
    const SteadyClock::duration since = SteadyClock::now() - came;
    if (since < kTerminationLoopBound) return;
    std::function<EndWithoutLoop()> end = TheEndWithoutLoop();
    if (!end) return;
    int expected = kNobody;
    if (g_end_owner.compare_exchange_strong(expected, kSignalThread)) EndHere(end, came);
    if (expected == kLoop && since >= kTerminationEndBound) EndHere(end, came);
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
// it may be in no loop at all for a long time. The signals' handler runs here, the one thread
// that does not block them; it cuts the wait short, and the byte it wrote is read at once.
void WakeOnEverySignal() {
    pthread_setname_np(pthread_self(), kSignalThreadName);
    const sigset_t termination = TerminationSignalSet();
    pthread_sigmask(SIG_UNBLOCK, &termination, nullptr);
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
    // The thread starts with every signal blocked and takes the termination signals itself.
    sigset_t all;
    sigfillset(&all);
    try {
        StartThreadMasked(all, WakeOnEverySignal);
    } catch (...) {
        // No thread: the loop sees the request at its next pass, with nobody to wake it.
    }
}

}  // namespace

void BlockTerminationSignals() {
    const sigset_t set = TerminationSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void InstallTerminationSignals() {
    // Once for each process: a child forked from a process that installed them (a test's
    // child) has the handlers but not the thread, which does not survive the fork.
    static std::mutex mutex;
    static pid_t installed_in = 0;
    std::lock_guard lock(mutex);
    BlockTerminationSignals();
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
    CallOffTheEnd();
}

bool LoopTakesTheEnd() {
    int expected = kNobody;
    return g_end_owner.compare_exchange_strong(expected, kLoop) || expected == kLoop;
}

void SetEndWithoutLoop(std::function<EndWithoutLoop()> end) {
    std::lock_guard lock(g_end_mutex);
    g_end_without_loop_given.store(static_cast<bool>(end));
    g_end_without_loop = std::move(end);
}

}  // namespace vek::forms
