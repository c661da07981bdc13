// Workbooks written by an ordinary spreadsheet writer (python3-xlwt) read as the user
// sees them in Excel.
#include <gtest/gtest.h>

#include "grid/GridTestUtil.h"

namespace vek::grid::testing {
namespace {

// A Python script writes a two-sheet workbook with xlwt; the test reads it back and compares
// texts, extent, column width and row height with expected values in Italian form, such as a
// decimal comma and VERO. The script saves to the path in its first argument, so whatever runs it
// must pass one. The table of cells in the test mirrors the script's write calls, so the two must
// change together.
const char* kScript = R"PY(
import datetime, sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
first = book.add_sheet("Dati")
first.write(0, 0, "Città")
first.write(0, 1, "Valore")
first.write(1, 0, "Perché")
first.write(1, 1, -1.5)
first.write(2, 0, "Ωmega")
first.write(2, 1, 1234567.891, xlwt.easyxf(num_format_str="#,##0.00"))
first.write(3, 0, datetime.date(2001, 3, 5), xlwt.easyxf(num_format_str="DD/MM/YYYY"))
first.write(3, 1, 0.25, xlwt.easyxf(num_format_str="0%"))
first.write(4, 0, True)
first.write(4, 1, 42)
first.col(0).width = 20 * 256
first.row(2).height_mismatch = True
first.row(2).height = 600
second = book.add_sheet("Altro")
second.write(0, 0, "non letto")
book.save(sys.argv[1])
)PY";

TEST(XlwtWorkbook, ReadsTheFirstSheetAsExcelShowsIt) {
    CollectingReporter reporter;
    const auto read = ReadWrittenByXlwt(kScript, reporter);
    ASSERT_EQ(read.result, ReadResult::Read);
    const struct {
        int row, col;
        const char* text;
    } cells[] = {
        {0, 0, "Città"}, {0, 1, "Valore"}, {1, 0, "Perché"}, {1, 1, "-1,5"}, {2, 0, "Ωmega"},
        {2, 1, "1.234.567,89"}, {3, 0, "2001-03-05"}, {3, 1, "25%"}, {4, 0, "VERO"}, {4, 1, "42"},
    };
    for (const auto& c : cells) EXPECT_EQ(TextAt(read, c.row, c.col), c.text) << c.row << "," << c.col;
    // The cell's own format is DD/MM/YYYY, yet the call without this argument gives 2001-03-05:
    // the argument decides the form of the date.
    EXPECT_EQ(TextAt(read, 3, 0, DateDisplay::DayMonthYear), "05/03/2001");
    EXPECT_EQ(read.sheet.cells.size(), 10u);
    EXPECT_EQ(read.sheet.used_rows, 5);
    EXPECT_EQ(read.sheet.used_cols, 2);
    // The file holds widths in 1/256 of a character: 20 * 256 = 5120 reads as 20.
    EXPECT_DOUBLE_EQ(read.sheet.ColumnWidth(0), 20);
    // Heights are held in twentieths of a point: 600 / 20 = 30.
    EXPECT_DOUBLE_EQ(read.sheet.RowHeight(2), 30);
    EXPECT_TRUE(reporter.entries.empty());
}

}  // namespace
}  // namespace vek::grid::testing
