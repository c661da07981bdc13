// Bitmap transfers, pixel-exact on small bitmaps.
#include <gtest/gtest.h>

#include "GfxTestUtil.h"
#include "platform/gfx/Gfx.h"

namespace vek::gfx {
namespace {

using test::Picture;
using test::Rows;
using Pic = std::vector<std::string>;

TEST(BlitTest, RasterOperationsCombinePixelsBitwise) {
    struct Case {
        Rop rop;
        Color expected;
    };
    // Worked values: And gives 0x30C050, Paint 0xF3FCF5 and Xor 0xC33CA5. The inverting cases are
    // masked because ~ also sets the top byte, which a stored colour leaves at zero.
    const Color d = 0x00F0F0F0, s = 0x0033CC55;
    const Case cases[] = {
        {Rop::Copy, s},
        {Rop::And, d & s},
        {Rop::Paint, d | s},
        {Rop::Invert, ~d & 0x00FFFFFF},
        {Rop::Xor, d ^ s},
        {Rop::NotSrcCopy, ~s & 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        // The target is two pixels wide so that the left one can show whether the transfer
        // strayed.
        Bitmap dst(2, 1, d), src(1, 1, s);
        Dc(dst).BitBlt(1, 0, 1, 1, src, 0, 0, c.rop);
        EXPECT_EQ(dst.GetPixel(1, 0), c.expected) << static_cast<int>(c.rop);
        EXPECT_EQ(dst.GetPixel(0, 0), d) << "outside the target rectangle";
    }
}

TEST(BlitTest, SpriteWithAndMaskThenPaint) {
    // The classic transparent sprite: AND a mask (white = keep), then OR the sprite.
    Bitmap back = Picture({"bbb", "bbb"});
    Bitmap mask = Picture({".#.", "###"});
    Bitmap sprite = Picture({"#r#", "rrr"});
    Dc dc(back);
    // The order matters. And first blackens the sprite's place, then Paint adds red to black; the
    // other way round, the mask would wipe the sprite out. Black sprite pixels leave the
    // background as it is.
    dc.BitBlt(0, 0, 3, 2, mask, 0, 0, Rop::And);
    dc.BitBlt(0, 0, 3, 2, sprite, 0, 0, Rop::Paint);
    EXPECT_EQ(Rows(back), (Pic{"brb", "rrr"}));
}

TEST(BlitTest, BlitIsCutToTargetSourceAndClip) {
    Bitmap src = Picture({"rg", "b#"});
    Bitmap dst(4, 3, Rgb(255, 255, 255));
    Dc dc(dst);
    dc.BitBlt(-1, -1, 4, 4, src, 0, 0);  // only the source's bottom-right pixel lands
    EXPECT_EQ(Rows(dst), (Pic{"#...", "....", "...."}));
    dc.BitBlt(2, 1, 2, 2, src, -1, 0);   // source column -1 does not exist
    EXPECT_EQ(Rows(dst), (Pic{"#...", "...r", "...b"}));
    dc.SetClip({0, 2, 4, 3});
    // The clip starts at row 2, so the source's first row is lost and its second still lands in
    // its own place instead of moving up.
    dc.BitBlt(0, 1, 2, 2, src, 0, 0);
    EXPECT_EQ(Rows(dst), (Pic{"#...", "...r", "b#.b"}));
}

TEST(BlitTest, OverlappingCopyWithinOneBitmapMovesPixelsIntact) {
    Bitmap bmp = Picture({"rgb#", "....", "....", "...."});
    Dc dc(bmp);
    // Copied in place from left to right, the first red pixel would smear along the row and give
    // "rrrr".
    dc.BitBlt(1, 0, 3, 1, bmp, 0, 0);  // shift right by one
    EXPECT_EQ(Rows(bmp)[0], "rrgb");
    dc.BitBlt(0, 1, 4, 1, bmp, 0, 0);  // copy down
    // Rows 1 and 2 go to rows 2 and 3. The last row must receive the old, white row 2, not the one
    // just written.
    dc.BitBlt(0, 2, 4, 2, bmp, 0, 1);  // overlapping rows, downwards
    EXPECT_EQ(Rows(bmp), (Pic{"rrgb", "rrgb", "rrgb", "...."}));
    dc.BitBlt(1, 0, 3, 1, bmp, 0, 0, Rop::Xor);  // reads the pixels as they were before
    EXPECT_EQ(bmp.GetPixel(1, 0), Rgb(0, 0, 0));   // red ^ red
    // Had pixel 1 been read after it turned black, this one would have stayed green.
    EXPECT_EQ(bmp.GetPixel(2, 0), Rgb(255, 255, 0));  // green ^ red
}

TEST(BlitTest, TransparentBltSkipsTheKeyColour) {
    Bitmap dst = Picture({"bbbb", "bbbb"});
    Bitmap src = Picture({"r.r.", ".#.."});
    // White is the key, so the black pixel in the second row is copied like any other colour.
    Dc(dst).TransparentBlt(0, 0, 4, 2, src, 0, 0, Rgb(255, 255, 255));
    EXPECT_EQ(Rows(dst), (Pic{"rbrb", "b#bb"}));
}

TEST(BlitTest, MaskBltCopiesWhereTheMaskIsBlack) {
    Bitmap dst = Picture({"bbb", "bbb"});
    Bitmap src = Picture({"rrr", "ggg"});
    Bitmap mask = Picture({".#", "#."});  // smaller than the transfer: the rest is not copied
    Dc(dst).MaskBlt(0, 0, 3, 2, src, 0, 0, mask, 0, 0);
    EXPECT_EQ(Rows(dst), (Pic{"brb", "gbb"}));
}

TEST(BlitTest, StretchDoublesAndHalvesExactly) {
    Bitmap src = Picture({"rg", "b#"});
    Bitmap big(4, 4);
    Dc(big).StretchBlt({0, 0, 4, 4}, src, {0, 0, 2, 2});
    EXPECT_EQ(Rows(big), (Pic{"rrgg", "rrgg", "bb##", "bb##"}));
    Bitmap small(1, 1);
    // The middle of the one target pixel falls on source position (2, 2).
    Dc(small).StretchBlt({0, 0, 1, 1}, big, {0, 0, 4, 4});
    EXPECT_EQ(Rows(small), (Pic{"#"}));  // the centre sample of the bottom-right quarter
}

TEST(BlitTest, StretchWithNegativeWidthMirrors) {
    Bitmap src = Picture({"rgb"});
    Bitmap dst(3, 1);
    // Left is 3 and right is 0, a width of -3, so source column 0 lands in column 2.
    Dc(dst).StretchBlt({3, 0, 0, 1}, src, {0, 0, 3, 1});
    EXPECT_EQ(Rows(dst), (Pic{"bgr"}));
}

TEST(BlitTest, StretchIsClippedAndKeepsTheMapping) {
    Bitmap src = Picture({"rgb#"});
    Bitmap dst(8, 1, Rgb(255, 255, 255));
    Dc dc(dst);
    dc.SetClip({3, 0, 6, 1});
    // Pixel 3 reads source 7 / 4 = 1, green, and pixels 4 and 5 read source 2, blue. A mapping
    // restarted at the clip's edge would have begun with red.
    dc.StretchBlt({0, 0, 8, 1}, src, {0, 0, 4, 1});
    EXPECT_EQ(Rows(dst), (Pic{"...gbb.."}));  // pixel i samples source (2i + 1) / 4
}

TEST(BlitTest, TileRepeatsFromTheTopLeftCorner) {
    Bitmap src = Picture({"r#"});
    Bitmap dst(5, 2, Rgb(255, 255, 255));
    // The third copy is cut after its first column, and the one-row tile repeats downwards as
    // well.
    Dc(dst).Tile({0, 0, 5, 2}, src);
    EXPECT_EQ(Rows(dst), (Pic{"r#r#r", "r#r#r"}));
}

}  // namespace
}  // namespace vek::gfx
