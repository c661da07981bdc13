// posix_spawn with an argument vector; waiting on a pidfd between pumps.
#include "platform/system/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/base/ChildSignals.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "platform/system/detail/Errors.h"

// Handed to posix_spawnp so that the child inherits this program's environment.
extern char** environ;

namespace vek::system {
namespace {

bool IsWindowsProgram(std::string_view program) {
    return program.size() >= 4 && SameNameIgnoringCase(program.substr(program.size() - 4), ".exe");
}

// Splits at blanks and tabs without any quoting, so a runner path that contains a blank would fall
// apart into two words. Runs of blanks give no empty words.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.emplace_back(s.substr(start, i - start));
    }
    return out;
}

#ifdef SYS_pidfd_open
// Gives -1 when the kernel refuses; Wait and Kill then sleep for fixed times instead of polling.
int OpenPidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
#else
int OpenPidfd(pid_t /*pid*/) { return -1; }
#endif

}  // namespace

std::vector<std::string> CommandFor(std::string_view program, const std::vector<std::string>& arguments) {
    if (program.empty()) throw VbError(vberr::kBadFileNameOrNumber, "Process", "No program to start");
    std::string path;
    // A name without separator or colon stays as it is, for posix_spawnp to look up on PATH.
    bool bare = program.find_first_of("\\/:") == std::string_view::npos;
    path = bare ? std::string(program) : ResolvePath(program).string();
    std::vector<std::string> command;
    if (IsWindowsProgram(program)) {
        std::vector<std::string> runner = Words(Drives().Settings().SettingOr(registry::setting::kExeRunner, ""));
        if (runner.empty())
            throw VbError(detail::kInvalidProcedureCall, "Process",
                          "Cannot start the Windows program " + std::string(program) +
                              ": no runner is set (setting ExeRunner in " +
                              Drives().Settings().File().string() + ", for example ExeRunner=wine)");
        // The runner's words come first: with ExeRunner=wine the vector is wine, the program's
        // path, then the arguments.
        command = std::move(runner);
        if (bare) path = ResolvePath(program).string();  // a runner needs a path, not a PATH name
    }
    command.push_back(path);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

Process Process::Start(std::string_view program, const std::vector<std::string>& arguments, WindowStyle) {
    Process p;
    p.m_command = CommandFor(program, arguments);
    // The program itself must exist (unless it is a name looked up on PATH): a clear
    // "not found" rather than the runner's own complaint.
    const std::string& target = p.m_command[p.m_command.size() - arguments.size() - 1];
    if (target.find('/') != std::string::npos) {
        struct stat st {};
        if (::stat(target.c_str(), &st) != 0) throw detail::ErrnoError(errno, "Process", std::string(program));
        if (!S_ISREG(st.st_mode)) throw detail::ErrnoError(ENOENT, "Process", std::string(program));
    }
    std::vector<char*> argv;
    // The pointers lead into the strings of `m_command`, which must not change before the spawn
    // returns.
    for (std::string& s : p.m_command) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    StartWithDefaultSignals(attr);
    // Only the standard streams reach the child: files and sockets of this program stay
    // here, whatever flags they were opened with.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    // Returns the error number instead of setting errno, hence `err` below.
    int err = ::posix_spawnp(&p.m_pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        // The pid is unspecified after a failed spawn; -1 keeps the destructor from waiting on it
        // during the throw.
        p.m_pid = -1;
        throw detail::ErrnoError(err, "Process", "Cannot start " + p.m_command[0]);
    }
    p.m_pidfd = OpenPidfd(p.m_pid);
    return p;
}

// The members already hold their empty defaults, so Release inside the assignment finds nothing to
// give up.
Process::Process(Process&& other) noexcept { *this = std::move(other); }

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // Lets go of the process held so far without stopping it, and closes its pidfd, which
        // would leak if overwritten.
        Release();
        m_pid = other.m_pid;
        m_pidfd = other.m_pidfd;
        m_exit = other.m_exit;
        m_command = std::move(other.m_command);
        // The source must forget both numbers, or its destructor would reap the child and close
        // the descriptor now held here.
        other.m_pid = -1;
        other.m_pidfd = -1;
    }
    return *this;
}

Process::~Process() { Release(); }

void Process::Release() {
    if (m_pid > 0 && !m_exit) Reap(false);  // collect it if it already ended
    if (m_pidfd >= 0) ::close(m_pidfd);
    m_pidfd = -1;
    m_pid = -1;
}

// The only place that calls waitpid. A child can be collected once, after which its pid may be
// reused, so the result is kept in `m_exit` and later calls answer from it. False means still
// running, no process, or a failed wait.
bool Process::Reap(bool block) {
    if (m_exit) return true;
    if (m_pid <= 0) return false;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r != m_pid) return false;
    // An exit code is taken as it is; an end by SIGKILL (9) gives 128 + 9 = 137.
    m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return true;
}

bool Process::IsRunning() { return m_pid > 0 && !Reap(false); }

int Process::Wait(const std::function<void()>& pump, std::chrono::milliseconds interval) {
    while (!Reap(false)) {
        if (m_pid <= 0) return -1;
        if (pump) pump();
        // The pump may have run for long, or its events may have collected the child through
        // IsRunning, so this looks again before sleeping.
        if (Reap(false)) break;
        if (m_pidfd >= 0) {
            // The pidfd becomes readable when the child ends, so `interval` is only the longest
            // wait and the end is noticed at once.
            pollfd fd{m_pidfd, POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(interval.count()));
        } else {
            std::this_thread::sleep_for(interval);
        }
    }
    return *m_exit;
}

int Process::Kill(std::chrono::milliseconds grace) {
    if (m_pid <= 0) return -1;
    // An ended child is collected first, so no signal goes to a pid that may belong to another
    // process by now.
    if (Reap(false)) return *m_exit;
    ::kill(m_pid, SIGTERM);
    auto until = std::chrono::steady_clock::now() + grace;
    // Waits in slices of 10 ms until the child ends or the grace period is over.
    while (!Reap(false) && std::chrono::steady_clock::now() < until) {
        if (m_pidfd >= 0) {
            pollfd fd{m_pidfd, POLLIN, 0};
            ::poll(&fd, 1, 10);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (!m_exit) {
        ::kill(m_pid, SIGKILL);
        // SIGKILL cannot be caught or ignored, so this wait may block.
        Reap(true);
    }
    return *m_exit;
}

}  // namespace vek::system
