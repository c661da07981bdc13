// The pixel rules of drawing on a bitmap: end points, corners, styles, clip and origin.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GfxTestUtil.h"
#include "platform/gfx/Gfx.h"

namespace vek::gfx {
namespace {

using test::Rows;
using Pic = std::vector<std::string>;

// A new bitmap is black by default, on which black drawing could not be seen; on white, untouched
// pixels print as '.'.
Bitmap White(int w, int h) { return Bitmap(w, h, Rgb(255, 255, 255)); }

struct LineCase {
    int x1, y1, x2, y2;
    Pic expected;
};

// The start is painted and the end is not, so the same segment drawn backwards covers other
// pixels: 4 to 0 paints columns 4 to 1. In the last case the exact halves stay on the earlier row:
// at x = 1 the height is 0.5 and row 0 is used, at x = 3 it is 1.5 and row 1 is used.
TEST(DcDrawTest, LineLeavesOutItsEndPoint) {
    const LineCase cases[] = {
        {0, 0, 4, 0, {"####.", ".....", ".....", ".....", "....."}},
        {4, 1, 0, 1, {".....", ".####", ".....", ".....", "....."}},
        {2, 0, 2, 3, {"..#..", "..#..", "..#..", ".....", "....."}},
        {0, 0, 4, 4, {"#....", ".#...", "..#..", "...#.", "....."}},
        {4, 0, 0, 4, {"....#", "...#.", "..#..", ".#...", "....."}},
        {1, 1, 1, 1, {".....", ".....", ".....", ".....", "....."}},  // nothing at all
        {0, 0, 4, 2, {"##...", "..##.", ".....", ".....", "....."}},
    };
    for (const LineCase& c : cases) {
        Bitmap bmp = White(5, 5);
        Dc dc(bmp);
        dc.Line(c.x1, c.y1, c.x2, c.y2, Rgb(0, 0, 0));
        EXPECT_EQ(Rows(bmp), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST(DcDrawTest, EveryLineIsConnectedAndStopsOneShortOfItsEnd) {
    // The end point visits all 81 pixels of the bitmap, so each direction and slope from the
    // centre is met, including the line of no length.
    for (int x2 = 0; x2 < 9; ++x2) {
        for (int y2 = 0; y2 < 9; ++y2) {
            Bitmap bmp = White(9, 9);
            Dc dc(bmp);
            dc.Line(4, 4, x2, y2, Rgb(0, 0, 0));
            int count = 0;
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x) count += bmp.GetPixel(x, y) == Rgb(0, 0, 0);
            // A line takes one pixel for each step along its longer axis. To (8, 6) that is max(4,
            // 2) = 4; to (4, 4) it is none.
            EXPECT_EQ(count, std::max(std::abs(x2 - 4), std::abs(y2 - 4))) << x2 << "," << y2;
            EXPECT_EQ(bmp.GetPixel(x2, y2), Rgb(255, 255, 255));
            // When both ends coincide the centre is the end point and stays white, so it is tested
            // as a start only for real lines.
            if (x2 != 4 || y2 != 4) {
                EXPECT_EQ(bmp.GetPixel(4, 4), Rgb(0, 0, 0));
            }
        }
    }
}

TEST(DcDrawTest, DottedLineAlternatesPixelsFromTheStart) {
    Bitmap bmp = White(8, 1);
    Dc dc(bmp);
    // The end at 8 is left out, and the even columns 0 to 6 are drawn.
    dc.Line(0, 0, 8, 0, Rgb(0, 0, 0), 1, PenStyle::Dot);
    EXPECT_EQ(Rows(bmp), (Pic{"#.#.#.#."}));
}

TEST(DcDrawTest, FrameRectCornersAreInclusive) {
    Bitmap bmp = White(6, 5);
    Dc dc(bmp);
    // The frame lies inside the rectangle: right 5 and bottom 4 put its last column at 4 and its
    // last row at 3.
    dc.FrameRect({1, 1, 5, 4}, Rgb(255, 0, 0));
    EXPECT_EQ(Rows(bmp), (Pic{"......", ".rrrr.", ".r..r.", ".rrrr.", "......"}));
}

TEST(DcDrawTest, WideFrameGrowsInwards) {
    Bitmap bmp = White(6, 6);
    Dc dc(bmp);
    // Two pixels are taken from each side, so 6 - 2 * 2 leaves a 2 x 2 hollow.
    dc.FrameRect({0, 0, 6, 6}, Rgb(0, 0, 0), 2);
    EXPECT_EQ(Rows(bmp), (Pic{"######", "######", "##..##", "##..##", "######", "######"}));
}

// The two sides of a frame go down the rows together; each keeps to the clip on its own.
TEST(DcDrawTest, AClippedFrameDrawsWhatLiesInsideTheClipOfEachSide) {
    struct Case {
        Rect frame;
        Rect clip;
        int width;
        Pic expected;
    };
    const Rect all{0, 0, 8, 6};
    // The fifth clip falls wholly in the hollow and nothing may appear. In the last, the clip cuts
    // the outer column of each two-pixel side, leaving columns 1 and 6.
    const Case cases[] = {
        {{1, 1, 7, 5}, all, 1, {"........", ".rrrrrr.", ".r....r.", ".r....r.", ".rrrrrr.", "........"}},
        {{1, 1, 7, 5}, {0, 2, 8, 4}, 1, {"........", "........", ".r....r.", ".r....r.", "........", "........"}},
        {{1, 1, 7, 5}, {0, 0, 4, 6}, 1, {"........", ".rrr....", ".r......", ".r......", ".rrr....", "........"}},
        {{1, 1, 7, 5}, {5, 2, 8, 6}, 1, {"........", "........", "......r.", "......r.", ".....rr.", "........"}},
        {{1, 1, 7, 5}, {3, 2, 5, 4}, 1, {"........", "........", "........", "........", "........", "........"}},
        {all, all, 2, {"rrrrrrrr", "rrrrrrrr", "rr....rr", "rr....rr", "rrrrrrrr", "rrrrrrrr"}},
        {all, {1, 0, 7, 6}, 2, {".rrrrrr.", ".rrrrrr.", ".r....r.", ".r....r.", ".rrrrrr.", ".rrrrrr."}},
    };
    for (const Case& c : cases) {
        Bitmap bmp = White(8, 6);
        Dc dc(bmp);
        dc.SetClip(c.clip);
        dc.FrameRect(c.frame, Rgb(255, 0, 0), c.width);
        EXPECT_EQ(Rows(bmp), c.expected) << c.clip.left << "," << c.clip.top << " width " << c.width;
    }
}

TEST(DcDrawTest, DottedFrameRunsRoundTheCorners) {
    Bitmap bmp = White(4, 3);
    Dc dc(bmp);
    // The dot pattern is not restarted at a corner. The top row ends on a gap at (3, 0), so the
    // right side goes on with a dot at (3, 1).
    dc.FrameRect({0, 0, 4, 3}, Rgb(0, 0, 0), 1, PenStyle::Dot);
    // Perimeter clockwise from the top-left: 10 pixels, every other one drawn.
    EXPECT_EQ(Rows(bmp), (Pic{"#.#.", "...#", "#.#."}));
}

TEST(DcDrawTest, FillHonoursOriginAndClip) {
    Bitmap bmp = White(5, 4);
    Dc dc(bmp);
    dc.SetOrigin({1, 1});
    dc.SetClip({0, 0, 3, 5});  // device coordinates
    // The origin moves the fill to {1, 1, 11, 11}. The clip is not moved by it and cuts the fill
    // to columns 1 and 2; the bitmap's height ends it at row 3.
    dc.FillRect({0, 0, 10, 10}, Rgb(0, 0, 255));
    EXPECT_EQ(Rows(bmp), (Pic{".....", ".bb..", ".bb..", ".bb.."}));
    EXPECT_EQ(dc.GetPixel(0, 0), Rgb(0, 0, 255));  // read through the origin
    // Column 4 becomes 5 once the origin is added, one past the last column.
    EXPECT_EQ(dc.GetPixel(4, 0), 0xFFFFFFFFu);     // outside the bitmap
}

// Narrow and wide fills alike touch exactly the clipped rectangle, every row of it.
TEST(DcDrawTest, FillsOfEveryWidthCoverExactlyTheirClippedRectangle) {
    const Rect clip{3, 2, 37, 11};  // device coordinates
    // Widths 15 and 16 stand side by side so that a change of method between narrow and wide fills
    // would show. With the origin added, the single row falls on row 1, above the clip, and must
    // leave no trace.
    const Rect cases[] = {
        {5, 3, 6, 9},      // one pixel wide
        {0, 0, 15, 1},     // one row
        {2, 1, 17, 8},     // narrow
        {2, 1, 18, 8},     // wide
        {-20, -5, 60, 40}, // beyond the bitmap on every side
        {30, 0, 31, 20},   // a column reaching past the clip
        {10, 4, 10, 9},    // empty
    };
    for (const Rect& r : cases) {
        Bitmap bmp = White(40, 12);
        Dc dc(bmp);
        dc.SetOrigin({1, 1});
        dc.SetClip(clip);
        dc.FillRect(r, Rgb(0, 0, 255));
        // The expected area is worked out with rectangle arithmetic alone. The column {30, 0, 31,
        // 20} becomes {31, 1, 32, 21}, then {31, 2, 32, 11}.
        const Rect filled = r.Offset(1, 1).Intersect(clip);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 40; ++x) {
                const Color want = filled.Contains({x, y}) ? Rgb(0, 0, 255) : Rgb(255, 255, 255);
                // A fatal assertion ends the test at the first wrong pixel instead of reporting
                // hundreds.
                ASSERT_EQ(bmp.GetPixel(x, y), want) << r.left << "," << r.top << "," << r.right << "," << r.bottom
                                                    << " at " << x << "," << y;
            }
        }
    }
}

TEST(DcDrawTest, SetPixelOutsideClipIsDropped) {
    Bitmap bmp = White(3, 1);
    Dc dc(bmp);
    dc.SetClip({1, 0, 2, 1});
    // The loop starts and ends outside the bitmap, so writes beyond its edges and writes beyond
    // the clip are both dropped; column 1 alone passes.
    for (int x = -1; x < 4; ++x) dc.SetPixel(x, 0, Rgb(0, 0, 0));
    EXPECT_EQ(Rows(bmp), (Pic{".#."}));
    dc.ClearClip();
    dc.SetPixel(2, 0, Rgb(0, 0, 0));
    EXPECT_EQ(Rows(bmp), (Pic{".##"}));
}

TEST(DcDrawTest, InvertRectTwiceRestores) {
    Bitmap bmp = test::Picture({"r.", "gb"});
    Dc dc(bmp);
    // Inverting red gives cyan and inverting white gives black. The rectangle is one row high, so
    // the lower row must not change.
    dc.InvertRect({0, 0, 2, 1});
    EXPECT_EQ(bmp.GetPixel(0, 0), Rgb(0, 255, 255));
    EXPECT_EQ(bmp.GetPixel(1, 0), Rgb(0, 0, 0));
    dc.InvertRect({0, 0, 2, 1});
    EXPECT_EQ(Rows(bmp), (Pic{"r.", "gb"}));
}

TEST(DcDrawTest, FocusRectIsDottedAndDrawingItTwiceRemovesIt) {
    Bitmap bmp = White(5, 4);
    Dc dc(bmp);
    dc.DrawFocusRect({0, 0, 5, 4});
    // The ring has 14 pixels. Counted clockwise from the top-left corner, every other one is
    // drawn, and the even total lets the pattern close without two dots meeting.
    EXPECT_EQ(Rows(bmp), (Pic{"#.#.#", ".....", "#...#", ".#.#."}));
    // The dots toggle what lies under them, so the same call erases the rectangle, provided
    // nothing was drawn there in between.
    dc.DrawFocusRect({0, 0, 5, 4});
    EXPECT_EQ(Rows(bmp), (Pic{".....", ".....", ".....", "....."}));
}

TEST(DcDrawTest, PolygonFillsPixelCentresAndLeavesRightAndBottomEdgesOut) {
    Bitmap bmp = White(5, 5);
    Dc dc(bmp);
    // Centres at 1.5, 2.5 and 3.5 lie inside the square and 4.5 does not, which leaves 3 x 3
    // pixels. With no border colour, nothing is added at the edges.
    dc.Polygon({{1, 1}, {4, 1}, {4, 4}, {1, 4}}, Rgb(0, 0, 0), std::nullopt);
    EXPECT_EQ(Rows(bmp), (Pic{".....", ".###.", ".###.", ".###.", "....."}));
}

TEST(DcDrawTest, PolygonBorderClosesThePath) {
    Bitmap bmp = White(5, 5);
    Dc dc(bmp);
    // The path is given without repeating its first point, yet the left side is drawn. The border
    // also takes column 4 and row 4, which a fill alone leaves out.
    dc.Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, Rgb(0, 0, 255), Rgb(0, 0, 0));
    EXPECT_EQ(Rows(bmp), (Pic{"#####", "#bbb#", "#bbb#", "#bbb#", "#####"}));
}

TEST(DcDrawTest, StarFillDependsOnTheFillMode) {
    // A five-pointed star: the centre is inside with winding, outside with alternate.
    std::vector<Point> star{{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    Bitmap alt = White(21, 21), wind = White(21, 21);
    Dc(alt).Polygon(star, Rgb(0, 0, 0), std::nullopt, FillMode::Alternate);
    Dc(wind).Polygon(star, Rgb(0, 0, 0), std::nullopt, FillMode::Winding);
    // The path goes round the centre twice. Alternate counts an even number as outside, while
    // winding accepts anything but zero. The tip at (10, 3) is circled once, so it is filled in
    // alternate mode too.
    EXPECT_EQ(alt.GetPixel(10, 10), Rgb(255, 255, 255));
    EXPECT_EQ(wind.GetPixel(10, 10), Rgb(0, 0, 0));
    EXPECT_EQ(alt.GetPixel(10, 3), Rgb(0, 0, 0));  // a point of the star
}

TEST(DcDrawTest, EllipseIsSymmetricAndOutlined) {
    Bitmap bmp = White(7, 7);
    Dc dc(bmp);
    dc.Ellipse({0, 0, 7, 7}, Rgb(0, 0, 255), Rgb(0, 0, 0));
    Pic rows = Rows(bmp);
    for (int y = 0; y < 7; ++y) {
        EXPECT_EQ(rows[y], std::string(rows[y].rbegin(), rows[y].rend()));  // left-right symmetric
        // Row 3 is its own mirror; the others pair up as 0 with 6, 1 with 5 and 2 with 4.
        EXPECT_EQ(rows[y], rows[6 - y]);                                     // top-bottom symmetric
    }
    EXPECT_EQ(rows[3][0], '#');
    EXPECT_EQ(rows[3][3], 'b');
    EXPECT_EQ(rows[0][0], '.');
}

TEST(DcDrawTest, FillRegionPaintsOnlyTheRegion) {
    Bitmap bmp = White(4, 2);
    Region rgn = Region::FromRect({0, 0, 4, 2});
    // Taking out columns 1 and 2 of the top row leaves a region that is no longer one rectangle,
    // so painting its bounds would fail the test.
    rgn.CombineWith(Region::FromRect({1, 0, 3, 1}), Region::Combine::Diff);
    Dc(bmp).FillRegion(rgn, Rgb(255, 0, 0));
    EXPECT_EQ(Rows(bmp), (Pic{"r..r", "rrrr"}));
}

}  // namespace
}  // namespace vek::gfx
