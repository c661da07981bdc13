// Upper case over the Windows-1252 repertoire, and its agreement with LCase.
#include <gtest/gtest.h>

#include "common/TextHelpers.h"

namespace vek {
namespace {

TEST(UCaseTest, RaisesTheCodePagesSmallLetters) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"abc xyz", "ABC XYZ"},
        {"àéîõü", "ÀÉÎÕÜ"},
        {"šœžÿ", "ŠŒŽŸ"},
        {"ß ÷ 1_a-Z", "ß ÷ 1_A-Z"},  // no capital of its own, a sign, digits and marks stay
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UCase(c.text), c.expected) << c.text;
}

TEST(UCaseTest, LCaseUndoesIt) {
    const std::string capitals = "ABCÀÉÎÕÜŠŒŽŸ";
    EXPECT_EQ(UCase(LCase(capitals)), capitals);
}

}  // namespace
}  // namespace vek
