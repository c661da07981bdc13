// A scripted source of video frames for the decoding worker and the engine: 8x6
// pictures every 100 ms up to a length, one of them (optionally) slow to come.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "player/LongestWait.h"
#include "platform/player/video/detail/AvVideoFile.h"

namespace vek::player::detail::test {

// Frames every 100 ms up to the length; frame number `stall_at` (if any) takes
// `stall` to come, unless the source is released first. With `first_decoded` the
// first frame is held decoded, as a file holds it after its open. It wants to look ahead
// `look_ahead` steps, and counts those taken (see WaitForLookedAhead). Its sound never
// wants reading, but it notes the frames asked for when the worker first asks, which the
// worker does once its queue of pictures is full (see WaitForFull).
class ScriptedSource : public VideoSource {
public:
    explicit ScriptedSource(std::int64_t length_ms) { m_info = {8, 6, length_ms, false}; }
    const AvVideoInfo& Info() const override { return m_info; }
    std::optional<VideoFrame> NextFrame() override {
        {
            std::lock_guard lock(m_mutex);
            ++decoded;
        }
        m_decoded.notify_all();
        if (m_next == stall_at) {
            std::unique_lock lock(m_mutex);
            m_release.wait_for(lock, stall, [this] { return m_released; });
        }
        if (m_next * 100 >= m_info.length_ms) return std::nullopt;
        VideoFrame f{.pts_ms = m_next * 100, .picture = std::make_shared<gfx::Bitmap>(8, 6), .decoded = {}};
        ++m_next;
        return f;
    }
    void Seek(std::int64_t ms) override { m_next = ms / 100; }
    std::optional<VideoFrame> TakeDecodedFrame() override {
        if (!first_decoded || m_next != 0 || m_info.length_ms <= 0) return std::nullopt;
        ++m_next;
        return VideoFrame{.pts_ms = 0, .picture = std::make_shared<gfx::Bitmap>(8, 6), .decoded = {}};
    }
    bool WantsReading() const override {
        {
            std::lock_guard lock(m_mutex);
            if (m_decoded_when_full < 0) m_decoded_when_full = decoded.load();
        }
        m_decoded.notify_all();
        return false;
    }
    bool WantsLookingAhead() const override { return looked < look_ahead; }
    void LookAhead() override {
        {
            std::lock_guard lock(m_mutex);
            if (looked == 0) decoded_before_looking = decoded.load();
            ++looked;
        }
        m_looked.notify_all();
    }
    // Waits up to `most` for `steps` steps of looking ahead; whether they were taken.
    bool WaitForLookedAhead(int steps, std::chrono::milliseconds most = player::test::kLongestWait) {
        std::unique_lock lock(m_mutex);
        return m_looked.wait_for(lock, most, [&] { return looked >= steps; });
    }
    // Waits up to `most` until the worker has asked for `n` frames; whether it has.
    bool WaitForDecoded(int n, std::chrono::milliseconds most = player::test::kLongestWait) {
        std::unique_lock lock(m_mutex);
        return m_decoded.wait_for(lock, most, [&] { return decoded.load() >= n; });
    }
    // Waits up to `most` until the worker first found its queue full: the frames it had
    // asked for then (-1 when it never did).
    int WaitForFull(std::chrono::milliseconds most = player::test::kLongestWait) {
        std::unique_lock lock(m_mutex);
        m_decoded.wait_for(lock, most, [&] { return m_decoded_when_full >= 0; });
        return m_decoded_when_full;
    }
    void Release() {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_release.notify_all();
    }

    std::atomic<int> decoded{0};
    std::atomic<int> look_ahead{0};
    std::atomic<int> looked{0};
    std::atomic<int> decoded_before_looking{-1};
    std::int64_t stall_at = -1;
    std::chrono::milliseconds stall{0};
    bool first_decoded = false;

private:
    AvVideoInfo m_info;
    std::int64_t m_next = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_release;
    std::condition_variable m_looked;
    mutable std::condition_variable m_decoded;
    bool m_released = false;
    mutable int m_decoded_when_full = -1;
};

}  // namespace vek::player::detail::test
