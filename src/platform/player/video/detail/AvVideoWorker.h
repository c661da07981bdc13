// The decoding thread of one open video: it reads the file once, decodes and converts
// frames ahead of the presentation into a bounded queue (a few frames), and hands the
// sound its packets on the way, reading ahead of the pictures while the sound is short of
// them, and, with nothing else to do, lets the source read ahead what a later seek needs
// (see VideoSource::LookAhead); nothing else: it never touches forms, controls, timers or
// the clock. The UI thread takes the frames that fall due, asks for seeks (which start a
// new reading of the sound too), and ends the thread by destroying the worker. Nobody
// waits for the thread: one stalled on the drive ends on its own once the drive answers,
// holding only the worker's own state (see LoneThread.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <atomic>

#include "platform/player/video/detail/AvSoundFeed.h"
#include "platform/player/video/detail/AvVideoFile.h"

namespace vek::player::detail {

class AvVideoWorker {
public:
    static constexpr std::size_t kQueuedFrames = 4;
    static constexpr std::size_t kQueuedBytes = 64u << 20;  // at least one frame, though
    // While the source looks ahead, twice as many: once they are queued, the source looks
    // ahead until the presentation has taken half of them, then they are queued again. A
    // slow drive's reads away from the pictures, and the way back, so leave the
    // presentation frames enough.
    static constexpr std::size_t kQueuedFramesLookingAhead = 2 * kQueuedFrames;

    // Takes the open source and starts decoding at once, after queueing the frame the
    // source already holds decoded, if any. `frame_after_starving` is called
    // on the worker's thread when it queues a frame the UI thread found missing (see
    // Take); it must only post to the UI thread. An exception that escapes the decoding
    // (std::bad_alloc, say) ends the worker as failed: the frames queued are still taken,
    // then the video ends, and `failed` (if any) is called on the worker's thread with the
    // exception's text; it too must only post to the UI thread. Neither is called once
    // the worker is destroyed. `abort` (may be null) is the flag the source watches:
    // setting it ends a read of the source's in progress.
    AvVideoWorker(std::unique_ptr<VideoSource> source, std::function<void()> frame_after_starving,
                  std::function<void(const std::string& what)> failed = nullptr,
                  std::shared_ptr<std::atomic<bool>> abort = nullptr);
    // Stops the thread and returns at once: it waits for a callback in progress, never
    // for the drive.
    ~AvVideoWorker();
    AvVideoWorker(const AvVideoWorker&) = delete;
    AvVideoWorker& operator=(const AvVideoWorker&) = delete;

    const AvVideoInfo& Info() const;
    // The source's sound, as it is read; null without one.
    const std::shared_ptr<AvSoundFeed>& SoundFeed() const;

    struct Due {
        std::optional<VideoFrame> frame;         // the last queued frame due at `ms`, if any
        std::optional<std::int64_t> next_pts;    // the frame after it, when already decoded
        bool ended = false;                      // no frame will come after those queued
        bool timed_out = false;                  // the wait ran out before the worker caught up
        // With `ended`: where the data of a cut file ran out, when it was cut.
        std::optional<std::int64_t> data_ends_at;
    };
    // Takes every queued frame due at `ms` (earlier ones are dropped) and answers the last.
    // With a wait, it waits up to `wait` for the worker to decode past `ms` (or to end),
    // so that the frame due is known exactly; without one it answers what is there.
    Due Take(std::int64_t ms, std::optional<std::chrono::milliseconds> wait);
    // Drops what is queued; the next frames start with the one shown at `ms`, and the
    // sound's feed starts a new reading from there.
    void Seek(std::int64_t ms);
    // Puts the worker back as it stood when it was made, its first frame queued again,
    // while nothing but that frame was taken, no seek was asked and the sound's feed was
    // not taken from; false otherwise (and nothing changes). Frames decoded meanwhile stay
    // queued after it.
    bool RestoreOpening();
    // Whether the decoding ended on an exception; a failed worker takes no seek.
    bool Failed() const;

private:
    // What the decoding thread uses: the thread holds it as long as it runs.
    class Core;
    std::shared_ptr<Core> m;
};

class AvVideoWorker::Core {
public:
    Core(std::unique_ptr<VideoSource> source, std::function<void()> frame_after_starving,
         std::function<void(const std::string& what)> failed, std::shared_ptr<std::atomic<bool>> abort);
    void Run();
    void GiveUp(const std::string& what);
    // Ends the thread at its next step, and a read of the source's in progress; the
    // callbacks are let go, and none runs after this returns.
    void Stop();
    Due Take(std::int64_t ms, std::optional<std::chrono::milliseconds> wait);
    void Seek(std::int64_t ms);
    bool RestoreOpening();
    const AvVideoInfo& Info() const { return m_info; }
    const std::shared_ptr<AvSoundFeed>& SoundFeed() const { return m_feed; }
    bool Failed() const { return m_failed; }

private:
    // Runs a callback unless the worker was destroyed.
    template <class Call>
    void Tell(const Call& call);

    AvVideoInfo m_info;
    std::shared_ptr<AvSoundFeed> m_feed;
    std::unique_ptr<VideoSource> m_file;  // the worker's own once it runs
    std::function<void()> m_frame_after_starving;
    std::function<void(const std::string&)> m_failed_callback;
    std::mutex m_callback_mutex;  // held while a callback runs, and to let them go
    bool m_let_go = false;        // guarded by m_callback_mutex
    std::shared_ptr<std::atomic<bool>> m_abort;
    std::atomic<bool> m_failed{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Guarded by m_mutex:
    std::deque<VideoFrame> m_queue;
    std::size_t m_queued_bytes = 0;
    bool m_ended = false;
    std::optional<std::int64_t> m_data_ends_at;  // the source's, when it ended
    bool m_stop = false;
    bool m_starving = false;
    bool m_looking_ahead = false;  // the source looks ahead while the queue runs down
    std::uint64_t m_generation = 0;  // counts seeks: frames of an older one are dropped
    std::optional<std::int64_t> m_seek;
    // The frame the source held decoded, kept until a later frame is taken or a seek
    // asked, so that RestoreOpening can queue it again.
    std::optional<VideoFrame> m_first;
    bool m_first_taken = false;
};

}  // namespace vek::player::detail
