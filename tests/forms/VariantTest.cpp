// Conversions of the run-time value type, as late-bound code relies on them.
#include <gtest/gtest.h>

#include "platform/base/VbError.h"
#include "platform/forms/Variant.h"
#include "support/ErrorOf.h"

namespace vek::forms {
namespace {

// Checks Variant's numeric, text, Boolean and equality conversions with values built in place and
// no shared state. The first test pins ties to the even neighbour: 1.5 and 2.5 both give 2, and
// 0.5 gives 0.
TEST(VariantTest, WholeNumbersRoundHalfToEven) {
    struct Case {
        double in;
        std::int64_t out;
    };
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4, 2}, {2.6, 3}};
    for (const Case& c : cases) EXPECT_EQ(CLng(Variant{c.in}), c.out) << c.in;
}

TEST(VariantTest, TextReadsAsNumberOrRaisesTypeMismatch) {
    EXPECT_EQ(CLng(Variant{std::string(" 42 ")}), 42);
    // The top bit of the 32 is set, so the text reads as -2147483633, not as 2147483663.
    EXPECT_EQ(CLng(Variant{std::string("&H8000000F")}), static_cast<std::int32_t>(0x8000000F));
    // Four hex digits count as a signed 16-bit number, hence -1 and not 65535.
    EXPECT_EQ(CLng(Variant{std::string("&HFFFF")}), -1);
    EXPECT_EQ(test::ErrorOf([] { CLng(Variant{std::string("abc")}); }), 13);
}

TEST(VariantTest, BooleansAndEmpty) {
    EXPECT_EQ(CLng(Variant{true}), -1);
    EXPECT_EQ(CStr(Variant{false}), "False");
    EXPECT_EQ(CStr(Variant{}), "");
    EXPECT_TRUE(CBool(Variant{std::string("True")}));
    EXPECT_FALSE(CBool(Variant{}));
}

TEST(VariantTest, EqualityComparesNumbersByValue) {
    EXPECT_TRUE(VariantEquals(Variant{std::int64_t{1}}, Variant{1.0}));
    EXPECT_TRUE(VariantEquals(Variant{std::string("5")}, Variant{std::int64_t{5}}));
    EXPECT_FALSE(VariantEquals(Variant{std::string("a")}, Variant{std::string("A")}));
    // Empty equals empty text, in line with CStr giving "" for it.
    EXPECT_TRUE(VariantEquals(Variant{}, Variant{std::string()}));
    EXPECT_TRUE(VariantEquals(Variant{true}, Variant{std::int64_t{-1}}));
}

}  // namespace
}  // namespace vek::forms
