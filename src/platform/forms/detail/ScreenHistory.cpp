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

bool SameScreen(const std::vector<ScreenWindow>& a, const std::vector<ScreenWindow>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ScreenWindow& x, const ScreenWindow& y) {
        return x.bounds == y.bounds && SameWindow(x.window, y.window);
    });
}

}  // namespace

void ScreenHistory::Changed(std::vector<ScreenWindow> bottom_first) { m_coming = std::move(bottom_first); }

void ScreenHistory::Presented(std::int64_t now_ms) {
    if (!m_coming) return;
    std::vector<ScreenWindow> windows = std::move(*m_coming);
    m_coming.reset();
    if (!m_screens.empty() && SameScreen(m_screens.back().windows, windows)) return;
    if (!m_screens.empty() && m_screens.back().from_ms >= now_ms) {
        m_screens.back().windows = std::move(windows);
        // Back to the screen before it: one screen, in force from the earlier instant.
        if (m_screens.size() > 1 && SameScreen(m_screens[m_screens.size() - 2].windows, m_screens.back().windows)) {
            m_screens.pop_back();
        }
        return;
    }
    m_screens.push_back({now_ms, std::move(windows)});
    if (m_screens.size() > kKept) m_screens.pop_front();
}

std::optional<InputAim> ScreenHistory::WindowAt(gfx::Point p, std::int64_t made_ms) const {
    const auto after = std::upper_bound(m_screens.begin(), m_screens.end(), made_ms,
                                        [](std::int64_t t, const Screen& s) { return t < s.from_ms; });
    if (after == m_screens.begin()) return std::nullopt;
    const std::vector<ScreenWindow>& then = std::prev(after)->windows;
    for (auto it = then.rbegin(); it != then.rend(); ++it) {
        if (it->bounds.Contains(p)) return it->window;
    }
    return InputAim{};
}

}  // namespace vek::forms::detail
