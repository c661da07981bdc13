// The X server's time of an input event.
#include "platform/display/SdlServerTime.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/XInput2.h>
#endif

namespace vek::display {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

std::optional<std::uint32_t> TimeOrNone(Time time) {
    // A client that sends an event of its own (XSendEvent) mostly leaves the time 0.
    if (time == 0) return std::nullopt;
    return static_cast<std::uint32_t>(time);
}

// Whether `cookie` is the XInput extension's: only its events are read as XIEvent.
bool IsXInput2(const XGenericEventCookie& cookie) {
    // One display per program: its extension's number is asked once, on the thread that
    // reads its events.
    thread_local ::Display* asked = nullptr;
    thread_local int opcode = -1;
    if (asked != cookie.display) {
        int first_event = 0, first_error = 0;
        if (!XQueryExtension(cookie.display, "XInputExtension", &opcode, &first_event, &first_error)) opcode = -1;
        asked = cookie.display;
    }
    return cookie.extension == opcode;
}

}  // namespace

ServerEvent ServerEventOf(const SDL_SysWMmsg* msg) {
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return {};
    const XEvent& x = msg->msg.x11.event;
    switch (x.type) {
        case ButtonPress:
        case ButtonRelease: return {TimeOrNone(x.xbutton.time)};
        case MotionNotify: return {TimeOrNone(x.xmotion.time)};
        case KeyPress:
        case KeyRelease: return {TimeOrNone(x.xkey.time)};
        case EnterNotify:
        case LeaveNotify: return {TimeOrNone(x.xcrossing.time)};
        case GenericEvent: {
            const XGenericEventCookie& cookie = x.xcookie;
            if (!cookie.data || !IsXInput2(cookie)) return {std::nullopt, true};
            return {TimeOrNone(static_cast<const XIEvent*>(cookie.data)->time), true};
        }
        default: return {};
    }
}
#else
ServerEvent ServerEventOf(const SDL_SysWMmsg*) { return {}; }
#endif

}  // namespace vek::display
