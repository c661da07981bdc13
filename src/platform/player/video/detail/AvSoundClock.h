// A video's own sound as its media clock: Start plays the feed's current reading from the
// position through a sound-out stream, and the position then follows the samples the
// device took. Hold pauses the stream where it stands, so that Start goes on from there
// without reading anything again; after the feed's reading changed (a seek), Hold empties
// the stream and Start decodes the new reading. Once the sound has ended (or failed) the
// position runs on with the forms clock. The clock owns the stream and closes it.
// UI thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/player/MediaClock.h"

namespace vek::player {
class SoundStream;
}

namespace vek::player::detail {

class AvSoundFeed;

// A sound that fails to decode is reported once as a damaged medium, when `still_wanted`
// (asked on the UI thread; none: always) answers that its video is still open.
std::unique_ptr<MediaClock> MakeSoundMediaClock(std::shared_ptr<AvSoundFeed> feed,
                                                std::shared_ptr<SoundStream> stream,
                                                std::function<bool()> still_wanted = nullptr);

}  // namespace vek::player::detail
