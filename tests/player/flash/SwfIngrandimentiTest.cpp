// A clip holding a shape with an outline, grown by a fifth each frame for 250 frames: far
// past the stage the drawing costs little, and what shows where is still right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CpuTime.h"
#include "player/flash/ZoomMovies.h"

namespace vek::player::test {
namespace {

// An outline's piece in pixels, a straight one with its control point halfway.
struct Piece {
    double x0, y0, cx, cy, x1, y1;
    bool straight;
    void At(double t, double& x, double& y) const {
        const double u = 1 - t;
        x = u * u * x0 + 2 * u * t * cx + t * t * x1;
        y = u * u * y0 + 2 * u * t * cy + t * t * y1;
    }
    double Distance(double px, double py) const {
        const auto d = [&](double t) {  // squared
            double x, y;
            At(t, x, y);
            return (x - px) * (x - px) + (y - py) * (y - py);
        };
        if (straight) {
            const double dx = x1 - x0, dy = y1 - y0;
            return std::sqrt(d(std::clamp(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0)));
        }
        // The nearest of 17 points, then narrowed down around it (a quadratic's distance has
        // one minimum within so short a stretch).
        int best = 0;
        double best_d = d(0);
        for (int i = 1; i <= 16; ++i) {
            if (const double di = d(i / 16.0); di < best_d) {
                best = i;
                best_d = di;
            }
        }
        double lo = std::max(0.0, (best - 1) / 16.0), hi = std::min(1.0, (best + 1) / 16.0);
        for (int k = 0; k < 45; ++k) {
            const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
            if (d(a) < d(b)) {
                hi = b;
            } else {
                lo = a;
            }
        }
        return std::sqrt(d((lo + hi) / 2));
    }
    // The signed count of times the piece crosses the ray from (px, py) to the right.
    int Crossings(double px, double py) const {
        const double a = y0 - 2 * cy + y1, b = 2 * (cy - y0), c = y0 - py;
        double ts[2] = {NAN, NAN};
        if (std::fabs(a) < 1e-12 * (std::fabs(b) + std::fabs(c) + 1e-300)) {
            if (b != 0) ts[0] = -c / b;
        } else if (const double disc = b * b - 4 * a * c; disc >= 0) {
            ts[0] = (-b - std::sqrt(disc)) / (2 * a);
            ts[1] = (-b + std::sqrt(disc)) / (2 * a);
        }
        int n = 0;
        for (const double t : ts) {
            if (!(t >= 0 && t < 1)) continue;
            double x, y;
            At(t, x, y);
            const double dy = 2 * (1 - t) * (cy - y0) + 2 * t * (y1 - cy);
            if (x > px && dy != 0) n += dy > 0 ? 1 : -1;
        }
        return n;
    }
};

std::vector<Piece> PiecesOf(const ZoomOutline& o) {
    std::vector<Piece> pieces;
    double x = o.x / 20.0, y = o.y / 20.0;
    for (const ZoomEdge& e : o.edges) {
        const double x1 = e.x / 20.0, y1 = e.y / 20.0;
        pieces.push_back({x, y, e.curve ? e.cx / 20.0 : (x + x1) / 2, e.curve ? e.cy / 20.0 : (y + y1) / 2, x1, y1, !e.curve});
        x = x1;
        y = y1;
    }
    return pieces;
}

// What the pixel at (x, y) shows with the shape scaled `s` about the stage's centre, its
// outline `s` pixels either side of its border; nullopt within `margin` pixels of an edge.
// Worked out in the shape's own pixels, which hold the precision at any scale.
std::optional<std::uint32_t> Expected(const std::vector<Piece>& pieces, double s, int x, int y, double margin) {
    const double px = (x + 0.5 - 100) / s, py = (y + 0.5 - 50) / s;
    int winding = 0;
    std::vector<std::pair<double, const Piece*>> by_gap;  // nearest first, by their hulls
    for (const Piece& p : pieces) {
        winding += p.Crossings(px, py);
        by_gap.push_back({std::max({std::min({p.x0, p.cx, p.x1}) - px, px - std::max({p.x0, p.cx, p.x1}),
                                    std::min({p.y0, p.cy, p.y1}) - py, py - std::max({p.y0, p.cy, p.y1}), 0.0}),
                          &p});
    }
    std::sort(by_gap.begin(), by_gap.end());
    double near = INFINITY;
    for (const auto& [gap, p] : by_gap) {
        if (gap >= near) break;
        near = std::min(near, p->Distance(px, py));
    }
    const double edge = near * s, half = s;  // the outline's half width in pixels
    if (std::fabs(edge - half) < margin) return std::nullopt;
    if (edge < half) return Rgb(kOutline);
    return winding != 0 ? Rgb(kGreen) : Rgb(kBack);
}

TEST(SwfIngrandimentiTest, AnOutlinedShapeGrownWithoutEndDrawsEachFrameQuicklyAndRight) {
    const struct {
        const char* what;
        ZoomOutline outline;
    } shapes[] = {
        {"a box around the origin", BoxOutline({-20, -15, 20, 15})},
        {"a box from a corner at the origin", BoxOutline({0, 0, 40, 30})},
        {"a box whose outline's inner border runs through the origin", BoxOutline({-1, -30, 40, 30})},
        {"a circle through the origin", CircleOutline(40, 0, 40)},
    };
    double seconds = 0;
    for (const int version : {5, 6}) {
        for (const auto& c : shapes) {
            const std::vector<Piece> pieces = PiecesOf(c.outline);
            Scena movie(ZoomMovie(c.outline, version));
            for (int frame = 1; frame <= 250; ++frame) {
                movie.Tick();
                const double s = std::stod(movie.Var("c._xscale")) / 100;
                const double start = vek::test::ThreadCpuSeconds();
                const gfx::Bitmap bmp = movie.Frame();
                seconds += vek::test::ThreadCpuSeconds() - start;
                // Past about 1e13 the positions in pixels are no surer than this.
                const double margin = 1.5 + s * 1e-13;
                int wrong = 0;
                std::ostringstream first;
                for (int y = 1; y < 100; y += 12) {
                    for (int x = 2; x < 200; x += 12) {
                        const auto want = Expected(pieces, s, x, y, margin);
                        const std::uint32_t got = bmp.Row(y)[x] & 0xFFFFFF;
                        if (want && got != *want && wrong++ == 0) {
                            first << "(" << x << ", " << y << ") " << std::hex << got << " for " << *want;
                        }
                    }
                }
                ASSERT_EQ(wrong, 0) << c.what << ", Flash " << version << ", frame " << frame << ", scaled " << s
                                    << ": first " << first.str();
            }
        }
    }
    // Drawn in 0.05-0.1 s of CPU, 1.5-2.5 s under the sanitizers; an outline stroked point by
    // point took seconds for a single frame from about 1e13 % on, and minutes for the first
    // box alone.
    EXPECT_LT(seconds, vek::test::CpuBound(1.0, 25.0)) << "CPU seconds for 2000 frames";
}

}  // namespace
}  // namespace vek::player::test
