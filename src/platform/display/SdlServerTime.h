// The window system's own time of an input event SDL hands on (SDL_SYSWMEVENT). Apart from
// the SDL backend because the X headers it needs define names (Expose, None...) the rest of
// the display layer uses.
#pragma once

#include <cstdint>
#include <optional>

struct SDL_SysWMmsg;

namespace vek::display {

// The X server's time (milliseconds) of a pointer or key event; none for any other event,
// or another window system.
std::optional<std::uint32_t> ServerTimeOf(const SDL_SysWMmsg* msg);

}  // namespace vek::display
