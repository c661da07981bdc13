// The screen's past.
#include "platform/forms/detail/ScreenHistory.h"

#include <algorithm>
#include <utility>

namespace vek::forms::detail {
namespace {

// The same window: the same form in the same load.
bool SameWindow(const InputAim& a, const InputAim& b) {
    return !a.form.owner_before(b.form) && !b.form.owner_before(a.form) && a.form_load == b.form_load;
}

}  // namespace

bool ScreenHistory::Screen::SameAs(const Screen& other) const {
    return held == other.held &&
           std::equal(windows.begin(), windows.end(), other.windows.begin(), other.windows.end(),
                      [](const ScreenWindow& x, const ScreenWindow& y) {
                          return x.bounds == y.bounds && SameWindow(x.window, y.window);
                      });
}

void ScreenHistory::Changed(std::vector<ScreenWindow> bottom_first, std::vector<gfx::Rect> held) {
    m_coming = Screen{0, std::move(bottom_first), std::move(held)};
}

void ScreenHistory::Presented(std::int64_t now_ms) {
    if (!m_coming) return;
    Screen screen = std::move(*m_coming);
    m_coming.reset();
    screen.from_ms = now_ms;
    if (!m_screens.empty() && m_screens.back().SameAs(screen)) return;
    // A screen that holds areas keeps the one before it, which they still show.
    if (!m_screens.empty() && m_screens.back().from_ms >= now_ms && screen.held.empty()) {
        screen.from_ms = m_screens.back().from_ms;
        m_screens.back() = std::move(screen);
        // Back to the screen before it: one screen, in force from the earlier instant.
        if (m_screens.size() > 1 && m_screens[m_screens.size() - 2].SameAs(m_screens.back())) m_screens.pop_back();
        return;
    }
    m_screens.push_back(std::move(screen));
    if (m_screens.size() > kKept) m_screens.pop_front();
}

std::optional<InputAim> ScreenHistory::WindowAt(gfx::Point p, std::int64_t made_ms) const {
    const auto after = std::upper_bound(m_screens.begin(), m_screens.end(), made_ms,
                                        [](std::int64_t t, const Screen& s) { return t < s.from_ms; });
    if (after == m_screens.begin()) return std::nullopt;
    auto then = std::prev(after);
    // Where the screen held an area, it showed there the screen presented before.
    while (std::any_of(then->held.begin(), then->held.end(), [&](const gfx::Rect& r) { return r.Contains(p); })) {
        if (then == m_screens.begin()) return std::nullopt;
        --then;
    }
    for (auto it = then->windows.rbegin(); it != then->windows.rend(); ++it) {
        if (it->bounds.Contains(p)) return it->window;
    }
    return InputAim{};
}

}  // namespace vek::forms::detail
