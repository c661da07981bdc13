/*
 * Keeps the grid's cells and settings and runs loads, lookups, edits and actions on them. A caller
 * first sets the addressed cell or block, then calls the setting or action that reads it; a copy
 * takes the selection instead, so the block must have been selected before. Cells stay ordered by
 * row, then column, which lets a row be found by search and the last row be read from the last
 * entry. Removing cells drops the cached column count, and a change to the sizes set one by one
 * renews their mark, by which a layout learns that it is out of date.
 */
#include "platform/grid/GridModel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace vek::grid {

GridModel::GridModel() = default;

void GridModel::Load(const Sheet& sheet) {
    // The copy is what gets emptied, so the caller's sheet keeps its cells.
    Sheet copy = sheet;
    Load(std::move(copy));
}

void GridModel::Load(Sheet&& sheet) {
    m_cells = std::move(sheet.cells);
    const int shift = 1 - sheet.First();
    if (shift == 0) {
        // Read numbered from 1, the cells are taken as they are, with the reader's extent
        // and dates.
        m_data_cols = sheet.used_cols;
        m_may_hold_dates = sheet.has_dates;
    } else {
        int cols = 0;
        bool dates = false;
        for (auto& entry : m_cells.Entries()) {
            // Every address moves by the same amount, so the cells keep the order the searches
            // rely on. With First() at 0 the shift is 1, and cell (0, 0) becomes (1, 1).
            entry.where = {entry.where.row + shift, entry.where.col + shift};
            entry.dates = DateDisplay::Iso;
            cols = std::max(cols, entry.where.col);
            dates |= entry.kind == CellKind::Date;
        }
        m_data_cols = cols;
        m_may_hold_dates = dates;
    }
    // Locks and sizes are kept by address and would otherwise fall on the new sheet's cells. The
    // addressed cell, block mode and protection settings are left as they were.
    m_locked.clear();
    m_all_locked = false;
    m_col_widths.clear();
    m_row_heights.clear();
    for (const auto& [col, width] : sheet.column_widths) m_col_widths[col + shift] = width;
    for (const auto& [row, height] : sheet.row_heights) m_row_heights[row + shift] = height;
    // Renewed without comparing old and new sizes, so a layout of the previous sheet cannot pass
    // for one of this sheet.
    m_col_widths_mark.Renew();
    m_row_heights_mark.Renew();
    m_default_col_width = sheet.default_column_width;
    m_default_row_height = sheet.default_row_height;
    m_max_cols = DataColCount();
    m_max_rows = DataRowCount();
    m_selection = {};
    m_active_col = m_active_row = 1;
}

int GridModel::DataColCount() const {
    // Rows may end at different columns, so the last entry does not tell the widest; every cell is
    // visited once and the count kept until cells are removed or loaded.
    if (!m_data_cols) {
        int cols = 0;
        for (const auto& entry : m_cells) cols = std::max(cols, entry.where.col);
        m_data_cols = cols;
    }
    return *m_data_cols;
}

int GridModel::DataRowCount() const { return m_cells.empty() ? 0 : m_cells.Entries().back().where.row; }

void GridModel::SetMaxCols(int cols) {
    m_max_cols = std::max(cols, 0);
    // Nothing lies beyond the last column that holds a cell.
    if (DataColCount() <= m_max_cols) return;
    m_cells.EraseIf([&](const CellStore::Entry& entry) { return entry.where.col > m_max_cols; });
    // The new extent need not be the new limit: with cells in columns 3 and 7, shrinking to 5
    // leaves an extent of 3, so it is counted again when asked for.
    m_data_cols.reset();
}

void GridModel::SetMaxRows(int rows) {
    m_max_rows = std::max(rows, 0);
    // Column 0 sorts before any real column, so this is the first cell past the last kept row, and
    // everything from there on goes.
    const std::size_t from = m_cells.LowerBound({m_max_rows + 1, 0});
    if (from == m_cells.size()) return;
    m_cells.EraseFrom(from);
    m_data_cols.reset();
}

std::string GridModel::TextAt(int col, int row) const {
    const auto* entry = m_cells.Find({row, col});
    return entry == nullptr ? std::string() : m_cells.Shown(*entry);
}

std::string GridModel::Text() const { return TextAt(m_col, m_row); }

bool GridModel::CellIsDate() const {
    const auto* entry = m_cells.Find({m_row, m_col});
    return entry != nullptr && entry->kind == CellKind::Date;
}

CellBlock GridModel::Clamped(int col1, int row1, int col2, int row2) const {
    // -1 addresses the whole extent in that direction.
    if (col1 == -1 || col2 == -1) col1 = 1, col2 = m_max_cols;
    // The whole-extent case comes before the swap, which would otherwise take -1 for a lower
    // bound. With 10 columns, 8 to 2 becomes 2 to 8, and 12 to 15 is cut to 12 to 10 and so gives
    // the empty block.
    if (row1 == -1 || row2 == -1) row1 = 1, row2 = m_max_rows;
    if (col1 > col2) std::swap(col1, col2);
    if (row1 > row2) std::swap(row1, row2);
    col1 = std::max(col1, 1);
    row1 = std::max(row1, 1);
    col2 = std::min(col2, m_max_cols);
    row2 = std::min(row2, m_max_rows);
    if (col1 > col2 || row1 > row2) return {};
    return {col1, row1, col2, row2};
}

