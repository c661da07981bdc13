// Compressed sound as packets over shared bytes (MPEG audio frames, a Flash movie's ADPCM
// or PCM blocks), held whole or arriving as a file is read, and the worker that decodes
// them with libavcodec, converts them with libswresample to the sound device's format and
// queues them on a SoundStream.
// (A video's sound is not held whole: it comes as the video is read, video/detail/AvSoundFeed.)
//
// The worker decodes only: it touches no forms, timers or clock, and stops when its
// stream is aborted. A packet that does not decode plays as silence of its length, so
// positions keep counting in packets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/player/SoundOut.h"

namespace vek::player {

// Caps on what a file may ask of us.
inline constexpr std::size_t kSoundMaxBytes = 256u << 20;   // a sound file read whole
inline constexpr std::size_t kSoundMaxPackets = 1u << 22;

class SoundArrivals;

// The first byte of `bytes`, holding them (what a source's packets lie in).
inline std::shared_ptr<const std::uint8_t> FirstByteOf(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    const std::uint8_t* first = bytes ? bytes->data() : nullptr;
    return {std::move(bytes), first};
}

struct SoundSource {
    enum class Codec { Mpeg1, Mpeg2, Mpeg3, AdpcmSwf, PcmU8, PcmS16 };
    Codec codec = Codec::Mpeg3;
    int rate = 0;       // samples a second
    int channels = 0;
    int samples_per_packet = 0;  // MPEG audio: 384, 576 or 1152; else 0 (packets vary)
    // The first byte of what the packets lie in, holding whatever owns them (a vector,
    // a file's read buffer).
    std::shared_ptr<const std::uint8_t> bytes;
    struct Packet {
        std::size_t offset = 0, size = 0;
    };
    std::vector<Packet> packets;
    // A source still being read: the packets past those listed come through here.
    std::shared_ptr<SoundArrivals> arriving;
};

class SoundArrivals {
public:
    virtual ~SoundArrivals() = default;
    // Packet `index` (past those the source lists), waiting while it may still be read;
    // nullopt once it never will be, or when `give_up` (asked every few milliseconds)
    // answers true. Any thread.
    virtual std::optional<SoundSource::Packet> WaitFor(std::size_t index, const std::function<bool()>& give_up) = 0;
    // Wakes every WaitFor at once to ask its `give_up` again (a worker being stopped).
    virtual void Wake() {}
};

// The MPEG audio frames of bytes[begin, end): an ID3v2 tag at the start and anything
// between frames are skipped; a frame is taken only when the next one follows it with
// the same version, layer and rate (or it ends the data). Null when none is found.
std::shared_ptr<SoundSource> IndexMpegAudio(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                            std::size_t begin, std::size_t end);
// Whether the source's first packets decode to sound.
bool DecodesAtStart(const SoundSource& source);

class SoundWorker {
public:
    // Starts decoding at `first_packet` into `stream` (which the worker ends with
    // EndOfData), `loops` times over (the later times from the first packet). Made on the
    // UI thread. A decoding that throws ends the stream there and is reported once on the
    // UI thread as a damaged medium of `engine` (the component that plays it), when
    // `still_wanted` (asked there; none: always) answers that the sound still plays: an
    // engine gone before the report came shows nothing. The report goes out by the time
    // the worker is let go at the latest (the sound's end), so the end's handler may let
    // the engine go without losing it.
    SoundWorker(std::shared_ptr<const SoundSource> source, std::shared_ptr<SoundStream> stream,
                std::size_t first_packet, int loops = 1, std::string engine = "Mp3Play",
                std::function<bool()> still_wanted = nullptr);
    // Aborts the stream and waits for the thread; a failure still to be reported is
    // reported now.
    ~SoundWorker();
    SoundWorker(const SoundWorker&) = delete;
    SoundWorker& operator=(const SoundWorker&) = delete;

private:
    struct Failure;
    void Run(std::size_t first_packet, int loops);

    std::shared_ptr<const SoundSource> m_source;
    std::shared_ptr<SoundStream> m_stream;
    std::unique_ptr<Failure> m_failure;
    std::thread m_thread;
};

namespace detail {
// Tests: where a decoding worker's thread is, told to the observer on that thread.
enum class WorkerStep {
    Packet,  // a packet is to be decoded: what the observer throws fails the decoding
    Failed,  // the decoding failed and the stream ended; the failure is still to be posted
};
void SetWorkerObserver(void (*observer)(WorkerStep step, const SoundStream& stream));
}  // namespace detail

}  // namespace vek::player
