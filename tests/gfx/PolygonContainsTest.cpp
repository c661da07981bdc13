// The polygon point test that answers without a region, against the region itself on the
// same outlines; and the filtered scaling of a bitmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::gfx {
namespace {

// Every pixel of the outline's box (and a margin) answers as Region::Contains does.
void ComeLaRegione(const std::vector<Point>& pts, FillMode mode, const char* nome) {
    const Region rgn = Region::FromPolygon(pts, mode);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!pts.empty()) {
        x0 = x1 = pts[0].x;
        y0 = y1 = pts[0].y;
    }
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    for (int y = y0 - 2; y <= y1 + 2; ++y) {
        for (int x = x0 - 2; x <= x1 + 2; ++x) {
            ASSERT_EQ(PolygonContains(pts, {x, y}, mode), rgn.Contains({x, y})) << nome << " at " << x << "," << y;
        }
    }
}

TEST(PolygonContainsTest, AnswersAsTheRegionOnTheSameOutlines) {
    struct Case {
        const char* nome;
        std::vector<Point> pts;
    } cases[] = {
        {"rectangle", {{10, 20}, {110, 20}, {110, 70}, {10, 70}}},
        {"rectangle from its far corner", {{110, 70}, {10, 70}, {10, 20}, {110, 20}}},
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}},
        {"slopes", {{3, 1}, {40, 7}, {33, 29}, {12, 35}, {-4, 18}}},
        {"self-crossing bow tie", {{0, 0}, {30, 30}, {30, 0}, {0, 30}}},
        {"pentagram", {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}}},
        {"horizontal edges and a spike", {{0, 0}, {20, 0}, {20, 10}, {21, 30}, {19, 10}, {0, 10}}},
        {"two points", {{0, 0}, {10, 10}}},
        {"one point", {{0, 0}}},
        {"a line back and forth", {{0, 0}, {10, 10}, {0, 0}}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        ComeLaRegione(c.pts, FillMode::Alternate, c.nome);
        ComeLaRegione(c.pts, FillMode::Winding, c.nome);
    }
}

TEST(PolygonContainsTest, AnswersAsTheRegionOnRandomOutlines) {
    std::mt19937 rng(2002);
    std::uniform_int_distribution<int> coord(-5, 60);
    std::uniform_int_distribution<int> count(3, 12);
    for (int k = 0; k < 200; ++k) {
        std::vector<Point> pts(static_cast<std::size_t>(count(rng)));
        for (Point& p : pts) p = {coord(rng), coord(rng)};
        ComeLaRegione(pts, FillMode::Alternate, "random");
    }
}

TEST(PolygonContainsTest, FarVerticesAreAnsweredWithoutOverflow) {
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const std::vector<Point> pts{{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    // The region keeps the rows within a million pixels of the origin; so does the test.
    EXPECT_TRUE(PolygonContains(pts, {0, 0}));
    EXPECT_TRUE(PolygonContains(pts, {-1000, 5000}));
    EXPECT_EQ(PolygonContains(pts, {0, 0}), Region::FromPolygon(pts).Contains({0, 0}));
    EXPECT_FALSE(PolygonContains({{0, lo}, {10, hi}, {0, hi}}, {hi, 0}));
}

TEST(ScaleFilteredTest, AShrinkAveragesAndKeepsFlatColours) {
    Bitmap src(100, 60, Rgb(200, 40, 10));
    EXPECT_EQ(ScaleFiltered(src, 50, 30).GetPixel(10, 10), Rgb(200, 40, 10));
    EXPECT_EQ(ScaleFiltered(src, 50, 30).Width(), 50);
    EXPECT_EQ(ScaleFiltered(src, 50, 30).Height(), 30);
    // Alternate black and white columns shrink to grey, not to one of the two.
    Bitmap righe(64, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) righe.SetPixel(x, y, x % 2 ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
    const Color g = ScaleFiltered(righe, 16, 4).GetPixel(8, 2);
    EXPECT_GT(RedOf(g), 90);
    EXPECT_LT(RedOf(g), 165);
    EXPECT_EQ(g >> 24, 0u);
    EXPECT_TRUE(ScaleFiltered(src, 0, 10).IsEmpty());
    EXPECT_TRUE(ScaleFiltered(Bitmap(), 10, 10).IsEmpty());
}

}  // namespace
}  // namespace vek::gfx
