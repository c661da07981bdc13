// The video engine over any source of frames: the program's engine reads files through
// FFmpeg (AvVideoFile); tests put scripted sources in its place to drive what a file
// cannot, such as a decoder that falls behind or a drive slow to answer.
#pragma once

#include <memory>

#include "platform/player/VideoPlayer.h"
#include "platform/player/video/detail/AvVideoOpening.h"

namespace vek::player::detail {

std::shared_ptr<VideoPlayer> MakeVideoPlayerOver(VideoSourceOpener opener, MediaClockFactory clocks = nullptr);

}  // namespace vek::player::detail
