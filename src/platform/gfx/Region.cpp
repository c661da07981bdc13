// Regions: bands of spans, built from rectangles and polygons and combined by a sweep
// over the bands' edges.
#include <algorithm>
#include <cmath>

#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/Spans.h"

namespace vek::gfx {

namespace detail {

namespace {

// Appends a band, merging it into the previous one when they touch and match.
void PushBand(Bands& out, int top, int bottom, std::vector<Span> spans) {
    if (spans.empty() || bottom <= top) return;
    if (!out.empty() && out.back().bottom == top && out.back().spans == spans) {
        out.back().bottom = bottom;
        return;
    }
    out.push_back({top, bottom, std::move(spans)});
}

// Sorts spans and joins overlapping or touching ones.
std::vector<Span> Normalise(std::vector<Span> spans) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> out;
    for (const Span& s : spans) {
        if (s.right <= s.left) continue;
        if (!out.empty() && s.left <= out.back().right) {
            out.back().right = std::max(out.back().right, s.right);
        } else {
            out.push_back(s);
        }
    }
    return out;
}

bool Apply(Region::Combine op, bool a, bool b) {
    switch (op) {
        case Region::Combine::And: return a && b;
        case Region::Combine::Or: return a || b;
        case Region::Combine::Xor: return a != b;
        case Region::Combine::Diff: return a && !b;
        case Region::Combine::Copy: return a;
    }
    return a;
}

std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, Region::Combine op) {
    std::vector<int> xs;
    for (const Span& s : a) xs.insert(xs.end(), {s.left, s.right});
    for (const Span& s : b) xs.insert(xs.end(), {s.left, s.right});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    auto inside = [](const std::vector<Span>& spans, int x) {
        for (const Span& s : spans)
            if (x >= s.left && x < s.right) return true;
        return false;
    };
    std::vector<Span> out;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        if (!Apply(op, inside(a, xs[i]), inside(b, xs[i]))) continue;
        if (!out.empty() && out.back().right == xs[i]) {
            out.back().right = xs[i + 1];
        } else {
            out.push_back({xs[i], xs[i + 1]});
        }
    }
    return out;
}

const std::vector<Span>* SpansAt(const Bands& bands, int y) {
    auto it = std::upper_bound(bands.begin(), bands.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    if (it == bands.end() || y < it->top) return nullptr;
    return &it->spans;
}

}  // namespace

