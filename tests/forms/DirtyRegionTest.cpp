// The region of a window that waits to be painted: what adding and cutting rectangles
// leaves, read as the set of pixels covered and the number of rectangles kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/forms/detail/DirtyRegion.h"

namespace vek::forms::detail {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Right and bottom edges are left out, so {0, 0, 2, 1} gives (0,0) and (1,0), and an empty
// rectangle gives nothing. A pixel covered twice is in the set once: overlaps and the way an area
// is split don't show here, which is why the tests also look at Overlap and at the number of
// rectangles.
Pixels PixelsOf(const std::vector<gfx::Rect>& rects) {
    Pixels out;
    for (const gfx::Rect& r : rects) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) out.insert({x, y});
        }
    }
    return out;
}

// Looks at each pair once, j starting after i so that a rectangle is never held against itself.
// Rectangles that only share an edge or a corner have an empty intersection and don't count.
bool Overlap(const std::vector<gfx::Rect>& rects) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            if (!rects[i].Intersect(rects[j]).IsEmpty()) return true;
        }
    }
    return false;
}

// One call on the region, kept as data so that a case can list its calls in order; the loop of the
// first test turns each into Add, Remove or Reset.
struct Step {
    enum Kind { kAdd, kRemove, kReset } kind;
    gfx::Rect rect;
};

Step Add(int l, int t, int r, int b) { return {Step::kAdd, {l, t, r, b}}; }
Step Cut(int l, int t, int r, int b) { return {Step::kRemove, {l, t, r, b}}; }
// The 40 by 30 window the cuts of the table start from. A case that begins with Add instead works
// on a region that was never reset.
Step All() { return {Step::kReset, {0, 0, 40, 30}}; }

