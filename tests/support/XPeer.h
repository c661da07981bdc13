// A second connection to the test's X server, standing for the user and other programs:
// where the pointer is, and presses sent as another program sends them. Include it after
// every other header: Xlib's macros (None, Bool, Expose...) would break them.
#pragma once

#include <initializer_list>

#include <X11/Xlib.h>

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

}  // namespace vek::test
