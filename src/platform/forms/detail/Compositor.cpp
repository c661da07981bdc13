// The compositor.
#include "platform/forms/detail/Compositor.h"

#include <algorithm>
#include <utility>

#include "platform/forms/Form.h"
#include "platform/forms/detail/Blit.h"

namespace vek::forms::detail {
namespace {
// Gathers changed screen rectangles and turns them into pieces for the backend. Invalidate
// collects them in m_dirty, Shown splits the forms into those to draw and areas held back, and
// Compose presents each rectangle either straight from the one form that fills it or from
// m_screen, once ComposeRect has rebuilt it there. Pieces taken straight from a form leave
// m_screen out of date; m_not_copied records where, until Screen composes that area.
constexpr std::size_t kMaxDirtyRects = 16;

// `rect` less every one of `holes`, as rectangles that do not overlap.
std::vector<gfx::Rect> Minus(const gfx::Rect& rect, const std::vector<gfx::Rect>& holes) {
    std::vector<gfx::Rect> left = {rect};
    for (const gfx::Rect& hole : holes) {
        std::vector<gfx::Rect> next;
        for (const gfx::Rect& part : left) {
            // Each hole is cut from the parts the earlier holes left, so the pieces never overlap;
            // with no holes the result is rect itself.
            for (const gfx::Rect& piece : gfx::RectMinus(part, hole)) next.push_back(piece);
        }
        left = std::move(next);
    }
    return left;
}

}  // namespace

Compositor::Compositor(display::Backend& backend, gfx::Size size)
    : m_backend(backend), m_screen(size.cx, size.cy, gfx::Rgb(0, 0, 0)) {
    // The whole screen starts out dirty, so the first Compose considers all of it.
    m_dirty.push_back(m_screen.Bounds());
}

void Compositor::Invalidate(const gfx::Rect& rect) {
    gfx::Rect r = rect.Intersect(m_screen.Bounds());
    if (r.IsEmpty()) return;
    // Merge with what it overlaps, so the list stays short and free of overlaps.
    bool merged = true;
    while (merged) {
        merged = false;
        for (auto it = m_dirty.begin(); it != m_dirty.end(); ++it) {
            if (!it->Intersect(r).IsEmpty()) {
                r = r.Union(*it);
                // The erase invalidates the iterator, and the grown r may reach rectangles already
                // passed, so the scan starts over.
                m_dirty.erase(it);
                merged = true;
                break;
            }
        }
    }
    m_dirty.push_back(r);
    // The seventeenth rectangle turns the list into one bounding box: more is repainted, but the
    // list stays short and free of overlaps.
    if (m_dirty.size() > kMaxDirtyRects) {
        gfx::Rect all = m_dirty.front();
        for (const gfx::Rect& d : m_dirty) all = all.Union(d);
        m_dirty.assign(1, all);
    }
}

void Compositor::Showing(const Form& form, std::uint64_t showing) {
    // Numbers only grow, so a repeated call for a showing already noted is ignored; otherwise a
    // form already Drawn would count as undrawn again. Numbers must start above 0.
    if (showing <= m_last_showing) return;
    m_last_showing = showing;
    m_not_drawn.insert(&form);
}

ScreenShown Compositor::Shown(const std::vector<Form*>& bottom_first) const {
    ScreenShown shown;
    std::vector<gfx::Rect> drawn_above;
    // Goes from the top form down, so drawn_above already has the drawn forms lying over the
    // current one; inserting at the front restores bottom-first order.
    for (auto it = bottom_first.rbegin(); it != bottom_first.rend(); ++it) {
        Form* f = *it;
        if (DrawnSinceShown(*f)) {
            shown.forms.insert(shown.forms.begin(), f);
            drawn_above.push_back(f->Bounds());
            continue;
        }
        // Only the uncovered part is held: a form spanning x 0 to 100 under a drawn one spanning
        // 60 to 100, of the same height, holds 0 to 60.
        for (const gfx::Rect& part : Minus(f->Bounds(), drawn_above)) shown.held.push_back(part);
    }
    return shown;
}

void Compositor::Compose(const ScreenShown& shown, gfx::Color desktop) {
    if (m_dirty.empty()) return;
    std::vector<gfx::Rect> changed;
    // Emptying m_dirty first lets Invalidate below put held parts back for a later Compose without
    // touching the list being walked.
    changed.swap(m_dirty);
    std::vector<gfx::Rect> rects;
    for (const gfx::Rect& r : changed) {
        for (const gfx::Rect& part : Minus(r, shown.held)) rects.push_back(part);
        for (const gfx::Rect& held : shown.held) Invalidate(r.Intersect(held));
    }
    if (rects.empty()) return;
    const std::vector<Form*>& forms = shown.forms;
    std::vector<display::ScreenPiece> pieces;
    pieces.reserve(rects.size());
    for (const gfx::Rect& r : rects) {
        if (Form* f = SoleForm(r, forms)) {
            pieces.push_back({&f->Surface(), {f->Bounds().left, f->Bounds().top}, r});
            // The piece is read from the form's surface and m_screen is not written, so the area
            // is noted as stale. One bounding box will do, since composing more than needed gives
            // the same pixels.
            m_not_copied = m_not_copied.IsEmpty() ? r : m_not_copied.Union(r);
            continue;
        }
        ComposeRect(r, forms, desktop);
        pieces.push_back({&m_screen, {0, 0}, r});
    }
    m_backend.PresentPieces(pieces);
}

const gfx::Bitmap& Compositor::Screen(const ScreenShown& shown, gfx::Color desktop) {
    if (!m_not_copied.IsEmpty()) {
        for (const gfx::Rect& part : Minus(m_not_copied, shown.held)) ComposeRect(part, shown.forms, desktop);
    }
    m_not_copied = {};
    return m_screen;
}

Form* Compositor::SoleForm(const gfx::Rect& rect, const std::vector<Form*>& forms) const {
    for (const gfx::Rect& outline : m_focus_rects) {
        // Outlines are drawn into m_screen and not into a form's surface, so a rectangle one
        // touches has to be composed.
        if (!outline.Intersect(rect).IsEmpty()) return nullptr;
    }
    for (std::size_t i = forms.size(); i-- > 0;) {
        Form* f = forms[i];
        // A form with an empty surface has no pixels to give and is looked through, as in
        // ComposeRect.
        if (f->Surface().IsEmpty() || f->Bounds().Intersect(rect).IsEmpty()) continue;
        // The highest window reaching into the rectangle: alone there if it covers it all.
        const gfx::Rect in_surface = rect.Offset(-f->Bounds().left, -f->Bounds().top);
        if (f->Bounds().Intersect(rect) != rect || f->Surface().Bounds().Intersect(in_surface) != in_surface) {
            return nullptr;
        }
        return f;
    }
    return nullptr;
}

void Compositor::ComposeRect(const gfx::Rect& rect, const std::vector<Form*>& forms, gfx::Color desktop) {
    // Start from the highest form that covers the whole rectangle: nothing under it shows.
    std::size_t first = forms.size();
    for (std::size_t i = forms.size(); i-- > 0;) {
        if (forms[i]->Bounds().Intersect(rect) == rect && !forms[i]->Surface().IsEmpty()) {
            first = i;
            break;
        }
    }
    if (first == forms.size()) {
        gfx::Color c = gfx::ResolveColor(desktop);
        for (int y = rect.top; y < rect.bottom; ++y) std::fill(m_screen.Row(y) + rect.left, m_screen.Row(y) + rect.right, c);
        // No form covers it all, so every form is drawn over the desktop colour, from the bottom
        // one up.
        first = 0;
    }
    for (std::size_t i = first; i < forms.size(); ++i) {
        Form* f = forms[i];
        gfx::Rect part = f->Bounds().Intersect(rect);
        if (part.IsEmpty() || f->Surface().IsEmpty()) continue;
        // Offset turns screen coordinates into those of the form's surface; higher forms come
        // later and overwrite lower ones.
        CopyPixels(m_screen, part.left, part.top, f->Surface(), part.Offset(-f->Bounds().left, -f->Bounds().top));
    }
    // Outlines go on last, over freshly rebuilt pixels; inverting pixels that already carried the
    // outline would erase it.
    for (const gfx::Rect& outline : m_focus_rects) DrawFocusRect(outline, rect);
}

void Compositor::ToggleFocusRect(const gfx::Rect& rect) {
    auto it = std::find(m_focus_rects.begin(), m_focus_rects.end(), rect);
    if (it != m_focus_rects.end()) m_focus_rects.erase(it);
    else m_focus_rects.push_back(rect);
    Invalidate(rect);
}

void Compositor::DrawFocusRect(const gfx::Rect& outline, const gfx::Rect& clip) {
    // Every other pixel of the outline inverted, as the old focus rectangle.
    gfx::Rect area = clip.Intersect(m_screen.Bounds());
    auto invert = [&](int x, int y) {
        // The parity is that of screen coordinates, so an outline composed in several rectangles
        // keeps one dot pattern. The mask leaves the top byte of the pixel alone.
        if (area.Contains({x, y}) && ((x + y) & 1) == 0) m_screen.Row(y)[x] ^= 0x00FFFFFF;
    };
    if (outline.IsEmpty()) return;
    for (int x = outline.left; x < outline.right; ++x) {
        invert(x, outline.top);
        // In an outline one pixel high both rows are the same, and a second inversion would undo
        // the first.
        if (outline.bottom - 1 != outline.top) invert(x, outline.bottom - 1);
    }
    // The corners were done with the top and bottom rows, so the sides leave them out.
    for (int y = outline.top + 1; y < outline.bottom - 1; ++y) {
        invert(outline.left, y);
        if (outline.right - 1 != outline.left) invert(outline.right - 1, y);
    }
}

}  // namespace vek::forms::detail
