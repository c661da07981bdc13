// Link numbers, find, word pick, search-word occurrences, copy and the caret keys.
#include <gtest/gtest.h>

#include "platform/richtext/OccurrenceFinder.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek::richtext {
namespace {

constexpr int kTpp = 15;

TEST(Links, NumberingAsTheTagInterpreterDoesIt) {
    RichTextEngine e;
    e.SetFText("{\\rtf1 one two three four}");
    EXPECT_EQ(e.NextFreeLink(), 1);
    const int starts[] = {0, 4, 8};
    const int lengths[] = {3, 3, 5};
    for (int i = 0; i < 3; ++i) {
        e.SetSelStart(starts[i]);
        e.SetSelLength(lengths[i]);
        e.SetSelLink(e.NextFreeLink());
    }
    // A media icon's number does not count.
    e.SetSelStart(14);
    e.SetSelLength(4);
    e.SetSelLink(1000);
    EXPECT_EQ(e.NextFreeLink(), 4);
    EXPECT_EQ(e.LinkAtPosition(0), 1);
    EXPECT_EQ(e.LinkAtPosition(6), 2);
    EXPECT_EQ(e.LinkAtPosition(12), 3);
    EXPECT_EQ(e.LinkAtPosition(3), 0);
    EXPECT_EQ(e.LinkAtPosition(15), 1000);
    EXPECT_EQ(e.LinkAtPosition(-1), 0);
    EXPECT_EQ(e.LinkAtPosition(99), 0);
    // Text typed right after a link is not part of it.
    e.SetSelStart(3);
    e.SetSelText("!");
    EXPECT_EQ(e.LinkAtPosition(3), 0);
    // A reload restarts after the highest number in the text.
    RichTextEngine copy;
    copy.SetFText(e.FText());
    EXPECT_EQ(copy.NextFreeLink(), 4);
    EXPECT_EQ(copy.LinkAtPosition(16), 1000);
}

struct FindCase {
    const char* needle;
    int from;
    bool match_case;
    bool whole_word;
    int found;
};

class Find : public testing::TestWithParam<FindCase> {};

TEST_P(Find, ForwardFromTheCaret) {
    RichTextEngine e;
    e.SetFText("{\\rtf1 Testo @1x@-1 e testo@x2L#1#Roma@-2 fine\\par Testo}");
    const FindCase& c = GetParam();
    e.SetSelStart(c.from);
    EXPECT_EQ(e.find_phrase(c.needle, c.match_case, c.whole_word), c.found);
    if (c.found >= 0) {
        EXPECT_EQ(e.SelStart(), c.found);
        EXPECT_EQ(e.SelLength(), static_cast<int>(std::string(c.needle).size()));
    } else {
        EXPECT_EQ(e.SelStart(), c.from);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Find,
                         testing::Values(FindCase{"@", 0, true, false, 6}, FindCase{"@", 7, true, false, 9},
                                         FindCase{"@", 6, true, false, 6}, FindCase{"@-2", 8, true, false, 31},
                                         FindCase{"testo", 0, true, false, 15}, FindCase{"testo", 0, false, false, 0},
                                         FindCase{"Testo", 1, true, false, 41}, FindCase{"test", 0, false, true, -1},
                                         FindCase{"Roma", 0, true, true, 27}, FindCase{"nessuno", 0, true, false, -1},
                                         FindCase{"", 0, true, false, -1}, FindCase{"\r\nTesto", 0, true, false, 39}));

struct WordCase {
    int pos;
    const char* word;
};

class WordPick : public testing::TestWithParam<WordCase> {};

TEST_P(WordPick, WordUnderAPosition) {
    RichTextEngine e;
    e.SetFText("{\\rtf1 A Roma, nel 1999. Fine\\par parola}");
    auto [start, length] = e.WordAt(GetParam().pos);
    e.SetSelStart(start);
    e.SetSelLength(length);
    EXPECT_EQ(e.SelText(), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(Table, WordPick,
                         testing::Values(WordCase{0, "A"}, WordCase{2, "Roma,"}, WordCase{4, "Roma,"},
                                         WordCase{7, "Roma,"}, WordCase{12, "1999."}, WordCase{22, "Fine"},
                                         WordCase{18, "Fine"}, WordCase{28, "parola"}, WordCase{34, "parola"},
                                         WordCase{1, "A"}));

TEST(Occurrences, WordsFoundInTextOrderWithEnginePositions) {
    RichTextEngine e;
    e.SetFText("{\\rtf1 La citt\\'e0 di Roma.\\par Romani e CITTA' antiche; romanzo}");
    OccurrenceFinder finder;
    finder.Reset();
    ASSERT_TRUE(finder.Search("roma* AND citta", e.Text()));
    std::vector<std::pair<int, int>> hits;
    int pos = 0, len = 0;
    for (bool more = finder.FirstOffset(pos, len); more; more = finder.NextOffset(pos, len)) hits.emplace_back(pos, len);
    finder.Free();
    // citt\'e0 (accent folded), Roma, Romani, CITTA (case folded), romanzo.
    EXPECT_EQ(hits, (std::vector<std::pair<int, int>>{{3, 5}, {12, 4}, {19, 6}, {28, 5}, {44, 7}}));
    for (auto [p, l] : hits) {
        e.SetSelStart(p);
        e.SetSelLength(l);
        EXPECT_FALSE(e.SelText().empty());
    }
    e.SetSelStart(12);
    e.SetSelLength(4);
    EXPECT_EQ(e.SelText(), "Roma");
}

TEST(Occurrences, NothingToSearchOrNothingFound) {
    OccurrenceFinder finder;
    EXPECT_FALSE(finder.Search("  -- ( ... ", "testo"));
    ASSERT_TRUE(finder.Search("assente", "un testo"));
    int pos = -1, len = -1;
    EXPECT_FALSE(finder.FirstOffset(pos, len));
    EXPECT_FALSE(finder.NextOffset(pos, len));
}

TEST(Copy, SelectionAsTextAndRtf) {
    struct Capture : ClipboardTarget {
        void SetText(const std::string& t) override { text = t; }
        void SetRtf(const std::string& r) override { rtf = r; }
        std::string text, rtf;
    } clip;
    RichTextEngine e;
    e.SetFText("{\\rtf1 uno \\b due\\line tre\\b0\\par quattro}");
    e.SetSelStart(4);
    e.SetSelLength(14);
    e.Copy(clip);
    EXPECT_EQ(clip.text, "due\r\ntre\r\nquatt");
    RichTextEngine back;
    back.SetFText(clip.rtf);
    EXPECT_EQ(back.Text(), "due\vtre\r\nquatt");
    back.SetSelStart(0);
    back.SetSelLength(1);
    EXPECT_TRUE(back.SelBold());
}

TEST(Keys, CaretKeysMoveAndExtend) {
    RichTextEngine e;
    e.Move(0, 0, 300 * kTpp, 200 * kTpp);
    e.SetFText("{\\rtf1 one two\\par three}");
    e.SetSelStart(0);
    EXPECT_TRUE(e.KeyDown(39, 2));  // Ctrl+Right: start of the next word
    EXPECT_EQ(e.SelStart(), 4);
    EXPECT_TRUE(e.KeyDown(39, 3));  // Ctrl+Shift+Right: across the paragraph break
    EXPECT_EQ(e.SelStart(), 4);
    EXPECT_EQ(e.SelLength(), 5);
    EXPECT_TRUE(e.KeyDown(37, 1));  // Shift+Left gives back the break as a whole
    EXPECT_EQ(e.SelLength(), 3);
    EXPECT_TRUE(e.KeyDown(37, 2));  // Ctrl+Left: the start of the word
    EXPECT_EQ(e.SelStart(), 4);
    EXPECT_EQ(e.SelLength(), 0);
    EXPECT_TRUE(e.KeyDown(36, 0));  // Home
    EXPECT_EQ(e.SelStart(), 0);
    EXPECT_TRUE(e.KeyDown(40, 0));  // Down
    EXPECT_EQ(e.SelStart(), 9);
    EXPECT_TRUE(e.KeyDown(35, 0));  // End
    EXPECT_EQ(e.SelStart(), 14);
    EXPECT_TRUE(e.KeyDown(36, 2));  // Ctrl+Home
    EXPECT_EQ(e.SelStart(), 0);
    EXPECT_FALSE(e.KeyDown(65, 0));  // a letter is not a caret key
}

TEST(Redraw, ChangesAreAnnouncedUnlessSuspended) {
    RichTextEngine e;
    int changes = 0;
    e.Changed = [&] { ++changes; };
    e.SetFText("{\\rtf1 text}");
    EXPECT_GT(changes, 0);
    e.SetRedrawMode(2);
    changes = 0;
    e.SetSelStart(1);
    e.SetSelLength(2);
    e.SetSelColor(gfx::Rgb(255, 0, 0));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(e.RedrawMode(), 2);
    e.SetRedrawMode(-1);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace vek::richtext
