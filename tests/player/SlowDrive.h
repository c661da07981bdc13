// A drive that gives a file a little at a time and pauses on every read, as a CD does,
// for the engines that read media on a thread of their own. Every read posts a beat to
// the UI thread, which counts the beats it handled: all of them handled while the drive
// holds a read tells that the window answered while the file was read. The
// drive can also fail a read from a given offset on, answering -1 or throwing, or hold
// up a read (a sector read again and again) until the test lets it go. A throttled drive
// only gives its bytes slowly.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "LongestWait.h"
#include "support/PassThroughReader.h"
#include "platform/forms/Application.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/detail/MediaRead.h"

namespace vek::player::test {

struct DriveLog {
    std::atomic<int> reads{0};
    std::atomic<std::int64_t> given{0};
    std::atomic<int> handled{0};  // beats the UI thread handled

    // Called by the drive when a file's last byte was read.
    void LastByteRead() { ++files_read; }
    int FilesRead() const { return files_read.load(); }

private:
    std::atomic<int> files_read{0};
};

enum class Failure { Answers, Throws };

// A drive's read number `read` (from 0, counted by each drive that shares it) waits until
// the test releases it (or for `length`): a sector the drive reads again and again. The
// stall holds the first drive that comes to that read, or (Holds::Every) every one. A
// test that stalls a read releases it and then waits for the reading threads to end
// (detail::WaitForLoneThreads), so that nothing outlives what they use. An action the
// drive must not hold up comes back while the stall still holds (Holding): one that
// waited for the drive comes back only once the stall let go by itself.
class Stall {
public:
    enum class Holds { First, Every };

    explicit Stall(int read, std::chrono::milliseconds length = kLongestWait, Holds holds = Holds::First)
        : m_read(read), m_length(length), m_holds(holds) {}

    // Called by the drive before its read number `read`: waits when it is the stall's.
    void Before(int read) {
        std::unique_lock lock(m_mutex);
        if (read != m_read || m_released || (m_taken && m_holds == Holds::First)) return;
        m_taken = true;
        ++m_holding;
        m_changed.notify_all();
        m_changed.wait_for(lock, m_length, [this] { return m_released; });
        --m_holding;
        m_changed.notify_all();
    }
    // Waits until a read stalls (up to `wait`); true once one does.
    bool WaitStalled(std::chrono::milliseconds wait = kLongestWait) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, wait, [this] { return m_taken; });
    }
    // Whether a read waits in the stall now; how many do.
    bool Holding() { return Held() > 0; }
    int Held() {
        std::lock_guard lock(m_mutex);
        return m_holding;
    }
    // Waits up to `wait` until `count` reads wait in the stall at once; true once they do.
    bool WaitHeld(int count, std::chrono::milliseconds wait = kLongestWait) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, wait, [&] { return m_holding >= count; });
    }
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    const int m_read;
    const std::chrono::milliseconds m_length;
    const Holds m_holds;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_taken = false;
    int m_holding = 0;
    bool m_released = false;
};

class SlowDrive : public vek::test::PassThroughReader {
public:
    SlowDrive(std::unique_ptr<detail::ByteReader> file, std::size_t most, std::chrono::milliseconds pause,
              DriveLog& log, std::optional<std::int64_t> fails_from, Failure failure, forms::Application* app,
              std::shared_ptr<Stall> stall = nullptr)
        : PassThroughReader(std::move(file)),
          m_most(most),
          m_pause(pause),
          m_log(log),
          m_fails_from(fails_from),
          m_failure(failure),
          m_app(app),
          m_stall(std::move(stall)) {}

    long Read(std::uint8_t* into, std::size_t size) override {
        if (m_stall) m_stall->Before(m_reads);
        ++m_reads;
        std::this_thread::sleep_for(m_pause);
        ++m_log.reads;
        DriveLog* log = &m_log;
        m_app->PostFromAnyThread([log] { ++log->handled; });
        if (m_fails_from && At() >= *m_fails_from) {
            if (m_failure == Failure::Throws) throw std::bad_alloc();
            return -1;
        }
        const long n = PassThroughReader::Read(into, std::min(size, m_most));
        if (n > 0) m_log.given += n;
        if (n > 0 && ReadToTheEnd()) m_log.LastByteRead();
        return n;
    }

private:
    std::size_t m_most;
    std::chrono::milliseconds m_pause;
    DriveLog& m_log;
    std::optional<std::int64_t> m_fails_from;
    Failure m_failure;
    forms::Application* m_app;
    std::shared_ptr<Stall> m_stall;
    int m_reads = 0;
};

// A drive that gives its bytes at `bytes_a_second`, at most `most` of them a read, as a
// slow CD drive does: each read sleeps the time its bytes take to pass.
class ThrottledDrive : public vek::test::PassThroughReader {
public:
    ThrottledDrive(std::unique_ptr<detail::ByteReader> file, double bytes_a_second, std::size_t most = 2048)
        : PassThroughReader(std::move(file)), m_bytes_a_second(bytes_a_second), m_most(most) {}

    long Read(std::uint8_t* into, std::size_t size) override {
        const long n = PassThroughReader::Read(into, std::min(size, m_most));
        if (n > 0) std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(n) / m_bytes_a_second));
        return n;
    }

private:
    double m_bytes_a_second;
    std::size_t m_most;
};

// Opens files through a SlowDrive logging to `log`, which must outlive the engine; made
// on the UI thread, whose application the beats go to.
inline detail::ReaderOpener SlowOpener(DriveLog& log, std::size_t most, std::chrono::milliseconds pause,
                                       std::optional<std::int64_t> fails_from = std::nullopt,
                                       Failure failure = Failure::Answers, std::shared_ptr<Stall> stall = nullptr) {
    forms::Application* app = &forms::Application::Get();
    return [&log, most, pause, fails_from, failure, app, stall](const std::string& path) -> std::unique_ptr<detail::ByteReader> {
        auto file = detail::OpenFileReader(path);
        if (!file) return nullptr;
        return std::make_unique<SlowDrive>(std::move(file), most, pause, log, fails_from, failure, app, stall);
    };
}

// A drive that stalls: every read quick, but the one `stall` holds.
inline detail::ReaderOpener StallingOpener(DriveLog& log, std::shared_ptr<Stall> stall, std::size_t most = 4096) {
    return SlowOpener(log, most, std::chrono::milliseconds(0), std::nullopt, Failure::Answers, std::move(stall));
}

}  // namespace vek::player::test
