// Text without antialiasing: every glyph pixel is exactly the fore colour.
#include <gtest/gtest.h>

#include <set>

#include "GfxTestUtil.h"
#include "platform/gfx/Gfx.h"

namespace vek::gfx {
namespace {

// The suite draws on small bitmaps through a Dc and reads the pixels back, or compares the widths
// and heights the Dc reports. Tests that draw use flat backgrounds, so a blended glyph pixel shows
// up as a colour that belongs to neither text nor background. Fonts are set up once for the whole
// suite, while each test builds its own bitmaps and contexts, so a font or clip set in one cannot
// reach the next.
class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitializeFonts(test::FontsConfig()); }
};

// Only an exact match counts, so a blended pixel is missed by both the text and the background
// count. Tests use this by adding the two counts and expecting the full area.
int CountPixels(const Bitmap& bmp, Color c) {
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) n += bmp.GetPixel(x, y) == c;
    return n;
}

TEST_F(TextTest, GlyphPixelsAreExactlyTheForeColour) {
    for (const char* face : {"Arial", "Times New Roman", "MS Sans Serif", "Tahoma", "Courier New"}) {
        for (bool bold : {false, true}) {
            Bitmap bmp(120, 30, Rgb(255, 255, 255));
            Dc dc(bmp);
            Font f;
            f.name = face;
            f.size = 12;
            f.bold = bold;
            // The two passes cover bold upright and regular italic; bold italic is not drawn here.
            f.italic = !bold;
            dc.SetFont(f);
            dc.TextOut(2, 2, "Agqé Wy", Rgb(200, 10, 30));
            std::set<Color> colours;
            for (int y = 0; y < bmp.Height(); ++y)
                for (int x = 0; x < bmp.Width(); ++x) colours.insert(bmp.GetPixel(x, y));
            // Set equality fails both ways: a smoothed edge adds a third colour, and text that was
            // not drawn leaves only white.
            EXPECT_EQ(colours, (std::set<Color>{Rgb(255, 255, 255), Rgb(200, 10, 30)})) << face << " bold " << bold;
            EXPECT_GT(CountPixels(bmp, Rgb(200, 10, 30)), 40) << face;
        }
    }
}

TEST_F(TextTest, OpaqueBackgroundFillsTheMeasuredCell) {
    Bitmap bmp(100, 30, Rgb(255, 255, 255));
    Dc dc(bmp);
    dc.TextOut(3, 4, "Prova", Rgb(0, 0, 0), Rgb(0, 0, 255));
    Size s = dc.MeasureText("Prova");
    // The cell starts at (3, 4) and its right and bottom edges are exclusive: the last filled
    // column is 3 + s.cx - 1, and column 3 + s.cx is still white.
    EXPECT_EQ(bmp.GetPixel(3, 4), Rgb(0, 0, 255));
    EXPECT_EQ(bmp.GetPixel(3 + s.cx - 1, 4 + s.cy - 1), Rgb(0, 0, 255));
    EXPECT_EQ(bmp.GetPixel(3 + s.cx, 4), Rgb(255, 255, 255));
    EXPECT_EQ(bmp.GetPixel(3, 4 + s.cy), Rgb(255, 255, 255));
    EXPECT_EQ(bmp.GetPixel(2, 4), Rgb(255, 255, 255));
}

TEST_F(TextTest, TransparentTextLeavesTheBackground) {
    Bitmap bmp(60, 20, Rgb(0, 255, 0));
    Dc dc(bmp);
    dc.TextOut(0, 0, "ii", Rgb(0, 0, 0));
    EXPECT_EQ(CountPixels(bmp, Rgb(0, 255, 0)) + CountPixels(bmp, Rgb(0, 0, 0)), 60 * 20);
    // More than 1140 of the 1200 pixels must stay green, so the two letters may cover 59 at most.
    EXPECT_GT(CountPixels(bmp, Rgb(0, 255, 0)), 60 * 20 - 60);
}

TEST_F(TextTest, SizeIsInPointsAt96Dpi) {
    Bitmap bmp(1, 1);
    Dc dc(bmp);
    Font f;
    f.name = "Arial";
    f.size = 8.25;  // the toolkit's default: an 11-pixel em
    dc.SetFont(f);
    FontMetrics m8 = dc.Metrics();
    EXPECT_EQ(m8.height, m8.ascent + m8.descent);
    // The lower bound is the em in pixels, points * 96 / 72: 8.25 gives 11 and 24 gives 32. The
    // upper bound leaves room for ascent plus descent to exceed the em.
    EXPECT_GE(m8.height, 11);
    EXPECT_LE(m8.height, 14);
    f.size = 24;  // 32 pixels
    dc.SetFont(f);
    EXPECT_GE(dc.Metrics().height, 32);
    EXPECT_LE(dc.Metrics().height, 40);
}

