// The waiting region of a window.
#include "platform/forms/detail/DirtyRegion.h"

namespace vek::forms::detail {
namespace {

// Whether `a` and `b` are two halves of one rectangle: they share a whole side.
bool MakeOneRect(const gfx::Rect& a, const gfx::Rect& b) {
    // The shared sides must match exactly. Bottom and right are exclusive, so rows 0 to 5 and rows
    // 5 to 9 of equal left and right meet without a gap.
    if (a.left == b.left && a.right == b.right) return a.bottom == b.top || b.bottom == a.top;
    if (a.top == b.top && a.bottom == b.bottom) return a.right == b.left || b.right == a.left;
    return false;
}

}  // namespace

bool DirtyRegion::Intersects(const gfx::Rect& rect) const {
    for (const gfx::Rect& r : m_rects) {
        // Rectangles that merely touch do not count, as their intersection is empty.
        if (!r.Intersect(rect).IsEmpty()) return true;
    }
    return false;
}

std::vector<gfx::Rect> DirtyRegion::Within(const gfx::Rect& rect) const {
    std::vector<gfx::Rect> parts;
    for (const gfx::Rect& r : m_rects) {
        const gfx::Rect part = r.Intersect(rect);
        if (!part.IsEmpty()) parts.push_back(part);
    }
    return parts;
}

void DirtyRegion::Add(const gfx::Rect& rect) {
    if (rect.IsEmpty()) return;
    gfx::Rect joined = rect;
    // A join can make the rectangle reach others, so look again after each one.
    for (bool again = true; again;) {
        again = false;
        for (auto it = m_rects.begin(); it != m_rects.end(); ++it) {
            if (!it->Intersect(joined).IsEmpty() || MakeOneRect(*it, joined)) {
                // The union of overlapping rectangles can take in corners neither had, so more may
                // wait than was added. Every join removes an entry, so the search ends.
                joined = joined.Union(*it);
                m_rects.erase(it);
                again = true;
                break;
            }
        }
    }
    m_rects.push_back(joined);
    Bound();
}

void DirtyRegion::Remove(const gfx::Rect& rect) {
    if (rect.IsEmpty() || !Intersects(rect)) return;
    std::vector<gfx::Rect> left;
    // A cut inside one rectangle leaves up to four pieces, three more than before; if several are
    // cut the vector simply grows.
    left.reserve(m_rects.size() + 3);
    for (const gfx::Rect& r : m_rects) {
        for (const gfx::Rect& part : gfx::RectMinus(r, rect)) left.push_back(part);
    }
    m_rects.swap(left);
    // Splitting can lengthen the list as well, so the limit is applied here as after Add.
    Bound();
}

void DirtyRegion::Reset(const gfx::Rect& rect) {
    m_rects.clear();
    if (!rect.IsEmpty()) m_rects.push_back(rect);
}

void DirtyRegion::Bound() {
    if (m_rects.size() <= kMaxRects) return;
    gfx::Rect all = m_rects.front();
    for (const gfx::Rect& r : m_rects) all = all.Union(r);
    // Eight rectangles stay as they are; a ninth makes them one box.
    m_rects.assign(1, all);
}

}  // namespace vek::forms::detail
