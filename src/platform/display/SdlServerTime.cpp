// The X server's time of an input event, and of now.
#include "platform/display/SdlServerTime.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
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

// Buttons 4 to 7 are the wheel's turns: SDL makes a wheel event of the press and nothing of
// the release.
bool IsWheelButton(unsigned int button) { return button >= 4 && button <= 7; }

// What SDL makes of each XInput2 event it reads: pointer motion (the pointer's, or the
// relative one while the pointer is held), and a touch's moves and presses as a mouse's.
struct XInput2Input {
    int evtype;
    unsigned makes;
};
constexpr XInput2Input kXInput2Input[] = {
    {XI_Motion, made::kMotion},
    {XI_RawMotion, made::kMotion},
    {XI_TouchBegin, made::kMotion | made::kButton},
    {XI_TouchUpdate, made::kMotion},
    {XI_TouchEnd, made::kMotion | made::kButton},
};

ServerEvent XInput2EventOf(const XGenericEventCookie& cookie) {
    ServerEvent server;
    server.after_what_sdl_made = true;
    if (!cookie.data || !IsXInput2(cookie)) return server;
    for (const XInput2Input& input : kXInput2Input) {
        if (input.evtype == cookie.evtype) server.makes = input.makes;
    }
    server.time = TimeOrNone(static_cast<const XIEvent*>(cookie.data)->time);
    return server;
}

}  // namespace

ServerEvent ServerEventOf(const SDL_SysWMmsg* msg) {
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return {};
    const XEvent& x = msg->msg.x11.event;
    switch (x.type) {
        case ButtonPress:
            return {TimeOrNone(x.xbutton.time), IsWheelButton(x.xbutton.button) ? made::kWheel : made::kButton};
        case ButtonRelease:
            return {TimeOrNone(x.xbutton.time), IsWheelButton(x.xbutton.button) ? 0u : made::kButton};
        case MotionNotify: return {TimeOrNone(x.xmotion.time), made::kMotion};
        case KeyPress: return {TimeOrNone(x.xkey.time), made::kKey | made::kText};
        case KeyRelease: return {TimeOrNone(x.xkey.time), made::kKey};
        // SDL moves its pointer to where the pointer came in or went out.
        case EnterNotify:
        case LeaveNotify: return {TimeOrNone(x.xcrossing.time), made::kMotion};
        case GenericEvent: return XInput2EventOf(x.xcookie);
        default: return {};
    }
}

struct ServerClock::Connection {
    ::Display* display = nullptr;
    ::Window window = 0;
    Atom property = 0;
};

namespace {

struct Notice {
    ::Window window;
    Atom property;
};

Bool IsTheNotice(::Display*, XEvent* e, XPointer arg) {
    const auto* notice = reinterpret_cast<const Notice*>(arg);
    return e->type == PropertyNotify && e->xproperty.window == notice->window && e->xproperty.atom == notice->property;
}

}  // namespace

ServerClock::ServerClock(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    auto x = std::make_unique<Connection>();
    x->display = info.info.x11.display;
    // Never mapped, it takes no input and nobody sees it; SDL, knowing no such window, hands
    // on what the connection brings of it to no one.
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    x->window = XCreateWindow(x->display, DefaultRootWindow(x->display), -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                              CopyFromParent, CWEventMask, &attributes);
    x->property = XInternAtom(x->display, "VEK2002_SERVER_TIME", False);
    m_x = std::move(x);
}

ServerClock::~ServerClock() {
    if (!m_x) return;
    // Its property goes with it: no notice of that is asked for.
    XSelectInput(m_x->display, m_x->window, NoEventMask);
    XDestroyWindow(m_x->display, m_x->window);
    XFlush(m_x->display);
}

std::optional<std::uint32_t> ServerClock::Now() {
    if (!m_x) return std::nullopt;
    // Appending nothing changes the property all the same, and the server tells its time.
    const unsigned char nothing = 0;
    XChangeProperty(m_x->display, m_x->window, m_x->property, XA_INTEGER, 8, PropModeAppend, &nothing, 0);
    Notice notice{m_x->window, m_x->property};
    XEvent e;
    XIfEvent(m_x->display, &e, &IsTheNotice, reinterpret_cast<XPointer>(&notice));
    return static_cast<std::uint32_t>(e.xproperty.time);
}
#else
ServerEvent ServerEventOf(const SDL_SysWMmsg*) { return {}; }

struct ServerClock::Connection {};
ServerClock::ServerClock(SDL_Window*) {}
ServerClock::~ServerClock() = default;
std::optional<std::uint32_t> ServerClock::Now() { return std::nullopt; }
#endif

}  // namespace vek::display
