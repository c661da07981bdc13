// Painting a tree of controls.
#include "platform/forms/detail/Painter.h"

namespace vek::forms::detail {
namespace {

// The control whose own paint runs now, and what its opaque children cover.
const Control* g_painting = nullptr;
// In target pixels, like the clip it is cut to; it means something only for the control in
// g_painting, so PaintingScope sets and restores the two together.
gfx::Rect g_covered;

// The largest part of `clip` that one opaque, visible child of `control` (placed at
// `client_origin`) paints over.
gfx::Rect LargestCover(const Control& control, gfx::Point client_origin, const gfx::Rect& clip) {
    gfx::Rect best;
    long long best_area = 0;
    for (const auto& child : control.Children()) {
        if (!child->Visible() || !child->PaintsWholeRect()) continue;
        gfx::Rect r = gfx::Rect::FromXYWH(client_origin.x + child->Bounds().left, client_origin.y + child->Bounds().top,
                                          child->Bounds().Width(), child->Bounds().Height())
                          .Intersect(clip);
        const long long area = static_cast<long long>(r.Width()) * r.Height();
        // Of equal areas the first child wins. An empty overlap is refused by itself, since two
        // negative sides would multiply to a positive area.
        if (!r.IsEmpty() && area > best_area) {
            best = r;
            best_area = area;
        }
    }
    return best;
}

// Restoring the saved pair, rather than clearing it, lets one paint run inside another, and the
// destructor does so even when a paint throws.
struct PaintingScope {
    const Control* saved_control;
    gfx::Rect saved_covered;
    PaintingScope(const Control& c, const gfx::Rect& covered) : saved_control(g_painting), saved_covered(g_covered) {
        g_painting = &c;
        g_covered = covered;
    }
    ~PaintingScope() {
        g_painting = saved_control;
        g_covered = saved_covered;
    }
};

}  // namespace

// Outside painting g_painting is null and equals no control's address, so the answer is empty.
gfx::Rect CoveredByChildren(const Control& control) { return g_painting == &control ? g_covered : gfx::Rect{}; }

// Two passes keep the children's own order within each group: windowed A, windowless B, windowed C
// come out as B, A, C.
std::vector<Control*> PaintOrder(const Control& container) {
    std::vector<Control*> order;
    order.reserve(container.Children().size());
    for (const auto& child : container.Children()) {
        if (!child->IsWindowed()) order.push_back(child.get());
    }
    for (const auto& child : container.Children()) {
        if (child->IsWindowed()) order.push_back(child.get());
    }
    return order;
}

// Tests the visibility of children only: whether `control` itself is to be shown is up to the
// caller.
void PaintTree(Control& control, gfx::Dc& dc, gfx::Point origin, const gfx::Rect& clip) {
    gfx::Rect own = gfx::Rect::FromXYWH(origin.x, origin.y, control.Bounds().Width(), control.Bounds().Height());
    gfx::Rect area = own.Intersect(clip);
    if (area.IsEmpty()) return;
    // Children draw inside the client area only (inside a picture box's border).
    int inset = control.ClientInset();
    gfx::Rect client{own.left + inset, own.top + inset, own.right - inset, own.bottom - inset};
    gfx::Rect child_clip = area.Intersect(client);
    dc.SetOrigin(origin);
    // The clip is the whole area, not child_clip, so that the control can still draw its border.
    dc.SetClip(area);
    {
        gfx::Rect covered;
        if (!control.Children().empty() && !child_clip.IsEmpty()) {
            covered = LargestCover(control, {origin.x + inset, origin.y + inset}, child_clip);
        }
        // Ends with this block, before the children paint.
        PaintingScope scope(control, covered);
        control.PaintEvent(dc);
    }
    if (control.Children().empty()) return;
    if (child_clip.IsEmpty()) return;
    for (Control* child : PaintOrder(control)) {
        if (!child->Visible()) continue;
        // A child's bounds count from the client area: with origin.x 10, inset 2 and left 5 it
        // lands at 17.
        gfx::Point at{origin.x + inset + child->Bounds().left, origin.y + inset + child->Bounds().top};
        PaintTree(*child, dc, at, child_clip);
    }
}

}  // namespace vek::forms::detail
