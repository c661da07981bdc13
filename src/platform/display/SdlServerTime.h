// The window system's own time: of an input event SDL hands on (SDL_SYSWMEVENT), and of now,
// asked of the window system. Apart from the SDL backend because the X headers it needs define
// names (Expose, None...) the rest of the display layer uses.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

struct SDL_SysWMmsg;
struct SDL_Window;

namespace vek::display {

// The kinds of input SDL makes of one window-system event, as a mask: at most one event of
// each kind.
namespace made {
inline constexpr unsigned kMotion = 1;  // SDL_MOUSEMOTION
inline constexpr unsigned kButton = 2;  // SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP
inline constexpr unsigned kWheel = 4;   // SDL_MOUSEWHEEL
inline constexpr unsigned kKey = 8;     // SDL_KEYDOWN or SDL_KEYUP
inline constexpr unsigned kText = 16;   // SDL_TEXTINPUT
}  // namespace made

struct ServerEvent {
    // The X server's time (milliseconds) of a pointer, key or crossing event, core or
    // XInput2; none for any other event, for one timed 0 (another program sent it and gave
    // it no time), or another window system.
    std::optional<std::uint32_t> time;
    // The kinds of input SDL may make of it (made::).
    unsigned makes = 0;
    // An XInput2 event: SDL hands it on after the input it made of it, where it hands a core
    // event on before what it makes of that.
    bool after_what_sdl_made = false;
};

// What `msg` tells of the time. An XInput2 event's time is there only while SDL hands the
// event on (in an event watch): SDL frees its data right after.
ServerEvent ServerEventOf(const SDL_SysWMmsg* msg);

// The X server's time now, asked of the server on the connection SDL reads its events on: a
// change of no length to a property of a window of ours, whose notice carries the server's
// time, the window system's own way to tell it. Each question waits for its answer (a round
// trip); the notice is taken out of the connection's queue, the events before and after it
// are left there for SDL. On the UI thread only, where SDL reads that connection.
class ServerClock {
public:
    // For the display of SDL's `window`; it asks nothing where SDL runs on no X server.
    explicit ServerClock(SDL_Window* window);
    ~ServerClock();
    ServerClock(const ServerClock&) = delete;
    ServerClock& operator=(const ServerClock&) = delete;

    // The server's time as it answers; none where there is no X server to ask.
    std::optional<std::uint32_t> Now();

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
};

}  // namespace vek::display
