/*
 * Pins down the Visual Basic conversion rules that the helpers reproduce, mostly as tables of
 * input and expected result. Two roundings live side by side: conversions and integer division
 * send halves to the even neighbour, while Format sends them away from zero. Reading text also
 * comes in two kinds: Val takes what it can and falls back to 0, while CInt and CLng refuse text
 * that is not wholly a number. Failures are raised as errors, which ErrorOf turns into numbers to
 * compare.
 */
#include "common/VbFunctions.h"

#include "platform/base/VbError.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vek {
namespace {

using test::ErrorOf;

TEST(VbFunctionsTest, ValReadsTheLeadingNumberOnly) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"  1 2 3", 123},         // blanks inside are ignored
        {"1\t2\n3", 123},         // so are tabs and line feeds
        {"-5.5x", -5.5},
        {"+7", 7},
        {".5", 0.5},
        {"1e3", 1000},
        {"2D2", 200},             // D is an exponent too
        {"1e", 1},                // an exponent without digits is not read
        {"1.2.3", 1.2},
        {"0012", 12},
        {"&H10", 16},
        {"&HFFFF", -1},           // four hex digits are a 16-bit value
        {"&H10000", 65536},
        {"&O17", 15},
        {"-", 0},
        {"1,5", 1},               // the comma is not a decimal point here
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(vb::Val(c.text), c.expected) << c.text;
    }
}

TEST(VbFunctionsTest, CIntAndCLngRoundHalvesToEven) {
    const struct {
        double value;
        int expected;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {32767.4, 32767}, {-32768.4, -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::CInt(c.value), c.expected) << c.value;
        // Both conversions share one table, so its values must stay within the 16-bit range of
        // CInt.
        EXPECT_EQ(vb::CLng(c.value), c.expected) << c.value;
    }
    // The range is tested after rounding: .4 above the largest 32-bit value still fits.
    EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
}

TEST(VbFunctionsTest, ConversionsOutsideTheTypeAreOverflow) {
    EXPECT_EQ(ErrorOf([] { vb::CInt(32767.5); }), vberr::kOverflow);  // rounds to 32768
    EXPECT_EQ(ErrorOf([] { vb::CInt(-32768.6); }), vberr::kOverflow);
    EXPECT_EQ(ErrorOf([] { vb::CLng(2147483648.0); }), vberr::kOverflow);
    // Not-a-number has no integer value and is reported as overflow too.
    EXPECT_EQ(ErrorOf([] { vb::CLng(std::nan("")); }), vberr::kOverflow);
}

TEST(VbFunctionsTest, StrictTextConversionRefusesWhatIsNotANumber) {
    EXPECT_EQ(vb::CInt(std::string_view(" 12 ")), 12);
    EXPECT_EQ(vb::CInt(std::string_view("2.5")), 2);
    EXPECT_EQ(vb::CLng(std::string_view("&H10")), 16);
    EXPECT_EQ(vb::CLng(std::string_view("-00")), 0);
    // Blanks around a number are accepted but not inside it: "1 2" is refused here, although Val
    // would skip the blank.
    for (const char* bad : {"", "abc", "12abc", "1 2", "."}) {
        EXPECT_EQ(ErrorOf([&] { vb::CInt(std::string_view(bad)); }), vberr::kTypeMismatch) << bad;
    }
    EXPECT_TRUE(vb::IsNumeric("1e3"));
    EXPECT_FALSE(vb::IsNumeric("1e3x"));
}

TEST(VbFunctionsTest, IntegerDivisionRoundsOperandsThenTruncates) {
    const struct {
        double a, b;
        int expected;
    } cases[] = {
        {7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {2.5, 1, 2}, {3.5, 1, 4},
        {7.5, 2.5, 4},  // 8 \ 2
        {100, 3, 33}, {1, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::IntDiv(c.a, c.b), c.expected) << c.a << " \\ " << c.b;
    }
    EXPECT_EQ(ErrorOf([] { vb::IntDiv(1, 0.4); }), vberr::kDivisionByZero);  // 0.4 rounds to 0
    // The quotient would be 2147483648, one more than a 32-bit integer holds.
    EXPECT_EQ(ErrorOf([] { vb::IntDiv(-2147483648.0, -1); }), vberr::kOverflow);
}

TEST(VbFunctionsTest, FormatPadsWithZerosAndRoundsHalvesAwayFromZero) {
    const struct {
        double value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {12, "0000", "0012"},
        {0, "0000", "0000"},
        {12345, "0000", "12345"},   // more digits are kept
        {28, "000", "028"},
        {1000, "000", "1000"},
        {255, "000000000", "000000255"},
        {-5, "0000", "-0005"},
        {2.5, "000", "003"},
        {-2.5, "000", "-003"},
        {-0.4, "000", "000"},
    };
    // 2.5 gives "003" here, whereas CInt gives 2. The sign is written outside the padding, and
    // -0.4 loses it because it rounds to zero.
    for (const auto& c : cases) {
        EXPECT_EQ(vb::Format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
    }
}

TEST(VbFunctionsTest, FormatOfATextFormatsOnlyNumbers) {
    EXPECT_EQ(vb::Format(std::string_view("255"), "000000000"), "000000255");
    EXPECT_EQ(vb::Format(std::string_view(" 7 "), "0000"), "0007");
    // Text that is not a number comes back unchanged instead of raising an error.
    EXPECT_EQ(vb::Format(std::string_view("abc"), "000000000"), "abc");
    EXPECT_EQ(vb::Format(std::string_view(""), "0000"), "");
}

TEST(VbFunctionsTest, FormatDataOraWritesDayMonthYearAnd24HourTime) {
    std::tm t{};
    t.tm_mday = 5;
    t.tm_mon = 0;
    // tm counts years from 1900 and months from 0, so 102 and 0 stand for January 2002.
    t.tm_year = 102;
    t.tm_hour = 17;
    t.tm_min = 3;
    t.tm_sec = 9;
    EXPECT_EQ(vb::FormatDataOra(t), "05-01-2002 17:03:09");
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

TEST(VbFunctionsTest, CStrWritesTheShortestTextOfASingle) {
    const struct {
        float value;
        char separator;
        const char* text;
    } cases[] = {
        {45.0f, ',', "45"},
        {45.5f, ',', "45,5"},
        {45.5f, '.', "45.5"},
        {0.1f, ',', "0,1"},
        {100.0f, ',', "100"},
        {-3.25f, ',', "-3,25"},
        {1.0f / 3.0f, ',', "0,3333333"},
        {1e20f, ',', "1E+20"},
        {0.0f, ',', "0"},
        {1234567.0f, ',', "1234567"},
        {12345678.0f, ',', "1,234568E+07"},
        {0.0001f, ',', "0,0001"},
        {0.00001f, ',', "1E-05"},
    };
    // Seven significant digits are kept: 1234567 is written out, while 12345678 needs eight and
    // turns into 1,234568E+07. Small values change over between 0,0001 and 1E-05. The separator is
    // given by the caller and is also used within the exponent form.
    for (const auto& c : cases) EXPECT_EQ(vb::CStr(c.value, c.separator), c.text) << c.value;
}

}  // namespace
}  // namespace vek
