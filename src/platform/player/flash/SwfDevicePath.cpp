// Clamping paths to a box, and strokes far wider than the surface as pieces within it.
#include "platform/player/flash/detail/SwfDevicePath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace vek::player::detail {

namespace {

constexpr int kMaxDepth = 48;         // halvings of a curve: pieces far below a pixel at any size
constexpr double kTolerance = 0.1;    // pixels, as cairo flattens
constexpr std::size_t kMaxArcPoints = 1024;

struct Point {
    double x, y;
};

double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

void ClampedPath::Emit(double x, double y) {
    x = Clamp(x, m_box.x0, m_box.x1);
    y = Clamp(y, m_box.y0, m_box.y1);
    if (x == m_last_x && y == m_last_y) return;
    m_out.LineTo(x, y);
    m_last_x = x;
    m_last_y = y;
}

void ClampedPath::MoveTo(double x, double y) {
    m_x = m_start_x = x;
    m_y = m_start_y = y;
    m_last_x = Clamp(x, m_box.x0, m_box.x1);
    m_last_y = Clamp(y, m_box.y0, m_box.y1);
    m_out.MoveTo(m_last_x, m_last_y);
}

void ClampedPath::LineTo(double x, double y) {
    Line(m_x, m_y, x, y);
    m_x = x;
    m_y = y;
}

void ClampedPath::QuadTo(double cx, double cy, double x, double y) {
    Quad(m_x, m_y, cx, cy, x, y, 0);
    m_x = x;
    m_y = y;
}

void ClampedPath::Close() {
    // The closing edge is clamped as any other, then the subpath closed on the point given.
    Line(m_x, m_y, m_start_x, m_start_y);
    m_x = m_start_x;
    m_y = m_start_y;
    m_out.Close();
    m_last_x = Clamp(m_x, m_box.x0, m_box.x1);
    m_last_y = Clamp(m_y, m_box.y0, m_box.y1);
}

// A line clamped is straight between the points where it crosses the box's sides.
void ClampedPath::Line(double x0, double y0, double x1, double y1) {
    std::array<double, 4> ts{};
    std::size_t n = 0;
    const double dx = x1 - x0, dy = y1 - y0;
    for (const double side : {m_box.x0, m_box.x1}) {
        if ((x0 - side) * (x1 - side) < 0) ts[n++] = (side - x0) / dx;
    }
    for (const double side : {m_box.y0, m_box.y1}) {
        if ((y0 - side) * (y1 - side) < 0) ts[n++] = (side - y0) / dy;
    }
    for (std::size_t i = 1; i < n; ++i) {  // in order along the line
        for (std::size_t j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);
    }
    for (std::size_t i = 0; i < n; ++i) Emit(x0 + ts[i] * dx, y0 + ts[i] * dy);
    Emit(x1, y1);
}

void ClampedPath::Quad(double x0, double y0, double cx, double cy, double x1, double y1, int depth) {
    if (m_box.Holds(x0, y0) && m_box.Holds(cx, cy) && m_box.Holds(x1, y1)) {
        m_out.QuadTo(cx, cy, x1, y1);
        m_last_x = x1;
        m_last_y = y1;
        return;
    }
    // Wholly beyond one side: clamped, it runs along that side.
    const bool beyond = (x0 < m_box.x0 && cx < m_box.x0 && x1 < m_box.x0) ||
                        (x0 > m_box.x1 && cx > m_box.x1 && x1 > m_box.x1) ||
                        (y0 < m_box.y0 && cy < m_box.y0 && y1 < m_box.y0) ||
                        (y0 > m_box.y1 && cy > m_box.y1 && y1 > m_box.y1);
    if (beyond) {
        Emit(x1, y1);
        return;
    }
    if (depth >= kMaxDepth) {
        Line(x0, y0, x1, y1);
        return;
    }
    const double ax = (x0 + cx) / 2, ay = (y0 + cy) / 2, bx = (cx + x1) / 2, by = (cy + y1) / 2;
    const double mx = (ax + bx) / 2, my = (ay + by) / 2;
    Quad(x0, y0, ax, ay, mx, my, depth + 1);
    Quad(mx, my, bx, by, x1, y1, depth + 1);
}

namespace {

// Builds the stroke's pieces within the box.
class Pieces {
public:
    Pieces(double radius, DeviceBox box, PathSink& out, std::size_t max_pieces)
        : m_r(radius), m_box(box), m_out(out), m_left(max_pieces) {
        const double diagonal = std::hypot(box.x1 - box.x0, box.y1 - box.y0);
        // Past this radius an arc across the box strays from its chord by less than the
        // tolerance, and its angles are no surer than that.
        m_straight = diagonal * diagonal / (8 * kTolerance) < radius;
    }

