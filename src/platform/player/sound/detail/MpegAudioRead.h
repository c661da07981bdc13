// An MPEG audio file read on a thread of its own and indexed frame by frame as it comes,
// so that the sound engine plays its first frames while the rest is still read: the
// source it gives lists the first frames and has the others arrive (SoundArrivals).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/player/detail/MediaRead.h"
#include "platform/player/detail/SoundDecoder.h"

namespace vek::player::detail {

class MpegAudioRead : public SoundArrivals, public std::enable_shared_from_this<MpegAudioRead> {
public:
    // The frames read before the sound is judged (DecodesAtStart decodes as many).
    static constexpr std::size_t kHeadFrames = 8;

    // Starts reading `path` through `open` (null: the file itself). `head_read` is
    // called once, on the reading thread, when the first frames are read or the read
    // ended before them: Head then answers. `failed` is called once, on any thread, when
    // the read fails after Head gave the source (the frames read before the failure stay,
    // and the sound ends after them). Both may be called after the MpegAudioRead is gone
    // (see MediaRead.h).
    MpegAudioRead(ReaderOpener open, const std::string& path, std::function<void()> head_read,
                  std::function<void()> failed = nullptr);
    ~MpegAudioRead() override;  // gives the read up, waiting for nothing
    MpegAudioRead(const MpegAudioRead&) = delete;
    MpegAudioRead& operator=(const MpegAudioRead&) = delete;

    // UI thread, on a read held by a shared_ptr, once `head_read` was called: the source,
    // its first frames listed, the others arriving as they are read. Null when the file
    // is missing, cannot be read, is over kSoundMaxBytes or holds no MPEG audio.
    std::shared_ptr<const SoundSource> Head();
    // The sound's frames: all of them once the file is read; before, what the first
    // frame says the file holds (never fewer than those found).
    std::size_t Frames() const;
    // Gives the read up; the frames read so far stay. Any thread.
    void Stop() { m_read->Stop(); }
    // Whether the read failed on the way. Once a decoder waiting for the frames was told
    // that they end, this answers true for a read that failed, on any thread.
    bool Failed() const;

    std::optional<SoundSource::Packet> WaitFor(std::size_t index, const std::function<bool()>& give_up) override;
    void Wake() override;

private:
    struct Index;  // what the reading thread finds, shared with it
    std::shared_ptr<Index> m_index;
    std::unique_ptr<MediaRead> m_read;
};

// Tests: called on a reading thread when its read has ended, once the decoders waiting for
// its frames can see that end and before `head_read` or `failed` is called (null: nothing).
void SetReadEndObserver(void (*observer)());

}  // namespace vek::player::detail
