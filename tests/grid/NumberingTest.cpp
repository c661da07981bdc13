// A workbook read with its rows and columns numbered from 1, as the grid takes it over, and
// the walk down the rows that finds one column's cells.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "grid/GridTestUtil.h"
#include "platform/grid/GridModel.h"

namespace vek::grid {
namespace {

using namespace testing;

// Texts, numbers and a date out of order, a set width and height, a gap in the rows.
Book Mixed(bool with_date) {
    Book book;
    book.globals = {Xf(14)};  // XF 15 shows a date
    book.sheets.push_back(testing::Sheet({ColInfo(1, 2, 20 * 256), RowHeight(3, 600), Label(0, 0, u"Titolo"),
                                 Number(2, 1, 0, 12.5), Label(1, 0, u"a"), Label(1, 2, u"ccc"),
                                 Number(4, 3, with_date ? 15 : 0, 37000), Label(2, 0, u"dd")}));
    return book;
}

Workbook Read(const Book& book, Numbering numbering) {
    CollectingReporter reporter;
    return ReadWorkbookBytes(Compound(Stream(book)), reporter, numbering);
}

TEST(Numbering, FromOneMovesEveryAddressOnByOneAndKeepsTheExtent) {
    for (const bool with_date : {false, true}) {
        const Workbook zero = Read(Mixed(with_date), Numbering::FromZero);
        const Workbook one = Read(Mixed(with_date), Numbering::FromOne);
        ASSERT_EQ(one.result, ReadResult::Read);
        EXPECT_EQ(one.sheet.numbering, Numbering::FromOne);
        ASSERT_EQ(one.sheet.cells.size(), zero.sheet.cells.size());
        for (std::size_t i = 0; i < zero.sheet.cells.size(); ++i) {
            const auto& a = zero.sheet.cells.Entries()[i];
            const auto& b = one.sheet.cells.Entries()[i];
            EXPECT_EQ(b.where, (CellAddress{a.where.row + 1, a.where.col + 1})) << i;
            EXPECT_EQ(one.sheet.cells.Shown(b), zero.sheet.cells.Shown(a)) << i;
        }
        EXPECT_EQ(one.sheet.used_rows, 5);
        EXPECT_EQ(one.sheet.used_cols, 4);
        EXPECT_EQ(zero.sheet.used_rows, 5);
        EXPECT_EQ(zero.sheet.used_cols, 4);
        EXPECT_EQ(one.sheet.has_dates, with_date);
        EXPECT_EQ(zero.sheet.has_dates, with_date);
        EXPECT_DOUBLE_EQ(one.sheet.ColumnWidth(2), 20);
        EXPECT_DOUBLE_EQ(one.sheet.ColumnWidth(3), 20);
        EXPECT_DOUBLE_EQ(one.sheet.ColumnWidth(1), one.sheet.default_column_width);
        EXPECT_DOUBLE_EQ(one.sheet.RowHeight(4), 30);
        EXPECT_DOUBLE_EQ(one.sheet.RowHeight(3), one.sheet.default_row_height);
    }
}

TEST(Numbering, AGridLoadsTheSameTableEitherWay) {
    for (const bool with_date : {false, true}) {
        GridModel zero, one;
        zero.Load(Read(Mixed(with_date), Numbering::FromZero).sheet);
        one.Load(Read(Mixed(with_date), Numbering::FromOne).sheet);
        EXPECT_EQ(one.DataColCount(), zero.DataColCount());
        EXPECT_EQ(one.DataRowCount(), zero.DataRowCount());
        EXPECT_EQ(one.MaxCols(), 4);
        EXPECT_EQ(one.MaxRows(), 5);
        EXPECT_EQ(one.MayHoldDates(), with_date);
        EXPECT_EQ(zero.MayHoldDates(), with_date);
        for (int row = 0; row <= 6; ++row) {
            for (int col = 0; col <= 5; ++col) {
                EXPECT_EQ(one.TextAt(col, row), zero.TextAt(col, row)) << row << "," << col;
            }
            EXPECT_DOUBLE_EQ(one.RowHeight(row), zero.RowHeight(row)) << row;
        }
        for (int col = 0; col <= 5; ++col) EXPECT_DOUBLE_EQ(one.ColWidth(col), zero.ColWidth(col)) << col;
        EXPECT_EQ(one.TextAt(1, 1), "Titolo");
        EXPECT_EQ(one.TextAt(3, 2), "ccc");
        EXPECT_DOUBLE_EQ(one.ColWidth(2), 20);
    }
}

TEST(Numbering, AFailedReadKeepsItsNumberingAndHoldsNothing) {
    Book book;
    // A cell record too short to hold its cell.
    book.sheets.push_back(testing::Sheet({{0x0203, Cat({U16(0), U16(0)})}}));
    for (const Numbering numbering : {Numbering::FromZero, Numbering::FromOne}) {
        const Workbook empty = Read(book, numbering);
        EXPECT_EQ(empty.result, ReadResult::Unreadable);
        EXPECT_EQ(empty.sheet.numbering, numbering);
        EXPECT_TRUE(empty.sheet.cells.empty());
        CollectingReporter reporter;
        const Bytes junk{'n', 'o', 't', ' ', 'a', ' ', 'b', 'o', 'o', 'k'};
        const Workbook other = ReadWorkbookBytes(junk, reporter, numbering);
        EXPECT_EQ(other.result, ReadResult::NotAWorkbook);
        EXPECT_EQ(other.sheet.numbering, numbering);
    }
}

// Rows of the given lengths; the texts' lengths vary from cell to cell, so each column's
// widest lies in a row of its own.
CellStore Rows(const std::vector<int>& lengths, int first_col = 0) {
    CellStore store;
    for (int row = 0; row < static_cast<int>(lengths.size()); ++row) {
        for (int col = first_col; col < first_col + lengths[row]; ++col) {
            Cell cell;
            cell.text = std::string(static_cast<std::size_t>(1 + (row * 7 + col * 3) % 11), 'x');
            store.Set({row, col}, cell);
        }
    }
    return store;
}

TEST(ColumnWalk, RowEndFindsTheNextRowWhateverTheGuess) {
    const CellStore store = Rows({3, 1, 5, 5, 2, 9, 1});
    // Where each row starts, and one past the last.
    const std::vector<std::size_t> starts{0, 3, 4, 9, 14, 16, 25, 26};
    for (std::size_t row = 0; row + 1 < starts.size(); ++row) {
        for (std::size_t guess = 0; guess <= 12; ++guess) {
            for (std::size_t at = starts[row]; at < starts[row + 1]; ++at) {
                EXPECT_EQ(store.RowEnd(at, guess), starts[row + 1]) << "row " << row << " from " << at << " guess " << guess;
            }
        }
    }
    EXPECT_EQ(store.RowEnd(26, 1), 26u);
    EXPECT_EQ(CellStore{}.RowEnd(0, 3), 0u);
}

TEST(ColumnWalk, LookingForwardFindsWhatASearchOfTheWholeStoreFinds) {
    // Rows of uneven lengths, the odd ones starting a column on, so addresses fall before,
    // inside, between and after them.
    CellStore store;
    const std::vector<int> lengths{3, 1, 5, 5, 2, 9, 1};
    for (int row = 0; row < static_cast<int>(lengths.size()); ++row) {
        for (int col = row % 2; col < row % 2 + lengths[row]; ++col) store.Set({row * 2, col}, Cell{});
    }
    for (int row = -1; row <= 15; ++row) {
        for (int col = -1; col <= 11; ++col) {
            const CellAddress where{row, col};
            const std::size_t answer = store.LowerBound(where);
            for (std::size_t from = 0; from <= answer; ++from) {
                EXPECT_EQ(store.LowerBoundFrom(from, where), answer)
                    << "row " << row << ", column " << col << ", from " << from;
            }
        }
    }
    EXPECT_EQ(store.LowerBoundFrom(store.size() + 3, {0, 0}), store.size());
    EXPECT_EQ(CellStore{}.LowerBoundFrom(0, {1, 1}), 0u);
}

TEST(ColumnWalk, WidestTextOfAColumnOverRowsOfEveryLength) {
    struct Case {
        const char* name;
        std::vector<int> lengths;
        int first_col;
    };
    const std::vector<Case> cases{
        {"even rows", {4, 4, 4, 4}, 0},
        {"rows growing and shrinking", {1, 3, 6, 2, 2, 7, 1}, 0},
        {"rows starting past the first column", {2, 5, 3}, 1},
        {"one row", {8}, 0},
        {"single cells", {1, 1, 1, 1, 1}, 0},
    };
    const auto chars = [](std::string_view s) { return static_cast<double>(s.size()); };
    for (const Case& c : cases) {
        grid::Sheet sheet;
        sheet.cells = Rows(c.lengths, c.first_col);
        GridModel grid;
        grid.Load(sheet);
        for (int col = 1; col <= 12; ++col) {
            // Every cell of the column, one by one.
            double widest = 0;
            for (int row = 1; row <= static_cast<int>(c.lengths.size()); ++row) {
                widest = std::max(widest, static_cast<double>(grid.TextAt(col, row).size()));
            }
            EXPECT_DOUBLE_EQ(grid.WidestTextInCol(col, chars), widest) << c.name << ", column " << col;
        }
    }
}

// A sheet read numbered from 1 keeps the reader's column count. One that says fewer
// columns than its cells reach, with as many cells as that count fills, is not a full
// table: each column's widest text is still its own.
TEST(ColumnWalk, ACellsCountThatOnlyLooksLikeAFullTableIsWalked) {
    grid::Sheet sheet;
    sheet.numbering = Numbering::FromOne;
    sheet.used_cols = 2;
    sheet.used_rows = 2;
    for (const auto& [row, col, text] : std::vector<std::tuple<int, int, std::string>>{
             {1, 1, "a"}, {1, 3, "ccccc"}, {2, 1, "bb"}, {2, 2, "dddd"}}) {
        Cell cell;
        cell.text = text;
        sheet.cells.Set({row, col}, cell);
    }
    GridModel grid;
    grid.Load(std::move(sheet));
    const auto chars = [](std::string_view s) { return static_cast<double>(s.size()); };
    EXPECT_DOUBLE_EQ(grid.WidestTextInCol(1, chars), 2);
    EXPECT_DOUBLE_EQ(grid.WidestTextInCol(2, chars), 4);
    EXPECT_DOUBLE_EQ(grid.WidestTextInCol(3, chars), 5);
}

}  // namespace
}  // namespace vek::grid