    // False once the box is covered whole, or the pieces are spent.
    bool Segment(const DeviceSegment& s) {
        if (!s.curve) return Capsule({s.x0, s.y0}, {s.x1, s.y1});
        return Curve({s.x0, s.y0}, {s.cx, s.cy}, {s.x1, s.y1}, 0);
    }

private:
    static double DistanceToSegment(Point q, Point a, Point b) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / length2 : 0;
        t = std::isfinite(t) ? Clamp(t, 0, 1) : 0;
        return std::hypot(a.x + t * dx - q.x, a.y + t * dy - q.y);
    }

    // Whether anything within the radius of the points' hull can reach the box.
    bool Near(std::initializer_list<Point> points) const {
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const Point& p : points) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return x0 - m_r <= m_box.x1 && x1 + m_r >= m_box.x0 && y0 - m_r <= m_box.y1 && y1 + m_r >= m_box.y0;
    }

    bool Curve(Point p0, Point c, Point p1, int depth) {
        // The curve strays from its chord by at most `bend`. Only where the stroke's border
        // crosses the box does the curve need flattening finely.
        const double bend = std::hypot(p0.x - 2 * c.x + p1.x, p0.y - 2 * c.y + p1.y) / 4;
        const Point centre{(m_box.x0 + m_box.x1) / 2, (m_box.y0 + m_box.y1) / 2};
        const double half_diagonal = std::hypot(m_box.x1 - m_box.x0, m_box.y1 - m_box.y0) / 2;
        const double chord = DistanceToSegment(centre, p0, p1);
        if (chord - bend - half_diagonal > m_r) return true;  // its stroke is nowhere near
        if (chord + bend + half_diagonal <= m_r) return Covered();
        if (bend <= kTolerance || depth >= kMaxDepth || m_left < 64) return Capsule(p0, p1);
        const Point a{(p0.x + c.x) / 2, (p0.y + c.y) / 2}, b{(c.x + p1.x) / 2, (c.y + p1.y) / 2};
        const Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        return Curve(p0, a, m, depth + 1) && Curve(m, b, p1, depth + 1);
    }

    bool Capsule(Point a, Point b) {
        if (!Near({a, b})) return true;
        if (m_left == 0) return false;
        --m_left;
        return Body(a, b) && Disc(a) && Disc(b);
    }

    // Emits the box whole and stops when a piece covers it.
    bool Covered() {
        Contour({{m_box.x0, m_box.y0}, {m_box.x1, m_box.y0}, {m_box.x1, m_box.y1}, {m_box.x0, m_box.y1}});
        return false;
    }

    void Contour(const std::vector<Point>& points) {
        if (points.size() < 3) return;
        m_out.MoveTo(points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) m_out.LineTo(points[i].x, points[i].y);
        m_out.Close();
    }

    std::vector<Point> BoxCorners() const {
        return {{m_box.x0, m_box.y0}, {m_box.x1, m_box.y0}, {m_box.x1, m_box.y1}, {m_box.x0, m_box.y1}};
    }

