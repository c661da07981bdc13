// Puts the forms on the screen: keeps the screen's pixels, the rectangles that changed,
// the dotted outlines drawn over everything, and presents through the backend.
#pragma once

#include <vector>

#include "platform/display/Display.h"

namespace vek::forms {
class Form;
}

namespace vek::forms::detail {

class Compositor {
public:
    Compositor(display::Backend& backend, gfx::Size size);
    // The screen's pixels now: what was presented straight from a window is copied in first.
    const gfx::Bitmap& Screen(const std::vector<Form*>& forms, gfx::Color desktop);
    void Invalidate(const gfx::Rect& rect);
    bool HasDirty() const { return !m_dirty.empty(); }
    // Rebuilds the changed rectangles from `forms` (visible top-level forms, bottom
    // first) and presents them.
    void Compose(const std::vector<Form*>& forms, gfx::Color desktop);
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
};

}  // namespace vek::forms::detail
