// The Flash player's rules on frame numbers, apart from the player so they can be read
// and tested on their own. Frames count from 0: a movie of `lunghezza` frames ends at
// frame `lunghezza` - 1.
#pragma once

#include <cstdint>

namespace vek {

// The polled frame stands at the movie's end (also true at once for a movie of one
// frame, or of none).
bool FineFilmatoFlash(std::int32_t frame, std::int32_t lunghezza);

// The movie has gone round since the last poll: the engine loops, and at a rate above
// ten frames a second the last frame can come and go between two polls. A frame below
// the one polled before, while nothing but playing moved it, is a new round.
// `frame_precedente` -1: no poll since the frame was last moved by hand.
bool GiroCompiutoFlash(std::int32_t frame, std::int32_t frame_precedente);

// The polled frame has reached the end of a portion; `frame_finale` 0 (or less) means no
// portion.
bool FinePorzioneFlash(std::int32_t frame, std::int32_t frame_finale);

// The frame to show for a value the seek bar hands over when its knob is let go: at
// most the last frame (the bar's Max is the frame count, one past the last frame), at
// least 0. With no frames known the value passes unchanged.
std::int32_t FrameDaValoreBarra(std::int32_t valore, std::int32_t lunghezza);

}  // namespace vek
