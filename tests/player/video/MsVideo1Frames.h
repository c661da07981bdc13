// Microsoft Video 1 frames (16 bits a pixel) our own writer codes: a video of a box
// moving over a ground, its key frames and the inter frames between.
#pragma once

#include "player/video/CodecAvi.h"

namespace vek::player::test {

// Eighty frames of 64x48: a box of 4x4 blocks, one block further right in each frame,
// over a ground; a key frame every 20th codes every block in two colours, the others code
// the blocks that changed and skip the rest.
inline constexpr int kMsVideo1Width = 64, kMsVideo1Height = 48, kMsVideo1Frames = 80;
CodedVideo MsVideo1MovingBox();

}  // namespace vek::player::test
