// Regions as horizontal bands of pixel spans, and the polygon scan that builds them.
#pragma once

#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::gfx::detail {

struct Span {
    int left;
    int right;  // exclusive
    friend bool operator==(const Span&, const Span&) = default;
};

// Rows top..bottom-1 that all hold the same spans (sorted, disjoint, not touching).
struct Band {
    int top;
    int bottom;
    std::vector<Span> spans;
};

using Bands = std::vector<Band>;

// The pixels whose centres lie inside the polygon, under the given fill rule. Edges on
// the left and top are inside, those on the right and bottom outside.
// Only rows min_y..max_y-1 are scanned.
Bands PolygonBands(const std::vector<Point>& pts, FillMode mode, int min_y = -(1 << 20), int max_y = 1 << 20);
// Whether row p.y of PolygonBands holds pixel p.x.
bool PolygonRowContains(const std::vector<Point>& pts, FillMode mode, Point p);
// The pixels whose centres lie inside the ellipse inscribed in r.
Bands EllipseBands(const Rect& r, int min_y = -(1 << 20), int max_y = 1 << 20);
Bands CombineBands(const Bands& a, const Bands& b, Region::Combine op);

}  // namespace vek::gfx::detail
