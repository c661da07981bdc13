// The state of the read-only grid, with no window: the cells, the addressed cell and
// block (Col, Row, Col2, Row2; -1 in both addresses every cell), the active cell, the
// selection, sizes and display settings, and the actions the grid's Action member runs.
// Rows and columns are numbered from 1, as the grid's members count them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/grid/SizesMark.h"
#include "platform/grid/Workbook.h"

namespace vek::grid {

// The grid's Action values the program uses.
enum GridAction {
    kActionActiveCell = 0,
    kActionSelectBlock = 2,
    kActionDeleteRow = 5,
    kActionClipboardCopy = 14,
    kActionNone = 22,
};

struct CellBlock {
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;  // inclusive; empty when col1 is 0
    bool Empty() const { return col1 == 0; }
    bool Holds(int col, int row) const {
        return !Empty() && col >= col1 && col <= col2 && row >= row1 && row <= row2;
    }
};

class GridModel {
public:
    GridModel();

    // Replaces the content with a sheet read from a workbook; MaxCols and MaxRows become
    // its data extent. A sheet numbered from 1 is taken as the reader left it: its cells
    // are not gone through again, and its extent and date flag are trusted.
    void Load(const Sheet& sheet);
    // The same, taking the sheet's cells over instead of copying them.
    void Load(Sheet&& sheet);
    int DataColCount() const;
    int DataRowCount() const;
    // False when no cell holds a date: cells come only from a load, and none of its cells did.
    bool MayHoldDates() const { return m_may_hold_dates; }

    int MaxCols() const { return m_max_cols; }
    int MaxRows() const { return m_max_rows; }
    void SetMaxCols(int cols);  // shrinking drops the cells beyond
    void SetMaxRows(int rows);

    int Col() const { return m_col; }
    int Row() const { return m_row; }
    int Col2() const { return m_col2; }
    int Row2() const { return m_row2; }
    void SetCol(int col) { m_col = col; }
    void SetRow(int row) { m_row = row; }
    void SetCol2(int col) { m_col2 = col; }
    void SetRow2(int row) { m_row2 = row; }
    bool BlockMode() const { return m_block_mode; }
    void SetBlockMode(bool on) { m_block_mode = on; }

    // The text of the addressed cell ("" for an empty cell or a whole-grid address).
    std::string Text() const;
    std::string TextAt(int col, int row) const;
    // The addressed cell holds a date.
    bool CellIsDate() const;

    // Runs one Action; a copy hands the selection's text to `copy_to_clipboard`.
    void SetAction(int action);
    std::function<void(const std::string&)> copy_to_clipboard;

    // Date display of the addressed cells: order code 1 with a four-digit year shows
    // day/month/year; anything else keeps ISO dates.
    void SetDateDisplay(int order_code, bool four_digit_year);
    // Cell lock of the addressed cells, sheet protection, operation mode.
    void SetLocked(bool locked);
    bool Locked(int col, int row) const;
    bool Protect = false;
    int OperationMode = 0;
    bool AutoClipboard = false;
    bool ColHeadersShown = true;
    bool RowHeadersShown = true;
    int ScrollBars = 0;  // the grid never shows scroll bars of its own
    bool ScrollBarsWhenNeeded = false;
    bool AutoSize = false;
    std::uint32_t GrayAreaColor = 0xC0C0C0;

