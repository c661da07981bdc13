// A forked child bounded in time and memory, its printing captured through a pipe that
// the parent drains while it waits.
#include "platform/jet/detail/BoundedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
#define VEK_CHILD_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEK_CHILD_UNDER_ASAN 1
#endif
#endif

namespace vek::jet::detail {
namespace {

using Clock = std::chrono::steady_clock;

// Exit codes the child chooses; anything else (a sanitizer's report ends with 1) is a death.
constexpr int kExitClean = 0;
constexpr int kExitFailed = 86;

// How much of the child's printing is kept: a damaged file can make a library print
// without end, so the middle is dropped.
constexpr std::size_t kKeepHead = 48 * 1024;
constexpr std::size_t kKeepTail = 16 * 1024;
// A line longer than this is kept in pieces, none of which counts as a repeat.
constexpr std::size_t kLongestLine = 4096;

// How often the parent looks at the child's resident memory while nothing arrives.
constexpr int kWatchMs = 20;

#ifdef VEK_CHILD_UNDER_ASAN
// The address sanitizer reserves terabytes of address space, so the address-space limit
// cannot hold there: the parent watches resident memory instead, with room for the
// sanitizer's redzones and quarantine.
constexpr bool kLimitAddressSpace = false;
constexpr std::size_t kResidentFactor = 4;
#else
constexpr bool kLimitAddressSpace = true;
constexpr std::size_t kResidentFactor = 1;
#endif

// Field `index` (0 = total size, 1 = resident) of /proc/<pid>/statm, in bytes.
std::size_t Statm(const std::string& pid, int index) {
    std::ifstream in("/proc/" + pid + "/statm");
    std::size_t pages[2] = {0, 0};
    in >> pages[0] >> pages[1];
    return pages[index] * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

[[noreturn]] void RunChild(int read_fd, int out_fd, pid_t parent, const std::function<bool()>& work,
                           const ChildBounds& bounds) {
    // The child must not outlive the program: an orphan would go on holding its memory
    // and its half-written files. The parent may have gone before the wish was made.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(kExitFailed);
    // Holding the pipe's read end would leave the child blocked for ever in a write once
    // the parent has stopped draining it, instead of failing.
    close(read_fd);
    dup2(out_fd, STDOUT_FILENO);
    dup2(out_fd, STDERR_FILENO);
    close(out_fd);
    // Line by line, so a child killed at its bound still leaves what it printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(bounds.wall).count() + 1;
    const rlimit cpu{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds + 1)};
    setrlimit(RLIMIT_CPU, &cpu);
    if (kLimitAddressSpace) {
        const rlim_t room = static_cast<rlim_t>(Statm("self", 0) + bounds.memory_bytes);
        const rlimit as{room, room};
        setrlimit(RLIMIT_AS, &as);
    }
    bool ok = false;
    try {
        ok = work();
    } catch (...) {
        ok = false;
    }
    std::fflush(nullptr);
    _exit(ok ? kExitClean : kExitFailed);
}

// Keeps the head and a rolling tail of what arrives, line by line: a line that comes
// again right after itself is counted, not kept, so a library warning on every turn of a
// loop is seen once with the number of its turns.
class Capture {
public:
    void Add(const char* data, std::size_t n) {
        while (n > 0) {
            const auto* end = static_cast<const char*>(std::memchr(data, '\n', n));
            const std::size_t piece = end ? static_cast<std::size_t>(end - data) : n;
            m_line.append(data, piece);
            if (end) {
                EndLine();
                ++end;
            } else if (m_line.size() > kLongestLine) {
                NoteRepeats();
                Keep(m_line);
                m_line.clear();
                m_have_last = false;
            }
            n -= static_cast<std::size_t>((end ? end : data + piece) - data);
            data = end ? end : data + piece;
        }
    }

    // How many times in a row the last whole line has come.
    std::size_t Run() const { return m_have_last ? m_repeats + 1 : 0; }

    std::string Text() {
        NoteRepeats();
        Keep(m_line);
        m_line.clear();
        if (m_tail.size() > kKeepTail) {
            m_dropped += m_tail.size() - kKeepTail;
            m_tail.erase(0, m_tail.size() - kKeepTail);
        }
        if (m_dropped == 0) return m_head + m_tail;
        return m_head + "\n[... " + std::to_string(m_dropped) + " byte omessi ...]\n" + m_tail;
    }

private:
    void EndLine() {
        if (m_have_last && m_line == m_last) {
            ++m_repeats;
        } else {
            NoteRepeats();
            m_line.push_back('\n');
            Keep(m_line);
            m_line.pop_back();
            m_last.swap(m_line);
            m_have_last = true;
        }
        m_line.clear();
    }

    void NoteRepeats() {
        if (m_repeats == 0) return;
        Keep("[la riga precedente ripetuta altre " + std::to_string(m_repeats) + " volte]\n");
        m_repeats = 0;
    }

