// Painting on a bitmap: pictures from \pict, selection, links, and the screenshot of a
// sample article.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/gfx/Gfx.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek::richtext {
namespace {

constexpr int kTpp = 15;

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

gfx::Bitmap Checker(gfx::Color a, gfx::Color b) {
    gfx::Bitmap bmp(8, 8, a);
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x < 8; ++x) bmp.SetPixel(x, y, b);
    return bmp;
}

// The picture's top half colour and bottom half colour where the engine painted it.
void ExpectPictureAt(RichTextEngine& e, int pos, gfx::Color top, gfx::Color bottom, int tolerance = 0) {
    gfx::Bitmap screen(200, 100, gfx::Rgb(255, 255, 255));
    gfx::Dc dc(screen);
    e.Paint(dc);
    gfx::Point at = e.PointFromPosition(pos);
    // The line's baseline is the picture's bottom; a picture alone on its line fills it.
    auto near = [tolerance](gfx::Color c, gfx::Color want) {
        return std::abs(gfx::RedOf(c) - gfx::RedOf(want)) <= tolerance &&
               std::abs(gfx::GreenOf(c) - gfx::GreenOf(want)) <= tolerance &&
               std::abs(gfx::BlueOf(c) - gfx::BlueOf(want)) <= tolerance;
    };
    EXPECT_TRUE(near(screen.GetPixel(at.x + 4, at.y + 2), top)) << std::hex << screen.GetPixel(at.x + 4, at.y + 2);
    EXPECT_TRUE(near(screen.GetPixel(at.x + 4, at.y + 13), bottom)) << std::hex << screen.GetPixel(at.x + 4, at.y + 13);
}

TEST(Pictures, PngFromPict) {
    std::string rtf = "{\\rtf1{\\pict\\pngblip\\picwgoal240\\pichgoal240 " +
                      Hex(gfx::EncodePng(Checker(gfx::Rgb(255, 0, 0), gfx::Rgb(0, 0, 255)))) + "}}";
    RichTextEngine e;
    e.Move(0, 0, 200 * kTpp, 100 * kTpp);
    e.SetFText(rtf);
    ASSERT_EQ(e.TextLength(), 1);
    ExpectPictureAt(e, 0, gfx::Rgb(255, 0, 0), gfx::Rgb(0, 0, 255));
    // Written and read back, the picture is still there.
    RichTextEngine copy;
    copy.Move(0, 0, 200 * kTpp, 100 * kTpp);
    copy.SetFText(e.FText());
    ExpectPictureAt(copy, 0, gfx::Rgb(255, 0, 0), gfx::Rgb(0, 0, 255));
}

TEST(Pictures, DibFromPict) {
    // A packed 2 x 2 24-bit DIB, bottom-up: green row at the bottom, red row at the top.
    std::vector<std::uint8_t> dib = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                                     16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::uint8_t rows[] = {0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};
    dib.insert(dib.end(), rows, rows + 8);   // bottom row: green, green (BGR) + padding
    dib.insert(dib.end(), rows + 8, rows + 16);  // top row: red, red
    dib[38] = 0;
    std::string rtf = "{\\rtf1{\\pict\\dibitmap0\\picw2\\pich2\\picwgoal240\\pichgoal240 " + Hex(dib) + "}}";
    RichTextEngine e;
    e.Move(0, 0, 200 * kTpp, 100 * kTpp);
    e.SetFText(rtf);
    ExpectPictureAt(e, 0, gfx::Rgb(255, 0, 0), gfx::Rgb(0, 255, 0));
}

