// The process's `read`, counting and slowing the calls on watched files.
#include "ReadCalls.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

void Before(int fd) {
    const std::shared_ptr<ReadCalls::State> watch = Watch();
    if (!watch) return;
    const std::string path = PathOf(fd);
    if (path.empty()) return;
    bool watched = false;
    for (const std::string& folder : watch->folders) watched = watched || path.starts_with(folder);
    if (!watched) return;
    std::function<void(const std::string&)> before;
    std::chrono::milliseconds delay{0};
    // A call from the file's first byte starts another read of it.
    const bool from_start = ::lseek(fd, 0, SEEK_CUR) == 0;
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
        delay = watch->delay;
    }
    if (before) before(path);
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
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

// Every read of the process: the standard library's streams and the program's own calls
// alike resolve to this definition, which hands the call to the system.
extern "C" ssize_t read(int fd, void* into, size_t size) {
    if (vek::test::g_watching.load(std::memory_order_acquire)) vek::test::Before(fd);
    return ::syscall(SYS_read, fd, into, size);
}
