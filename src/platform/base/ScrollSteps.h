// Scrolling by whole lines or rows, as a wheel notch does: from a view's top, the edge that
// lies a number of lines on or back. Units are whatever the edges are in (pixels, twips).
#pragma once

#include <cstddef>

namespace vek {

// Where a view whose top is at `from` lands after `steps` lines: forward (steps > 0) the
// steps-th edge after `from`, back (steps < 0) the steps-th edge before it. `edge_at(i)`
// answers the i-th of `count` edges, in ascending order (a line's top; the last edge may
// be the end of the last line). A walk past either end stops at that end's edge; with no
// edges, or no steps, the view stays at `from`. The caller keeps the result within the
// range its scroll bar allows.
template <class EdgeAt>
int StepAlongEdges(std::size_t count, const EdgeAt& edge_at, int from, int steps) {
    if (count == 0 || steps == 0) return from;
    // The first edge after `from` (forward), or at or after it (back).
    std::size_t lo = 0, hi = count;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int edge = edge_at(mid);
        if (steps > 0 ? edge <= from : edge < from) lo = mid + 1;
        else hi = mid;
    }
    if (steps > 0) {
        const std::size_t i = lo + static_cast<std::size_t>(steps) - 1;
        return i < count ? edge_at(i) : edge_at(count - 1);
    }
    const std::size_t back = static_cast<std::size_t>(-static_cast<long long>(steps));
    return lo >= back ? edge_at(lo - back) : edge_at(0);
}

}  // namespace vek
