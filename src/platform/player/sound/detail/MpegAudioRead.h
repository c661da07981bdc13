// An MPEG audio file read on a thread of its own and indexed frame by frame as it comes,
// so that the sound engine plays its first frames while the rest is still read: the
// source it gives lists the first frames and has the others arrive (SoundArrivals).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/player/detail/MediaRead.h"
#include "platform/player/sound/SoundDecoder.h"
#include "platform/player/sound/detail/MpegAudioFrames.h"

namespace vek::player::detail {

class MpegAudioRead : public SoundArrivals, public std::enable_shared_from_this<MpegAudioRead> {
public:
    // The frames read before the sound is judged (DecodesAtStart decodes as many).
    static constexpr std::size_t kHeadFrames = 8;

    // Starts reading `path` through `open` (null: the file itself). `failed` is called
    // once, on any thread, when the read fails after WaitHead gave the source (the frames
    // read before the failure stay, and the sound ends after them).
    MpegAudioRead(ReaderOpener open, const std::string& path, std::function<void()> failed = nullptr);
    ~MpegAudioRead() override;  // gives the read up and waits for its thread
    MpegAudioRead(const MpegAudioRead&) = delete;
    MpegAudioRead& operator=(const MpegAudioRead&) = delete;

    // UI thread, on a read held by a shared_ptr: waits for the first frames (the forms
    // loop running meanwhile, see MediaRead::PumpUntil; a stop, or `give_up` answering
    // true, ends the wait at once), then gives the source: those
    // frames listed, the others arriving as they are read. Null when the file is
    // missing, cannot be read, is over kSoundMaxBytes or holds no MPEG audio.
    std::shared_ptr<const SoundSource> WaitHead(const std::function<bool()>& give_up = nullptr);
    // The sound's frames: all of them once the file is read; before, what the first
    // frame says the file holds (never fewer than those found).
    std::size_t Frames() const;
    // Gives the read up; the frames read so far stay. Any thread.
    void Stop() { m_read->Stop(); }

    std::optional<SoundSource::Packet> WaitFor(std::size_t index, const std::function<bool()>& give_up) override;
    void Wake() override;

private:
    void Arrived(const std::uint8_t* data, std::size_t filled, MediaRead::State state);

    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    // Guarded by m_mutex:
    MpegFrameIndex m_index;
    std::vector<SoundSource::Packet> m_packets;
    std::size_t m_filled = 0;
    std::size_t m_estimate = 0;
    bool m_ended = false;
    bool m_failed = false;      // the read failed on the way
    bool m_head_given = false;  // WaitHead gave the source
    std::function<void()> m_on_failure;
    // Last: its thread calls Arrived, so it goes first.
    std::unique_ptr<MediaRead> m_read;
};

}  // namespace vek::player::detail
