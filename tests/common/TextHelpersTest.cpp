#include "common/TextHelpers.h"

#include "common/Windows1252.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(TextHelpersTest, NormalizzaStringaPerSqlDoublesApostrophes) {
    EXPECT_EQ(NormalizzaStringaPerSql("l'anno"), "l''anno");
    EXPECT_EQ(NormalizzaStringaPerSql("''"), "''''");
    EXPECT_EQ(NormalizzaStringaPerSql(""), "");
    EXPECT_EQ(NormalizzaStringaPerSql("perché"), "perché");
}

TEST(TextHelpersTest, LimitaTestsTheMaximumFirst) {
    const struct {
        int v, lo, hi, expected;
    } cases[] = {
        {5, 0, 10, 5}, {12, 0, 10, 10}, {-3, 0, 10, 0}, {12, 0, -9999, 12}, {-3, 0, -9999, 0},
        {10, 0, 10, 10}, {0, 0, 10, 0},
        {3, 10, 5, 10},   // minimum above maximum: below both gives the minimum
        {7, 10, 5, 5},    // between them the maximum test wins
        {12, 10, 5, 5},   // and above the maximum the maximum
        {-9999, -10000, -9999, -9999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Limita(c.v, c.lo, c.hi), c.expected) << c.v << " " << c.lo << " " << c.hi;
    }
}

TEST(TextHelpersTest, FUNCVB_NormalizeMakesTheSearchKey) {
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"L'Età dell'oro", "leta delloro"},
        {"Ça va", "ca va"},
        {"Âge", "âge"},          // not in the table: only lowered
        {"a*b", "ab"},
        {"*#?[|-_,'.\"", ""},
        {"", ""},
        {"Ñandú", "nandu"},
        {"ÉCOLE", "ecole"},
        {"Šárka", "sarka"},
        {"Œuvre 1-2", "œuvre 12"},  // Œ is lowered, not folded
        {"Straße", "straße"},
        {"über", "uber"},
        {"ÿ Ÿ", "y ÿ"},             // ÿ is folded, Ÿ only lowered
    };
    for (const auto& c : cases) EXPECT_EQ(FUNCVB_Normalize(c.input), c.expected) << c.input;
}

TEST(TextHelpersTest, FUNCVB_NormalizeFoldsEveryCharacterOfItsTable) {
    // Source and target rows as the table gives them, in Windows-1252.
    const std::string source = Windows1252ToUtf8(
        "\xC7\xFC\xE9\xE2\xE4\xE0\xE5\xE7\xEA\xEB\xE8\xEF\xEE\xEC\xC4\xC5\xC9\xF4\xF6\xF2\xFB\xF9\xFF\xD6\xDC"
        "\xE1\xED\xF3\xFA\xF1\xD1\xE3\x9A\x8A\xC0\xC1\xC3\xC8\xC9\xCC\xCD\xD2\xD3\xD9\xDA");
    const std::string target = "cueaaaaceeeiiiaaeooouuyouaiounnassaaaeeiioouu";
    EXPECT_EQ(FUNCVB_Normalize(source), target);
}

TEST(TextHelpersTest, LCaseLowersTheCodePagesCapitals) {
    EXPECT_EQ(LCase("ÀÉÎÕÜ ABC ×"), "àéîõü abc ×");
}

TEST(TextHelpersTest, TestoConPuntiniShortensWhatDoesNotFit) {
    // One unit per character, whatever its bytes.
    auto misura = [](std::string_view s) {
        int n = 0;
        for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    const struct {
        const char* testo;
        int larghezza;
        const char* atteso;
    } casi[] = {
        {"Atlante della Musica", 20, "Atlante della Musica"},  // it fits
        {"Atlante della Musica", 19, "Atlante della Mu..."},
        {"Atlante della Musica", 16, "Atlante della..."},      // no blank before the dots
        {"Città di Napoli", 8, "Città..."},                   // characters, not bytes
        {"Atlante", 3, ""},                                    // not even one letter and the dots
        {"Atlante", 4, "A..."},
        {"", 0, ""},
    };
    for (const auto& c : casi) EXPECT_EQ(TestoConPuntini(c.testo, c.larghezza, misura), c.atteso) << c.testo << " " << c.larghezza;
}

TEST(TextHelpersTest, SostituisciReplacesInPlaceAndScansOn) {
    const struct {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"aaaa", "aa", "a", "aa"},
        {"aa", "a", "ab", "abab"},
        {"", "a", "b", ""},
        {"abc", "b", "b", "abc"},
        {"abc", "", "x", "abc"},   // an empty search text changes nothing
        {"x\\par y\\par", "\\par", "\\par ", "x\\par  y\\par "},
        {"fs4000 fs4000", "fs4000", "fs20", "fs20 fs20"},
        {"ABC", "b", "x", "ABC"},  // case-sensitive
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        sostituisci(text, c.search, c.replacement);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

}  // namespace
}  // namespace vek
