// The currency rounding and the text of a double, as the query functions and the
// program share them.
#include "platform/base/VbFunctions.h"

#include "platform/base/VbError.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(VbCurrency, RoundsToFourDecimalsWithHalvesToEven) {
    const struct {
        double value;
        double expected;
    } cases[] = {
        {1.23445, 1.2344},   // a decimal half, though not one in binary
        {1.23455, 1.2346},
        {-1.23445, -1.2344},
        {2.00005, 2.0},
        {2.00015, 2.0002},
        {0.00004, 0.0},
        {1234567.891249, 1234567.8912},
        {-0.00006, -0.0001},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::CCur(c.value), c.expected) << c.value;
}

TEST(VbCurrency, OverflowsPastTheCurrencyRange) {
    // Currency is a 64-bit integer counting ten-thousandths, so its limit is about
    // 922337203685477.58; this value fits just below it and 1e15 does not.
    EXPECT_DOUBLE_EQ(vb::CCur(922337203685477.0), 922337203685477.0);
    for (double v : {1e15, -1e15, 1e300}) {
        try {
            vb::CCur(v);
            // Reached only when CCur returns, since a throw skips it.
            ADD_FAILURE() << v;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, vberr::kOverflow);
        }
    }
}

TEST(VbDoubleText, ShortestFormUpToFifteenDigits) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {45, "45"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0, "0"},
    };
    // 123456789012345 has fifteen digits and stays plain; 1e15 needs sixteen and turns to an
    // exponent.
    for (const auto& c : cases) EXPECT_EQ(vb::CStr(c.value, '.'), c.expected) << c.value;
    EXPECT_EQ(vb::CStr(45.5, ','), "45,5");
}

}  // namespace
}  // namespace vek
