// The process's `read`, `pread` and `fstat`, counting, slowing or failing the calls on
// watched files, and telling their sizes.
#include "ReadCalls.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vek::test {

struct ReadCalls::State {
    std::vector<std::string> folders;  // real paths, each ending with '/'
    mutable std::mutex mutex;
    std::map<std::string, ReadCalls::Counted> files;
    std::map<int, int> run;  // by descriptor: the calls of the read under way
    std::chrono::milliseconds delay{0};
    std::function<void(const std::string&)> before;
    std::function<bool(const std::string&)> fails;
    int error = 0;
    std::function<bool(const std::string&)> tells;
    std::int64_t told_size = 0;
    std::size_t most = 0;  // the most bytes one call gives; 0: all it is asked for
};

namespace {

std::mutex g_mutex;
std::shared_ptr<ReadCalls::State> g_watch;  // under g_mutex
std::atomic<bool> g_watching{false};

std::shared_ptr<ReadCalls::State> Watch() {
    std::lock_guard lock(g_mutex);
    return g_watch;
}

// The real path of what `fd` reads; empty for a pipe, a socket or a closed descriptor.
std::string PathOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0 || target[0] != '/') return {};
    return std::string(target, static_cast<std::size_t>(n));
}

// Whether the file `fd` reads is watched, and its real path.
bool Watched(const ReadCalls::State& watch, int fd, std::string& path) {
    path = PathOf(fd);
    if (path.empty()) return false;
    for (const std::string& folder : watch.folders) {
        if (path.starts_with(folder)) return true;
    }
    return false;
}

// After an `fstat` of `fd` that filled `st`: the size told instead of the file's.
void TellSize(int fd, struct stat& st) {
    const std::shared_ptr<ReadCalls::State> watch = Watch();
    if (!watch) return;
    std::function<bool(const std::string&)> tells;
    std::int64_t size = 0;
    {
        std::lock_guard lock(watch->mutex);
        tells = watch->tells;
        size = watch->told_size;
    }
    // Most watches tell no size: the descriptor's path is not looked up for them.
    std::string path;
    if (tells && Watched(*watch, fd, path) && tells(path)) st.st_size = static_cast<off_t>(size);
}

// Before a call on `fd` that reads `size` bytes from `offset` (the descriptor's own offset
// for `read`): the errno value the call is to fail with, 0 when it goes on to the system,
// asking for `size` bytes at most then (fewer, on a drive that gives short reads).
int Before(int fd, off_t offset, size_t& size) {
    const std::shared_ptr<ReadCalls::State> watch = Watch();
    std::string path;
    if (!watch || !Watched(*watch, fd, path)) return 0;
    std::function<void(const std::string&)> before;
    std::function<bool(const std::string&)> fails;
    int error = 0;
    std::chrono::milliseconds delay{0};
    // A call from the file's first byte starts another read of it.
    const bool from_start = offset == 0;
    {
        std::lock_guard lock(watch->mutex);
        ReadCalls::Counted& counted = watch->files[path];
        int& run = watch->run[fd];
        if (from_start) {
            run = 0;
            ++counted.reads;
        }
        ++counted.calls;
        counted.most_in_one_read = std::max(counted.most_in_one_read, ++run);
        before = watch->before;
        fails = watch->fails;
        error = watch->error;
        delay = watch->delay;
        if (watch->most > 0) size = std::min(size, watch->most);
    }
    if (before) before(path);
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    return fails && fails(path) ? error : 0;
}

// The call's answer when Before says it fails.
ssize_t Failed(int error) {
    errno = error;
    return -1;
}

}  // namespace

ReadCalls::ReadCalls(const std::vector<std::filesystem::path>& folders) : m(std::make_shared<State>()) {
    for (const auto& folder : folders) {
        std::string real = std::filesystem::canonical(folder).string();
        if (!real.ends_with('/')) real += '/';
        m->folders.push_back(real);
    }
    std::lock_guard lock(g_mutex);
    if (g_watch) throw std::logic_error("one read watch at a time");
    g_watch = m;
    g_watching = true;
}

ReadCalls::~ReadCalls() {
    std::lock_guard lock(g_mutex);
    g_watching = false;
    g_watch.reset();
}

void ReadCalls::SlowEachBy(std::chrono::milliseconds delay) {
    std::lock_guard lock(m->mutex);
    m->delay = delay;
}

void ReadCalls::BeforeEach(std::function<void(const std::string& path)> action) {
    std::lock_guard lock(m->mutex);
    m->before = std::move(action);
}

void ReadCalls::FailWhere(std::function<bool(const std::string& path)> fails, int error) {
    std::lock_guard lock(m->mutex);
    m->fails = std::move(fails);
    m->error = error;
}

void ReadCalls::TellSizeWhere(std::function<bool(const std::string& path)> tells, std::int64_t size) {
    std::lock_guard lock(m->mutex);
    m->tells = std::move(tells);
    m->told_size = size;
}

void ReadCalls::GiveAtMostEachCall(std::size_t bytes) {
    std::lock_guard lock(m->mutex);
    m->most = bytes;
}

std::map<std::string, ReadCalls::Counted> ReadCalls::PerFile() const {
    std::lock_guard lock(m->mutex);
    return m->files;
}

int ReadCalls::Total() const {
    int total = 0;
    for (const auto& [path, counted] : PerFile()) total += counted.calls;
    return total;
}

}  // namespace vek::test

// Every read of the process: the standard library's streams, SQLite's pages and the
// program's own calls alike resolve to these definitions, which hand the call to the system.
extern "C" ssize_t read(int fd, void* into, size_t size) {
    if (vek::test::g_watching.load(std::memory_order_acquire)) {
        if (const int error = vek::test::Before(fd, ::lseek(fd, 0, SEEK_CUR), size)) return vek::test::Failed(error);
    }
    return ::syscall(SYS_read, fd, into, size);
}

extern "C" ssize_t pread64(int fd, void* into, size_t size, off64_t offset) {
    if (vek::test::g_watching.load(std::memory_order_acquire)) {
        if (const int error = vek::test::Before(fd, offset, size)) return vek::test::Failed(error);
    }
    return ::syscall(SYS_pread64, fd, into, size, offset);
}

extern "C" ssize_t pread(int fd, void* into, size_t size, off_t offset) { return pread64(fd, into, size, offset); }

// Every `fstat` of the process (the C library's own calls aside, which do not come through
// the symbol), handed to the system; the size told may then be the watch's.
extern "C" int fstat(int fd, struct stat* st) noexcept {
    const long answer = ::syscall(SYS_fstat, fd, st);
    if (answer == 0 && vek::test::g_watching.load(std::memory_order_acquire)) vek::test::TellSize(fd, *st);
    return static_cast<int>(answer);
}

extern "C" int fstat64(int fd, struct stat64* st) noexcept {
    static_assert(sizeof(struct stat64) == sizeof(struct stat), "one layout for both calls");
    return fstat(fd, reinterpret_cast<struct stat*>(st));
}
