// The grid layer stands for the outside spreadsheet grid: it reads the first sheet of an
// Excel 97 workbook (BIFF8, and BIFF5/7 "Book" streams) into a plain value, and shows
// such a value in a read-only grid control. libgsf opens the compound file; the BIFF
// records are read by our own bounds-checked reader. Nothing here writes a workbook.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "platform/base/Reporter.h"

namespace vek::grid {

enum class CellKind { Text, Number, Date, Boolean, Error };

// How a number cell shows its value: General, or one of the built-in number formats
// 0, 0.00, #,##0, #,##0.00, 0% and 0.00%.
enum class NumberStyle { General, Integer, Fixed2, Grouped, Grouped2, Percent, Percent2 };

struct Cell {
    CellKind kind = CellKind::Text;
    std::string text;    // Text cells, UTF-8
    double number = 0;   // Number; Date (days since the 1900 epoch, 1904 already applied);
                         // Boolean 0 or 1; Error the workbook's error code
    NumberStyle style = NumberStyle::General;
};

// Zero-based row and column.
struct CellAddress {
    int row = 0;
    int col = 0;
    auto operator<=>(const CellAddress&) const = default;
};

struct Sheet {
    std::map<CellAddress, Cell> cells;  // sparse: only cells that hold a value
    // Widths in characters of the default font's "0"; heights in points.
    std::map<int, double> column_widths;
    std::map<int, double> row_heights;
    double default_column_width = 8.43;
    double default_row_height = 12.75;
    // One past the last row and column holding a cell (the data extent).
    int used_rows = 0;
    int used_cols = 0;

    double ColumnWidth(int col) const;
    double RowHeight(int row) const;
};

enum class ReadResult { Read, NotAWorkbook, Unreadable };

struct Workbook {
    ReadResult result = ReadResult::Unreadable;
    Sheet sheet;  // the first sheet; empty unless the result is Read
};

// Limits every read keeps; a workbook passing one is unreadable.
inline constexpr std::size_t kMaxStreamBytes = 64u * 1024 * 1024;
inline constexpr std::size_t kMaxCells = 2'000'000;
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxCols = 256;
inline constexpr std::size_t kMaxTextChars = 32767;

// Reads the first sheet. Damage part-way through the sheet keeps the cells read before
// it and goes to the reporter.
Workbook ReadWorkbookFile(const std::string& path, Reporter& reporter);
Workbook ReadWorkbookBytes(std::span<const unsigned char> bytes, Reporter& reporter);

// How date cells show: ISO until the grid's date display is set, then day, month and a
// four-digit year.
enum class DateDisplay { Iso, DayMonthYear };

// A cell's text as an Italian user of the grid sees it.
std::string CellText(const Cell& cell, DateDisplay dates = DateDisplay::Iso);

}  // namespace vek::grid