TEST(Pictures, JpegFromPictAndBmpByName) {
    std::string dir = std::string(VEK_BINARY_DIR) + "/richtext-pictures";
    std::filesystem::create_directories(dir);
    gfx::Bitmap picture = Checker(gfx::Rgb(255, 255, 0), gfx::Rgb(0, 0, 0));
    gfx::Bitmap big(16, 16);
    gfx::Dc(big).StretchBlt(big.Bounds(), picture, picture.Bounds());
    gfx::SaveJpeg(big, dir + "/p.jpg");
    gfx::SaveBmp(big, dir + "/p.bmp");
    FILE* f = fopen((dir + "/p.jpg").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<std::uint8_t> jpeg;
    for (int c; (c = fgetc(f)) != EOF;) jpeg.push_back(static_cast<std::uint8_t>(c));
    fclose(f);
    RichTextEngine e;
    e.Move(0, 0, 200 * kTpp, 100 * kTpp);
    e.SetFText("{\\rtf1{\\pict\\jpegblip\\picwgoal240\\pichgoal240 " + Hex(jpeg) + "}}");
    ExpectPictureAt(e, 0, gfx::Rgb(255, 255, 0), gfx::Rgb(0, 0, 0), 40);

    RichTextEngine named;
    named.Move(0, 0, 200 * kTpp, 100 * kTpp);
    named.SetFText("{\\rtf1 xy}");
    named.SetSelStart(1);
    named.SetObjectInsert("atxpic:" + dir + "/p.bmp");
    EXPECT_EQ(named.Text(), "x\uFFFCy");
    EXPECT_EQ(named.TextLength(), 3);
    EXPECT_EQ(named.SelStart(), 1);
    EXPECT_EQ(named.SelLength(), 1);
    named.SetSelLength(0);
    named.SetSelStart(0);
    named.SetObjectInsert("Pbrush*" + dir + "/p.bmp");
    EXPECT_EQ(named.TextLength(), 4);
}

TEST(Paint, SelectionIsInvertedAndLinksShowTheirColour) {
    RichTextEngine e;
    e.Move(0, 0, 300 * kTpp, 60 * kTpp);
    e.SetFText("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue255;}\\f0\\fs24 "
               "plain {\\cf1\\ul\\vklink1 link} text}");
    e.SetSelStart(11);
    e.SetSelLength(4);  // "text"
    gfx::Bitmap screen(300, 60, gfx::Rgb(0, 255, 0));
    gfx::Dc dc(screen);
    e.Paint(dc);
    gfx::Point sel = e.PointFromPosition(11);
    // The background under the selection's first letter's top-left is inverted white.
    EXPECT_EQ(screen.GetPixel(sel.x, sel.y), gfx::Rgb(0, 0, 0));
    EXPECT_EQ(screen.GetPixel(sel.x - 3, sel.y), gfx::Rgb(255, 255, 255));
    int blue = 0;
    gfx::Point link = e.PointFromPosition(6);
    gfx::Point link_end = e.PointFromPosition(10);
    for (int y = 0; y < 30; ++y)
        for (int x = link.x; x < link_end.x; ++x) blue += screen.GetPixel(x, y) == gfx::Rgb(0, 0, 255);
    EXPECT_GT(blue, 20);
    // Outside the engine's rectangle nothing is touched... there is nothing outside here,
    // so paint a smaller engine and look beside it.
    e.Move(10 * kTpp, 10 * kTpp, 100 * kTpp, 20 * kTpp);
    gfx::Bitmap other(300, 60, gfx::Rgb(0, 255, 0));
    gfx::Dc dc2(other);
    e.Paint(dc2);
    EXPECT_EQ(other.GetPixel(5, 5), gfx::Rgb(0, 255, 0));
    EXPECT_EQ(other.GetPixel(150, 15), gfx::Rgb(0, 255, 0));
    EXPECT_EQ(other.GetPixel(12, 12), gfx::Rgb(255, 255, 255));
}

// A link of several words draws one underline from its first letter to its last, also on
// a justified line, whose blanks are wider than the font's; the blank after the link,
// which is not underlined, stays clear.
TEST(Paint, TheUnderlineOfALinkRunsUnderTheBlanksBetweenItsWords) {
    const std::string link = "paragrafo del primo capitolo";
    const std::string prima = "Il rimando al ";
    for (const char* allineamento : {"\\qj", "\\ql"}) {
        RichTextEngine e;
        e.Move(0, 0, 400 * kTpp, 120 * kTpp);
        e.SetFText(std::string("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue255;}\\f0\\fs24\\pard") +
                   allineamento + " " + prima + "{\\cf1\\ul\\vklink1 " + link +
                   "} porta a un punto preciso di una voce, come quello che segue e che va a capo.}");
        const int da = static_cast<int>(prima.size());
        const int a = da + static_cast<int>(link.size());
        const gfx::Point inizio = e.PointFromPosition(da);
        const gfx::Point fine = e.PointFromPosition(a);
        ASSERT_EQ(inizio.y, fine.y) << "the link on one line";
        ASSERT_GT(e.PointFromPosition(e.TextLength() - 1).y, fine.y) << "and the text wraps after it";
        gfx::Bitmap screen(400, 120, gfx::Rgb(255, 255, 255));
        gfx::Dc dc(screen);
        e.Paint(dc);
        const gfx::Color blu = gfx::Rgb(0, 0, 255);
        // The underline: the lowest row that is blue under the whole first word.
        const int prima_parola = e.PointFromPosition(da + 9).x;
        int riga = -1;
        for (int y = inizio.y; y < inizio.y + 30; ++y) {
            bool piena = true;
            for (int x = inizio.x; x < prima_parola; ++x) piena = piena && screen.GetPixel(x, y) == blu;
            if (piena) riga = y;
        }
        ASSERT_GE(riga, 0) << allineamento;
        int buchi = 0;
        for (int x = inizio.x; x < fine.x; ++x) buchi += screen.GetPixel(x, riga) != blu;
        EXPECT_EQ(buchi, 0) << allineamento;
        EXPECT_NE(screen.GetPixel(fine.x + 2, riga), blu) << allineamento;
        if (allineamento[2] == 'j') {
            std::filesystem::create_directories(std::string(VEK_BINARY_DIR) + "/screenshots");
            gfx::SavePng(screen, std::string(VEK_BINARY_DIR) + "/screenshots/richtext-link-giustificato.png");
        }
    }
}

TEST(Paint, ScreenshotOfASampleArticle) {
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}{\\f2\\fnil Wingdings;}}"
        "{\\colortbl;\\red0\\green0\\blue255;\\red128\\green0\\blue0;}"
        "\\pard\\qj\\fs24 {\\f2\\fs20 u}{\\f1\\b  Il Rinascimento}\\par "
        "Il Rinascimento fu un periodo di straordinaria fioritura delle arti e delle lettere, che ebbe "
        "inizio a {\\cf1\\ul\\vklink1 Firenze} nel Quattrocento e si diffuse poi in tutta Europa. Gli "
        "artisti guardarono all'antichit\\'e0 classica come a un modello di armonia e di misura, e la "
        "citt\\'e0 divenne il centro di una vita culturale senza eguali.\\par "
        "{\\f2\\fs20 v}{\\f1\\b  Le arti}\\par "
        "Pittori, scultori e architetti lavorarono per le grandi famiglie e per la Chiesa; le botteghe "
        "formarono generazioni di allievi, e la prospettiva diede alla pittura una profondit\\'e0 nuova.\\par "
        "{\\i Vedi anche:} {\\cf1\\ul\\vklink2 Umanesimo}, {\\cf1\\ul\\vklink3 Medici}.}";
    RichTextEngine e;
    e.Move(0, 0, 480 * kTpp, 320 * kTpp);
    e.SetFText(rtf);
    e.SetFormattingWidth((480 - 20) * kTpp);
    int sel = e.Text().find("straordinaria");
    e.SetSelStart(sel);
    e.SetSelLength(13);
    gfx::Bitmap screen(480, 320, gfx::Rgb(0, 0, 0));
    gfx::Dc dc(screen);
    e.Paint(dc);
    std::filesystem::create_directories(std::string(VEK_BINARY_DIR) + "/screenshots");
    gfx::SavePng(screen, std::string(VEK_BINARY_DIR) + "/screenshots/richtext-article.png");
    // White page, blue link text, an inverted selection.
    EXPECT_EQ(screen.GetPixel(479, 319), gfx::Rgb(255, 255, 255));
    int blue = 0, black_background = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) blue += screen.GetPixel(x, y) == gfx::Rgb(0, 0, 255);
    gfx::Point s = e.PointFromPosition(sel);
    for (int x = s.x; x < s.x + 40; ++x) black_background += screen.GetPixel(x, s.y) == gfx::Rgb(0, 0, 0);
    EXPECT_GT(blue, 50);
    EXPECT_GT(black_background, 30);
    // The justified paragraph's lines end at the right edge.
    EXPECT_EQ(e.FormattingWidth(), (480 - 20) * kTpp);
}

}  // namespace
}  // namespace vek::richtext
