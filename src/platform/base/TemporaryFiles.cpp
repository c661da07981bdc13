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

// The file goes once its reader lets go of its lock: `flock -x FILE rm -f -- FILE`, no shell,
// in a session of its own with the termination signals blocked, so that neither the end of
// this process nor a signal to its group or its terminal stops it half-way. It holds none of
// this process's descriptors (one on the file would hold the lock it waits for). A file it
// cannot be left to stays, for the next start to remove.
void RemoveOnceLetGo(const std::string& path) {
    std::string flock = "flock", exclusive = "-x", rm = "rm", force = "-f", end_of_options = "--";
    std::string target = path;
    char* argv[] = {flock.data(), exclusive.data(), target.data(), rm.data(), force.data(), end_of_options.data(),
                    target.data(), nullptr};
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
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, &attr, argv, environ) != 0) {
        // No flock on this system: the file is left, not removed under its reader.
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
}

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
