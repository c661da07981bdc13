/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions. Bytes to UTF-8 and back
 * must lose nothing, even for undefined bytes, while UTF-8 that has no place in the code page
 * becomes question marks instead of an error.
 */
#include "common/Windows1252.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(Windows1252Test, EveryByteSurvivesARoundTripThroughUtf8) {
    std::string all;
    // Byte 0 is included, so the conversions must go by the string's length and not stop at a
    // zero.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Windows1252Test, TheHighControlsAreTheCodePagesOwnCharacters) {
    const struct {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {0x80, "€"}, {0x8A, "Š"}, {0x9A, "š"}, {0x92, "’"}, {0x85, "…"}, {0x9F, "Ÿ"},
        {0xE0, "à"}, {0xC9, "É"}, {0x41, "A"}, {0x81, "\xC2\x81"},  // undefined: the C1 control
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Windows1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
    }
}

TEST(Windows1252Test, CharactersOutsideTheCodePageAndBadUtf8BecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToWindows1252("a\xE2\x86\x92" "b"), "a?b");      // →
    EXPECT_EQ(Utf8ToWindows1252("\xF0\x9F\x98\x80"), "?");         // an emoji
    EXPECT_EQ(Utf8ToWindows1252("x\xC3"), "x?");                   // cut sequence
    EXPECT_EQ(Utf8ToWindows1252("\xC0\xAF"), "??");                // overlong form
    EXPECT_EQ(Utf8ToWindows1252("\xED\xA0\x80"), "???");           // a surrogate
}

}  // namespace
}  // namespace vek
