/*
 * Checks pixel storage, colour resolution and rectangle arithmetic, the ground the drawing tests
 * stand on. Bitmaps are written through SetPixel or Fill and read back through GetPixel, with one
 * look at the raw row words. System colours go through ResolveColor, both directly and by way of a
 * stored pixel. Rectangles count their left and top edges in and their right and bottom edges out,
 * which the hole test proves pixel by pixel.
 */
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"

namespace vek::gfx {
namespace {

TEST(BitmapTest, StoresPixelsAsRgb24AndAnswersColours) {
    Bitmap bmp(3, 2, Rgb(1, 2, 3));
    EXPECT_EQ(bmp.GetPixel(2, 1), Rgb(1, 2, 3));
    bmp.SetPixel(1, 0, Rgb(255, 0, 0));
    // A Color keeps red in its lowest byte, while the row word below keeps it in bits 16 to 23, so
    // a direct write to a row must swap red and blue.
    EXPECT_EQ(bmp.GetPixel(1, 0), 0x0000FFu);
    EXPECT_EQ(bmp.Row(0)[1], 0x00FF0000u);  // cairo's RGB24 order in memory
    // Four bytes a pixel: 3 * 4 = 12, with no padding.
    EXPECT_EQ(bmp.StrideBytes(), 12);
}

TEST(BitmapTest, PixelOutsideAnswersMinusOneAndWritesAreDropped) {
    Bitmap bmp(2, 2);
    // Each point lies one step beyond a different edge. The answer 0xFFFFFFFF cannot be mistaken
    // for an Rgb value, whose top byte is zero.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        EXPECT_EQ(bmp.GetPixel(x, y), 0xFFFFFFFFu);
        bmp.SetPixel(x, y, Rgb(255, 255, 255));
    }
    // A new bitmap is black, shown as '#', so a white write that went astray would appear as '.'.
    EXPECT_EQ(test::Rows(bmp), (std::vector<std::string>{"##", "##"}));
}

TEST(BitmapTest, AbsurdSizeIsRefused) {
    EXPECT_THROW(Bitmap(-1, 5), VbError);
    // Here both sides are positive but the product, 10,000,000,000 pixels, does not fit in 32
    // bits.
    EXPECT_THROW(Bitmap(100000, 100000), VbError);
}

TEST(BitmapTest, FillPaintsEveryPixelOfAnyShape) {
    struct Case {
        int w, h;
        Color c;
    } cases[] = {{0, 0, Rgb(1, 2, 3)},   {1, 1, Rgb(1, 2, 3)},     {1, 7, Rgb(200, 0, 9)},
                 {7, 1, Rgb(200, 0, 9)}, {17, 3, 0x8000000F},      {301, 203, Rgb(251, 246, 182)},
                 {64, 64, Rgb(0, 0, 0)}, {5, 4, Rgb(255, 255, 255)}};
    for (const Case& c : cases) {
        Bitmap bmp(c.w, c.h, Rgb(9, 9, 9));
        // One odd pixel in the last place keeps the bitmap from being uniform before the fill. The
        // 0 x 0 case has no such pixel.
        if (c.w > 0) bmp.SetPixel(c.w - 1, c.h - 1, Rgb(40, 50, 60));
        bmp.Fill(c.c);
        int other = 0;
        for (int y = 0; y < c.h; ++y) {
            // The comparison is with the resolved colour because a system colour such as
            // 0x8000000F is stored as its plain value.
            for (int x = 0; x < c.w; ++x) other += bmp.GetPixel(x, y) != ResolveColor(c.c);
        }
        EXPECT_EQ(other, 0) << c.w << "x" << c.h;
    }
}

TEST(ColorTest, SystemColoursResolveThroughTheStandardScheme) {
    struct Case {
        Color in;
        Color out;
    } cases[] = {
        {0x8000000F, Rgb(192, 192, 192)},  // button face
        {0x80000005, Rgb(255, 255, 255)},  // window
        {0x80000008, Rgb(0, 0, 0)},        // window text
        {0x8000000D, Rgb(0, 0, 128)},      // highlight
        {0x80000010, Rgb(128, 128, 128)},  // button shadow
        {0x80000018, Rgb(255, 255, 225)},  // tooltip background
        {Rgb(12, 34, 56), Rgb(12, 34, 56)},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveColor(c.in), c.out) << std::hex << c.in;
}

TEST(ColorTest, SystemColourDrawsAsItsPlainColour) {
    Bitmap bmp(1, 1);
    bmp.SetPixel(0, 0, 0x8000000F);
    EXPECT_EQ(bmp.GetPixel(0, 0), Rgb(192, 192, 192));
}

TEST(RectTest, IntersectAndUnion) {
    Rect a{0, 0, 10, 10}, b{5, 5, 20, 8};
    EXPECT_EQ(a.Intersect(b), (Rect{5, 5, 10, 8}));
    EXPECT_TRUE(a.Intersect({20, 20, 30, 30}).IsEmpty());
    EXPECT_EQ(a.Union(b), (Rect{0, 0, 20, 10}));
    // An empty rectangle adds nothing to a union. Were its zero corner counted, the result would
    // be {0, 0, 20, 8}.
    EXPECT_EQ(Rect{}.Union(b), b);
}

// A rectangle less a hole: pieces that never overlap, lie inside the rectangle, miss the
// hole and, with it, cover the whole rectangle again.
TEST(RectTest, ARectangleLessAHoleIsCoveredExactlyByItsPieces) {
    const Rect r{2, 1, 12, 9};
    struct Case {
        const char* name;
        Rect hole;
        std::size_t pieces;
    };
    // A hole strictly inside leaves a piece on each of its four sides; every side of the rectangle
    // that the hole reaches or passes saves one piece, down to none when it covers all.
    const Case cases[] = {
        {"inside", {5, 3, 8, 6}, 4},
        {"across the left edge", {0, 3, 4, 6}, 3},
        {"a band across the middle", {0, 4, 20, 5}, 2},
        {"the top-right corner", {9, 0, 20, 4}, 2},
        {"outside", {20, 20, 30, 30}, 1},
        {"empty", {}, 1},
        {"all of it and more", {0, 0, 20, 20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rect> pieces = RectMinus(r, c.hole);
        EXPECT_EQ(pieces.size(), c.pieces);
        // The scan goes past the rectangle, which ends at column 11 and row 8, so a piece that
        // sticks out is caught too.
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 16; ++x) {
                int covering = 0;
                for (const Rect& p : pieces) covering += p.Contains({x, y}) ? 1 : 0;
                const bool wanted = r.Contains({x, y}) && !c.hole.Contains({x, y});
                ASSERT_EQ(covering, wanted ? 1 : 0) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace vek::gfx