    // The box cut to the rectangle the segment sweeps (the part between its two ends).
    bool Body(Point a, Point b) {
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!(length > 0)) return true;
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        // Half-planes f(q) <= 0.
        struct Plane {
            double nx, ny, limit;  // (q - a) . n <= limit
        };
        const Plane planes[] = {{-uy, ux, m_r}, {uy, -ux, m_r}, {-ux, -uy, 0}, {ux, uy, length}};
        std::vector<Point> poly = BoxCorners();
        bool cut = false;
        for (const Plane& pl : planes) {
            std::vector<Point> next;
            const auto f = [&](const Point& q) { return (q.x - a.x) * pl.nx + (q.y - a.y) * pl.ny - pl.limit; };
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const Point& p = poly[i];
                const Point& q = poly[(i + 1) % poly.size()];
                const double fp = f(p), fq = f(q);
                if (fp <= 0) next.push_back(p);
                if ((fp < 0 && fq > 0) || (fp > 0 && fq < 0)) {
                    const double t = fp / (fp - fq);
                    next.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
                }
                if (fp > 0) cut = true;
            }
            poly = std::move(next);
            if (poly.empty()) return true;
        }
        if (!cut) return Covered();
        Contour(poly);
        return true;
    }

    // The box cut to the disc around `c`.
    bool Disc(Point c) {
        if (m_last_disc && m_last_disc->x == c.x && m_last_disc->y == c.y) return true;
        m_last_disc = c;
        const auto corners = BoxCorners();
        bool all_in = true;
        for (const Point& p : corners) all_in = all_in && std::hypot(p.x - c.x, p.y - c.y) <= m_r;
        if (all_in) return Covered();
        // The part of each side within the disc, its ends as lengths along it.
        std::vector<std::pair<Point, bool>> points;  // each point, and whether an arc follows it
        for (std::size_t i = 0; i < 4; ++i) {
            const Point& p = corners[i];
            const Point& q = corners[(i + 1) % 4];
            const double length = std::hypot(q.x - p.x, q.y - p.y);
            const double ux = (q.x - p.x) / length, uy = (q.y - p.y) / length;
            const double wx = p.x - c.x, wy = p.y - c.y;
            const double foot = -(wx * ux + wy * uy);
            const double h = std::fabs(wx * uy - wy * ux);
            if (!(h < m_r)) {
                if (!points.empty()) points.back().second = true;
                continue;
            }
            const double half = std::sqrt(m_r - h) * std::sqrt(m_r + h);
            const double s = std::max(0.0, foot - half), e = std::min(length, foot + half);
            if (!(s <= e)) {
                if (!points.empty()) points.back().second = true;
                continue;
            }
            points.push_back({{p.x + s * ux, p.y + s * uy}, false});
            points.push_back({{p.x + e * ux, p.y + e * uy}, e < length});
        }
        if (points.empty()) {
            // The disc within the box whole, or apart from it.
            if (!m_box.Holds(c.x, c.y)) return true;
            std::vector<Point> circle;
            Arc(c, {c.x + m_r, c.y}, 2 * M_PI, circle);
            Contour(circle);
            return true;
        }
        std::vector<Point> contour;
        for (std::size_t i = 0; i < points.size(); ++i) {
            contour.push_back(points[i].first);
            if (!points[i].second) continue;
            const Point& from = points[i].first;
            const Point& to = points[(i + 1) % points.size()].first;
            const double fx = from.x - c.x, fy = from.y - c.y, tx = to.x - c.x, ty = to.y - c.y;
            double angle = std::atan2(fx * ty - fy * tx, fx * tx + fy * ty);
            if (angle < 0) angle += 2 * M_PI;
            Arc(c, from, angle, contour);
        }
        Contour(contour);
        return true;
    }

    // The points on the circle around `c` strictly after `from`, turning by `angle` the way
    // the box's corners run.
    void Arc(Point c, Point from, double angle, std::vector<Point>& out) const {
        if (m_straight || !(angle > 0)) return;
        const double step = 2 * std::acos(std::max(-1.0, 1 - kTolerance / m_r));
        const std::size_t n = std::min<std::size_t>(kMaxArcPoints, static_cast<std::size_t>(std::ceil(angle / step)));
        const double start = std::atan2(from.y - c.y, from.x - c.x);
        // An arc of more than half a turn whose middle is not in the box is a rounding of one
        // of nearly none: the chord stands for it.
        if (angle > M_PI) {
            const double mid = start + angle / 2;
            if (!m_box.Grown(1).Holds(c.x + m_r * std::cos(mid), c.y + m_r * std::sin(mid))) return;
        }
        for (std::size_t k = 1; k < n; ++k) {
            const double t = start + angle * static_cast<double>(k) / static_cast<double>(n);
            out.push_back({Clamp(c.x + m_r * std::cos(t), m_box.x0, m_box.x1), Clamp(c.y + m_r * std::sin(t), m_box.y0, m_box.y1)});
        }
    }

    double m_r;
    DeviceBox m_box;
    PathSink& m_out;
    std::size_t m_left;
    bool m_straight = false;
    std::optional<Point> m_last_disc;
};

}  // namespace

void WideStroke(const std::vector<DeviceSegment>& segments, double radius, DeviceBox box, PathSink& out,
                std::size_t max_pieces) {
    Pieces pieces(radius, box, out, max_pieces);
    for (const DeviceSegment& s : segments) {
        if (!pieces.Segment(s)) return;
    }
}

}  // namespace vek::player::detail
