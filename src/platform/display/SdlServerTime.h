// The window system's own time of an input event SDL hands on (SDL_SYSWMEVENT). Apart from
// the SDL backend because the X headers it needs define names (Expose, None...) the rest of
// the display layer uses.
#pragma once

#include <cstdint>
#include <optional>

struct SDL_SysWMmsg;

namespace vek::display {

struct ServerEvent {
    // The X server's time (milliseconds) of a pointer, key or crossing event, core or
    // XInput2; none for any other event, for one timed 0 (another program sent it and gave
    // it no time), or another window system.
    std::optional<std::uint32_t> time;
    // An XInput2 event: SDL hands it on after the pointer motion it made of it, where it hands
    // a core event on before what it makes of that.
    bool after_what_sdl_made = false;
};

// What `msg` tells of the time. An XInput2 event's time is there only while SDL hands the
// event on (in an event watch): SDL frees its data right after.
ServerEvent ServerEventOf(const SDL_SysWMmsg* msg);

}  // namespace vek::display
