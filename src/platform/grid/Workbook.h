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
#include "platform/grid/CellStore.h"

namespace vek::grid {

// How a read numbers the rows and columns of the sheet: from 0, as the file does, or from
// 1, as the grid control counts them, so a grid takes the read cells over as they are.
enum class Numbering { FromZero, FromOne };

struct Sheet {
    Numbering numbering = Numbering::FromZero;
    // Sparse: only cells that hold a value, by (row, column) numbered as `numbering` says.
    CellStore cells;
    // Widths in characters of the default font's "0"; heights in points; by column and row
    // numbered as the cells are.
    std::map<int, double> column_widths;
    std::map<int, double> row_heights;
    double default_column_width = 8.43;
    double default_row_height = 12.75;
    // How many rows and columns the cells span from the first (the data extent).
    int used_rows = 0;
    int used_cols = 0;
    // Some cell holds a date. Set by the reader; a sheet made otherwise leaves it false.
    bool has_dates = false;

    // The number of the first row and column.
    int First() const { return numbering == Numbering::FromOne ? 1 : 0; }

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
Workbook ReadWorkbookFile(const std::string& path, Reporter& reporter, Numbering numbering = Numbering::FromZero);
Workbook ReadWorkbookBytes(std::span<const unsigned char> bytes, Reporter& reporter,
                           Numbering numbering = Numbering::FromZero);

}  // namespace vek::grid
