// The screen as the user saw it over the last while: from each presentation on, which
// top-level windows were up, in which order, and where. Input is often read well after it was
// made (the program busy, a drive slow to answer); meanwhile a window may have gone and another
// come in its place. The history tells which window lay under a point when a press was made,
// so the press goes to that window, or nowhere once it has gone, never to the one that came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/forms/detail/HeldInput.h"
#include "platform/gfx/Gfx.h"

namespace vek::forms::detail {

// One top-level window on the screen and its rectangle (screen pixels).
struct ScreenWindow {
    InputAim window;
    gfx::Rect bounds;
};

class ScreenHistory {
public:
    // The top-level windows have changed: `bottom_first` is the screen the user sees from the
    // next presentation on, but in the areas `held`, where a window not yet drawn whole lies
    // and the screen still shows what it showed before. Until then the screen presented last
    // stays in force: a window shown while the program is busy is not seen before it is drawn,
    // and a press made meanwhile lands on what the user sees.
    void Changed(std::vector<ScreenWindow> bottom_first, std::vector<gfx::Rect> held = {});
    // The screen was presented at `now_ms` (program clock): the last change is in force from
    // then on. Changes presented at the same instant as the screen before replace it: what a
    // handler shows and hides within one instant was never seen apart.
    void Presented(std::int64_t now_ms);
    // The window that lay under `p` at `made_ms` (an empty aim: no window did), on the screen
    // presented then; nothing when the history does not reach back so far. Something made at
    // the very instant a screen was presented was made on it. A screen changed but not yet
    // presented is none the user saw: whatever is made meanwhile, up to the very moment it is
    // read, was made on the screen presented before.
    std::optional<InputAim> WindowAt(gfx::Point p, std::int64_t made_ms) const;

    // How many screens are kept: older ones are forgotten first.
    static constexpr std::size_t kKept = 256;

private:
    struct Screen {
        std::int64_t from_ms = 0;
        std::vector<ScreenWindow> windows;  // bottom first
        std::vector<gfx::Rect> held;        // showing the screen presented before
        // The same windows in the same places, and the same areas held, whenever presented.
        bool SameAs(const Screen& other) const;
    };
    std::deque<Screen> m_screens;    // presented, oldest first
    std::optional<Screen> m_coming;  // changed since, not yet presented
};

}  // namespace vek::forms::detail
