// Times of day, date-times and spans of hours read as an Italian user sees them, and a
// workbook whose first sheet holds nothing read as an empty table.
#include <gtest/gtest.h>

#include "grid/GridTestUtil.h"
#include "platform/grid/GridModel.h"

namespace vek::grid::testing {
namespace {

const char* kTimesScript = R"PY(
import datetime, sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Orari")
at = datetime.datetime(2002, 3, 6, 6, 34, 0)
formats = ["h:mm", "h:mm:ss", "h:mm AM/PM", "hh:mm", "M/D/YY h:mm", "dd/mm/yyyy hh:mm", "[h]:mm:ss", "mm:ss",
           "DD/MM/YYYY"]
for row, code in enumerate(formats):
    sheet.write(row, 0, code)
    sheet.write(row, 1, at, xlwt.easyxf(num_format_str=code))
sheet.write(9, 1, datetime.time(18, 5, 9), xlwt.easyxf(num_format_str="h:mm:ss"))
sheet.write(10, 1, 1.5, xlwt.easyxf(num_format_str="[h]:mm:ss"))
sheet.write(11, 1, datetime.time(0, 0, 0), xlwt.easyxf(num_format_str="h:mm"))
book.save(sys.argv[1])
)PY";

TEST(GrigliaOrariTest, TimesAndDateTimesShowAsItalianTimes) {
    CollectingReporter reporter;
    const auto read = ReadWrittenByXlwt(kTimesScript, reporter);
    ASSERT_EQ(read.result, ReadResult::Read);
    const struct {
        int row;
        const char* iso;           // before the grid's date display is set
        const char* day_first;     // after
    } cells[] = {
        {0, "06:34", "06:34"},
        {1, "06:34:00", "06:34:00"},
        {2, "06:34", "06:34"},
        {3, "06:34", "06:34"},
        {4, "2002-03-06 06:34", "06/03/2002 06:34"},
        {5, "2002-03-06 06:34", "06/03/2002 06:34"},
        {6, "895710:34:00", "895710:34:00"},  // a span counts every hour since day 0
        {7, "34:00", "34:00"},
        {8, "2002-03-06", "06/03/2002"},
        {9, "18:05:09", "18:05:09"},
        {10, "36:00:00", "36:00:00"},
        {11, "00:00", "00:00"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(TextAt(read, c.row, 1), c.iso);
        EXPECT_EQ(TextAt(read, c.row, 1, DateDisplay::DayMonthYear), c.day_first);
    }
    // Date cells, those with a time among them, take the grid's date display; times alone
    // are no date cells.
    for (int row = 0; row < 12; ++row) {
        const bool date = row == 4 || row == 5 || row == 8;
        EXPECT_EQ(read.sheet.cells.Find({row, 1})->kind == CellKind::Date, date) << row;
    }
    EXPECT_TRUE(read.sheet.has_dates);
    EXPECT_TRUE(reporter.entries.empty());
}

// XF 15 onwards: 15 format 164, 16 format 165, and so on, one per custom code.
struct CodeCase {
    const char* code;
    double value;
    const char* text;
};

TEST(GrigliaOrariTest, CustomFormatCodesShowTheirDateAndTimeParts) {
    const CodeCase cases[] = {
        {"hh.mm", 0.2736111111, "06:34"},                       // minutes after hours, any separator
        {"h:mm:ss;@", 0.5, "12:00:00"},                           // the first section only
        {"mm/dd/yyyy", 37321, "2002-03-06"},                      // months, no time
        {"mmmm yyyy", 37321.75, "2002-03-06"},
        {"yyyy-mm-dd h:mm", 37321.9999999, "2002-03-07 00:00"},  // rounded to the second first
        {"[hh]:mm", 2.25, "54:00"},
        {"[Red]h:mm AM/PM", 0.75, "18:00"},                      // a colour, and AM/PM's M is no month
        {"mm:ss", 0.0034722222, "05:00"},
        {"\"ore\" h", 0.5, "12:00"},                               // quoted text counts for nothing
        {"0.0 \"h\"", 2.5, "2,5"},                                // a number with a quoted unit
        {"\\m0", 3, "3"},                                          // an escaped letter
        {"h:mm", -0.5, "-0,5"},                                    // no time before day 0
    };
    std::vector<Rec> globals;
    std::vector<Rec> records;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::u16string code;
        for (const char* p = cases[i].code; *p; ++p) code += static_cast<char16_t>(*p);
        globals.push_back(Format(164 + static_cast<int>(i), code));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) globals.push_back(Xf(164 + static_cast<int>(i)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        records.push_back(Number(static_cast<int>(i), 0, 15 + static_cast<int>(i), cases[i].value));
    Book book;
    book.globals = globals;
    book.sheets.push_back(Sheet(records));
    const auto read = ReadBook(book);
    ASSERT_EQ(read.result, ReadResult::Read);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(TextAt(read, static_cast<int>(i), 0), cases[i].text) << cases[i].code;
}

TEST(GrigliaOrariTest, In1904WorkbooksDateTimesMoveAndSpansDoNot) {
    Book book;
    book.globals = {{0x0022, U16(1)}, Xf(22), Xf(46), Xf(20)};
    book.sheets.push_back(Sheet({Number(0, 0, 15, 0.25), Number(1, 0, 16, 1.5), Number(2, 0, 17, 1.25)}));
    const auto read = ReadBook(book);
    ASSERT_EQ(read.result, ReadResult::Read);
    EXPECT_EQ(TextAt(read, 0, 0, DateDisplay::DayMonthYear), "01/01/1904 06:00");
    EXPECT_EQ(TextAt(read, 1, 0), "36:00:00");
    EXPECT_EQ(TextAt(read, 2, 0), "06:00");
}

const char* kEmptyFirstScript = R"PY(
import sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
book.add_sheet("Vuoto")
other = book.add_sheet("Dati")
other.write(0, 0, "non letto")
book.save(sys.argv[1])
)PY";

TEST(GrigliaOrariTest, AnEmptyFirstSheetIsAnEmptyTable) {
    CollectingReporter reporter;
    Workbook read = ReadWrittenByXlwt(kEmptyFirstScript, reporter, Numbering::FromOne);
    ASSERT_EQ(read.result, ReadResult::Read);
    EXPECT_TRUE(read.sheet.cells.empty());
    EXPECT_EQ(read.sheet.used_rows, 0);
    EXPECT_EQ(read.sheet.used_cols, 0);
    EXPECT_TRUE(reporter.entries.empty());
    GridModel model;
    model.Load(std::move(read.sheet));
    EXPECT_EQ(model.DataColCount(), 0);
    EXPECT_EQ(model.DataRowCount(), 0);
    EXPECT_EQ(model.TextAt(1, 1), "");
}

}  // namespace
}  // namespace vek::grid::testing
