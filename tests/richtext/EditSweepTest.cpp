// Edits swept over a long document, as the article's tag pass makes them: the text keeps
// a gap at the last edit, so these check that every edit lands where it was asked, in
// whatever order the edits come, and that the links set on the new text stay on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/richtext/RichTextEngine.h"
#include "platform/richtext/detail/GapBuffer.h"

namespace vek::richtext {
namespace {

using detail::GapBuffer;

// The gap buffer against a plain string, under random edits at random places.
TEST(GapBuffer, AgreesWithAPlainStringUnderRandomEdits) {
    std::mt19937 rng(20020917);
    GapBuffer<char32_t> gap;
    GapBuffer<std::uint32_t> ids;
    std::u32string plain;
    std::vector<std::uint32_t> plain_ids;
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
    for (int step = 0; step < 4000; ++step) {
        const std::size_t pos = pick(plain.size());
        switch (pick(6)) {
            case 0:
            case 1: {
                std::u32string chars(pick(12), U'a' + static_cast<char32_t>(step % 26));
                gap.insert(pos, chars);
                plain.insert(pos, chars);
                ids.insert(pos, chars.size(), static_cast<std::uint32_t>(step));
                plain_ids.insert(plain_ids.begin() + static_cast<std::ptrdiff_t>(pos), chars.size(),
                                 static_cast<std::uint32_t>(step));
                break;
            }
            case 2: {
                const std::size_t n = pick(10);
                gap.erase(pos, n);
                ids.erase(pos, n);
                const std::size_t m = std::min(n, plain.size() - pos);
                plain.erase(pos, m);
                plain_ids.erase(plain_ids.begin() + static_cast<std::ptrdiff_t>(pos),
                                plain_ids.begin() + static_cast<std::ptrdiff_t>(pos + m));
                break;
            }
            case 3:
                gap.push_back(U'z');
                ids.push_back(7);
                plain.push_back(U'z');
                plain_ids.push_back(7);
                break;
            case 4:
                if (pos < plain.size()) {
                    gap[pos] = U'#';
                    plain[pos] = U'#';
                }
                break;
            case 5:
                ASSERT_EQ(gap.substr(pos, 9), plain.substr(pos, 9)) << "step " << step;
                break;
            default:
                ASSERT_EQ(std::u32string_view(gap), plain) << "step " << step;
                break;
        }
        ASSERT_EQ(gap.size(), plain.size()) << "step " << step;
        if (step % 97 == 0) {
            for (std::size_t i = 0; i < plain.size(); ++i) {
                ASSERT_EQ(gap[i], plain[i]) << "step " << step << " at " << i;
                ASSERT_EQ(ids[i], plain_ids[i]) << "step " << step << " at " << i;
            }
        }
    }
    EXPECT_EQ(std::u32string_view(gap), plain);
}

// Bytes widened into characters and runs of one value go in by blocks: every length
// around the block's size lands whole, in place, and touches nothing beside it.
TEST(GapBuffer, WidenedBytesAndRepeatedValuesLandWholeAtEveryLength) {
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string bytes;
        for (std::size_t k = 0; k < n; ++k) bytes.push_back(static_cast<char>('A' + k % 26));
        GapBuffer<char32_t> text;
        GapBuffer<std::uint32_t> ids;
        text.insert(0, std::u32string_view(U"<>"));
        ids.insert(0, 2, 9u);
        text.insert(1, bytes.begin(), bytes.end());
        ids.insert(1, n, static_cast<std::uint32_t>(n));
        const std::u32string want = U"<" + std::u32string(bytes.begin(), bytes.end()) + U">";
        EXPECT_EQ(std::u32string_view(text), want) << "length " << n;
        std::vector<std::uint32_t> want_ids(n + 2, static_cast<std::uint32_t>(n));
        want_ids.front() = want_ids.back() = 9;
        ASSERT_EQ(ids.size(), want_ids.size()) << "length " << n;
        for (std::size_t i = 0; i < want_ids.size(); ++i) EXPECT_EQ(ids[i], want_ids[i]) << "length " << n;
    }
}

// A search for a break from every start, with the gap at every place and the break at
// every place (or nowhere), answers what a plain scan of the text answers.
TEST(GapBuffer, FindingABreakAgreesWithAPlainScanWhereverTheGapStands) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 33u, 50u}) {
        for (std::size_t brk = 0; brk <= n; ++brk) {  // brk == n: no break at all
            std::u32string plain(n, U'x');
            if (brk < n) plain[brk] = U'\n';
            if (brk + 3 < n) plain[brk + 3] = U'\r';  // a second one after it
            for (std::size_t gap_at = 0; gap_at <= n; ++gap_at) {
                GapBuffer<char32_t> text;
                text.insert(0, std::u32string_view(plain));
                text.insert(gap_at, std::u32string_view(U"#"));
                text.erase(gap_at, 1);  // the same text, its gap at gap_at
                for (std::size_t from = 0; from <= n; ++from) {
                    std::size_t want = from;
                    while (want < n && plain[want] != U'\r' && plain[want] != U'\n') ++want;
                    ASSERT_EQ(text.find_if_from(from, [](char32_t c) { return c == U'\r' || c == U'\n'; }), want)
                        << "length " << n << ", break at " << brk << ", gap at " << gap_at << ", from " << from;
                }
            }
        }
    }
}

