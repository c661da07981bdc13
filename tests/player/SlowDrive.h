// A drive that gives a file a little at a time and pauses on every read, as a CD does,
// for the engines that read media on a thread of their own. Every read posts a beat to
// the UI thread, which counts the beats it handled: how many it had handled when the
// last byte was read tells whether the window answered while the file was read. The
// drive can also fail a read from a given offset on, answering -1 or throwing.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "platform/forms/Application.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/detail/MediaRead.h"

namespace vek::player::test {

struct DriveLog {
    std::atomic<int> reads{0};
    std::atomic<std::int64_t> given{0};
    std::atomic<int> handled{0};               // beats the UI thread handled
    std::atomic<int> handled_at_last_read{-1};  // ... when the file's last byte was read
};

enum class Failure { Answers, Throws };

class SlowDrive : public detail::ByteReader {
public:
    SlowDrive(std::unique_ptr<detail::ByteReader> file, std::size_t most, std::chrono::milliseconds pause,
              DriveLog& log, std::optional<std::int64_t> fails_from, Failure failure, forms::Application* app)
        : m_file(std::move(file)),
          m_most(most),
          m_pause(pause),
          m_log(log),
          m_fails_from(fails_from),
          m_failure(failure),
          m_app(app) {}

    long Read(std::uint8_t* into, std::size_t size) override {
        std::this_thread::sleep_for(m_pause);
        ++m_log.reads;
        DriveLog* log = &m_log;
        m_app->PostFromAnyThread([log] { ++log->handled; });
        if (m_fails_from && m_at >= *m_fails_from) {
            if (m_failure == Failure::Throws) throw std::bad_alloc();
            return -1;
        }
        const long n = m_file->Read(into, std::min(size, m_most));
        if (n > 0) {
            m_at += n;
            m_log.given += n;
        }
        if (m_at >= m_file->Size()) m_log.handled_at_last_read = m_log.handled.load();
        return n;
    }
    bool SeekTo(std::int64_t offset) override {
        if (!m_file->SeekTo(offset)) return false;
        m_at = offset;
        return true;
    }
    std::int64_t Size() const override { return m_file->Size(); }

private:
    std::unique_ptr<detail::ByteReader> m_file;
    std::size_t m_most;
    std::chrono::milliseconds m_pause;
    DriveLog& m_log;
    std::optional<std::int64_t> m_fails_from;
    Failure m_failure;
    forms::Application* m_app;
    std::int64_t m_at = 0;
};

// Opens files through a SlowDrive logging to `log`, which must outlive the engine; made
// on the UI thread, whose application the beats go to.
inline detail::ReaderOpener SlowOpener(DriveLog& log, std::size_t most, std::chrono::milliseconds pause,
                                       std::optional<std::int64_t> fails_from = std::nullopt,
                                       Failure failure = Failure::Answers) {
    forms::Application* app = &forms::Application::Get();
    return [&log, most, pause, fails_from, failure, app](const std::string& path) -> std::unique_ptr<detail::ByteReader> {
        auto file = detail::OpenFileReader(path);
        if (!file) return nullptr;
        return std::make_unique<SlowDrive>(std::move(file), most, pause, log, fails_from, failure, app);
    };
}

}  // namespace vek::player::test
