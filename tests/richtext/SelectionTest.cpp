// Positions, the selection and its edits, formatting of the selection.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/richtext/RichTextEngine.h"
#include "support/ReadCalls.h"
#include "support/TempDir.h"

namespace vek::richtext {
namespace {

constexpr const char* kThreeParagraphs = "{\\rtf1 Alpha beta\\par Gamma\\par\\par Delta}";

TEST(Positions, ParagraphBreakCountsTwo) {
    RichTextEngine e;
    e.SetFText(kThreeParagraphs);
    EXPECT_EQ(e.Text(), "Alpha beta\r\nGamma\r\n\r\nDelta");
    EXPECT_EQ(e.TextLength(), 10 + 2 + 5 + 2 + 2 + 5);
    e.SetSelStart(12);
    e.SetSelLength(5);
    EXPECT_EQ(e.SelText(), "Gamma");
}

TEST(Positions, PictureCountsOne) {
    RichTextEngine e;
    e.SetFText("{\\rtf1 a{\\pict\\pngblip\\picwgoal300\\pichgoal300 00}b}");
    EXPECT_EQ(e.TextLength(), 3);
    e.SetSelStart(2);
    e.SetSelLength(1);
    EXPECT_EQ(e.SelText(), "b");
}

struct ParagraphCase {
    int start, length;
    int para_start, offset_start, para_end, offset_end;
};

class SelectionParagraphs : public testing::TestWithParam<ParagraphCase> {};

TEST_P(SelectionParagraphs, EndsByParagraphAndOffset) {
    RichTextEngine e;
    e.SetFText(kThreeParagraphs);
    const ParagraphCase& c = GetParam();
    e.SetSelStart(c.start);
    e.SetSelLength(c.length);
    EXPECT_EQ(e.SelParagraphStart(), c.para_start);
    EXPECT_EQ(e.SelOffsetStart(), c.offset_start);
    EXPECT_EQ(e.SelParagraphEnd(), c.para_end);
    EXPECT_EQ(e.SelOffsetEnd(), c.offset_end);
}

INSTANTIATE_TEST_SUITE_P(Table, SelectionParagraphs,
                         testing::Values(ParagraphCase{0, 0, 0, 0, 0, 0}, ParagraphCase{6, 4, 0, 6, 0, 10},
                                         ParagraphCase{6, 8, 0, 6, 1, 2}, ParagraphCase{12, 7, 1, 0, 2, 0},
                                         ParagraphCase{19, 4, 2, 0, 3, 2}, ParagraphCase{26, 0, 3, 5, 3, 5}));

TEST(Selection, CaretWriteEmptiesAndClamps) {
    RichTextEngine e;
    e.SetFText(kThreeParagraphs);
    e.SetSelStart(3);
    e.SetSelLength(4);
    e.SetSelStart(5);
    EXPECT_EQ(e.SelLength(), 0);
    e.SetSelStart(1000);
    EXPECT_EQ(e.SelStart(), e.TextLength());
    e.SetSelStart(-5);
    EXPECT_EQ(e.SelStart(), 0);
    e.SetSelLength(1000000);
    EXPECT_EQ(e.SelLength(), e.TextLength());
}

TEST(Selection, WritingTextReplacesAndSelectsIt) {
    RichTextEngine e;
    e.SetFText(kThreeParagraphs);
    e.SetSelStart(6);
    e.SetSelLength(4);  // "beta"
    e.SetSelText("BETA\r\nnew");
    EXPECT_EQ(e.SelStart(), 6);
    EXPECT_EQ(e.SelLength(), 9);
    EXPECT_EQ(e.SelText(), "BETA\r\nnew");
    EXPECT_EQ(e.Text(), "Alpha BETA\r\nnew\r\nGamma\r\n\r\nDelta");
    e.SetSelText("");
    EXPECT_EQ(e.SelLength(), 0);
    EXPECT_EQ(e.Text(), "Alpha \r\nGamma\r\n\r\nDelta");
}

TEST(Selection, DeletingATagLeavesTheCaretWhereItStood) {
    // The tag interpreter deletes "@x2...@-2" and writes the link text in its place.
    RichTextEngine e;
    e.SetFText("{\\rtf1 See @x2L#00123#Roma@-2 now}");
    int p = e.find_phrase("@");
    ASSERT_EQ(p, 4);
    int close = e.find_phrase("@-2");
    e.SetSelStart(p);
    e.SetSelLength(close - (p + 3) + 6);
    e.SetSelText("");
    e.SetSelText("Roma");
    EXPECT_EQ(e.Text(), "See Roma now");
    EXPECT_EQ(e.SelStart(), 4);
    EXPECT_EQ(e.SelLength(), 4);
}

TEST(Selection, RtfFragmentIsInsertedWithItsFormatAndSelected) {
    RichTextEngine e;
    e.SetFText("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Head text}");
    e.SetSelStart(5);
    e.SetSelRTF("\\b bold\\b0  x");
    EXPECT_EQ(e.Text(), "Head bold xtext");
    EXPECT_EQ(e.SelStart(), 5);
    EXPECT_EQ(e.SelLength(), 6);
    e.SetSelLength(4);
    EXPECT_TRUE(e.SelBold());
    EXPECT_EQ(e.SelFontName(), "Arial");  // the fragment starts from the format at the caret
    EXPECT_DOUBLE_EQ(e.SelFontSize(), 10.0);
}

TEST(Selection, EmptyFragmentSetsWhatTheNextInsertionTakes) {
    // "its own code followed by \i0": nothing is inserted, but the bullet written next is
    // not italic.
    RichTextEngine e;
    e.SetFText("{\\rtf1 \\i italic text}");
    e.SetSelStart(6);
    e.SetSelRTF(e.SelRTF() + "\\i0 ");
    EXPECT_EQ(e.SelLength(), 0);
    e.SetSelRTF("u");
    EXPECT_EQ(e.Text(), "italicu text");
    EXPECT_FALSE(e.SelItalic());
}

TEST(Selection, SelRtfRoundTripsThroughAnotherEngine) {
    RichTextEngine source;
    source.SetFText("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}one \\cf1\\ul\\vklink3 link\\cf0\\ulnone\\vklink0  two}");
    source.SetSelStart(4);
    source.SetSelLength(4);
    RichTextEngine target;
    target.SetFText("{\\rtf1 []}");
    target.SetSelStart(1);
    target.SetSelFText(source.SelFText());
    EXPECT_EQ(target.Text(), "[link]");
    EXPECT_EQ(target.LinkAtPosition(2), 3);
    EXPECT_EQ(target.SelColor(), gfx::Rgb(0, 0, 255));
    EXPECT_EQ(target.SelUnderline(), 1);
}

TEST(Formatting, AppliesToTheSelectionOnly) {
    RichTextEngine e;
    e.SetFText("{\\rtf1 one two three}");
    e.SetSelStart(4);
    e.SetSelLength(3);
    e.SetSelFontName("Wingdings");
    e.SetSelFontSize(8);
    e.SetSelBold(true);
    e.SetSelColor(gfx::Rgb(255, 0, 0));
    e.SetSelUnderline(RichTextEngine::MAKE_UNDERLINE(1, 0, 9));
    e.SetSelVerticalOffset(-2);
    EXPECT_EQ(e.SelFontName(), "Wingdings");
    EXPECT_DOUBLE_EQ(e.SelFontSize(), 8.0);
    EXPECT_TRUE(e.SelBold());
    EXPECT_EQ(e.SelColor(), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(e.SelUnderline(), 1);
    EXPECT_DOUBLE_EQ(e.SelVerticalOffset(), -2.0);
    e.SetSelStart(0);
    e.SetSelLength(3);
    EXPECT_FALSE(e.SelBold());
    EXPECT_EQ(e.SelColor(), 0u);
    EXPECT_EQ(e.SelFontName(), "Times New Roman");
    e.SetSelStart(8);
    e.SetSelLength(5);
    EXPECT_FALSE(e.SelBold());
}

// A change over runs of several formats, each coming back after another: every character
// takes the change and keeps the rest of its own format.
TEST(Formatting, AChangeOverMixedRunsKeepsEachCharactersOwnFormat) {
    RichTextEngine e;
    e.SetFText("{\\rtf1 aa{\\b bb}c{\\i d}aa{\\b b}{\\i dd}c}");
    e.SetSelStart(1);
    e.SetSelLength(11);
    e.SetSelColor(gfx::Rgb(0, 0, 255));
    struct Atteso {
        bool bold, italic, blue;
    };
    const Atteso attesi[] = {
        {false, false, false}, {false, false, true}, {true, false, true}, {true, false, true},
        {false, false, true},  {false, true, true},  {false, false, true}, {false, false, true},
        {true, false, true},   {false, true, true},  {false, true, true},  {false, false, true},
    };
    ASSERT_EQ(e.TextLength(), 12);
    for (int i = 0; i < 12; ++i) {
        e.SetSelStart(i);
        e.SetSelLength(1);
        const Atteso& a = attesi[i];
        EXPECT_EQ(e.SelBold(), a.bold) << "at " << i;
        EXPECT_EQ(e.SelItalic(), a.italic) << "at " << i;
        EXPECT_EQ(e.SelColor(), a.blue ? gfx::Rgb(0, 0, 255) : 0u) << "at " << i;
    }
}

TEST(Formatting, AlignmentCoversEveryParagraphTouched) {
    RichTextEngine e;
    e.SetFText(kThreeParagraphs);
    e.SetSelStart(3);
    e.SetSelLength(10);  // from "Alpha" into "Gamma"
    e.SetSelAlignment(Alignment::Justify);
    for (int pos : {0, 12}) {
        e.SetSelStart(pos);
        EXPECT_EQ(e.SelAlignment(), Alignment::Justify) << pos;
    }
    for (int pos : {19, 21}) {
        e.SetSelStart(pos);
        EXPECT_EQ(e.SelAlignment(), Alignment::Left) << pos;
    }
    e.SetSelStart(0);
    e.SetSelLength(e.TextLength());
    e.SetSelAlignment(3);
    e.SetSelStart(e.TextLength());
    EXPECT_EQ(e.SelAlignment(), Alignment::Justify);
    // And it survives the round trip.
    RichTextEngine copy;
    copy.SetFText(e.FText());
    copy.SetSelStart(22);
    EXPECT_EQ(copy.SelAlignment(), Alignment::Justify);
}

TEST(Formatting, ColouringAnOccurrenceKeepsItsLinkAndUnderline) {
    RichTextEngine e;
    e.SetFText("{\\rtf1 go to Roma now}");
    e.SetSelStart(6);
    e.SetSelLength(4);
    e.SetSelLink(e.NextFreeLink());
    e.SetSelUnderline(1);
    e.SetSelColor(gfx::Rgb(0, 0, 255));
    e.SetSelStart(6);
    e.SetSelLength(2);
    e.SetSelColor(gfx::Rgb(255, 0, 0));
    EXPECT_EQ(e.LinkAtPosition(6), 1);
    EXPECT_EQ(e.LinkAtPosition(9), 1);
    EXPECT_EQ(e.SelUnderline(), 1);
    EXPECT_EQ(e.SelColor(), gfx::Rgb(255, 0, 0));
}

TEST(Document, ClearEmptiesEverything) {
    RichTextEngine e;
    e.SetFText("{\\rtf1 \\vklink4 x}");
    e.Clear();
    EXPECT_EQ(e.TextLength(), 0);
    EXPECT_EQ(e.NextFreeLink(), 1);
    EXPECT_EQ(e.SelStart(), 0);
}

TEST(Document, LoadAddsAtTheEnd) {
    RichTextEngine e;
    e.LoadString("{\\rtf1 first}");
    e.LoadString("{\\rtf1 \\par second}");
    EXPECT_EQ(e.Text(), "first\r\nsecond");
}

TEST(Document, LoadFileStreamsThroughTheBufferEvent) {
    std::string path = std::string(VEK_BINARY_DIR) + "/richtext-stream.rtf";
    std::string body = "{\\rtf1 ";
    while (body.size() < 10000) body += "word \\fs30 size ";
    body += "}";
    {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(body.data(), 1, body.size(), f);
        fclose(f);
    }
    RichTextEngine e;
    std::vector<int> flags;
    std::string seen;
    int load_state_inside = -1;
    e.ATXGet = [&](int& flag, std::string& buffer) {
        flags.push_back(flag);
        load_state_inside = e.LoadState();
        seen += buffer;
        for (std::size_t p; (p = buffer.find("\\fs30")) != std::string::npos;) buffer.replace(p, 5, "\\fs40");
        if (flag == 0 && flags.size() > 0 && flags[flags.size() - 1] == 0 && flags.size() >= 2 &&
            flags[flags.size() - 2] == 1)
            flag = 1;  // asks once more, as a handler with something kept back does
    };
    e.LoadFile(path);
    EXPECT_EQ(seen, body);
    EXPECT_EQ(load_state_inside, 1);
    EXPECT_EQ(e.LoadState(), 0);
    ASSERT_GE(flags.size(), 4u);
    EXPECT_EQ(flags.front(), 1);
    EXPECT_EQ(flags[flags.size() - 2], 0);
    EXPECT_EQ(flags.back(), 0);
    e.SetSelStart(6);
    EXPECT_DOUBLE_EQ(e.SelFontSize(), 20.0);
    EXPECT_THROW(e.LoadFile(path + ".missing"), VbError);
    EXPECT_EQ(e.LoadState(), 0);
}

TEST(Objects, RefusedPictureRaises15000) {
    RichTextEngine e;
    e.SetFText("{\\rtf1 x}");
    for (const char* name : {"atxpic:/nonexistent/p.bmp", "Pbrush*/nonexistent/p.bmp", "Word.Document*x.doc",
                             "nothing"}) {
        try {
            e.SetObjectInsert(name);
            ADD_FAILURE() << name;
        } catch (const VbError& err) {
            EXPECT_EQ(err.number, vberr::kRichTextRefused) << name;
        }
    }
    EXPECT_EQ(e.Text(), "x");
}

}  // namespace
}  // namespace vek::richtext

namespace vek::richtext {
namespace {

TEST(Selection, FragmentTablesDoNotChangeTheDocumentsTables) {
    // The article declares Arial as f0 and no colours; a fragment that brings its own
    // tables (as the program's own RTF does) must not change what a later bare "\f0" or
    // "\cf2" means.
    RichTextEngine e;
    e.SetFText("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 body}");
    e.SetSelStart(4);
    e.SetSelRTF("{\\rtf1{\\fonttbl{\\f0 Courier New;}}{\\colortbl;\\red1\\green2\\blue3;}\\f0 x}");
    e.SetSelStart(5);
    e.SetSelRTF("\\f0\\cf2 y");
    e.SetSelLength(1);
    EXPECT_EQ(e.SelFontName(), "Arial");
    EXPECT_EQ(e.SelColor(), gfx::Rgb(0, 0, 255));  // the default table's colour 2
}

TEST(Selection, FragmentsWithAndWithoutTablesReadTheirOwnOrTheDocuments) {
    // Fragments in turn: each reads fonts and colours from its own tables when it has
    // them and from the document's otherwise; none of them changes what the document's
    // indices mean for the next.
    struct Caso {
        const char* fragment;
        const char* font;
        gfx::Color color;
    } casi[] = {
        {"\\f1\\cf1 a", "Courier New", gfx::Rgb(255, 0, 0)},
        {"{\\rtf1{\\fonttbl{\\f1 Wingdings;}}\\f1\\cf1 b}", "Wingdings", gfx::Rgb(255, 0, 0)},
        {"\\f1\\cf1 c", "Courier New", gfx::Rgb(255, 0, 0)},
        {"{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\f1\\cf1 d}", "Courier New", gfx::Rgb(1, 2, 3)},
        {"\\f1\\cf1 e", "Courier New", gfx::Rgb(255, 0, 0)},
        {"\\f1\\cf1 fonttbl colortbl", "Courier New", gfx::Rgb(255, 0, 0)},  // the words as text
        {"\\f1\\cf1 f", "Courier New", gfx::Rgb(255, 0, 0)},
    };
    RichTextEngine e;
    e.SetFText("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0 body}");
    for (const Caso& c : casi) {
        const int at = e.TextLength();
        e.SetSelStart(at);
        e.SetSelRTF(c.fragment);
        e.SetSelStart(at);
        e.SetSelLength(1);
        EXPECT_EQ(e.SelFontName(), c.font) << c.fragment;
        EXPECT_EQ(e.SelColor(), c.color) << c.fragment;
    }
}

// Whatever size the drive tells of a text file, or of a picture put into the text, each is
// read to its end.
TEST(Document, FilesAreReadWholeWhateverSizeTheDriveTells) {
    vek::test::TempDir dir;
    vek::test::WriteText(dir / "t.rtf", "{\\rtf1 parole}");
    gfx::SaveBmp(gfx::Bitmap(20, 10, gfx::Rgb(0, 0, 200)), (dir / "p.bmp").string());
    vek::test::ReadCalls calls({dir.Path()});
    calls.TellSizeWhere([](const std::string&) { return true; }, std::int64_t{1} << 40);
    RichTextEngine e;
    e.LoadFile((dir / "t.rtf").string());
    EXPECT_EQ(e.Text(), "parole");
    e.SetSelStart(e.TextLength());
    e.SetObjectInsert("atxpic:" + (dir / "p.bmp").string());
    EXPECT_EQ(e.TextLength(), 7) << "the picture went in";
}

TEST(Document, LoadFileReadsTheWholeFileWhateverItsSize) {
    const std::string path = std::string(VEK_BINARY_DIR) + "/richtext-sizes.rtf";
    for (std::size_t n : {0u, 1u, 4095u, 4096u, 70000u}) {
        std::string words;
        while (words.size() < n) words += "w" + std::to_string(words.size() % 10) + " ";
        words.resize(n);
        const std::string body = "{\\rtf1 " + words + "}";
        {
            FILE* f = fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            fwrite(body.data(), 1, body.size(), f);
            fclose(f);
        }
        RichTextEngine e;
        e.LoadFile(path);
        EXPECT_EQ(e.Text(), words) << "size " << n;
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace vek::richtext
