// Where a playing medium takes its position from: a clock that runs while the medium
// plays and holds while it pauses. The video engine reads the forms clock through one
// (the virtual clock in tests), so pauses are left out; a sound stream that counts the
// samples the device consumed can stand in for it when the medium has sound.
// UI thread only. Milliseconds.
#pragma once

#include <cstdint>
#include <memory>

namespace vek::player {

class MediaClock {
public:
    virtual ~MediaClock() = default;
    // The position now.
    virtual std::int64_t PositionMs() const = 0;
    // Runs on from `position_ms` (also while running: a seek).
    virtual void Start(std::int64_t position_ms) = 0;
    // Holds at `position_ms`.
    virtual void Hold(std::int64_t position_ms) = 0;
    virtual bool Running() const = 0;
};

// The forms application's clock since Start, pauses left out.
std::unique_ptr<MediaClock> MakeFormsMediaClock();

struct SoundSource;
class SoundStream;

// A medium's own sound as its clock: Start decodes `source` from the packet playing at
// the position into `stream` (of sound out) and the position then follows the samples
// the device consumed; Hold stops the decoding and empties the stream, silent before it
// returns. Once the sound has ended (or failed) the position runs on with the forms
// clock. The clock owns the stream and closes it.
std::unique_ptr<MediaClock> MakeSoundMediaClock(std::shared_ptr<const SoundSource> source,
                                                std::shared_ptr<SoundStream> stream);

}  // namespace vek::player