TEST(GapBuffer, ClearKeepsTheStorageForTheNextText) {
    GapBuffer<char32_t> gap;
    gap.reserve(1000);
    gap.insert(0, std::u32string(500, U'x'));
    const std::size_t capacity = gap.capacity();
    gap.clear();
    EXPECT_EQ(gap.size(), 0u);
    for (int i = 0; i < 900; ++i) gap.push_back(U'y');
    EXPECT_EQ(gap.capacity(), capacity);
    EXPECT_EQ(std::u32string_view(gap), std::u32string(900, U'y'));
}

// A body of `tags` paragraphs, each "Testo n @1xTAGn@-1 fine n." (the tag between).
std::string Corpo(int tags) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int n = 0; n < tags; ++n)
        rtf += "Testo " + std::to_string(n) + " @1xTAG" + std::to_string(n) + "@-1 fine " + std::to_string(n) + ".\\par ";
    return rtf + "}";
}

std::string Atteso(int tags) {
    std::string text;
    for (int n = 0; n < tags; ++n)
        text += "Testo " + std::to_string(n) + " Voce" + std::to_string(n) + " fine " + std::to_string(n) + ".\r\n";
    return text;
}

// Replaces the tag opening at `p` by "Voce<n>" linked to n + 1, as the tag pass does.
void SostituisciTag(RichTextEngine& e, int p, int n) {
    e.SetSelStart(p);
    const int chiusura = e.find_phrase("@-1");
    ASSERT_GT(chiusura, p);
    e.SetSelStart(p);
    e.SetSelLength(chiusura + 3 - p);
    e.SetSelText("");
    e.SetSelText("Voce" + std::to_string(n));
    e.SetSelLink(n + 1);
    e.SetSelColor(gfx::Rgb(0, 0, 255));
    e.SetSelUnderline(1);
}

void VerificaLink(RichTextEngine& e, int tags) {
    const std::string testo = e.Text();
    ASSERT_EQ(testo, Atteso(tags));
    std::size_t from = 0;
    for (int n = 0; n < tags; ++n) {
        const std::string voce = "Voce" + std::to_string(n);
        const auto at = testo.find(voce, from);
        ASSERT_NE(at, std::string::npos);
        // Positions count characters; the text is ASCII, so bytes are characters.
        const int p = static_cast<int>(at);
        EXPECT_EQ(e.LinkAtPosition(p - 1), 0) << voce;
        for (int k = 0; k < static_cast<int>(voce.size()); ++k) ASSERT_EQ(e.LinkAtPosition(p + k), n + 1) << voce;
        EXPECT_EQ(e.LinkAtPosition(p + static_cast<int>(voce.size())), 0) << voce;
        from = at + voce.size();
    }
}

TEST(EditSweep, ForwardTagPassPutsEveryTextAndLinkInPlace) {
    constexpr int kTags = 300;
    RichTextEngine e;
    e.SetRedrawMode(2);
    e.SetFText(Corpo(kTags));
    e.SetSelStart(0);
    for (int n = 0; n < kTags; ++n) {
        const int p = e.find_phrase("@1");
        ASSERT_GE(p, 0);
        SostituisciTag(e, p, n);
        e.SetSelStart(p + 1);
    }
    EXPECT_EQ(e.find_phrase("@"), -1);
    VerificaLink(e, kTags);
}

TEST(EditSweep, BackwardAndScatteredEditsGiveTheSameDocument) {
    constexpr int kTags = 60;
    // Every tag's place in the untouched text, then the edits from the last to the first
    // and in a scattered order: the result must not depend on the order.
    std::vector<int> ordine(kTags);
    for (int n = 0; n < kTags; ++n) ordine[static_cast<std::size_t>(n)] = kTags - 1 - n;
    std::vector<int> sparso = ordine;
    std::shuffle(sparso.begin(), sparso.end(), std::mt19937(7));
    for (const std::vector<int>& turno : {ordine, sparso}) {
        RichTextEngine e;
        e.SetFText(Corpo(kTags));
        for (int n : turno) {
            const std::string testo = e.Text();
            const auto at = testo.find("@1xTAG" + std::to_string(n) + "@");
            ASSERT_NE(at, std::string::npos);
            SostituisciTag(e, static_cast<int>(at), n);
        }
        VerificaLink(e, kTags);
        // Written out and read back, the links are where they were.
        RichTextEngine again;
        again.SetFText(e.FText());
        VerificaLink(again, kTags);
    }
}

}  // namespace
}  // namespace vek::richtext