    void Keep(std::string_view text) {
        const std::size_t to_head = std::min(text.size(), kKeepHead - m_head.size());
        m_head.append(text.substr(0, to_head));
        m_tail.append(text.substr(to_head));
        if (m_tail.size() > 2 * kKeepTail) {
            m_dropped += m_tail.size() - kKeepTail;
            m_tail.erase(0, m_tail.size() - kKeepTail);
        }
    }

    std::string m_head, m_tail;
    std::size_t m_dropped = 0;
    std::string m_line;  // the line arriving, not yet ended
    std::string m_last;  // the last whole line kept
    bool m_have_last = false;
    std::size_t m_repeats = 0;  // how often m_last has come again since it was kept
};

}  // namespace

ChildOutcome RunInChild(const std::function<bool()>& work, const ChildBounds& bounds) {
    ChildOutcome outcome;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return outcome;
    const std::size_t resident_limit = Statm("self", 1) + bounds.memory_bytes * kResidentFactor;
    // Whatever the program has buffered must not be printed a second time by the child.
    std::fflush(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return outcome;
    }
    if (pid == 0) RunChild(fds[0], fds[1], parent, work, bounds);
    close(fds[1]);
    const std::string pid_text = std::to_string(pid);
    const auto deadline = Clock::now() + bounds.wall;
    Capture capture;
    bool open = true, killed = false;
    auto next_watch = Clock::now();
    int status = 0;
    pid_t waited = 0;
    while (true) {
        if (!killed && Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            killed = true;
            outcome.ending = ChildOutcome::Ending::TimedOut;
        }
        if (!killed && Clock::now() >= next_watch && Statm(pid_text, 1) > resident_limit) {
            kill(pid, SIGKILL);
            killed = true;
            outcome.ending = ChildOutcome::Ending::OutOfMemory;
        }
        if (Clock::now() >= next_watch) next_watch = Clock::now() + std::chrono::milliseconds(kWatchMs);
        if (open) {
            pollfd p{fds[0], POLLIN, 0};
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            const int ready = poll(&p, 1, static_cast<int>(std::clamp<long long>(left, 0, kWatchMs)));
            if (ready > 0) {
                char buf[16384];
                const ssize_t n = read(fds[0], buf, sizeof buf);
                if (n > 0) capture.Add(buf, static_cast<std::size_t>(n));
                else if (n == 0 || errno != EINTR) open = false;
                if (!killed && bounds.repeated_lines > 0 && capture.Run() >= bounds.repeated_lines) {
                    kill(pid, SIGKILL);
                    killed = true;
                    outcome.ending = ChildOutcome::Ending::Repeating;
                }
            }
            if (open) continue;
        }
        // The pipe closed: the child has ended or is about to.
        waited = waitpid(pid, &status, WNOHANG);
        if (waited == pid || (waited < 0 && errno != EINTR)) break;
        if (killed) {
            waited = waitpid(pid, &status, 0);
            break;
        }
        // The pipe closes a moment before the child can be reaped: look again soon.
        const timespec pause{0, 50'000};
        nanosleep(&pause, nullptr);
    }
    close(fds[0]);
    outcome.output = capture.Text();
    if (killed) return outcome;
    if (waited != pid) {
        outcome.ending = ChildOutcome::Ending::Died;
        return outcome;
    }
    if (WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
        outcome.ending = outcome.status == kExitClean    ? ChildOutcome::Ending::Clean
                         : outcome.status == kExitFailed ? ChildOutcome::Ending::Failed
                                                         : ChildOutcome::Ending::Died;
    } else if (WIFSIGNALED(status)) {
        outcome.status = WTERMSIG(status);
        outcome.signalled = true;
        outcome.ending = outcome.status == SIGXCPU ? ChildOutcome::Ending::TimedOut : ChildOutcome::Ending::Died;
    } else {
        outcome.ending = ChildOutcome::Ending::Died;
    }
    return outcome;
}

std::string DescribeEnding(const ChildOutcome& outcome) {
    switch (outcome.ending) {
    case ChildOutcome::Ending::Clean: return "terminato";
    case ChildOutcome::Ending::Failed: return "fallito";
    case ChildOutcome::Ending::Died:
        return "interrotto (" + std::string(outcome.signalled ? "segnale " : "codice ") +
               std::to_string(outcome.status) + ")";
    case ChildOutcome::Ending::TimedOut: return "fermato: tempo massimo superato";
    case ChildOutcome::Ending::OutOfMemory: return "fermato: memoria massima superata";
    case ChildOutcome::Ending::Repeating: return "fermato: la stessa riga stampata senza fine";
    case ChildOutcome::Ending::NotStarted: return "non avviato";
    }
    return {};
}

}  // namespace vek::jet::detail
