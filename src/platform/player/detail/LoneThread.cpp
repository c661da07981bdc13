// The count of the threads nobody joins.
#include "platform/player/detail/LoneThread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vek::player::detail {

namespace {

struct Count {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

// Never freed: a thread that comes back from a stalled read after the program's statics
// were destroyed still finds its count.
Count& TheCount() {
    static Count* count = new Count;
    return *count;
}

}  // namespace

void StartLoneThread(std::function<void()> body) {
    Count& count = TheCount();
    {
        std::lock_guard lock(count.mutex);
        ++count.running;
    }
    try {
        std::thread([body = std::move(body)]() mutable {
            try {
                body();
            } catch (...) {
                // The thread's owner is gone: there is nobody left to tell.
            }
            body = nullptr;  // what it held goes before the thread is counted out
            Count& c = TheCount();
            std::lock_guard lock(c.mutex);
            --c.running;
            c.ended.notify_all();
        }).detach();
    } catch (...) {
        std::lock_guard lock(count.mutex);
        --count.running;
        throw;
    }
}

bool WaitForLoneThreads(std::chrono::milliseconds timeout, int most) {
    Count& count = TheCount();
    std::unique_lock lock(count.mutex);
    return count.ended.wait_for(lock, timeout, [&] { return count.running <= most; });
}

int LoneThreadsRunning() {
    Count& count = TheCount();
    std::lock_guard lock(count.mutex);
    return count.running;
}

}  // namespace vek::player::detail
