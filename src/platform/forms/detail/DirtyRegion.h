// The part of a window that waits to be painted, as a short list of rectangles that do not
// overlap, so that painting one control's rectangle leaves exactly the rest waiting.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::forms::detail {

class DirtyRegion {
public:
    // Past this many rectangles the list becomes their bounding box: painting a little
    // more is cheaper than walking a long list at every add.
    static constexpr std::size_t kMaxRects = 8;

    bool IsEmpty() const { return m_rects.empty(); }
    const std::vector<gfx::Rect>& Rects() const { return m_rects; }
    bool Intersects(const gfx::Rect& rect) const;
    // The waiting parts that lie within `rect`, clipped to it.
    std::vector<gfx::Rect> Within(const gfx::Rect& rect) const;

    // Adds `rect`, joined with every rectangle it overlaps (into their bounding box) or
    // that it completes into a larger rectangle.
    void Add(const gfx::Rect& rect);
    // Cuts `rect` out exactly.
    void Remove(const gfx::Rect& rect);
    void Clear() { m_rects.clear(); }
    // Everything waits: the one rectangle `rect`.
    void Reset(const gfx::Rect& rect);

private:
    void Bound();

    std::vector<gfx::Rect> m_rects;
};

}  // namespace vek::forms::detail
