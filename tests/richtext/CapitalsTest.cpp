// Capitals: \caps shows lower-case letters as capitals at the run's own size, \scaps as
// capitals one size smaller; the text itself keeps its letters either way.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/Gfx.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek::richtext {
namespace {

constexpr int kTpp = 15;

// Move takes units of which kTpp make a pixel, so the engine's 4500 by 900 covers the 300 by 60
// bitmap exactly.
gfx::Bitmap Painted(const std::string& rtf) {
    RichTextEngine e;
    e.Move(0, 0, 300 * kTpp, 60 * kTpp);
    e.SetFText(rtf);
    gfx::Bitmap screen(300, 60, gfx::Rgb(255, 255, 255));
    gfx::Dc dc(screen);
    e.Paint(dc);
    return screen;
}

// Only a's size is walked, so both bitmaps must be equally large, as those from Painted are.
bool SamePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

// With the text on one line, the caret after its last character gives the line's width, which
// shows a difference in letter widths.
int CaretXAtEnd(const std::string& rtf) {
    RichTextEngine e;
    e.Move(0, 0, 300 * kTpp, 60 * kTpp);
    e.SetFText(rtf);
    return e.PointFromPosition(e.TextLength()).x;
}

// The outer group is left open: each test adds its text and the closing brace.
constexpr const char* kHeader = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 ";

TEST(Capitals, CapsShowsCapitalsAtFullSize) {
    // In the ANSI code page e0 is a small a with grave and c0 its capital, so capitals must reach
    // beyond ASCII.
    const std::string caps = std::string(kHeader) + "\\caps Roma citt\\'e0}";
    const std::string upper = std::string(kHeader) + "ROMA CITT\\'c0}";
    EXPECT_TRUE(SamePixels(Painted(caps), Painted(upper)));
    EXPECT_EQ(CaretXAtEnd(caps), CaretXAtEnd(upper));
    RichTextEngine e;
    e.SetFText(caps);
    EXPECT_EQ(e.Text(), "Roma citt\xC3\xA0") << "the letters stay as written";
}

TEST(Capitals, SmallCapsStayNarrowerThanCaps) {
    const std::string small = std::string(kHeader) + "\\scaps roma}";
    const std::string caps = std::string(kHeader) + "\\caps roma}";
    EXPECT_LT(CaretXAtEnd(small), CaretXAtEnd(caps));
    EXPECT_FALSE(SamePixels(Painted(small), Painted(caps)));
}

TEST(Capitals, CapsEndsWithItsOffWordAndSurvivesACopy) {
    // The first blank after \caps0 only ends the control word; the second is text, hence "ROMA
    // roma".
    const std::string rtf = std::string(kHeader) + "\\caps roma\\caps0  roma}";
    EXPECT_TRUE(SamePixels(Painted(rtf), Painted(std::string(kHeader) + "ROMA roma}")));
    RichTextEngine e;
    e.SetFText(rtf);
    // FText writes the document out again; were \caps lost there, the first word would be painted
    // in small letters.
    EXPECT_TRUE(SamePixels(Painted(e.FText()), Painted(rtf))) << e.FText();
}

}  // namespace
}  // namespace vek::richtext
