// Words: Ctrl+Left and Ctrl+Right stop where the word pick finds words begin, so tabs,
// line breaks and icons end a word for both.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/richtext/RichTextEngine.h"

namespace vek::richtext {
namespace {

constexpr int kTpp = 15;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kCtrl = 2;

// "uno<tab>due<line>tre<icon>quattro cinque": words at 0, 4, 8, 12 and 20; 26 characters.
constexpr const char* kWords =
    "{\\rtf1 uno\\tab due\\line tre{\\pict\\pngblip\\picwgoal300\\pichgoal300 00}quattro cinque}";

struct StepCase {
    int from;
    int key;
    int to;
    friend void PrintTo(const StepCase& c, std::ostream* os) {
        *os << "Ctrl+" << (c.key == kLeft ? "Left" : "Right") << " from " << c.from << " to " << c.to;
    }
};

class WordStep : public testing::TestWithParam<StepCase> {};

TEST_P(WordStep, CtrlArrowStopsAtTheStartOfTheWordPicked) {
    RichTextEngine e;
    e.Move(0, 0, 600 * kTpp, 200 * kTpp);
    e.SetFText(kWords);
    ASSERT_EQ(e.TextLength(), 26);
    const StepCase& c = GetParam();
    e.SetSelStart(c.from);
    ASSERT_TRUE(e.KeyDown(c.key, kCtrl));
    EXPECT_EQ(e.SelStart(), c.to);
    if (c.to < e.TextLength()) {
        auto [start, length] = e.WordAt(c.to);
        EXPECT_EQ(start, c.to) << "the caret stops where the word pick starts a word";
        EXPECT_GT(length, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WordStep,
                         testing::Values(StepCase{0, kRight, 4}, StepCase{4, kRight, 8}, StepCase{8, kRight, 12},
                                         StepCase{12, kRight, 20}, StepCase{20, kRight, 26},
                                         StepCase{2, kRight, 4}, StepCase{26, kLeft, 20},
                                         StepCase{20, kLeft, 12}, StepCase{12, kLeft, 8}, StepCase{8, kLeft, 4},
                                         StepCase{4, kLeft, 0}, StepCase{6, kLeft, 4}));

TEST(WordStep, WordPickEndsAtTheSameSeparators) {
    RichTextEngine e;
    e.SetFText(kWords);
    struct {
        int pos;
        const char* word;
    } const cases[] = {{1, "uno"}, {5, "due"}, {9, "tre"}, {13, "quattro"}, {22, "cinque"}};
    for (const auto& c : cases) {
        auto [start, length] = e.WordAt(c.pos);
        e.SetSelStart(start);
        e.SetSelLength(length);
        EXPECT_EQ(e.SelText(), c.word) << c.pos;
    }
}

}  // namespace
}  // namespace vek::richtext
