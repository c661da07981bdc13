// The display list of a timeline at one frame: which character stands at each depth,
// where and how tinted. Built by replaying the frames' places and removes from the first.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "platform/player/SwfMovie.h"

namespace vek::player {

struct SwfInstance {
    int character = 0;
    SwfMatrix matrix;
    SwfCxform cxform;
    double ratio = 0;
    int clip_depth = 0;   // 0: not a clip; else the clip covers depths up to this one
    int placed_frame = 0; // the frame the character was put at this depth
};

using SwfDisplayList = std::map<int, SwfInstance>;  // by depth, lowest drawn first

// Applies one frame's changes. Answers how many changes it applied.
std::size_t ApplyFrame(SwfDisplayList& list, const SwfFrame& frame, int frame_index);
// The list at `frame` (counted from 0), replayed from the first frame. `budget` is the
// most changes it may replay; it is decreased by what was used.
SwfDisplayList BuildDisplayList(const std::vector<SwfFrame>& frames, int frame, std::size_t& budget);

// A morph's shape at `ratio` (0 the start shape, 1 the end one).
SwfShape MorphAt(const SwfMorph& morph, double ratio);

}  // namespace vek::player
