// When each input event was made, on the program's clock. A display times its events on a
// clock of its own: SDL in milliseconds since it started (32 bits, wrapping after 49 days),
// the X server in milliseconds from an origin it does not tell. An event is read some time
// after it was made (the program may have been busy meanwhile), so its time on the
// program's clock is found from the program's time at the read. However it is found, an
// event is never timed after it was read, nor before an event timed before it that had a
// time of its own. What SDL alone timed (a window's exposure, a change of size, pointer motion
// the server's time did not come with) SDL stamped as it read it: it sets no order for the
// events read after it.
#pragma once

#include <cstdint>
#include <optional>

namespace vek::display {

class EventTimes {
public:
    // An event SDL timed at `made` (its ticks), read when SDL's ticks are `display_now` and
    // the program's clock `program_now`: it is as old on the program's clock as on SDL's. It
    // orders nothing read after it.
    std::int64_t FromDisplayTicks(std::uint32_t made, std::uint32_t display_now, std::int64_t program_now);
    // An event the window system timed at `made` on its own clock, read at `program_now`.
    // The two clocks are linked by the quickest read seen: the event whose read came
    // soonest after it was made (its lag the smallest) says how the clocks stand, so an
    // event is timed no earlier than it was made, and exactly once a quick read has been
    // seen (the loop waiting while the user moves the pointer reads at once). A link older
    // than a quarter of the 32-bit span is taken afresh.
    std::int64_t FromServerTime(std::uint32_t made, std::int64_t program_now);
    // An event timed on the program's clock already: `made`, or none for one made now.
    std::int64_t FromProgramTime(std::optional<std::int64_t> made, std::int64_t program_now);

private:
    // `made` kept between the last event timed in order and `program_now`; an event that
    // orders is that last one from now on.
    enum class Orders { Yes, No };
    std::int64_t Kept(std::int64_t made, std::int64_t program_now, Orders orders = Orders::Yes);

    struct Link {
        std::uint32_t server = 0;
        std::int64_t program = 0;
    };
    std::optional<Link> m_quickest;
    std::optional<std::int64_t> m_last;
};

}  // namespace vek::display
