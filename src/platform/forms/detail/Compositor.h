// Puts the forms on the screen: keeps the screen's pixels, the rectangles that changed,
// the dotted outlines drawn over everything, and presents through the backend.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/display/Display.h"

namespace vek::forms {
class Form;
}

namespace vek::forms::detail {

// What the screen shows of the visible top-level forms: the ones drawn whole since they came
// on the screen (bottom first), and the areas where a form not yet drawn whole lies uncovered
// by them, which still show what they showed before it came.
struct ScreenShown {
    std::vector<Form*> forms;
    std::vector<gfx::Rect> held;
};

class Compositor {
public:
    Compositor(display::Backend& backend, gfx::Size size);
    // A window is first presented drawn whole. `form` has come on the screen, its showing
    // numbered `showing` (a new showing has a higher number than any before): until Drawn, the
    // screen goes on showing what lay under it. Hidden or unloaded, it is forgotten.
    void Showing(const Form& form, std::uint64_t showing);
    void Drawn(const Form& form) { m_not_drawn.erase(&form); }
    void Forget(const Form& form) { m_not_drawn.erase(&form); }
    bool DrawnSinceShown(const Form& form) const { return m_not_drawn.count(&form) == 0; }
    // What the screen shows of `bottom_first` (visible top-level forms).
    ScreenShown Shown(const std::vector<Form*>& bottom_first) const;
    // The screen's pixels now: what was presented straight from a window is copied in first.
    const gfx::Bitmap& Screen(const ScreenShown& shown, gfx::Color desktop);
    void Invalidate(const gfx::Rect& rect);
    bool HasDirty() const { return !m_dirty.empty(); }
    // Rebuilds the changed rectangles from the forms `shown` and presents them; what changed
    // within its held areas waits, unpresented, for them to go.
    void Compose(const ScreenShown& shown, gfx::Color desktop);
    // Adds the outline, or removes it when it is already there.
    void ToggleFocusRect(const gfx::Rect& rect);
    const std::vector<gfx::Rect>& FocusRects() const { return m_focus_rects; }

private:
    // The window whose picture alone shows in `rect`, if one does: nothing above it
    // reaches in, and no outline crosses it.
    Form* SoleForm(const gfx::Rect& rect, const std::vector<Form*>& forms) const;
    void ComposeRect(const gfx::Rect& rect, const std::vector<Form*>& forms, gfx::Color desktop);
    void DrawFocusRect(const gfx::Rect& outline, const gfx::Rect& clip);

    display::Backend& m_backend;
    gfx::Bitmap m_screen;
    std::vector<gfx::Rect> m_dirty;
    std::vector<gfx::Rect> m_focus_rects;
    gfx::Rect m_not_copied;  // presented straight from a window, not yet in m_screen
    std::set<const Form*> m_not_drawn;  // shown, not yet drawn whole since
    std::uint64_t m_last_showing = 0;
};

}  // namespace vek::forms::detail
