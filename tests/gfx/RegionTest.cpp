// Regions: the edge rule of point tests, polygons under both fill rules, combining.
#include <gtest/gtest.h>

#include "platform/gfx/Gfx.h"

namespace vek::gfx {
namespace {

using Combine = Region::Combine;

// The right and bottom edges are exclusive: for {10, 20, 30, 40} the last pixel inside is (29,
// 39), while (30, 20) and (10, 40) are outside. Two rectangles that share an edge thus share no
// pixel.
TEST(RegionTest, RectangleHoldsItsLeftAndTopEdgesOnly) {
    Region r = Region::FromRect({10, 20, 30, 40});
    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},  {{29, 39}, true},  {{30, 20}, false}, {{10, 40}, false},
        {{9, 25}, false},  {{15, 19}, false}, {{20, 30}, true},  {{29, 40}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(r.Bounds(), (Rect{10, 20, 30, 40}));
}

TEST(RegionTest, PolygonRegionMatchesTheRectangleItTraces) {
    Region poly = Region::FromPolygon({{10, 20}, {30, 20}, {30, 40}, {10, 40}});
    Region rect = Region::FromRect({10, 20, 30, 40});
    // Scans five pixels beyond each side, so a polygon that spills over its outline is caught as
    // well as one that falls short.
    for (int y = 15; y < 45; ++y)
        for (int x = 5; x < 35; ++x) ASSERT_EQ(poly.Contains({x, y}), rect.Contains({x, y})) << x << "," << y;
}

TEST(RegionTest, TriangleHoldsPixelsWhoseCentresAreInside) {
    Region tri = Region::FromPolygon({{0, 0}, {10, 0}, {0, 10}});
    EXPECT_TRUE(tri.Contains({0, 0}));
    EXPECT_TRUE(tri.Contains({8, 0}));   // centre (8.5, 0.5): x + y = 9 < 10
    EXPECT_FALSE(tri.Contains({9, 0}));  // centre (9.5, 0.5): on the far side of the slope
    // The centre (4.5, 4.5) sums to 9, below 10; that of (5, 5) sums to 11, beyond the slope.
    EXPECT_TRUE(tri.Contains({4, 4}));
    EXPECT_FALSE(tri.Contains({5, 5}));
    EXPECT_FALSE(tri.Contains({-1, 0}));
    EXPECT_EQ(tri.Bounds(), (Rect{0, 0, 9, 9}));  // (9, 0) and (0, 9) have their centres outside
}

TEST(RegionTest, OverlappingLoopsDifferByFillMode) {
    // The same square traced twice: alternate cancels it out, winding keeps it.
    std::vector<Point> twice{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // A pixel inside lies within two loops running the same way. Alternate counts crossings and
    // finds an even number, so outside; winding adds up directions and gets two turns, not zero,
    // so inside.
    EXPECT_TRUE(Region::FromPolygon(twice, FillMode::Alternate).IsEmpty());
    EXPECT_TRUE(Region::FromPolygon(twice, FillMode::Winding).Contains({2, 2}));
}

TEST(RegionTest, CombineOperations) {
    // Two overlapping squares: A = [0,4) x [0,4), B = [2,6) x [2,6).
    struct Case {
        Combine op;
        // Expected answers at (1, 1), (3, 3) and (5, 5), which lie in A alone, in both squares and
        // in B alone.
        bool a_only, both, b_only;
    } cases[] = {
        {Combine::And, false, true, false},
        {Combine::Or, true, true, true},
        {Combine::Xor, true, false, true},
        {Combine::Diff, true, false, false},
        {Combine::Copy, false, true, true},  // becomes a copy of B
    };
    for (const Case& c : cases) {
        Region r = Region::FromRect({0, 0, 4, 4});
        // A is the region being changed, which matters for Diff (A without B) and Copy (A is
        // replaced).
        r.CombineWith(Region::FromRect({2, 2, 6, 6}), c.op);
        EXPECT_EQ(r.Contains({1, 1}), c.a_only) << static_cast<int>(c.op);
        EXPECT_EQ(r.Contains({3, 3}), c.both) << static_cast<int>(c.op);
        EXPECT_EQ(r.Contains({5, 5}), c.b_only) << static_cast<int>(c.op);
        // (5, 1) is in neither square but inside their common bounding box, so a result widened to
        // its bounds fails here.
        EXPECT_FALSE(r.Contains({5, 1}));
    }
}

TEST(RegionTest, RectsCoverTheRegionWithoutOverlap) {
    Region r = Region::FromRect({0, 0, 4, 4});
    r.CombineWith(Region::FromRect({2, 2, 6, 6}), Combine::Or);
    int area = 0;
    // An overlap between the rectangles would be counted twice and push the sum above 28; a gap
    // would leave it below.
    for (const Rect& rc : r.Rects()) area += rc.Width() * rc.Height();
    EXPECT_EQ(area, 16 + 16 - 4);
    EXPECT_EQ(r.Bounds(), (Rect{0, 0, 6, 6}));
}

TEST(RegionTest, DiffToNothingIsEmptyAndOffsetMoves) {
    Region r = Region::FromRect({0, 0, 4, 4});
    // Taken before the Diff and used after it: emptying r must leave the copy whole, ready to be
    // moved from (0, 0) to (10, 5).
    Region copy = r;
    r.CombineWith(copy, Combine::Diff);
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.Bounds(), Rect{});
    copy.Offset(10, 5);
    EXPECT_TRUE(copy.Contains({10, 5}));
    EXPECT_FALSE(copy.Contains({0, 0}));
    EXPECT_TRUE(Region().IsEmpty());
    // Two points enclose no area, so the outline gives an empty region and no error.
    EXPECT_TRUE(Region::FromPolygon({{0, 0}, {5, 5}}).IsEmpty());
}

}  // namespace
}  // namespace vek::gfx

