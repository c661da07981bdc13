// Texts of cells made directly, for values a workbook rarely holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/grid/Workbook.h"

namespace vek::grid {
namespace {

TEST(CellText, EdgeValues) {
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

}  // namespace
}  // namespace vek::grid