TEST(DirtyRegionTest, AddingAndCuttingLeaveExactlyWhatWaits) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<gfx::Rect> covered;  // the pixels expected, as rectangles
        // Tells a joined area from the same pixels kept in pieces: two 10 by 10 squares side by
        // side must give 1, not 2, though the pixels are the same either way.
        std::size_t rects;
    };
    // Adds that overlap grow to their common box, so pixels nobody added may wait too: {0, 0, 10,
    // 10} with {5, 5, 15, 15} gives {0, 0, 15, 15}. In the bridge case {3, 3, 22, 22} meets both
    // ends, their box is {0, 0, 25, 25}, and the small rectangle at 10 falls inside it, so one is
    // left of four.
    const Case cases[] = {
        {"nothing", {}, {}, 0},
        {"an empty add", {Add(5, 5, 5, 9)}, {}, 0},
        {"the whole window", {All()}, {{0, 0, 40, 30}}, 1},
        {"a band cut from the middle", {All(), Cut(0, 10, 40, 20)}, {{0, 0, 40, 10}, {0, 20, 40, 30}}, 2},
        {"a column cut from the middle", {All(), Cut(15, 0, 25, 30)}, {{0, 0, 15, 30}, {25, 0, 40, 30}}, 2},
        {"a hole in the middle",
         {All(), Cut(10, 10, 30, 20)},
         {{0, 0, 40, 10}, {0, 10, 10, 20}, {30, 10, 40, 20}, {0, 20, 40, 30}},
         4},
        {"the top left corner", {All(), Cut(0, 0, 10, 10)}, {{10, 0, 40, 10}, {0, 10, 40, 30}}, 2},
        {"the bottom right corner", {All(), Cut(30, 20, 40, 30)}, {{0, 0, 40, 20}, {0, 20, 30, 30}}, 2},
        {"a cut reaching past the window", {All(), Cut(-5, -5, 20, 50)}, {{20, 0, 40, 30}}, 1},
        {"a cut that misses", {All(), Cut(50, 50, 60, 60)}, {{0, 0, 40, 30}}, 1},
        {"everything cut", {All(), Cut(0, 0, 40, 30)}, {}, 0},
        {"the hole painted again", {All(), Cut(10, 10, 30, 20), Add(10, 10, 30, 20)}, {{0, 0, 40, 30}}, 1},
        {"the band painted again", {All(), Cut(0, 10, 40, 20), Add(0, 10, 40, 20)}, {{0, 0, 40, 30}}, 1},
        {"two overlapping adds become their box", {Add(0, 0, 10, 10), Add(5, 5, 15, 15)}, {{0, 0, 15, 15}}, 1},
        {"a rect inside another", {Add(0, 0, 10, 10), Add(2, 2, 4, 4)}, {{0, 0, 10, 10}}, 1},
        {"apart adds stay apart", {Add(0, 0, 10, 10), Add(20, 0, 30, 10)}, {{0, 0, 10, 10}, {20, 0, 30, 10}}, 2},
        {"touching at a corner stay apart", {Add(0, 0, 10, 10), Add(10, 10, 20, 20)},
         {{0, 0, 10, 10}, {10, 10, 20, 20}}, 2},
        {"side by side of one height join", {Add(0, 0, 10, 10), Add(10, 0, 20, 10)}, {{0, 0, 20, 10}}, 1},
        {"one above the other of one width join", {Add(0, 10, 10, 20), Add(0, 0, 10, 10)}, {{0, 0, 10, 20}}, 1},
        {"side by side of different heights stay apart", {Add(0, 0, 10, 10), Add(10, 0, 20, 5)},
         {{0, 0, 10, 10}, {10, 0, 20, 5}}, 2},
        {"a bridge joins both ends and what its box reaches",
         {Add(0, 0, 5, 5), Add(20, 20, 25, 25), Add(10, 10, 12, 12), Add(3, 3, 22, 22)},
         {{0, 0, 25, 25}},
         1},
        {"a cut after a join",
         {Add(0, 0, 10, 10), Add(5, 5, 15, 15), Cut(0, 0, 15, 5)},
         {{0, 5, 15, 15}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirtyRegion region;
        for (const Step& s : c.steps) {
            if (s.kind == Step::kAdd) region.Add(s.rect);
            else if (s.kind == Step::kRemove) region.Remove(s.rect);
            else region.Reset(s.rect);
        }
        // Compared as pixels, so a case may list its rectangles in another order or split than the
        // region keeps them.
        EXPECT_EQ(PixelsOf(region.Rects()), PixelsOf(c.covered));
        EXPECT_EQ(region.Rects().size(), c.rects);
        EXPECT_EQ(region.IsEmpty(), c.covered.empty());
        EXPECT_FALSE(Overlap(region.Rects()));
    }
}

TEST(DirtyRegionTest, PastTheBoundTheListBecomesItsBoundingBox) {
    DirtyRegion region;
    // Each square starts 10 to the right of the last and is 4 wide, so no two meet or share a side
    // and none is joined before the bound is reached.
    for (std::size_t i = 0; i < DirtyRegion::kMaxRects; ++i) {
        region.Add(gfx::Rect::FromXYWH(static_cast<int>(i) * 10, static_cast<int>(i) * 5, 4, 4));
    }
    ASSERT_EQ(region.Rects().size(), DirtyRegion::kMaxRects) << "up to the bound each rectangle is kept";
    region.Add({100, 100, 102, 102});
    ASSERT_EQ(region.Rects().size(), 1u);
    // The box runs from the first square's corner to the end of the one just added. This holds
    // while kMaxRects is at most 10: an eleventh square would start at x 100 and end at 104, past
    // 102.
    EXPECT_EQ(region.Rects()[0], (gfx::Rect{0, 0, 102, 102}));
}

TEST(DirtyRegionTest, CuttingHolesPastTheBoundLosesNothingThatWaits) {
    // Each hole in the middle of a rectangle splits it in four; past the bound the pieces
    // become one box, which may paint a cut part again but never loses a waiting pixel.
    DirtyRegion region;
    region.Reset({0, 0, 100, 100});
    Pixels expected = PixelsOf({{0, 0, 100, 100}});
    bool bounded = false;
    // Five holes down the diagonal, at 5, 25, 45, 65 and 85, the last ending at 90. A hole inside
    // one piece puts four in its place, three more than before: 1, 4, 7, 10 and so on until the
    // bound.
    for (int x = 5; x < 100; x += 20) {
        const gfx::Rect hole{x, x, x + 5, x + 5};
        const std::size_t before = region.Rects().size();
        region.Remove(hole);
        // The exact answer, kept apart from the region: it goes on losing each hole even after the
        // region has become a box.
        for (const auto& p : PixelsOf({hole})) expected.erase(p);
        const Pixels now = PixelsOf(region.Rects());
        // A hole in the middle of a piece only adds rectangles, so a smaller count means the list
        // was made into a box. The flag stays set, since the box may hold pixels of earlier holes
        // and exact equality can't be asked again.
        if (region.Rects().size() < before) bounded = true;
        if (!bounded) {
            EXPECT_EQ(now, expected) << "below the bound the hole at " << x << " is cut exactly";
        }
        // std::includes needs both ranges sorted, which sets give. Extra pixels in `now` pass; one
        // missing from it fails.
        EXPECT_TRUE(std::includes(now.begin(), now.end(), expected.begin(), expected.end())) << "after the hole at " << x;
        EXPECT_LE(region.Rects().size(), DirtyRegion::kMaxRects);
        EXPECT_FALSE(Overlap(region.Rects()));
    }
    // Without this the test would pass even if the holes never reached the bound.
    EXPECT_TRUE(bounded);
}

TEST(DirtyRegionTest, WithinAndIntersectsSeeOnlyTheWaitingParts) {
    DirtyRegion region;
    region.Reset({0, 0, 40, 30});
    // Leaves a ring around the hole, its left part ending at x 10. So {5, 12, 15, 18} below keeps
    // only columns 5 to 9, giving {5, 12, 10, 18}.
    region.Remove({10, 10, 30, 20});
    struct Case {
        gfx::Rect rect;
        bool intersects;
        std::vector<gfx::Rect> within;
    };
    const Case cases[] = {
        {{12, 12, 28, 18}, false, {}},                                  // inside the painted hole
        {{10, 10, 30, 20}, false, {}},                                  // exactly the hole
        {{5, 12, 15, 18}, true, {{5, 12, 10, 18}}},                     // across the hole's left edge
        {{0, 0, 40, 30}, true, {{0, 0, 40, 10}, {0, 10, 10, 20}, {30, 10, 40, 20}, {0, 20, 40, 30}}},
        {{45, 0, 50, 5}, false, {}},                                    // outside the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom);
        EXPECT_EQ(region.Intersects(c.rect), c.intersects);
        EXPECT_EQ(PixelsOf(region.Within(c.rect)), PixelsOf(c.within));
    }
}

}  // namespace
}  // namespace vek::forms::detail