namespace vek::gfx {
namespace {

// Random rectangles and triangles combined at random agree, pixel by pixel, with the
// same operations done on plain sets of pixels.
TEST(RegionTest, CombiningAgreesWithPixelSets) {
    // A fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::uint32_t seed = 7;
    auto next = [&](int n) {
        // Unsigned arithmetic wraps by definition. The result uses the upper 16 bits, since the
        // low bits of such a generator repeat after short periods; n must be positive.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % n);
    };
    constexpr int kSize = 24;
    for (int round = 0; round < 60; ++round) {
        Region r;
        std::vector<bool> set(kSize * kSize, false);
        for (int step = 0; step < 5; ++step) {
            Region shape;
            if (next(2) == 0) {
                int l = next(kSize), t = next(kSize);
                // The extent is at most kSize - l, so the right edge never passes kSize: with l =
                // 20 the width is 0 to 4. Zero width or height is possible, which brings empty
                // shapes into the mix.
                shape = Region::FromRect({l, t, l + next(kSize - l + 1), t + next(kSize - t + 1)});
            } else {
                shape = Region::FromPolygon({{next(kSize), next(kSize)}, {next(kSize), next(kSize)}, {next(kSize), next(kSize)}},
                                            next(2) ? FillMode::Winding : FillMode::Alternate);
            }
            // Relies on the five operations being numbered 0 to 4; the chain below treats whatever
            // is not And, Or, Xor or Diff as Copy.
            auto op = static_cast<Combine>(next(5));
            r.CombineWith(shape, op);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    // The set takes the shape's pixels from Contains itself, so this test checks
                    // the combining and not how shapes are filled. It starts all false, matching
                    // the empty region r.
                    bool a = set[y * kSize + x], b = shape.Contains({x, y});
                    bool v = op == Combine::And ? a && b : op == Combine::Or ? a || b : op == Combine::Xor ? a != b
                             : op == Combine::Diff ? a && !b : b;
                    set[y * kSize + x] = v;
                }
        }
        // Compared once after five operations, so an error in an early step shows only if the
        // later ones do not hide it.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) ASSERT_EQ(r.Contains({x, y}), set[y * kSize + x]) << round << ": " << x << "," << y;
    }
}

}  // namespace
}  // namespace vek::gfx
