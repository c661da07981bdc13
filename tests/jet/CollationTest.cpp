// Jet's text order and LIKE, on their own.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/jet/Database.h"
#include "platform/jet/detail/Collation.h"

namespace vek::jet {
namespace {

// Checks text comparison, a sort built on it, and LIKE matching. Comparison weighs base letters
// first and accents only to break a tie, while LIKE treats an accented letter as different from
// its base; both ignore case. Sign reduces CompareText's result to -1, 0 or 1, so the cases depend
// on its sign and not on its size.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(Collation, CaseIgnoredAccentsBesideTheirBaseLetter) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"roma", "ROMA", 0},   {"Città", "CITTÀ", 0},  {"città", "citta", 1}, {"citta", "cittb", -1},
        {"città", "cittb", -1}, {"é", "e", 1},          {"e", "é", -1},        {"è", "é", 1},
        {"Èra", "Etna", -1},   {"a", "ab", -1},        {"à", "ab", -1},       {"", "a", -1},
        {"Zeta", "àlfa", 1},   {"ñ", "o", -1},         {"ç", "d", -1},        {"ÿ", "z", -1},
        {"a\xff", "a\xfe", 1},  // malformed UTF-8 compares without harm
    };
    for (const auto& c : cases) EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
}

TEST(Collation, SortsItalianTitlesAsAReaderExpects) {
    std::vector<std::string> titles = {"Zurigo", "èra", "Etna", "ape", "Àrea", "eta", "ABACO", "Ete"};
    // All eight titles differ in their base letters, so no two compare equal and the unstable
    // std::sort has one possible result.
    std::sort(titles.begin(), titles.end(), [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    EXPECT_EQ(titles, (std::vector<std::string>{"ABACO", "ape", "Àrea", "èra", "eta", "Ete", "Etna", "Zurigo"}));
}

// "*000000000" needs nine zeros at the end: 1000000000 has them, 100000000 has eight and fails. An
// unclosed "[" does not match even the text "[", while "[*]" matches a literal star.
TEST(Collation, LikeWithJetWildcards) {
    const struct {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"*000000000", "1000000000", true}, {"*000000000", "100000000", false}, {"????????9", "NNNNNNNN9", true},
        {"????????9", "NNNNNNNN", false},    {"ro*", "ROMA", true},            {"r?ma", "roma", true},
        {"#x", "5x", true},                  {"#x", "ax", false},              {"[a-c]*", "Bosco", true},
        {"[!a-c]*", "Bosco", false},         {"e*", "èra", false},             {"*", "", true},
        {"a*b*c", "aXbYc", true},            {"a*b*c", "aXbY", false},         {"[*]", "*", true},
        {"[", "[", false},                   {"città", "CITTÀ", true},          {"**?", "x", true},
    };
    for (const auto& c : cases) EXPECT_EQ(detail::JetLike(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
}

}  // namespace
}  // namespace vek::jet
