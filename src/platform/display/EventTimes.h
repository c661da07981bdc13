// When each input event was made, on the program's clock. A display times its events on a
// clock of its own: SDL in milliseconds since it started (32 bits, wrapping after 49 days),
// the X server in milliseconds from an origin it does not tell. An event is read some time
// after it was made (the program may have been busy meanwhile), so its time on the
// program's clock is found from the display's time of it. However it is found, an event is
// never timed after it was read, nor before an event timed before it that had a time of its
// own. What SDL alone timed (a window's exposure, a change of size, pointer motion the
// server's time did not come with) SDL stamped as it read it: it sets no order for the
// events read after it.
#pragma once

#include <cstdint>
#include <optional>

namespace vek::display {

class EventTimes {
public:
    // How long a link of the window system's clock to the program's is trusted, on the
    // program's clock: past it the two clocks may have drifted apart (a server on another
    // machine), and the window system is asked its time again. A minute's drift is a few
    // milliseconds at most, and the 32-bit time wraps only after 49 days.
    static constexpr std::int64_t kLinkLifetimeMs = 2 * 60 * 1000;

    // An event SDL timed at `made` (its ticks), read when SDL's ticks are `display_now` and
    // the program's clock `program_now`: it is as old on the program's clock as on SDL's. It
    // orders nothing read after it.
    std::int64_t FromDisplayTicks(std::uint32_t made, std::uint32_t display_now, std::int64_t program_now);

    // The window system's clock read `server_now` when the program's read `program_now`, as a
    // question to the window system answered: the events it timed are placed on the
    // program's clock by this link from now on. Only an answer to a question links the
    // clocks: an input event may have waited before it was read, however soon it seemed.
    void Link(std::uint32_t server_now, std::int64_t program_now);
    // Whether the window system must be asked its time before an event it timed is placed at
    // `program_now`: no link yet, or one older than kLinkLifetimeMs.
    bool NeedsLink(std::int64_t program_now) const;
    // An event the window system timed at `made` on its own clock, read at `program_now`:
    // where the link places it. None with no link, or `made` so far from the link that the
    // 32-bit time may have wrapped between them (another program's made-up time).
    std::optional<std::int64_t> FromServerTime(std::uint32_t made, std::int64_t program_now);

    // An event timed on the program's clock already: `made`, or none for one made now.
    std::int64_t FromProgramTime(std::optional<std::int64_t> made, std::int64_t program_now);

private:
    // `made` kept between the last event timed in order and `program_now`; an event that
    // orders is that last one from now on.
    enum class Orders { Yes, No };
    std::int64_t Kept(std::int64_t made, std::int64_t program_now, Orders orders = Orders::Yes);

    struct ClockLink {
        std::uint32_t server = 0;
        std::int64_t program = 0;
    };
    std::optional<ClockLink> m_link;
    std::optional<std::int64_t> m_last;
};

}  // namespace vek::display
