// Painting a tree of controls.
#include "platform/forms/detail/Painter.h"

namespace vek::forms::detail {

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

void PaintTree(Control& control, gfx::Dc& dc, gfx::Point origin, const gfx::Rect& clip) {
    gfx::Rect own = gfx::Rect::FromXYWH(origin.x, origin.y, control.Bounds().Width(), control.Bounds().Height());
    gfx::Rect area = own.Intersect(clip);
    if (area.IsEmpty()) return;
    dc.SetOrigin(origin);
    dc.SetClip(area);
    control.PaintEvent(dc);
    if (control.Children().empty()) return;
    // Children draw inside the client area only (inside a picture box's border).
    int inset = control.ClientInset();
    gfx::Rect client{own.left + inset, own.top + inset, own.right - inset, own.bottom - inset};
    gfx::Rect child_clip = area.Intersect(client);
    if (child_clip.IsEmpty()) return;
    for (Control* child : PaintOrder(control)) {
        if (!child->Visible()) continue;
        gfx::Point at{origin.x + inset + child->Bounds().left, origin.y + inset + child->Bounds().top};
        PaintTree(*child, dc, at, child_clip);
    }
}

}  // namespace vek::forms::detail
