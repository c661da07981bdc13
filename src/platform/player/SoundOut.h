// Sound out: the one sound device every engine plays through. Each sound that plays is
// a stream: a bounded queue of samples already in the device's format (44100 Hz, two
// channels, 32-bit float, interleaved) that a decoding worker fills and the device
// drains. The device's callback only copies queued samples into its buffer, summing the
// streams that play at once (a movie's sound over an MP3), and counts what each stream
// gave: that count is the stream's clock.
//
// The device is opened at first use. On a machine with a display and a sound driver it
// is the SDL audio device; headless (tests) or without a driver it is the null sink,
// which consumes samples as the forms clock moves and keeps the last second it mixed.
// Under the virtual clock the null sink waits (up to kLateWorkerMs) for a worker that is behind,
// so runs are the same every time; a worker later than that leaves its stream failed.
//
// Threads: a stream's writer side is for its worker; everything else is for the UI
// thread. The null sink catches up with the clock whenever the UI thread reads a
// position, pauses, flushes or closes a stream.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vek::player {

inline constexpr int kSoundRate = 44100;
inline constexpr int kSoundChannels = 2;

class SoundOut;

class SoundStream {
public:
    explicit SoundStream(std::size_t capacity_frames);

    // Worker side. Queues `frames` frames (interleaved), waiting while the queue is
    // full; answers false once the stream is aborted (the worker should stop).
    bool Write(const float* samples, std::size_t frames);
    // No more samples will come.
    void EndOfData();
    bool Aborted() const;

    // UI side.
    void SetPaused(bool paused);
    bool Paused() const;
    // Drops what is queued and zeroes the count; the writer may go on (after Reopen).
    void Flush();
    // Wakes and stops a waiting writer; Reopen lets a new writer in after a Flush.
    void Abort();
    void Reopen();
    // Frames the device has taken from this stream since the last Flush.
    std::int64_t Consumed() const;
    // Frames queued that the device has not taken yet (tests: a full queue holds its writer).
    std::size_t Queued() const;
    std::int64_t PositionMs() const { return Consumed() * 1000 / kSoundRate; }
    // The writer said it ended and the device took everything.
    bool Drained() const;
    // The null sink gave up waiting for this stream's worker.
    bool Failed() const;
    // How the stream's channels reach the device's: left out = ll * left + lr * right,
    // right out = rl * left + rr * right (1, 0, 0, 1 as queued).
    void SetGain(float ll, float lr, float rl, float rr);

private:
    friend class SoundOut;
    // Device side: adds up to `frames` queued frames into `out`; answers how many.
    std::size_t MixInto(float* out, std::size_t frames);
    std::size_t Available() const;  // caller holds m_mutex
    // Null sink under the virtual clock: waits until `frames` are queued, the data ended
    // or the stream was aborted, at most `wait_ms`; answers false on a timeout.
    bool WaitFor(std::size_t frames, int wait_ms);

    mutable std::mutex m_mutex;
    std::condition_variable m_space;  // a writer waits here
    std::condition_variable m_data;   // the null sink waits here
    std::vector<float> m_ring;
    std::size_t m_capacity;
    std::size_t m_read = 0, m_count = 0;  // frames
    std::int64_t m_consumed = 0;
    bool m_ended = false;
    bool m_aborted = false;
    bool m_paused = false;
    bool m_failed = false;
    float m_gain[4] = {1, 0, 0, 1};
};

// The device under the mixer: the SDL one, or one a test puts in place.
class SoundDevice {
public:
    using Fill = std::function<void(float* out, std::size_t frames)>;
    virtual ~SoundDevice() = default;
    // Opens the device; `fill` is then called on the device's own thread for every buffer
    // (zeroed first). Answers false when the device refuses to open.
    virtual bool Open(Fill fill) = 0;
    // After Close returns, `fill` is not called again.
    virtual void Close() = 0;
};

// The SDL audio device (the default output, float stereo at 44100 Hz), for tests that
// put it in place with SDL's own drivers (such as "disk").
std::shared_ptr<SoundDevice> MakeSdlSoundDevice();

class SoundOut {
public:
    static SoundOut& Get();

    // A new stream of at most `capacity_frames` queued frames (half a second by default),
    // playing (not paused). Null when a present device refuses to open; the next call
    // tries again.
    std::shared_ptr<SoundStream> Open(std::size_t capacity_frames = kSoundRate / 2);
    // Takes the stream out of the mix and aborts its writer; after it returns the device
    // takes nothing more from it.
    void Close(const std::shared_ptr<SoundStream>& stream);

    // Whether samples go to the null sink (headless, no driver, or no device yet).
    bool IsNullSink() const;
    // Null sink: consumes every stream up to the forms clock's now. Else nothing.
    void CatchUp();
    // Null sink: the last second mixed, interleaved, oldest first (silence before the
    // first sample). Catches up first.
    std::vector<float> LastSecond();

    // Tests: puts `device` in place of the program's own choice for the next opening
    // (null goes back to the choice), closing the device in use when no stream plays.
    void UseDevice(std::shared_ptr<SoundDevice> device);

    // A failed worker is given up after this long (real time) under the virtual clock:
    // long enough that a worker starved by a busy machine is never taken for a failed one.
    static constexpr int kLateWorkerMs = 10000;

private:
    friend class SoundStream;
    SoundOut() = default;
    enum class Sink { None, Null, Device };
    bool EnsureSink();  // caller holds m_mutex
    void Mix(float* out, std::size_t frames);
    void CatchUpLocked(std::unique_lock<std::mutex>& lock);
    void Keep(const float* mixed, std::size_t frames);

    mutable std::mutex m_mutex;       // the stream list and the sink
    std::mutex m_mix_mutex;           // held by the device callback while it mixes
    Sink m_sink = Sink::None;
    std::shared_ptr<SoundDevice> m_device;
    std::shared_ptr<SoundDevice> m_test_device;
    std::vector<std::shared_ptr<SoundStream>> m_streams;
    std::vector<std::shared_ptr<SoundStream>> m_mixing;  // the callback's copy
    bool m_null_virtual = false;
    std::int64_t m_null_at = 0;       // forms clock, ms, of the null sink's last catch-up
    std::int64_t m_null_frames = 0;   // frames the null sink has mixed, for exact rounding
    std::int64_t m_null_origin = 0;
    const void* m_app = nullptr;      // the application the null sink's times belong to
    std::vector<float> m_last;        // the null sink's last second, a ring
    std::size_t m_last_at = 0;
};

}  // namespace vek::player
