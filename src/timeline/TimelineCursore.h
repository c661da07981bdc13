// The pointer over the timeline window's bare background: the usual arrow with a small
// prohibition sign below and to the right of its tip; hot spot at the top-left pixel.
#pragma once

#include "platform/forms/Control.h"

namespace vek {

forms::Picture PuntatoreSfondoTimeline();

}  // namespace vek
