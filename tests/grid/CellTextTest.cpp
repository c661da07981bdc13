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