    // Widths in characters of the grid font, heights in points.
    double ColWidth(int col) const;
    double RowHeight(int row) const;
    double DefaultColWidth() const { return m_default_col_width; }
    double DefaultRowHeight() const { return m_default_row_height; }
    // The widths set column by column, by column; the heights set row by row, by row.
    // Going through a long table's heights takes a step for each row: they are handed out
    // to lay the rows out, never to tell whether they changed (their mark tells), and
    // RowHeightsReads counts the times they were handed out.
    const std::map<int, double>& ColWidths() const { return m_col_widths; }
    const std::map<int, double>& RowHeights() const {
        ++m_row_heights_reads;
        return m_row_heights;
    }
    int RowHeightsReads() const { return m_row_heights_reads; }
    // Marks of the two sets above: each is new whenever its set changes.
    const SizesMark& ColWidthsMark() const { return m_col_widths_mark; }
    const SizesMark& RowHeightsMark() const { return m_row_heights_mark; }
    void SetColWidth(int col, double width);
    void SetRowHeight(int row, double height);
    // The width a column's longest text needs, given a measure of a std::string_view in
    // characters, called in line: a text cell's own text is measured where it lies, other
    // cells' texts are formatted first.
    template <typename Measure>
    double WidestTextInCol(int col, Measure measure) const {
        std::string text;  // one buffer for every formatted text
        const auto measure_entry = [&](const CellStore::Entry& entry) {
            if (entry.kind == CellKind::Text) return measure(m_cells.TextOf(entry.Text()));
            text.clear();
            m_cells.AppendShown(entry, text);
            return measure(std::string_view(text));
        };
        if (const auto widest = WidestInFullCol(col, measure_entry)) return *widest;
        double widest = 0;
        const auto entries = m_cells.Entries();
        // Row by row: the column's cell lies among the row's first cells, and the next row
        // starts where this one would end were it as long as the last.
        std::size_t length = 0;
        for (std::size_t i = 0; i < entries.size();) {
            const std::size_t end = m_cells.RowEnd(i, length);
            std::size_t k = i;
            while (k < end && entries[k].where.col < col) ++k;
            if (k < end && entries[k].where.col == col) widest = std::max(widest, measure_entry(entries[k]));
            length = end - i;
            i = end;
        }
        return widest;
    }

    int ActiveCol() const { return m_active_col; }
    int ActiveRow() const { return m_active_row; }
    void SetActiveCell(int col, int row);
    const CellBlock& Selection() const { return m_selection; }
    void SetSelection(int col1, int row1, int col2, int row2);
    // The selection's texts, a tab between cells and CR LF after each row.
    std::string BlockText(const CellBlock& block) const;

    // Every cell holding a value, by 1-based (row, column).
    const CellStore& Cells() const { return m_cells; }

private:
    // A table with a cell in every column of every row keeps row r's cell of column `col`
    // at ((r - 1) * columns + col - 1): each is read where it must lie, one read a row and
    // no search. Nothing when the cells are not so laid out (found at the first that is
    // not where it would lie), or when the column count is not known without a count.
    template <typename MeasureEntry>
    std::optional<double> WidestInFullCol(int col, MeasureEntry& measure_entry) const {
        if (!m_data_cols) return std::nullopt;
        const auto entries = m_cells.Entries();
        const std::size_t rows = static_cast<std::size_t>(DataRowCount());
        const std::size_t columns = static_cast<std::size_t>(*m_data_cols);
        if (col < 1 || static_cast<std::size_t>(col) > columns || entries.size() != rows * columns) return std::nullopt;
        double widest = 0;
        for (std::size_t r = 1, k = static_cast<std::size_t>(col) - 1; r <= rows; ++r, k += columns) {
            if (entries[k].where != CellAddress{static_cast<int>(r), col}) return std::nullopt;
            widest = std::max(widest, measure_entry(entries[k]));
        }
        return widest;
    }

    template <typename Fn>
    void ForAddressed(Fn fn);
    CellBlock Clamped(int col1, int row1, int col2, int row2) const;
    void DeleteRow(int row);

    CellStore m_cells;
    std::map<CellAddress, bool> m_locked;
    bool m_all_locked = false;
    std::map<int, double> m_col_widths;
    std::map<int, double> m_row_heights;
    SizesMark m_col_widths_mark;
    SizesMark m_row_heights_mark;
    mutable int m_row_heights_reads = 0;
    mutable std::optional<int> m_data_cols;  // DataColCount, until the cells change
    bool m_may_hold_dates = false;
    double m_default_col_width = 8.43;
    double m_default_row_height = 12.75;
    int m_max_cols = 500;
    int m_max_rows = 500;
    int m_col = 1, m_row = 1, m_col2 = 1, m_row2 = 1;
    bool m_block_mode = false;
    int m_active_col = 1, m_active_row = 1;
    CellBlock m_selection;
};

}  // namespace vek::grid
