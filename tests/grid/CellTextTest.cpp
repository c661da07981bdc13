// Texts of cells made directly, for values a workbook rarely holds.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/grid/Workbook.h"

namespace vek::grid {
namespace {

// Checks CellText on cells filled in by hand, with no workbook in between. A table fixes the
// expected text for values at the limits of the number styles, dates and error codes. A second
// test then compares the General style over many thousands of values with a reference text made by
// the standard library, so a shortcut in the formatting that goes wrong for a few numbers is
// likely to be met.
TEST(CellText, EdgeValues) {
    // General keeps 15 significant digits and turns to an exponent from 1E+15 up and below 0,0001.
    // A negative number that rounds to zero loses its sign: -0.001 gives 0,00, but -0.005 gives
    // -0,01. Serials 1 to 2958465 are dates; 0 and 2958466 lie outside and show as numbers. An
    // error code that isn't known shows as #N/D.
    const struct {
        CellKind kind;
        double number;
        NumberStyle style;
        const char* text;
    } cases[] = {
        {CellKind::Number, -0.0, NumberStyle::General, "0"},
        {CellKind::Number, 1e20, NumberStyle::General, "1E+20"},
        {CellKind::Number, 123456789012345678.0, NumberStyle::General, "1,23456789012346E+17"},
        {CellKind::Number, std::numeric_limits<double>::quiet_NaN(), NumberStyle::General, "#NUM!"},
        {CellKind::Number, std::numeric_limits<double>::infinity(), NumberStyle::General, "#NUM!"},
        {CellKind::Number, 0.1 + 0.2, NumberStyle::General, "0,3"},
        {CellKind::Number, 100, NumberStyle::General, "100"},
        {CellKind::Number, 1e15, NumberStyle::General, "1E+15"},
        {CellKind::Number, 123456789012345.0, NumberStyle::General, "123456789012345"},
        {CellKind::Number, 1234567890123456.0, NumberStyle::General, "1,23456789012346E+15"},
        {CellKind::Number, 0.0001, NumberStyle::General, "0,0001"},
        {CellKind::Number, 0.00001, NumberStyle::General, "1E-05"},
        {CellKind::Number, 1.5e-7, NumberStyle::General, "1,5E-07"},
        {CellKind::Number, -2.5e-300, NumberStyle::General, "-2,5E-300"},
        {CellKind::Number, 5e-324, NumberStyle::General, "4,94065645841247E-324"},
        {CellKind::Number, std::numeric_limits<double>::max(), NumberStyle::General, "1,79769313486232E+308"},
        {CellKind::Number, -0.001, NumberStyle::Fixed2, "0,00"},
        {CellKind::Number, -0.005, NumberStyle::Fixed2, "-0,01"},
        {CellKind::Number, 999.999, NumberStyle::Grouped2, "1.000,00"},
        {CellKind::Number, 1e30, NumberStyle::Grouped, "1E+30"},
        {CellKind::Date, 0, NumberStyle::General, "0"},
        {CellKind::Date, 60, NumberStyle::General, "1900-02-29"},
        {CellKind::Date, 2958465, NumberStyle::General, "9999-12-31"},
        {CellKind::Date, 2958466, NumberStyle::General, "2958466"},
        {CellKind::Error, 99, NumberStyle::General, "#N/D"},
    };
    for (const auto& c : cases) {
        Cell cell;
        cell.kind = c.kind;
        cell.number = c.number;
        cell.style = c.style;
        EXPECT_EQ(CellText(cell), c.text) << c.number;
    }
}

// A number in the General style is what printf's "%.15g" writes, with a decimal comma and
// a capital E, for every kind of value: whole numbers, short decimals, long ones and
// those of any size.
TEST(CellText, GeneralNumbersAreTheirFifteenDigitForm) {
    // std::to_chars takes no notice of the locale, so the point is always '.' here and can be
    // swapped for a comma. It writes no closing zero, which is why the copy runs up to the
    // returned pointer.
    const auto printf_form = [](double v) {
        char buffer[40];
        const char* end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15).ptr;
        std::string out;
        for (const char* p = buffer; p != end; ++p) out.push_back(*p == '.' ? ',' : *p == 'e' ? 'E' : *p);
        return out;
    };
    // Values near a change of form: 99999999999999.99 has 16 digits and rounds up to
    // 100000000000000, while 999999999999999 is the largest whole number still written without an
    // exponent.
    std::vector<double> values = {0.1 + 0.2, 1.0 / 3, 2.0 / 3, 1e-4, 1.5e-4, 0.00015, 1.00005, 1.10, 2.675,
                                  12345678901234.5, 99999999999999.99, 999999999999999.0, 99999999999999.9,
                                  1e14 + 0.25, 1e15 - 1, 4503599627370495.5, 0.30000000000000004, 7.0000001};
    for (int i = -2000; i <= 2000; ++i) {
        for (const double scale : {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0}) values.push_back(i / scale);
        values.push_back(i * 1.5 + 3);
    }
    // A fixed seed gives the same sequence on each run, so a failing value can be met again.
    std::mt19937_64 random(2002);
    for (int i = 0; i < 20000; ++i) {
        // Below 10^15, so at most 15 digits, then divided by 10^0 to 10^19 to move the comma
        // through and past them.
        const auto whole = static_cast<std::int64_t>(random() % 1000000000000000ULL);
        values.push_back(static_cast<double>(whole) / std::pow(10.0, static_cast<double>(random() % 20)));
        // A 53-bit whole number fits a double exactly; the scale runs from 2^-80 to 2^39, giving
        // values with far more than 15 digits.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 80));
    }
    for (const double v : values) {
        for (const double signed_v : {v, -v}) {
            // The reference would write "-0" for negative zero, where CellText must give "0" as
            // the table above asks.
            if (signed_v == 0) continue;
            Cell cell;
            cell.kind = CellKind::Number;
            cell.number = signed_v;
            cell.style = NumberStyle::General;
            ASSERT_EQ(CellText(cell), printf_form(signed_v)) << signed_v;
        }
    }
}

}  // namespace
}  // namespace vek::grid
