// Where a playing medium takes its position from: a clock that runs while the medium
// plays and holds while it pauses. The video engine reads the forms clock through one
// (the virtual clock in tests), so pauses are left out; a video's own sound, counting the
// samples the device consumed, stands in for it when the video has sound.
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

}  // namespace vek::player
