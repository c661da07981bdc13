// The symbol fonts Wingdings and Symbol: their codes read as the Unicode characters they
// show, a code the stand-in face lacks is drawn as that character from a face that has
// it, and a copy's plain text carries the Unicode character while its RTF keeps the code
// in its font.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Utf8.h"
#include "platform/gfx/Gfx.h"
#include "platform/gfx/SymbolFonts.h"
#include "platform/gfx/detail/FontFace.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek::richtext {
namespace {

class SimboliFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gfx::InitializeFonts(std::string(VEK_SOURCE_DIR) + "/data/fonts/vek2002-fonts.conf"); }
};

std::string Utf8(char32_t c) {
    std::string out;
    text::AppendUtf8(out, c);
    return out;
}

TEST_F(SimboliFontTest, CodesReadAsTheUnicodeCharactersTheyShow) {
    const struct {
        const char* font;
        char32_t code;
        char32_t unicode;
    } casi[] = {
        // The three heading bullets and the media line's marker.
        {"Wingdings", 'u', 0x25C6},
        {"Wingdings", 'v', 0x2756},
        {"Wingdings", 0xB2, 0x27E1},
        {"Wingdings", 0xA7, 0x25AA},
        {"wingdings", 'l', 0x25CF},
        {"Wingdings", 0xF075, 0x25C6},  // the same code where Windows put the font's table
        {"Wingdings", 0x21, 0x1F589},
        {"Wingdings", 0xFE, 0x1F5F9},   // the table's last code: no entry out of place
        {"Wingdings", 0xFF, 0xFF},      // no equivalent: the code stays
        {"Symbol", 'a', 0x03B1},
        {"Symbol", 'W', 0x03A9},
        {"Symbol", 0xB6, 0x2202},
        {"Symbol", 0xB9, 0x2260},
        {"Symbol", 0xFE, 0x23AD},
        {"Symbol", 0x80, 0x80},          // empty in the font
        {"Symbol", 0x2202, 0x2202},      // already a Unicode character
        {"Arial", 'u', 'u'},
        {"Wingdings 2", 'u', 'u'},       // another font, not ours to map
    };
    for (const auto& c : casi) {
        EXPECT_EQ(gfx::SymbolFontToUnicode(c.font, c.code), c.unicode) << c.font << " " << std::hex << static_cast<unsigned>(c.code);
        EXPECT_EQ(gfx::IsSymbolFont(c.font), std::string(c.font) != "Arial" && std::string(c.font) != "Wingdings 2");
    }
}

TEST_F(SimboliFontTest, TheStandInsOwnGlyphsAreKeptAndOnlyTheMissingOnesFallBack) {
    gfx::Font f;
    f.size = 10;
    const struct {
        const char* font;
        char32_t code;
        bool own;                // drawn by the stand-in
        const char* from = "";   // else the family it comes from
    } casi[] = {
        {"Wingdings", 'u', true},
        {"Wingdings", 'v', true},
        {"Wingdings", 0xA7, true},
        {"Wingdings", 0xB2, false, "STIXGeneral"},
        {"Symbol", 'a', true},
        {"Symbol", 0xB9, true},   // the stand-in has the character under its Unicode code
        {"Symbol", 0xC4, false, "STIXGeneral"},
    };
    for (const auto& c : casi) {
        f.name = c.font;
        auto face = gfx::detail::FontFace::Get(f);
        const auto& g = face->GlyphFor(c.code);
        EXPECT_NE(g.index, 0u) << c.font << " " << std::hex << static_cast<unsigned>(c.code);
        EXPECT_GT(g.advance, 0) << c.font << " " << std::hex << static_cast<unsigned>(c.code);
        if (c.own) {
            EXPECT_EQ(g.from, nullptr) << c.font << " " << std::hex << static_cast<unsigned>(c.code);
        } else {
            ASSERT_NE(g.from, nullptr) << c.font << " " << std::hex << static_cast<unsigned>(c.code);
            EXPECT_EQ(g.from->Family(), c.from);
        }
    }
}

