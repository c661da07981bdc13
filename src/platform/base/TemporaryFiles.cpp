// The registry of the process's temporary files.
#include "platform/base/TemporaryFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/base/ChildSignals.h"

extern char** environ;

namespace vek {
namespace {

struct Entry {
    std::string path;
    bool lent = false;
};

struct Registry {
    std::mutex mutex;
    std::vector<Entry> files;
    bool removed = false;
    std::vector<std::string> calls_under_way;  // a path once for each call
};

Registry& Files() {
    // Never destroyed: an end on another thread may still reach it while static objects go.
    static Registry* registry = new Registry;
    return *registry;
}

std::vector<Entry>::iterator Find(Registry& r, const std::string& path) {
    const auto it = std::find_if(r.files.rbegin(), r.files.rend(), [&](const Entry& e) { return e.path == path; });
    return it == r.files.rend() ? r.files.end() : std::next(it).base();
}

// Starts `args`, no shell, in a session of its own with the termination signals blocked, so
// that neither the end of this process nor a signal to its group or its terminal stops it
// half-way. It holds none of this process's descriptors but `descriptor_3`, when one is given,
// on its descriptor 3. Answers its process, 0 when it could not be started.
pid_t StartDetached(std::vector<std::string> args, int descriptor_3 = -1) {
    constexpr int kFirstFree = 3;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    const sigset_t termination = TerminationSignalSet();
    posix_spawnattr_setsigmask(&attr, &termination);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (descriptor_3 >= 0) posix_spawn_file_actions_adddup2(&actions, descriptor_3, kFirstFree);
    posix_spawn_file_actions_addclosefrom_np(&actions, descriptor_3 >= 0 ? kFirstFree + 1 : kFirstFree);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// The file goes once its reader lets go of its lock: `flock -x FILE rm -f -- FILE`, started
// detached. It holds no descriptor on the file (one would hold the lock it waits for). A file
// it cannot be left to (no flock on this system) stays, for the next start to remove, not
// removed under its reader.
void RemoveOnceLetGo(const std::string& path) { StartDetached({"flock", "-x", path, "rm", "-f", "--", path}); }

// The file has no call under way: its removal does not wait behind one.
bool FreeToRemove(const std::string& path) {
    Registry& r = Files();
    std::lock_guard lock(r.mutex);
    return std::find(r.calls_under_way.begin(), r.calls_under_way.end(), path) == r.calls_under_way.end();
}

}  // namespace

CallUnderWay::CallUnderWay(std::string path) : m_path(std::move(path)) {
    Registry& r = Files();
    std::lock_guard lock(r.mutex);
    r.calls_under_way.push_back(m_path);
}

CallUnderWay::~CallUnderWay() {
    // The call's errno is its caller's to read.
    const int reason = errno;
    Registry& r = Files();
    std::lock_guard lock(r.mutex);
    const auto it = std::find(r.calls_under_way.begin(), r.calls_under_way.end(), m_path);
    if (it != r.calls_under_way.end()) r.calls_under_way.erase(it);
    errno = reason;
}

void RegisterTemporaryFile(const std::string& path) {
    Registry& r = Files();
    {
        std::lock_guard lock(r.mutex);
        if (!r.removed) {
            r.files.push_back({path, false});
            return;
        }
    }
    ::unlink(path.c_str());
}

void ForgetTemporaryFile(const std::string& path) {
    Registry& r = Files();
    std::lock_guard lock(r.mutex);
    const auto it = Find(r, path);
    if (it != r.files.end()) r.files.erase(it);
}

void LendTemporaryFile(const std::string& path) {
    Registry& r = Files();
    std::lock_guard lock(r.mutex);
    const auto it = Find(r, path);
    if (it != r.files.end()) it->lent = true;
}

void TakeBackTemporaryFile(const std::string& path) {
    Registry& r = Files();
    std::lock_guard lock(r.mutex);
    const auto it = Find(r, path);
    if (it != r.files.end()) it->lent = false;
}

std::vector<std::function<void()>> TemporaryFileRemovals() {
    Registry& r = Files();
    std::lock_guard lock(r.mutex);
    r.removed = true;
    std::vector<std::function<void()>> removals;
    for (const Entry& e : r.files) {
        if (e.lent) {
            removals.push_back([path = e.path] { RemoveOnceLetGo(path); });
        } else {
            removals.push_back([path = e.path] {
                if (FreeToRemove(path)) ::unlink(path.c_str());
            });
        }
    }
    r.files.clear();
    return removals;
}

void RemoveTemporaryFiles() {
    for (const std::function<void()>& removal : TemporaryFileRemovals()) removal();
}

namespace {

// How often a new file is made when a clean-up took the one just made before its lock.
constexpr int kMakeTries = 4;

// Whether `path` still names the file open on `fd`.
bool StillNamed(int fd, const std::string& path) {
    struct stat open_file {};
    struct stat named {};
    return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

}  // namespace

pid_t KeepLockWhileRunning(pid_t process, int lock_fd) {
    return StartDetached({"tail", "--pid=" + std::to_string(process), "-f", "/dev/null"}, lock_fd);
}

int CreateLockedTemporaryFile(std::string& pattern, int suffix_length) {
    const std::string model = pattern;
    for (int tries = 0; tries < kMakeTries; ++tries) {
        pattern = model;
        const int fd = ::mkostemps(pattern.data(), suffix_length, O_CLOEXEC);
        if (fd < 0) return -1;
        int locked = 0;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        // Between its making and the lock a clean-up may have found the file unlocked and
        // removed it: a new one is made.
        if (locked != 0 || StillNamed(fd, pattern)) return fd;
        ::close(fd);
    }
    return -1;
}

namespace {

bool IsLeftName(std::string_view name, std::string_view prefix, std::string_view suffix) {
    if (name.size() != prefix.size() + kUniqueMark.size() + suffix.size()) return false;
    if (name.substr(0, prefix.size()) != prefix || name.substr(name.size() - suffix.size()) != suffix) return false;
    const std::string_view unique = name.substr(prefix.size(), kUniqueMark.size());
    return std::all_of(unique.begin(), unique.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

void RemoveLeftTemporaryFiles(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!IsLeftName(entry.path().filename().string(), prefix, suffix)) continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

}  // namespace vek
