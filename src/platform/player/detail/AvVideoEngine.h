// The video engine over any source of frames: the program's engine reads files through
// FFmpeg (AvVideoFile); tests put scripted sources in its place to drive what a file
// cannot, such as a decoder that falls behind.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/player/VideoPlayer.h"
#include "platform/player/detail/AvVideoFile.h"

namespace vek::player::detail {

// Opens the source of a path; raises VbError as AvVideoFile::Open does.
using VideoSourceOpener = std::function<std::unique_ptr<VideoSource>(const std::string& path)>;

std::shared_ptr<VideoPlayer> MakeVideoPlayerOver(VideoSourceOpener opener, MediaClockFactory clocks = nullptr);

}  // namespace vek::player::detail