TEST_F(SimboliFontTest, AMissingBulletIsDrawnAsItsUnicodeCharacter) {
    // The paragraph bullet in Wingdings, and the same character written in Unicode in the
    // face it falls back to, on the same baseline: the same pixels, and not the empty box.
    gfx::Font wingdings;
    wingdings.name = "Wingdings";
    wingdings.size = 12;
    gfx::Font stix = wingdings;
    stix.name = "STIXGeneral";
    gfx::Bitmap a(40, 40, gfx::Rgb(255, 255, 255)), b(40, 40, gfx::Rgb(255, 255, 255));
    gfx::Dc da(a), db(b);
    da.SetFont(wingdings);
    db.SetFont(stix);
    da.TextOut(5, 5, Utf8(0xB2), gfx::Rgb(0, 0, 0));
    db.TextOut(5, 5 + da.Metrics().ascent - db.Metrics().ascent, Utf8(0x27E1), gfx::Rgb(0, 0, 0));
    int ink = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
            ink += a.GetPixel(x, y) == gfx::Rgb(0, 0, 0);
        }
    }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(da.MeasureText(Utf8(0xB2)).cx, db.MeasureText(Utf8(0x27E1)).cx);
    EXPECT_EQ(da.CharAdvance(0xB2), db.CharAdvance(0x27E1));  // what the layout measures
}

class Appunti : public ClipboardTarget {
public:
    void SetText(const std::string& utf8) override { testo = utf8; }
    void SetRtf(const std::string& r) override { rtf = r; }
    std::string testo, rtf;
};

TEST_F(SimboliFontTest, CopiedTextCarriesTheUnicodeCharactersAndTheRtfTheCodes) {
    RichTextEngine e;
    e.SetFText(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Wingdings;}{\\f2 Symbol;}}"
        "\\f1 u\\f0  Territorio\\par \\f1\\'b2\\f0  Il paragrafo\\par \\f1\\'a7\\f0 1 L'Etna innevato\\par "
        "\\f2 a\\f0  = \\f2\\'b6\\f0 x, \\'b2 resta}");
    e.SetSelStart(0);
    e.SetSelLength(e.TextLength());
    Appunti appunti;
    e.Copy(appunti);
    EXPECT_EQ(appunti.testo, Utf8(0x25C6) + " Territorio\r\n" + Utf8(0x27E1) + " Il paragrafo\r\n" + Utf8(0x25AA) +
                                 "1 L'Etna innevato\r\n" + Utf8(0x03B1) + " = " + Utf8(0x2202) + "x, " + Utf8(0xB2) +
                                 " resta");
    // The RTF keeps each code in its font, for the programs that have the font: read back,
    // it is the same text in the same fonts.
    RichTextEngine letto;
    letto.SetFText(appunti.rtf);
    EXPECT_EQ(letto.Text(), e.Text());
    for (const auto& [pos, font] : {std::pair{0, "Wingdings"}, {14, "Wingdings"}, {30, "Wingdings"}, {50, "Symbol"}, {1, "Arial"}}) {
        letto.SetSelStart(pos);
        letto.SetSelLength(1);
        EXPECT_EQ(letto.SelFontName(), font) << pos;
    }
    // The engine's own text is untouched: positions and searches still see the codes.
    EXPECT_EQ(e.Text().substr(0, 12), "u Territorio");
    // A part of the text copies the same way.
    e.SetSelStart(0);
    e.SetSelLength(1);
    e.Copy(appunti);
    EXPECT_EQ(appunti.testo, Utf8(0x25C6));
}

// A picture font the program names (its letters are icons): a copy's plain text leaves its
// characters out, line breaks excepted, and its RTF keeps them in their font. A font never
// named keeps its letters.
TEST_F(SimboliFontTest, APictureFontsCharactersAreLeftOutOfTheCopiedText) {
    gfx::RegisterPictureFont("Icone di prova");
    EXPECT_TRUE(gfx::IsPictureFont("ICONE DI PROVA"));
    EXPECT_FALSE(gfx::IsPictureFont("Arial"));
    RichTextEngine e;
    e.SetFText(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Wingdings;}{\\f2 Icone di prova;}{\\f3 Altre icone;}}"
        "\\f1\\'a7\\f2 1\\f0  L'Etna innevato\\par \\f1\\'a7\\f2 3\\par\\f0  Un canto\\par \\f3 4\\f0  Un film}");
    e.SetSelStart(0);
    e.SetSelLength(e.TextLength());
    Appunti appunti;
    e.Copy(appunti);
    EXPECT_EQ(appunti.testo, Utf8(0x25AA) + " L'Etna innevato\r\n" + Utf8(0x25AA) + "\r\n Un canto\r\n4 Un film");
    RichTextEngine letto;
    letto.SetFText(appunti.rtf);
    EXPECT_EQ(letto.Text(), e.Text()) << "the RTF keeps the icons";
    letto.SetSelStart(1);
    letto.SetSelLength(1);
    EXPECT_EQ(letto.SelFontName(), "Icone di prova");
    // A selection of the icon alone copies no text.
    e.SetSelStart(1);
    e.SetSelLength(1);
    e.Copy(appunti);
    EXPECT_EQ(appunti.testo, "");
}

}  // namespace
}  // namespace vek::richtext
