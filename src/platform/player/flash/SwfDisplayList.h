// A timeline's places and removes replayed: what stands at each depth at one frame, as
// the file's tags make it (the clips that play keep their own lists, SwfClip.h). Also the
// shape of a morph at a ratio.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/player/flash/SwfMovie.h"

namespace vek::player {

struct SwfPlanned {
    int character = 0;
    int placed_frame = 0;  // the frame the character was put at this depth
    SwfMatrix matrix;
    SwfCxform cxform;
    double ratio = 0;
    std::optional<int> clip_depth;  // as the file numbers depths
    std::string name;
    const std::vector<SwfClipAction>* events = nullptr;  // the placing tag's clip actions
};

using SwfPlan = std::map<int, SwfPlanned>;  // by depth as the file numbers it, lowest drawn first

// Whether a move that names `character` at a depth holding `held` changes the held
// object's character in place. Flash does so only between characters of the same kind
// among shapes, morphs and static texts; for any other pair it keeps the held object as
// it is (the move's other changes still apply). A place without the move flag onto a
// depth that is taken changes nothing at all.
bool SwapsInPlace(const SwfMovie& movie, int held, int character);

// Applies one frame's changes. Answers how many changes it applied.
std::size_t ApplyToPlan(SwfPlan& plan, const SwfFrame& frame, int frame_index, const SwfMovie& movie);
// The plan at `frame` (counted from 0), replayed from the first frame. `budget` is the
// most changes it may replay; it is decreased by what was used.
SwfPlan PlanAt(const std::vector<SwfFrame>& frames, int frame, std::size_t& budget, const SwfMovie& movie);

// A morph's shape at `ratio` (0 the start shape, 1 the end one).
SwfShape MorphAt(const SwfMorph& morph, double ratio);

}  // namespace vek::player
