// The article module's rich-text helpers: the size ladder, the media icon columns, plain
// text as RTF, the double-clicked word and the picture insertion with its fallbacks.
#include "articles/ModLemma.h"
#include "articles/ModLemmaHelpers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/Gfx.h"
#include "platform/richtext/RichTextEngine.h"
#include "support/ProgramFixture.h"
#include "support/TempDir.h"

namespace vek {
namespace {

// The expected header ends after the colour table with its outermost group still open, so each
// expected text below adds the final "}" itself. It differs from kTimes only in the names of fonts
// 0 and 1.
constexpr const char* kArial =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Arial;}{\\f1\\froman Arial;}{\\f2\\froman Symbol;}{\\f3\\fnil Lucida "
    "Bright Math Symbol;}{\\f4\\fnil Lucida Bright Math Extension;}{\\f5\\fnil Wingdings;}{\\f6\\fnil Lucida Bright "
    "Math Italic;}{\\f7\\fnil Lucida "
    "Blackletter;}}{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue255;\\red191\\green0\\blue0;}";
// In the Times form the body follows the header directly, whereas the Arial rows expect "\f0\fs18
// " in between.
constexpr const char* kTimes =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\froman Times New Roman;}{\\f2\\froman "
    "Symbol;}{\\f3\\fnil Lucida Bright Math Symbol;}{\\f4\\fnil Lucida Bright Math Extension;}{\\f5\\fnil "
    "Wingdings;}{\\f6\\fnil Lucida Bright Math Italic;}{\\f7\\fnil Lucida "
    "Blackletter;}}{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue255;\\red191\\green0\\blue0;}";

TEST(ModLemmaHelpersTest, TheSizeLadderHoldsAtItsEnds) {
    struct Riga {
        int base, passi, atteso;
    };
    // The rungs run from 8 to 36 in steps of 4, and a move past an end stops there. From 28, two
    // steps reach 36 exactly and a third changes nothing; from 36, seven steps down land on 8 and
    // an eighth stays.
    const Riga righe[] = {
        {24, 0, 24}, {24, -1, 20}, {20, -5, 8}, {8, 1, 12},   {28, 3, 36},  {36, 1, 36},  {20, -1, 16},
        {28, -1, 24}, {20, -3, 8}, {28, 1, 32}, {28, 2, 36}, {20, 1, 24},  {8, -1, 8},   {36, -7, 8},
        {36, -8, 8},  {8, 7, 36},  {8, 100, 36}, {20, -100000, 8},
    };
    for (const Riga& r : righe) EXPECT_EQ(Lem_GetFontScale(r.base, r.passi), r.atteso) << r.base << " " << r.passi;
}

class IconeMediaTest : public test::ProgramFixture {};

TEST_F(IconeMediaTest, EachMediaTypeHasItsColumnAndOthersAreToldAndGiveOne) {
    struct Riga {
        const char* tipo;
        int colonna;
        bool messaggio;
    };
    // Column 1 is both the proper column of "3" and the fallback, so only the message tells the
    // two apart. Codes match whole and by case: "a", "q" and "AB" fall back although "A", "Q" and
    // "B" are known.
    const Riga righe[] = {
        {"1", 2, false}, {"2", 2, false}, {"3", 1, false}, {"4", 4, false},  {"5", 5, false},  {"6", 8, false},
        {"7", 9, false}, {"9", 12, false}, {"A", 10, false}, {"B", 11, false}, {"H", 7, false}, {"Q", 3, false},
        {"8", 1, true},  {"a", 1, true},  {"", 1, true},     {"AB", 1, true},  {"q", 1, true},
    };
    for (const Riga& r : righe) {
        // The list keeps growing across calls, so without this a message from an earlier row would
        // be counted against the next one.
        user.showings.clear();
        EXPECT_EQ(DaTipoMediaAIndiceIConaMedia(r.tipo), r.colonna) << r.tipo;
        if (r.messaggio) {
            // This must stop the test on failure, because the next line reads the first element.
            ASSERT_EQ(user.showings.size(), 1u) << r.tipo;
            EXPECT_EQ(user.showings[0].richiesta.messaggio, std::string("Tipo media non supportato: ") + r.tipo);
        } else {
            EXPECT_TRUE(user.showings.empty()) << r.tipo;
        }
    }
}

TEST(ModLemmaHelpersTest, PlainTextBecomesAWholeDocumentWithItsSpecialCharactersEscaped) {
    struct Riga {
        const char* testo;
        bool arial;
        std::string atteso;
    };
    // A typed "\par" comes out as "\\par", literal text, while the mark made from a carriage
    // return keeps its single backslash. The escaping therefore must not touch the marks that the
    // line breaks produce.
    const Riga righe[] = {
        {"", true, std::string(kArial) + "\\f0\\fs18 }"},
        {"", false, std::string(kTimes) + "}"},
        {"Prima\r\nSeconda", true, std::string(kArial) + "\\f0\\fs18 Prima \\par \nSeconda}"},
        {"Prima\r\nSeconda", false, std::string(kTimes) + "Prima \\par \nSeconda}"},
        // Backslashes and braces are text, not RTF; accents go as Windows-1252 escapes.
        {"a\\b{c}", false, std::string(kTimes) + "a\\\\b\\{c\\}}"},
        {"\\par {\\b x}", false, std::string(kTimes) + "\\\\par \\{\\\\b x\\}}"},
        {"Citt\xc3\xa0 \xe2\x82\xac", false, std::string(kTimes) + "Citt\\'e0 \\'80}"},
        // A character the code page lacks becomes "?".
        {"\xe2\x88\x9a", false, std::string(kTimes) + "?}"},
    };
    for (const Riga& r : righe) EXPECT_EQ(TrasformaTestoInRTF(r.testo, r.arial), r.atteso) << r.testo;
}

TEST(ModLemmaHelpersTest, CarriageReturnsBecomeParagraphMarks) {
    // Only the carriage return turns into " \par "; a line feed is copied as it is. So "\r\n"
    // gives one mark followed by the line feed, and the lone "\n" before "d" gives no mark.
    EXPECT_EQ(TrasformaInviiInBarraPar("a\r\nb\rc\nd"), "a \\par \nb \\par c\nd");
    EXPECT_EQ(TrasformaInviiInBarraPar(""), "");
    EXPECT_EQ(TrasformaInviiInBarraPar("\r\r"), " \\par  \\par ");
}

TEST(ModLemmaHelpersTest, TheDoubleClickedWordLosesBracketsStopsAndCommas) {
    struct Riga {
        const char* parola;
        std::optional<std::string> attesa;
    };
    // Brackets, stops and commas go from inside the word too, while semicolons and apostrophes
    // stay. Blank input gives no value at all, but "." gives an empty string, so the blank check
    // looks at the word before the signs are removed.
    const Riga righe[] = {
        {"(Roma),", "Roma"},
        {"  Roma.  ", "Roma"},
        {".", ""},
        {"(.,)", ""},
        {"dell'arte", "dell'arte"},
        {"Roma;", "Roma;"},
        {"a.b,c(d)e", "abcde"},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Riga& r : righe) EXPECT_EQ(ParolaPerRicerca(r.parola), r.attesa) << r.parola;
}

class ImmagineTest : public test::ProgramFixture {
protected:
    // GoogleTest builds a new fixture for each test, so files left by one test cannot be found by
    // another.
    test::TempDir dir;
};

TEST_F(ImmagineTest, APictureTheEngineTakesGoesInAtOnce) {
    const std::string png = (dir.Path() / "p.png").string();
    gfx::SavePng(gfx::Bitmap(8, 8, gfx::Rgb(255, 0, 0)), png);
    richtext::RichTextEngine e;
    e.SetFText("{\\rtf1 xy}");
    // The caret stands between "x" and "y", so the result also shows where the picture went in.
    e.SetSelStart(1);
    InserimentoImmagineInAllText(e, png);
    // U+FFFC, the object replacement character, holds the picture's place in the text.
    EXPECT_EQ(e.Text(), "x\uFFFCy");
    // No conversion was needed.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "tmp.bmp"));
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(ImmagineTest, ARefusedBitmapTriesEveryObjectClassAndLeavesTheTextAsItWas) {
    richtext::RichTextEngine e;
    e.SetFText("{\\rtf1 xy}");
    e.SetSelStart(1);
    // The file is never created, so the insertion has nothing to load; the ".bmp" ending is what
    // sets this case apart from the ".jpg" one below.
    InserimentoImmagineInAllText(e, (dir.Path() / "manca.bmp").string());
    EXPECT_EQ(e.Text(), "xy");
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(ImmagineTest, AMissingPictureThatIsNoBitmapStopsAfterTheConversion) {
    richtext::RichTextEngine e;
    e.SetFText("{\\rtf1 xy}");
    e.SetSelStart(1);
    // Again no such file exists, so a conversion has no source to read.
    InserimentoImmagineInAllText(e, (dir.Path() / "manca.jpg").string());
    EXPECT_EQ(e.Text(), "xy");
    EXPECT_EQ(e.SelLength(), 0);  // no fallback selected a character
}

}  // namespace
}  // namespace vek
