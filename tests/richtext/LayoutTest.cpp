// Layout, hit-testing and scrolling on the drawing layer's fonts.
#include <gtest/gtest.h>

#include <map>

#include "platform/gfx/Gfx.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek::richtext {
namespace {

constexpr int kTpp = 15;

int TextWidthPx(const std::string& text, const gfx::Font& font) {
    gfx::Bitmap bmp(1, 1);
    gfx::Dc dc(bmp);
    dc.SetFont(font);
    return dc.MeasureText(text).cx;
}

gfx::Font Arial10() {
    gfx::Font f;
    f.name = "Arial";
    f.size = 10;
    return f;
}

constexpr const char* kArialHeader = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";

// The line each word starts on, by the caret's y.
std::vector<int> LinesOfWords(RichTextEngine& e, const std::string& text) {
    std::vector<int> lines;
    std::map<int, int> line_of_y;
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (p == 0 || text[p - 1] == ' ') {
            int y = e.PointFromPosition(static_cast<int>(p)).y;
            if (!line_of_y.count(y)) line_of_y.emplace(y, static_cast<int>(line_of_y.size()));
            lines.push_back(line_of_y[y]);
        }
    }
    return lines;
}

TEST(Layout, KnownParagraphBreaksAtTwoWidths) {
    const std::string text = "uno due tre quattro cinque sei";
    RichTextEngine e;
    e.Move(0, 0, 3000 * kTpp, 3000 * kTpp);
    e.SetFText(std::string(kArialHeader) + text + "}");
    // Room for exactly "uno due tre" (the blank after it may hang past the edge).
    int narrow = TextWidthPx("uno due tre", Arial10()) + 2;
    e.SetFormattingWidth(narrow * kTpp);
    // "quattro cinque" is wider than "uno due tre": quattro stands alone.
    EXPECT_EQ(LinesOfWords(e, text), (std::vector<int>{0, 0, 0, 1, 2, 2}));
    int wide = TextWidthPx("uno due tre quattro", Arial10()) + 1;
    e.SetFormattingWidth(wide * kTpp);
    EXPECT_EQ(LinesOfWords(e, text), (std::vector<int>{0, 0, 0, 0, 1, 1}));
    e.SetFormattingWidth(2000 * kTpp);
    EXPECT_EQ(LinesOfWords(e, text), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST(Layout, WordLongerThanTheWidthBreaksInside) {
    RichTextEngine e;
    e.Move(0, 0, 3000 * kTpp, 3000 * kTpp);
    e.SetFText(std::string(kArialHeader) + "Supercalifragilistic}");
    e.SetFormattingWidth(TextWidthPx("Super", Arial10()) * kTpp);
    EXPECT_GT(e.PointFromPosition(10).y, e.PointFromPosition(0).y);
    EXPECT_EQ(e.FormattingWidth(), TextWidthPx("Super", Arial10()) * kTpp);
}

TEST(Layout, JustifiedLinesFillTheWidth) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += (i % 3 ? "parola " : "testo ");
    text += "fine";
    RichTextEngine e;
    e.Move(0, 0, 400 * kTpp, 3000 * kTpp);
    e.SetFText(std::string(kArialHeader) + "\\qj " + text + "}");
    const int width = 300;
    e.SetFormattingWidth(width * kTpp);
    int lines_checked = 0;
    int last_y = e.PointFromPosition(0).y;
    for (int p = 1; p < static_cast<int>(text.size()); ++p) {
        int y = e.PointFromPosition(p).y;
        if (y != last_y) {
            // p starts a new line: the blank before it hangs, the word before it ends
            // exactly at the right edge.
            EXPECT_EQ(e.PointFromPosition(p - 1).x, width) << "line ending at " << p;
            ++lines_checked;
            last_y = y;
        }
    }
    EXPECT_GE(lines_checked, 3);
    // The last line is not stretched.
    EXPECT_LT(e.PointFromPosition(static_cast<int>(text.size())).x, width);
}

TEST(Layout, AlignmentPlacesTheLine) {
    RichTextEngine e;
    e.Move(0, 0, 400 * kTpp, 400 * kTpp);
    e.SetFormattingWidth(300 * kTpp);
    const int w = TextWidthPx("centro", Arial10());
    e.SetFText(std::string(kArialHeader) + "\\qc centro\\par\\pard\\qr centro\\par\\pard\\li600 centro}");
    EXPECT_EQ(e.PointFromPosition(0).x, (300 - w) / 2);
    EXPECT_EQ(e.PointFromPosition(8).x, 300 - w);
    EXPECT_EQ(e.PointFromPosition(16).x, 600 / kTpp);
}

TEST(Layout, LineHeightsComeFromTheFonts) {
    RichTextEngine e;
    e.Move(0, 0, 400 * kTpp, 400 * kTpp);
    e.SetFText(std::string(kArialHeader) + "small\\par\\fs40 large\\par\\fs20 small}");
    gfx::Bitmap bmp(1, 1);
    gfx::Dc dc(bmp);
    gfx::Font big = Arial10();
    big.size = 20;
    dc.SetFont(Arial10());
    int small_h = dc.Metrics().height;
    dc.SetFont(big);
    int big_h = dc.Metrics().height;
    EXPECT_EQ(e.PointFromPosition(7).y, small_h);
    EXPECT_EQ(e.PointFromPosition(14).y, small_h + big_h);
    EXPECT_EQ(e.DocumentHeight(), (2 * small_h + big_h) * kTpp);
}

TEST(HitTest, PointsGiveBackTheirPositions) {
    RichTextEngine e;
    e.Move(0, 0, 300 * kTpp, 300 * kTpp);
    e.SetFText(std::string(kArialHeader) + "alpha beta gamma\\par delta {\\vklink7 linked} end}");
    for (int p : {0, 3, 6, 11, 18, 24}) {
        gfx::Point pt = e.PointFromPosition(p);
        EXPECT_EQ(e.PositionFromPoint({pt.x, pt.y + 2}), p) << p;
    }
    // Past the end of a line: the position before its paragraph break.
    gfx::Point first_line = e.PointFromPosition(0);
    EXPECT_EQ(e.PositionFromPoint({290, first_line.y + 2}), 16);
    // Below the text: the end.
    EXPECT_EQ(e.PositionFromPoint({5, 290}), e.TextLength());
    // Links under a point.
    gfx::Point on_link = e.PointFromPosition(26);
    EXPECT_EQ(e.LinkAtPoint({on_link.x + 2, on_link.y + 3}), 7);
    gfx::Point off_link = e.PointFromPosition(19);
    EXPECT_EQ(e.LinkAtPoint({off_link.x + 2, off_link.y + 3}), 0);
    EXPECT_EQ(e.LinkAtPoint({290, on_link.y + 3}), 0);  // right of the line's end
    // A click records the link under it; a drag selects.
    e.MouseDown({on_link.x + 2, on_link.y + 3}, 0);
    EXPECT_EQ(e.LinkNumber(), 7);
    gfx::Point end = e.PointFromPosition(30);
    e.MouseMove({end.x + 1, end.y + 2}, 1);
    e.MouseUp({end.x + 1, end.y + 2});
    EXPECT_EQ(e.SelStart(), 26);
    EXPECT_EQ(e.SelLength(), 4);
    e.DblClick({on_link.x + 2, on_link.y + 3});
    EXPECT_EQ(e.SelText(), "linked");
}

TEST(Scrolling, CaretComingFromTheEndPutsItsLineAtTheTop) {
    std::string body;
    for (int i = 0; i < 60; ++i) body += "Riga " + std::to_string(i) + "\\par ";
    RichTextEngine e;
    e.Move(0, 0, 300 * kTpp, 100 * kTpp);
    e.SetFText(std::string(kArialHeader) + body + "}");
    const int line_h = e.PointFromPosition(e.TextLength()).y / 60;  // equal lines
    ASSERT_GT(line_h, 0);
    int pos_of_20 = e.Text().find("Riga 20");
    e.SetRedrawMode(2);
    e.SetSelLength(0);
    e.SetSelStart(e.TextLength());
    e.SetSelStart(pos_of_20);
    e.SetRedrawMode(-1);
    EXPECT_EQ(e.ScrollTop(), 20 * line_h * kTpp);
    EXPECT_EQ(e.PointFromPosition(pos_of_20).y, 0);
    // Near the end the text's end stays at the bottom instead.
    int pos_of_58 = e.Text().find("Riga 58");
    e.SetSelStart(e.TextLength());
    e.SetSelStart(pos_of_58);
    EXPECT_EQ(e.ScrollTop(), e.DocumentHeight() - 100 * kTpp);
    EXPECT_GT(e.PointFromPosition(pos_of_58).y, 0);
    // And position 0 shows the beginning.
    e.SetSelStart(0);
    EXPECT_EQ(e.ScrollTop(), 0);
    e.SetScrollTop(1 << 30);
    EXPECT_EQ(e.ScrollTop(), e.DocumentHeight() - 100 * kTpp);
}

// A wheel notch's worth: whole lines from the line at the top, lines of their own heights,
// and never past either end; the caret stays.
TEST(Scrolling, LineScrollMovesByWholeLinesOfTheirOwnHeightAndStopsAtTheEnds) {
    std::string body;
    for (int i = 0; i < 40; ++i) body += (i % 3 == 0 ? "\\fs48 Titolo " : "\\fs20 Riga ") + std::to_string(i) + "\\par ";
    RichTextEngine e;
    e.Move(0, 0, 300 * kTpp, 100 * kTpp);
    e.SetFText(std::string(kArialHeader) + body + "}");
    const std::string text = e.Text();
    auto top_of = [&](int i) {
        const std::string what = (i % 3 == 0 ? "Titolo " : "Riga ") + std::to_string(i) + "\r";
        return e.PointFromPosition(static_cast<int>(text.find(what))).y * kTpp;
    };
    std::vector<int> tops;
    for (int i = 0; i < 8; ++i) tops.push_back(top_of(i));
    ASSERT_NE(tops[1] - tops[0], tops[2] - tops[1]) << "lines of two heights";
    e.SetSelStart(5);
    e.LineScroll(3);
    EXPECT_EQ(e.ScrollTop(), tops[3]);
    e.LineScroll(3);
    EXPECT_EQ(e.ScrollTop(), tops[6]);
    e.LineScroll(-1);
    EXPECT_EQ(e.ScrollTop(), tops[5]);
    // A view resting inside a line counts that line as the first one.
    e.SetScrollTop(tops[1] + kTpp);
    e.LineScroll(1);
    EXPECT_EQ(e.ScrollTop(), tops[2]);
    e.SetScrollTop(tops[4] + kTpp);
    e.LineScroll(-3);
    EXPECT_EQ(e.ScrollTop(), tops[2]);
    e.LineScroll(-3);
    EXPECT_EQ(e.ScrollTop(), 0);
    e.LineScroll(1000);
    EXPECT_EQ(e.ScrollTop(), e.DocumentHeight() - 100 * kTpp);
    e.LineScroll(3);
    EXPECT_EQ(e.ScrollTop(), e.DocumentHeight() - 100 * kTpp);
    EXPECT_EQ(e.SelStart(), 5);
}

std::string LongBody(int paragraphs) {
    std::string body;
    for (int i = 0; i < paragraphs; ++i) {
        body += "Paragrafo " + std::to_string(i) + ": parole che vanno a capo piu volte nella larghezza data\\par ";
    }
    return std::string(kArialHeader) + body + "}";
}

// The view lays out only what it shows; the rest comes with CompleteLayout, and the lines
// are the same as those of a layout made in one go.
TEST(Layout, TheViewLaysOutWhatItShowsAndTheRestMatchesAWholeLayout) {
    RichTextEngine partial, whole;
    for (RichTextEngine* e : {&partial, &whole}) {
        e->Move(0, 0, 200 * kTpp, 100 * kTpp);
        e->SetFText(LongBody(400));
    }
    const int height = whole.DocumentHeight();
    ASSERT_GT(height, 100 * 100 * kTpp);
    const int estimate = partial.ViewDocumentHeight();
    EXPECT_FALSE(partial.LayoutComplete());
    EXPECT_GT(estimate, 100 * kTpp);  // taller than the view, as the text is
    EXPECT_NEAR(estimate, height, height / 10);
    gfx::Bitmap screen(200, 100);
    gfx::Dc dc(screen);
    partial.Paint(dc);
    EXPECT_FALSE(partial.LayoutComplete());
    partial.CompleteLayout();
    EXPECT_TRUE(partial.LayoutComplete());
    EXPECT_EQ(partial.ViewDocumentHeight(), height);
    EXPECT_EQ(partial.DocumentHeight(), height);
    for (int pos : {0, 500, 9000, partial.TextLength() / 2, partial.TextLength()}) {
        EXPECT_EQ(partial.PointFromPosition(pos).y, whole.PointFromPosition(pos).y) << pos;
    }
}

TEST(Layout, AShortTextIsWholeAtOnceAndAnEditStartsTheLayoutOver) {
    RichTextEngine e;
    e.Move(0, 0, 200 * kTpp, 100 * kTpp);
    e.SetFText(LongBody(1));
    EXPECT_EQ(e.ViewDocumentHeight(), e.DocumentHeight());
    EXPECT_TRUE(e.LayoutComplete());
    e.SetFText(LongBody(300));
    e.CompleteLayout();
    ASSERT_TRUE(e.LayoutComplete());
    e.SetSelStart(10);
    e.SetSelText("nuovo ");
    EXPECT_FALSE(e.LayoutComplete());
    // Positions far below the view are laid out when asked for.
    e.SetSelStart(e.TextLength());
    EXPECT_EQ(e.ScrollTop(), e.DocumentHeight() - 100 * kTpp);
}

TEST(Layout, WithoutWrappingTheWidthReadBackIsTheWidestLine) {
    RichTextEngine e;
    e.Move(0, 0, 100 * kTpp, 100 * kTpp);
    e.SetFText(std::string(kArialHeader) + "a rather long line that does not fit\\par short}");
    e.SetWordWrap(false);
    e.SetFormattingWidth(100 * kTpp);
    EXPECT_EQ(e.FormattingWidth(), TextWidthPx("a rather long line that does not fit", Arial10()) * kTpp);
    EXPECT_EQ(e.PointFromPosition(10).y, 0);
}

}  // namespace
}  // namespace vek::richtext