Bands PolygonBands(const std::vector<Point>& pts, FillMode mode, int min_y, int max_y) {
    Bands out;
    if (pts.size() < 3) return out;
    int top = pts[0].y, bottom = pts[0].y;
    for (const Point& p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    top = std::max(top, min_y);
    bottom = std::min(bottom, max_y);
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> xs;
    for (int y = top; y < bottom; ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point& p = pts[i];
            const Point& q = pts[(i + 1) % pts.size()];
            if (p.y == q.y) continue;
            int ylo = std::min(p.y, q.y), yhi = std::max(p.y, q.y);
            if (yc < ylo || yc >= yhi) continue;
            // In doubles: the vertices may lie at the far ends of 32 bits.
            double x = p.x + (yc - p.y) * (static_cast<double>(q.x) - p.x) / (static_cast<double>(q.y) - p.y);
            xs.push_back({x, q.y > p.y ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        // A pixel is inside when its centre is: from ceil(xa - 0.5) up to ceil(xb - 0.5).
        auto first_pixel = [](double x) {
            return static_cast<int>(std::clamp(std::ceil(x - 0.5), -2147483648.0, 2147483647.0));
        };
        std::vector<Span> spans;
        int winding = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].dir;
            bool in = mode == FillMode::Alternate ? (i % 2 == 0) : winding != 0;
            if (in) spans.push_back({first_pixel(xs[i].x), first_pixel(xs[i + 1].x)});
        }
        PushBand(out, y, y + 1, Normalise(std::move(spans)));
    }
    return out;
}

bool PolygonRowContains(const std::vector<Point>& pts, FillMode mode, Point p) {
    // One row of PolygonBands: the same crossings at the row's centre, the same rows kept.
    if (pts.size() < 3 || p.y < -(1 << 20) || p.y >= (1 << 20)) return false;
    const double yc = p.y + 0.5;
    struct Crossing {
        double x;
        int dir;
    };
    Crossing local[64];
    std::vector<Crossing> more;
    std::size_t n = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[i + 1 == pts.size() ? 0 : i + 1];
        if (a.y == b.y) continue;
        const int ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
        if (yc < ylo || yc >= yhi) continue;
        const double x = a.x + (yc - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
        const Crossing c{x, b.y > a.y ? 1 : -1};
        if (n < 64) {
            local[n] = c;
        } else {
            if (more.empty()) more.assign(local, local + 64);
            more.push_back(c);
        }
        ++n;
    }
    if (n < 2) return false;
    Crossing* xs = more.empty() ? local : more.data();
    std::sort(xs, xs + n, [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    auto first_pixel = [](double x) {
        return static_cast<int>(std::clamp(std::ceil(x - 0.5), -2147483648.0, 2147483647.0));
    };
    int winding = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        winding += xs[i].dir;
        const bool in = mode == FillMode::Alternate ? (i % 2 == 0) : winding != 0;
        if (in && first_pixel(xs[i].x) <= p.x && p.x < first_pixel(xs[i + 1].x)) return true;
    }
    return false;
}

Bands EllipseBands(const Rect& r, int min_y, int max_y) {
    Bands out;
    if (r.IsEmpty()) return out;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double a = r.Width() / 2.0, b = r.Height() / 2.0;
    for (int y = std::max(r.top, min_y); y < std::min(r.bottom, max_y); ++y) {
        double dy = (y + 0.5 - cy) / b;
        double k = 1.0 - dy * dy;
        if (k < 0) continue;
        double half = a * std::sqrt(k);
        int l = static_cast<int>(std::ceil(cx - half - 0.5));
        int rr = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
        l = std::max(l, r.left);
        rr = std::min(rr, r.right);
        if (rr > l) PushBand(out, y, y + 1, {{l, rr}});
    }
    return out;
}

Bands CombineBands(const Bands& a, const Bands& b, Region::Combine op) {
    std::vector<int> ys;
    for (const Band& band : a) ys.insert(ys.end(), {band.top, band.bottom});
    for (const Band& band : b) ys.insert(ys.end(), {band.top, band.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    static const std::vector<Span> kNone;
    Bands out;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const std::vector<Span>* sa = SpansAt(a, ys[i]);
        const std::vector<Span>* sb = SpansAt(b, ys[i]);
        PushBand(out, ys[i], ys[i + 1], CombineSpans(sa ? *sa : kNone, sb ? *sb : kNone, op));
    }
    return out;
}

}  // namespace detail

struct Region::Impl {
    detail::Bands bands;
};

Region::Region() : m_impl(std::make_unique<Impl>()) {}
Region::~Region() = default;
Region::Region(const Region& o) : m_impl(o.m_impl ? std::make_unique<Impl>(*o.m_impl) : std::make_unique<Impl>()) {}
Region& Region::operator=(const Region& o) {
    if (this != &o) m_impl = o.m_impl ? std::make_unique<Impl>(*o.m_impl) : std::make_unique<Impl>();
    return *this;
}
Region::Region(Region&& o) noexcept : m_impl(std::move(o.m_impl)) {}
Region& Region::operator=(Region&& o) noexcept {
    m_impl = std::move(o.m_impl);
    return *this;
}

Region Region::FromRect(const Rect& r) {
    Region rgn;
    if (!r.IsEmpty()) rgn.m_impl->bands.push_back({r.top, r.bottom, {{r.left, r.right}}});
    return rgn;
}

Region Region::FromPolygon(const std::vector<Point>& pts, FillMode mode) {
    Region rgn;
    rgn.m_impl->bands = detail::PolygonBands(pts, mode);
    return rgn;
}

void Region::CombineWith(const Region& other, Combine op) {
    if (!m_impl) m_impl = std::make_unique<Impl>();
    if (op == Combine::Copy) {
        // Copy makes this region a copy of the other one, as CombineRgn's RGN_COPY does.
        m_impl->bands = other.m_impl ? other.m_impl->bands : detail::Bands{};
        return;
    }
    static const detail::Bands kEmpty;
    m_impl->bands = detail::CombineBands(m_impl->bands, other.m_impl ? other.m_impl->bands : kEmpty, op);
}

bool PolygonContains(const std::vector<Point>& pts, Point p, FillMode mode) {
    return detail::PolygonRowContains(pts, mode, p);
}

bool Region::Contains(Point p) const {
    if (!m_impl) return false;
    for (const detail::Band& b : m_impl->bands) {
        if (p.y < b.top) return false;
        if (p.y >= b.bottom) continue;
        for (const detail::Span& s : b.spans)
            if (p.x >= s.left && p.x < s.right) return true;
        return false;
    }
    return false;
}

Rect Region::Bounds() const {
    Rect r;
    if (!m_impl) return r;
    for (const detail::Band& b : m_impl->bands)
        r = r.Union({b.spans.front().left, b.top, b.spans.back().right, b.bottom});
    return r;
}

bool Region::IsEmpty() const { return !m_impl || m_impl->bands.empty(); }

void Region::Offset(int dx, int dy) {
    if (!m_impl) return;
    for (detail::Band& b : m_impl->bands) {
        b.top += dy;
        b.bottom += dy;
        for (detail::Span& s : b.spans) {
            s.left += dx;
            s.right += dx;
        }
    }
}

std::vector<Rect> Region::Rects() const {
    std::vector<Rect> out;
    if (!m_impl) return out;
    for (const detail::Band& b : m_impl->bands)
        for (const detail::Span& s : b.spans) out.push_back({s.left, b.top, s.right, b.bottom});
    return out;
}

}  // namespace vek::gfx