template <typename Fn>
void GridModel::ForAddressed(Fn fn) {
    // Outside block mode the one cell serves as both corners, so -1 still widens to the whole
    // extent.
    const CellBlock block = m_block_mode ? Clamped(m_col, m_row, m_col2, m_row2) : Clamped(m_col, m_row, m_col, m_row);
    if (block.Empty()) return;
    const auto entries = m_cells.Entries();
    // Visits stored cells only, from the first one of the top row; `fn` must leave addresses
    // alone, as the walk relies on their order.
    for (std::size_t i = m_cells.LowerBound({block.row1, 0}); i < entries.size() && entries[i].where.row <= block.row2; ++i) {
        if (entries[i].where.col >= block.col1 && entries[i].where.col <= block.col2) fn(entries[i]);
    }
}

void GridModel::SetDateDisplay(int order_code, bool four_digit_year) {
    const DateDisplay dates = order_code == 1 && four_digit_year ? DateDisplay::DayMonthYear : DateDisplay::Iso;
    ForAddressed([&](CellStore::Entry& cell) { cell.dates = dates; });
}

void GridModel::SetLocked(bool locked) {
    if (m_col == -1 && m_row == -1) {
        m_all_locked = locked;
        // A cell's own entry wins over the general state in Locked, so the entries must go for the
        // new state to reach every cell.
        m_locked.clear();
        return;
    }
    m_locked[{m_row, m_col}] = locked;
}

bool GridModel::Locked(int col, int row) const {
    const auto it = m_locked.find({row, col});
    return it == m_locked.end() ? m_all_locked : it->second;
}

double GridModel::ColWidth(int col) const {
    const auto it = m_col_widths.find(col);
    return it == m_col_widths.end() ? m_default_col_width : it->second;
}

double GridModel::RowHeight(int row) const {
    const auto it = m_row_heights.find(row);
    return it == m_row_heights.end() ? m_default_row_height : it->second;
}

namespace {

// Sets one size of `sizes` (-1: every one, to `default_size`); the mark is renewed only when
// a size set one by one changed.
void SetSize(std::map<int, double>& sizes, SizesMark& mark, double& default_size, int index, double size) {
    if (index == -1) {
        // A new default needs no mark of its own, since layouts compare the default by value.
        if (!sizes.empty()) mark.Renew();
        sizes.clear();
        default_size = size;
        return;
    }
    // An existing size is left in place here, so it can be compared with the new one. Setting the
    // same width twice renews the mark once, even if that width equals the default.
    const auto [it, added] = sizes.try_emplace(index, size);
    if (!added && it->second == size) return;
    it->second = size;
    mark.Renew();
}

}  // namespace

void GridModel::SetColWidth(int col, double width) {
    SetSize(m_col_widths, m_col_widths_mark, m_default_col_width, col, width);
}

void GridModel::SetRowHeight(int row, double height) {
    SetSize(m_row_heights, m_row_heights_mark, m_default_row_height, row, height);
}

void GridModel::SetActiveCell(int col, int row) {
    // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow;
    // an empty grid keeps its active cell at 1, 1.
    m_active_col = std::clamp(col, 1, std::max(m_max_cols, 1));
    m_active_row = std::clamp(row, 1, std::max(m_max_rows, 1));
}

void GridModel::SetSelection(int col1, int row1, int col2, int row2) { m_selection = Clamped(col1, row1, col2, row2); }

std::string GridModel::BlockText(const CellBlock& block) const {
    std::string out;
    if (block.Empty()) return out;
    for (int row = block.row1; row <= block.row2; ++row) {
        for (int col = block.col1; col <= block.col2; ++col) {
            // Tabs go between cells only, and an empty cell adds no text but keeps its tab, so
            // columns stay aligned: a 2 by 2 block gives "a\tb\r\nc\td\r\n".
            if (col > block.col1) out.push_back('\t');
            out += TextAt(col, row);
        }
        out += "\r\n";
    }
    return out;
}

void GridModel::DeleteRow(int row) {
    // A row of -1 deletes nothing. MaxRows is not lowered, so after a deletion the last row is
    // blank.
    if (row < 1 || row > m_max_rows) return;
    // The rows below move up one: the order of the cells stays as it was.
    m_cells.EraseIf([&](const CellStore::Entry& entry) { return entry.where.row == row; });
    m_data_cols.reset();
    for (auto& entry : m_cells.Entries()) {
        if (entry.where.row > row) --entry.where.row;
    }
    // The heights from the row on move up one too; those above stay.
    if (m_row_heights.lower_bound(row) == m_row_heights.end()) return;
    std::map<int, double> heights;
    for (const auto& [r, h] : m_row_heights) {
        // Keys still ascend after the move, so each goes in at the end without a search. Deleting
        // row 2 from heights at 2 and 4 leaves one, at 3.
        if (r != row) heights.emplace_hint(heights.end(), r < row ? r : r - 1, h);
    }
    m_row_heights = std::move(heights);
    m_row_heights_mark.Renew();
}

void GridModel::SetAction(int action) {
    switch (action) {
    case kActionActiveCell: SetActiveCell(m_col, m_row); break;
    case kActionDeleteRow: DeleteRow(m_row); break;
    case kActionSelectBlock: SetSelection(m_col, m_row, m_col2, m_row2); break;
    case kActionClipboardCopy:
        // An empty selection still calls the function, with an empty string.
        if (copy_to_clipboard) copy_to_clipboard(BlockText(m_selection));
        break;
    default: break;  // 22 and the rest do nothing here
    }
}

}  // namespace vek::grid