TEST_F(TextTest, DefaultFontHasTheOldDialogMetrics) {
    // MS Sans Serif 8.25 pt is drawn from its 13-pixel bitmap, as on Windows.
    Bitmap bmp(40, 20, Rgb(255, 255, 255));
    Dc dc(bmp);
    FontMetrics m = dc.Metrics();
    EXPECT_EQ(m.ascent, 11);
    EXPECT_EQ(m.descent, 2);
    EXPECT_EQ(m.height, 13);
    dc.TextOut(0, 0, "Ok", Rgb(0, 0, 0));
    EXPECT_GT(CountPixels(bmp, Rgb(0, 0, 0)), 10);
    EXPECT_EQ(CountPixels(bmp, Rgb(0, 0, 0)) + CountPixels(bmp, Rgb(255, 255, 255)), 40 * 20);
}

TEST_F(TextTest, MeasureIsTheSumOfCachedAdvancesAndGrowsWithText) {
    Bitmap bmp(1, 1);
    Dc dc(bmp);
    const std::string text = "L'enciclopedia è più bella";
    int prev = 0;
    for (std::size_t n = 1; n <= text.size(); ++n) {
        if ((static_cast<unsigned char>(text[n - 1]) & 0xC0) == 0x80) continue;  // inside a UTF-8 sequence
        // A length that ends on a lead byte, such as C3 of the pair C3 A8 for è, would cut the
        // character in half.
        if (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) continue;
        int w = dc.MeasureText(text.substr(0, n)).cx;
        EXPECT_GT(w, prev) << n;
        prev = w;
    }
    EXPECT_EQ(dc.MeasureText("è").cx, dc.CharAdvance(U'è'));
    EXPECT_EQ(dc.MeasureText("ab").cx, dc.CharAdvance('a') + dc.CharAdvance('b'));
}

TEST_F(TextTest, BoldIsWiderAndDrawsMorePixels) {
    Bitmap a(200, 30, Rgb(255, 255, 255)), b(200, 30, Rgb(255, 255, 255));
    Dc da(a), db(b);
    Font f;
    f.name = "Arial";
    f.size = 12;
    da.SetFont(f);
    f.bold = true;
    db.SetFont(f);
    da.TextOut(0, 0, "Enciclopedia", Rgb(0, 0, 0));
    db.TextOut(0, 0, "Enciclopedia", Rgb(0, 0, 0));
    EXPECT_GT(db.MeasureText("Enciclopedia").cx, da.MeasureText("Enciclopedia").cx);
    EXPECT_GT(CountPixels(b, Rgb(0, 0, 0)), CountPixels(a, Rgb(0, 0, 0)));
}

TEST_F(TextTest, UnderlineDrawsARowBelowTheBaseline) {
    Bitmap bmp(80, 30, Rgb(255, 255, 255));
    Dc dc(bmp);
    Font f;
    f.name = "Arial";
    f.size = 12;
    f.underline = true;
    dc.SetFont(f);
    dc.TextOut(0, 0, "   ", Rgb(0, 0, 0));  // spaces: only the underline shows
    int w = dc.MeasureText("   ").cx;
    // With a zero width the column loop below would not run, and all 30 rows would count as full.
    ASSERT_GT(w, 0);
    int rows_with_ink = 0;
    for (int y = 0; y < 30; ++y) {
        bool full = true;
        for (int x = 0; x < w; ++x) full = full && bmp.GetPixel(x, y) == Rgb(0, 0, 0);
        rows_with_ink += full;
        if (full) {
            // The ascent is the number of rows above the baseline, so the first row allowed is y
            // == ascent.
            EXPECT_GT(y, dc.Metrics().ascent - 1);
        }
    }
    EXPECT_GE(rows_with_ink, 1);
    EXPECT_EQ(bmp.GetPixel(w, dc.Metrics().ascent + 1), Rgb(255, 255, 255));
}

TEST_F(TextTest, TextIsClipped) {
    Bitmap bmp(60, 20, Rgb(255, 255, 255));
    Dc dc(bmp);
    dc.SetClip({0, 0, 10, 20});
    dc.TextOut(0, 0, "WWWWWW", Rgb(0, 0, 0), Rgb(255, 0, 0));
    // The clip's right edge is exclusive, so columns 0 to 9 may change and column 10 onwards must
    // not, by glyphs or by back colour.
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 60; ++x) ASSERT_EQ(bmp.GetPixel(x, y), Rgb(255, 255, 255));
}

TEST_F(TextTest, UnknownFaceFallsBackToTheSansStandIn) {
    Bitmap bmp(1, 1);
    Dc dc(bmp);
    Font f;
    f.name = "Arial";
    dc.SetFont(f);
    int arial = dc.MeasureText("Enciclopedia").cx;
    f.name = "NessunCarattereCosì";
    dc.SetFont(f);
    // Equal widths at the same size stand in for the same face, as the Dc is not asked which one
    // it chose.
    EXPECT_EQ(dc.MeasureText("Enciclopedia").cx, arial);
}

}  // namespace
}  // namespace vek::gfx
