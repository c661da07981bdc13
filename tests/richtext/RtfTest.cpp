// The RTF reader and writer: what fragments read as, and read-write-read round trips.
#include <gtest/gtest.h>

#include <string>

#include "platform/richtext/RichTextEngine.h"
#include "platform/richtext/detail/Codepage.h"
#include "platform/richtext/detail/Rtf.h"

namespace vek::richtext::detail {
namespace {

// Runs of equal format as "[text|font size b i u color link]", paragraphs with their
// alignment and indents: two documents that describe alike look alike.
std::string Describe(const Document& doc) {
    std::string out;
    std::size_t i = 0;
    while (i <= doc.Length()) {
        const Format& para = doc.ParagraphFormat(i);
        out += "{p" + std::to_string(static_cast<int>(para.align)) + "," + std::to_string(para.left_indent) + "," +
               std::to_string(para.first_indent) + "," + std::to_string(para.right_indent) + "}";
        std::size_t end = doc.ParagraphEnd(i);
        while (i < end) {
            std::size_t j = i;
            while (j < end && doc.fmt[j] == doc.fmt[i]) ++j;
            const Format& f = doc.At(i);
            out += "[" + U32ToUtf8(std::u32string_view(doc.text).substr(i, j - i)) + "|" + doc.fonts[f.font] + " " +
                   std::to_string(f.size) + (f.bold ? " b" : "") + (f.italic ? " i" : "") +
                   (f.underline ? " u" : "") + (f.smallcaps ? " sc" : "") + " c" + std::to_string(f.color) +
                   (f.offset ? " o" + std::to_string(f.offset) : "") + (f.link ? " L" + std::to_string(f.link) : "") +
                   "]";
            i = j;
        }
        if (end >= doc.Length()) break;
        i = end + doc.BreakLength(end);
        out += "/";
        if (i == doc.Length()) {
            const Format& last = doc.ParagraphFormat(i);
            out += "{p" + std::to_string(static_cast<int>(last.align)) + "}";
            break;
        }
    }
    return out;
}

Document Read(std::string_view rtf, CollectingReporter* reporter = nullptr) {
    RtfContext ctx = DefaultRtfContext();
    NullReporter null;
    return ReadRtf(rtf, ctx, reporter ? static_cast<Reporter&>(*reporter) : null).doc;
}

std::string PlainText(std::string_view rtf) { return U32ToUtf8(Read(rtf).text); }

struct TextCase {
    const char* rtf;
    const char* text;
};

class RtfText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfText, ReadsTheVisibleText) { EXPECT_EQ(PlainText(GetParam().rtf), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Fragments, RtfText,
    testing::Values(
        TextCase{"{\\rtf1\\ansi Hello}", "Hello"},
        TextCase{"{\\rtf1 A\\par B}", "A\r\nB"},
        TextCase{"{\\rtf1 A\\line B\\tab C}", "A\vB\tC"},
        TextCase{"{\\rtf1 citt\\'e0 \\'80 \\'93x\\'94}", "città € “x”"},
        TextCase{"{\\rtf1\\uc1 \\u8364?\\u-4001?}", "€\xEF\x81\x9F"},
        TextCase{"{\\rtf1\\uc2 \\u8364\\'80\\'80x}", "€x"},
        TextCase{"{\\rtf1 \\u-10179?\\u-8704?}", "\xF0\x9F\x98\x80"},
        TextCase{"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator x;}Text}", "Text"},
        TextCase{"{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}Body}", "Body"},
        TextCase{"{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        TextCase{"{\\rtf1 nbsp\\~x\\-y\\_z}", "nbsp\xC2\xA0xy\xE2\x80\x91z"},
        TextCase{"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Link}}!}", "Link!"},
        TextCase{"{\\rtf1 vis{\\v hidden}ible}", "visible"},
        TextCase{"{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}", "—–‘’“”•"},
        TextCase{"{\\rtf1 raw \xE8 and utf8 \xC3\xA8}", "raw è and utf8 è"},
        TextCase{"{\\rtf1 @1000000000000000#x@-1 tag}", "@1000000000000000#x@-1 tag"},
        TextCase{"{\\rtf1 first}\\par {\\rtf1 second}", "first\r\nsecond"},
        TextCase{"plain fragment", "plain fragment"},
        TextCase{"{\\rtf1 line\r\nbreaks\nignored}", "linebreaksignored"},
        TextCase{"{\\rtf1 unknown\\foo123 words\\*\\bar x}", "unknownwords"}));

struct DamageCase {
    const char* rtf;
    const char* text;
};

class RtfDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(RtfDamage, ReportsAndKeepsWhatCanBeRead) {
    CollectingReporter reporter;
    Document doc = Read(GetParam().rtf, &reporter);
    EXPECT_EQ(U32ToUtf8(doc.text), GetParam().text);
    EXPECT_FALSE(reporter.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, RtfDamage,
    testing::Values(DamageCase{"{\\rtf1 truncated {\\b bold", "truncated bold"},
                    DamageCase{"{\\rtf1 extra}} close}", "extra close"},
                    DamageCase{"{\\rtf1 bad \\'zzhex}", "bad zzhex"},
                    DamageCase{"{\\rtf1 end\\", "end"},
                    DamageCase{"{\\rtf1 pic{\\pict\\pngblip 89504eXY47}after}", "pic\xF3\xB0\x80\x80" "after"}));

// Runs of plain text are taken several bytes at a time: whatever ends one, wherever it
// stands in the run, reads as it does alone.
TEST(RtfReader, PlainRunsEndAtEveryKindOfByteWhereverItStands) {
    struct Caso {
        const char* rtf;
        const char* testo;
    };
    const Caso casi[] = {
        {"\\par ", "\r\n"}, {"{\\b B}", "B"},      {"\t", "\t"},        {"\r\n", ""},
        {"\x7f", "\x7f"},   {"\xe0", "\xc3\xa0"}, {"\x01", ""},         {"\\'e8", "\xc3\xa8"},
        {"\\{", "{"},       {"\\}", "}"},          {"\xc3\xa9", "\xc3\xa9"}, {"~|", "~|"},
    };
    for (const Caso& c : casi) {
        for (std::size_t prima = 0; prima <= 40; ++prima) {
            for (std::size_t dopo : {0, 1, 7, 8, 9, 15, 16, 17}) {
                const std::string a(prima, 'a'), b(dopo, 'b');
                EXPECT_EQ(PlainText("{\\rtf1 " + a + c.rtf + b + "}"), a + c.testo + b)
                    << "case " << c.rtf << " after " << prima << " bytes";
            }
        }
    }
}

TEST(RtfReader, DeepNestingGivesADocument) {
    std::string rtf = "{\\rtf1 a";
    for (int i = 0; i < 100000; ++i) rtf += "{";
    rtf += "deep";
    for (int i = 0; i < 100000; ++i) rtf += "}";
    rtf += "b}";
    CollectingReporter reporter;
    Document doc = Read(rtf, &reporter);
    EXPECT_EQ(U32ToUtf8(doc.text), "ab");  // content below the depth limit is skipped
    EXPECT_FALSE(reporter.entries.empty());
}

TEST(RtfReader, HugeNumbersAreClamped) {
    Document doc = Read("{\\rtf1\\fs99999999999999999999 a\\li-99999999999 b\\u99999999 c\\bin999999999999}");
    ASSERT_GE(doc.Length(), 2u);
    EXPECT_EQ(doc.At(0).size, 2000);
    EXPECT_EQ(doc.text[0], U'a');
}

TEST(RtfReader, FormatsAndTables) {
    Document doc = Read(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\pard\\qj\\li720\\fi-360 Plain {\\f1\\fs28\\b\\i\\ul\\cf2 fancy}\\par\\pard\\qc\\scaps\\up6 Up}");
    EXPECT_EQ(Describe(doc),
              "{p3,720,-360,0}[Plain |Times New Roman 24 c4278190080][fancy|Arial 28 b i u c16711680]/"
              "{p2,0,0,0}[Up|Times New Roman 24 sc c4278190080 o6]");
}

TEST(RtfReader, TextCyclingThroughManyFormatsKeepsEachWordsOwnAndInternsEachOnce) {
    // Cycles of 1 to 9 formats, longer and shorter than what the reader keeps at hand,
    // each word in the format its position in the cycle gives.
    for (int ciclo = 1; ciclo <= 9; ++ciclo) {
        std::string rtf = "{\\rtf1 ";
        for (int n = 0; n < 40; ++n) {
            const int k = n % ciclo;
            rtf += "{\\fs" + std::to_string(20 + 2 * k) + (k % 2 ? "\\b" : "") + (k % 3 == 2 ? "\\i" : "") +
                   " w" + std::to_string(k) + "}";
        }
        rtf += "}";
        const Document doc = Read(rtf);
        ASSERT_EQ(doc.text.size(), 80u) << "cycle " << ciclo;
        for (std::size_t i = 0; i < doc.text.size(); ++i) {
            const int k = static_cast<int>(i / 2) % ciclo;
            const Format& f = doc.At(i);
            EXPECT_EQ(f.size, 20 + 2 * k) << "cycle " << ciclo << " at " << i;
            EXPECT_EQ(f.bold, k % 2 == 1) << "cycle " << ciclo << " at " << i;
            EXPECT_EQ(f.italic, k % 3 == 2) << "cycle " << ciclo << " at " << i;
        }
        for (std::size_t a = 0; a < doc.formats.size(); ++a)
            for (std::size_t b = a + 1; b < doc.formats.size(); ++b)
                EXPECT_FALSE(doc.formats[a] == doc.formats[b]) << "cycle " << ciclo << ": " << a << " and " << b;
    }
}

TEST(RtfReader, DefaultFontAppliesBeforeAnyFontWord) {
    Document doc = Read("{\\rtf1\\deff1{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}Text}");
    EXPECT_EQ(doc.fonts[doc.At(0).font], "Arial");
}

TEST(RtfReader, FragmentUsesTheContextTables) {
    RtfContext ctx = DefaultRtfContext();
    ctx.fonts[3] = "Wingdings";
    NullReporter null;
    RtfResult r = ReadRtf("\\cf15 \\f3 x\\fs40 ", ctx, null);
    EXPECT_EQ(r.doc.At(0).color, ctx.colors[15]);
    EXPECT_EQ(r.doc.fonts[r.doc.At(0).font], "Wingdings");
    EXPECT_EQ(r.final_format.size, 40);  // the state after the text, for typing there
}

// Read, write, read again: the second reading describes exactly as the first.
class RtfRoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(RtfRoundTrip, WriteThenReadGivesTheSameDocument) {
    Document first = Read(GetParam());
    std::string written = WriteRtf(first, 0, first.Length());
    for (char c : written) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "RTF out is ASCII";
    Document second = Read(written);
    EXPECT_EQ(Describe(first), Describe(second)) << written;
    EXPECT_EQ(first.text, second.text);
}

INSTANTIATE_TEST_SUITE_P(
    Fragments, RtfRoundTrip,
    testing::Values(
        "{\\rtf1 Hello}", "{\\rtf1 A\\par B\\par }", "{\\rtf1 \\pard\\qj Justified\\par\\pard\\qc Centred}",
        "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Wingdings;}}\\f0 a {\\f1 u} \\fs16 small}",
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 red \\cf0 auto}",
        "{\\rtf1 \\b b\\b0 \\i i\\i0 \\ul u\\ulnone \\strike s\\strike0 \\scaps sc}",
        "{\\rtf1 x\\up6 sup\\dn4 sub}", "{\\rtf1 \\vklink5 link\\vklink1003 icon}",
        "{\\rtf1 citt\\'e0 \\u8364? \\u-4001? \\u-10179?\\u-8704?}", "{\\rtf1 a\\line b\\tab c\\~d}",
        "{\\rtf1 \\pard\\li1440\\ri720\\fi-720\\sb120\\sa240\\tx2880\\tx5760 indented\\tab tab}",
        "{\\rtf1 braces \\{ \\} \\\\ @1x#y@-1}", "{\\rtf1 A\\par\\pard\\qr }",
        "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 \\'b2\\'61}"));

TEST(RtfWriter, SelectionWritesOnlyItsCharacters) {
    Document doc = Read("{\\rtf1 one \\b two\\b0 \\par three}");
    Document part = Read(WriteRtf(doc, 4, 6));  // "two\r\nt"
    EXPECT_EQ(U32ToUtf8(part.text), "two\r\nt");
    EXPECT_TRUE(part.At(0).bold);
    EXPECT_FALSE(part.At(5).bold);
}

TEST(RtfWriter, EveryAtStaysVisibleInTheCode) {
    RichTextEngine e;
    e.SetFText("{\\rtf1 @1x1000000000000#A#B#C#Head@-1 and @x2L#1#Rome@-2}");
    std::string code = e.FText();
    EXPECT_NE(code.find("@1x1000000000000#A#B#C#Head@-1"), std::string::npos);
    EXPECT_NE(code.find("@x2L#1#Rome@-2"), std::string::npos);
}

}  // namespace
}  // namespace vek::richtext::detail

namespace vek::richtext::detail {
namespace {

TEST(RtfReader, PictureAnnouncingHugeSizeIsNotDecoded) {
    // A PNG header claiming 60000 x 60000 pixels: kept as a picture character, reported,
    // never decoded into a bitmap of gigabytes.
    const char* rtf =
        "{\\rtf1{\\pict\\pngblip\\picwgoal300\\pichgoal300 "
        "89504e470d0a1a0a0000000d494844520000ea600000ea600806000000}}";
    CollectingReporter reporter;
    RtfContext ctx = DefaultRtfContext();
    RtfResult r = ReadRtf(rtf, ctx, reporter);
    ASSERT_EQ(r.doc.objects.size(), 1u);
    EXPECT_EQ(r.doc.objects[0].bitmap, nullptr);
    EXPECT_EQ(r.doc.objects[0].width_twips, 300);
    ASSERT_EQ(reporter.entries.size(), 1u);
    EXPECT_EQ(reporter.entries[0].what, "picture too large to show");
}

}  // namespace
}  // namespace vek::richtext::detail
