// The screen as it stood over the last while: from each moment on, which top-level windows
// were up, in which order, and where. Input is often read well after it was made (the
// program busy, a drive slow to answer); meanwhile a window may have gone and another come
// in its place. The history tells which window lay under a point when a press was made, so
// the press goes to that window, or nowhere once it has gone, never to the one that came.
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
    // The screen from `now_ms` on (program clock), its windows bottom first. A screen recorded
    // at the same instant as the one before replaces it: what a handler shows and hides within
    // one instant was never seen apart. A screen like the one in force is not kept again.
    void Record(std::int64_t now_ms, std::vector<ScreenWindow> bottom_first);
    // The window that lay under `p` at `made_ms` (an empty aim: no window did); nothing when
    // the history does not reach back so far. Something made at the very instant the screen
    // changed was made on the new screen.
    std::optional<InputAim> WindowAt(gfx::Point p, std::int64_t made_ms) const;

    // How many screens are kept: older ones are forgotten first.
    static constexpr std::size_t kKept = 256;

private:
    struct Screen {
        std::int64_t from_ms = 0;
        std::vector<ScreenWindow> windows;  // bottom first
    };
    std::deque<Screen> m_screens;  // oldest first
};

}  // namespace vek::forms::detail
