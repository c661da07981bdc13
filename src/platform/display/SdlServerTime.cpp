// The X server's time of an input event.
#include "platform/display/SdlServerTime.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace vek::display {

#if defined(SDL_VIDEO_DRIVER_X11)
std::optional<std::uint32_t> ServerTimeOf(const SDL_SysWMmsg* msg) {
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& x = msg->msg.x11.event;
    switch (x.type) {
        case ButtonPress:
        case ButtonRelease: return static_cast<std::uint32_t>(x.xbutton.time);
        case MotionNotify: return static_cast<std::uint32_t>(x.xmotion.time);
        case KeyPress:
        case KeyRelease: return static_cast<std::uint32_t>(x.xkey.time);
        default: return std::nullopt;
    }
}
#else
std::optional<std::uint32_t> ServerTimeOf(const SDL_SysWMmsg*) { return std::nullopt; }
#endif

}  // namespace vek::display
