// The pointer pictures of the interactive picture control, 32 x 32, drawn in black on
// white: the pointing hand over a sensitive area (its fingertip, the hot spot, at (5, 0)),
// the open hand over a picture that can be dragged, the closed hand while dragging.
#pragma once

#include "platform/forms/Control.h"

namespace vek::maps {

forms::Picture PuntatoreSuAreaAttiva();
forms::Picture ManoAperta();
forms::Picture ManoChiusa();

}  // namespace vek::maps
