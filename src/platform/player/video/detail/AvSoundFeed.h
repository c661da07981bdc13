// The sound track of an open video as the video is read: the packets its reader finds
// for the sound, queued for the decoder that plays them, and that decoder. The file is
// read once, by the video's decoding thread, which hands the sound its packets on the
// way; a seek starts a new reading from the sought place, and the packets of the
// reading before are dropped, also those the reader hands over late.
//
// Threads: the reader (the video's decoding thread) pushes; the sound's decoding thread
// takes; Restart comes from the UI thread, under the same lock as the reader's Follow,
// so a reading's packets are never taken for another's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct AVCodecParameters;

namespace vek::player {
class SoundStream;
}

namespace vek::player::detail {

class AvSoundFeed {
public:
    struct Packet {
        std::vector<std::uint8_t> bytes;
        std::optional<std::int64_t> at;  // frames of the device's rate from the start of the video
        std::int64_t length = 0;         // frames of the device's rate; 0 when unknown
    };
    // What the decoder should have queued ahead of it, and the most a reading may queue
    // (past that its sound ends there: the file is read for the pictures, not held whole).
    static constexpr std::int64_t kAheadFrames = 44100;
    static constexpr std::size_t kAheadBytes = 4u << 20;
    static constexpr std::size_t kMostBytes = 16u << 20;

    // Keeps a copy of the stream's parameters, for the decoders.
    explicit AvSoundFeed(const AVCodecParameters& parameters);
    ~AvSoundFeed();
    AvSoundFeed(const AvSoundFeed&) = delete;
    AvSoundFeed& operator=(const AvSoundFeed&) = delete;
    const AVCodecParameters& Parameters() const { return *m_parameters; }

    // UI thread: a new reading (after a seek). What is queued is dropped, and what the
    // reader hands over from now until it follows is refused.
    void Restart();
    std::uint64_t Reading() const;

    // Reader: takes up the current reading (under the lock Restart is called under).
    void Follow();
    // Queues a packet of the reader's reading; one of an older reading is dropped.
    void Push(Packet packet);
    // The reading has no more packets.
    void End();
    // The decoder has less than it should ahead, and the reading goes on.
    bool Wants() const;
    // Called (on the taker's thread) when a take leaves the feed wanting; it must only
    // wake the reader. Null stops the calls: after SetWake(nullptr) returns, none runs.
    void SetWake(std::function<void()> wake);

    // Taker: the next packet of `reading`, waiting for one. Other when the reading
    // changed or `stop` turned true (after Interrupt).
    enum class Took { Packet, End, Other };
    Took Take(std::uint64_t reading, const std::atomic<bool>& stop, Packet& out);
    // Same without waiting: Other when nothing is queued yet.
    Took TryTake(std::uint64_t reading, Packet& out);
    void Interrupt();

    // Nothing was taken nor restarted since the feed was made: the opening's reading
    // stands whole.
    bool Untouched() const;
    // Nobody will take: what is queued and whatever comes is dropped, for good.
    void Drop();

private:
    bool WantsLocked() const;
    void PopLocked(Packet& out);

    AVCodecParameters* m_parameters;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Packet> m_queue;
    std::size_t m_queued_bytes = 0;
    std::int64_t m_queued_frames = 0;
    std::uint64_t m_reading = 0;
    std::uint64_t m_reader_reading = 0;
    bool m_ended = false;
    bool m_untouched = true;
    bool m_dropped = false;
    std::mutex m_wake_mutex;  // held while the wake runs, and to change it
    std::function<void()> m_wake;
};

// Decodes one reading of a feed into a sound stream, from the sample at `from_ms` on: the
// sound before it is left out, and silence goes before a sound that starts later, so that
// the stream's first sample is the one due at `from_ms`. A packet that does not decode
// plays as silence of its length. The stream is ended at the end of the reading; when the
// reading changes, the decoder stops and leaves the stream as it is. A decoding that
// fails ends the stream and is reported once as a damaged medium, when `still_wanted`
// (asked on the UI thread; none: always) answers that the video is still open.
class AvSoundFeedDecoder {
public:
    AvSoundFeedDecoder(std::shared_ptr<AvSoundFeed> feed, std::shared_ptr<SoundStream> stream, std::int64_t from_ms,
                       std::function<bool()> still_wanted = nullptr);
    // Stops the thread: wakes the take, aborts the stream's writer and joins.
    ~AvSoundFeedDecoder();
    AvSoundFeedDecoder(const AvSoundFeedDecoder&) = delete;
    AvSoundFeedDecoder& operator=(const AvSoundFeedDecoder&) = delete;
    std::uint64_t Reading() const { return m_reading; }

private:
    void Run(std::int64_t from_ms);

    std::shared_ptr<AvSoundFeed> m_feed;
    std::shared_ptr<SoundStream> m_stream;
    std::uint64_t m_reading;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace vek::player::detail
