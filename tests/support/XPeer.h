// A second connection to the test's X server, standing for the user and other programs:
// where the pointer is, and presses sent as another program sends them. Include it after
// every other header: Xlib's macros (None, Bool, Expose...) would break them.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace vek::test {

// The top-level window under the pointer (0: none).
inline ::Window WindowUnderThePointer(::Display* peer) {
    ::Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(peer, DefaultRootWindow(peer), &root, &child, &root_x, &root_y, &x, &y, &mask);
    return child;
}

// The top-level window at (`x`, `y`) of the screen (0: none).
inline ::Window WindowAt(::Display* peer, int x, int y) {
    ::Window child = 0;
    int window_x = 0, window_y = 0;
    XTranslateCoordinates(peer, DefaultRootWindow(peer), DefaultRootWindow(peer), x, y, &window_x, &window_y, &child);
    return child;
}

// A press and release of the first button at (`x`, `y`) of the screen, in the window under the
// pointer, sent to it as another program sends them, timed `time` (0: no time); returns once
// the server has handed them on.
inline void SendClick(::Display* peer, unsigned long time, int x, int y) {
    const ::Window window = WindowUnderThePointer(peer);
    int window_x = 0, window_y = 0;
    ::Window child = 0;
    XTranslateCoordinates(peer, DefaultRootWindow(peer), window, x, y, &window_x, &window_y, &child);
    for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.display = peer;
        e.xbutton.window = window;
        e.xbutton.root = DefaultRootWindow(peer);
        e.xbutton.time = time;
        e.xbutton.x = window_x;
        e.xbutton.y = window_y;
        e.xbutton.x_root = x;
        e.xbutton.y_root = y;
        e.xbutton.button = Button1;
        e.xbutton.same_screen = True;
        XSendEvent(peer, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XSync(peer, False);
}

// The X server's own times of the button presses made from now on, whoever made them and
// whichever window they went to: the server tells every client that asks (XInput2's raw
// events on the root window), as it made them. What a test expects of a gap between presses
// comes from these times, not from the delays it asked for: a busy server makes a press later.
class ServerPressTimes {
public:
    // False when the server has no XInput2 to tell them.
    bool Listen(::Display* peer) {
        m_peer = peer;
        int event = 0, error = 0, major = 2, minor = 2;
        if (!XQueryExtension(peer, "XInputExtension", &m_opcode, &event, &error)) return false;
        if (XIQueryVersion(peer, &major, &minor) != Success) return false;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawButtonPress);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(peer, DefaultRootWindow(peer), &mask, 1);
        XSync(peer, False);
        return true;
    }

    // The times of the presses of the first button made since the last call, in order, once
    // the server has made every press asked of it so far.
    std::vector<unsigned long> Made() {
        XSync(m_peer, False);
        std::vector<unsigned long> times;
        while (XPending(m_peer) > 0) {
            XEvent e;
            XNextEvent(m_peer, &e);
            XGenericEventCookie& cookie = e.xcookie;
            if (cookie.type != GenericEvent || cookie.extension != m_opcode || !XGetEventData(m_peer, &cookie)) continue;
            const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
            if (cookie.evtype == XI_RawButtonPress && raw->detail == Button1) times.push_back(raw->time);
            XFreeEventData(m_peer, &cookie);
        }
        return times;
    }

private:
    ::Display* m_peer = nullptr;
    int m_opcode = -1;
};

// The user's connection to the X server `name`: it makes input (XTest) and hears the server's
// times of the presses made from now on (`press_times`). Null when the server has not both.
inline ::Display* OpenUser(const std::string& name, ServerPressTimes& press_times) {
    ::Display* peer = XOpenDisplay(name.c_str());
    if (!peer) return nullptr;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(peer, &event_base, &error_base, &major, &minor) || !press_times.Listen(peer)) {
        XCloseDisplay(peer);
        return nullptr;
    }
    return peer;
}

}  // namespace vek::test
