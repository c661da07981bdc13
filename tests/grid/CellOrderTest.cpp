// Cells that come out of order or more than once: the sheet keeps each address once, the
// last value written standing, and answers every lookup and walk in (row, column) order.
#include <gtest/gtest.h>

#include "grid/GridTestUtil.h"
#include "platform/grid/GridModel.h"

namespace vek::grid::testing {
namespace {

struct OrderCase {
    const char* name;
    std::vector<Rec> records;
    std::vector<std::pair<CellAddress, std::string>> cells;  // every cell, in order
};

TEST(CellOrder, TheSheetHoldsEachAddressOnceInOrder) {
    const std::vector<OrderCase> cases = {
        {"InOrder", {Label(0, 0, u"a"), Label(0, 1, u"b"), Label(1, 0, u"c")},
         {{{0, 0}, "a"}, {{0, 1}, "b"}, {{1, 0}, "c"}}},
        {"RowsReversed", {Label(2, 0, u"c"), Label(1, 0, u"b"), Label(0, 0, u"a")},
         {{{0, 0}, "a"}, {{1, 0}, "b"}, {{2, 0}, "c"}}},
        {"ColumnsReversed", {Number(0, 2, 15, 3), Number(0, 1, 15, 2), Number(0, 0, 15, 1)},
         {{{0, 0}, "1"}, {{0, 1}, "2"}, {{0, 2}, "3"}}},
        {"RepeatedAtOnce", {Label(0, 0, u"a"), Label(0, 0, u"b")}, {{{0, 0}, "b"}}},
        {"RepeatedLater", {Label(0, 0, u"a"), Label(1, 0, u"b"), Label(0, 0, u"z"), Number(1, 0, 15, 4)},
         {{{0, 0}, "z"}, {{1, 0}, "4"}}},
        {"RepeatedOutOfOrderTwice", {Label(3, 3, u"x"), Label(0, 0, u"a"), Label(0, 0, u"b"), Label(3, 3, u"y")},
         {{{0, 0}, "b"}, {{3, 3}, "y"}}},
    };
    for (const auto& c : cases) {
        Book book;
        book.sheets.push_back(Sheet(c.records));
        const auto read = ReadBook(book);
        ASSERT_EQ(read.result, ReadResult::Read) << c.name;
        std::vector<std::pair<CellAddress, std::string>> seen;
        for (const auto& entry : read.sheet.cells) seen.emplace_back(entry.where, read.sheet.cells.Shown(entry));
        EXPECT_EQ(seen, c.cells) << c.name;
        for (const auto& [where, text] : c.cells) EXPECT_EQ(TextAt(read, where.row, where.col), text) << c.name;
        EXPECT_EQ(TextAt(read, 5, 5), std::nullopt) << c.name;
    }
}

TEST(CellOrder, CellsSetOutOfOrderShowInTheGrid) {
    grid::Sheet sheet;
    Cell cell;
    for (const auto& [row, col, text] : std::vector<std::tuple<int, int, std::string>>{
             {2, 1, "f"}, {0, 0, "a"}, {1, 2, "e"}, {0, 0, "b"}, {1, 0, "c"}}) {
        cell.text = text;
        sheet.cells.Set({row, col}, cell);
    }
    GridModel grid;
    grid.Load(sheet);
    EXPECT_EQ(grid.MaxRows(), 3);
    EXPECT_EQ(grid.MaxCols(), 3);
    EXPECT_EQ(grid.BlockText({1, 1, 3, 3}), "b\t\t\r\nc\t\te\r\n\tf\t\r\n");
}

TEST(Caps, RepeatedCellsCountOnce) {
    // Over 2,000,000 cell records, in MULRK records of 250 cells, all on the same 500
    // cells, rows 0 and 1 in turn (so each record goes back before the one it follows):
    // the sheet holds 500 cells and is read.
    Sheet sheet;
    std::size_t records = 0;
    for (int i = 0; records <= kMaxCells; ++i) {
        sheet.records.push_back(MulRk(i % 2, 250, (static_cast<std::uint32_t>(i) << 2) | 2u));
        records += 250;
    }
    const int last_record = static_cast<int>(sheet.records.size()) - 1;
    Book book;
    book.sheets.push_back(std::move(sheet));
    const auto read = ReadBook(book);
    ASSERT_EQ(read.result, ReadResult::Read);
    EXPECT_EQ(read.sheet.cells.size(), 500u);
    // The last record written for each row stands.
    EXPECT_EQ(TextAt(read, last_record % 2, 249), std::to_string(last_record));
    EXPECT_EQ(TextAt(read, (last_record - 1) % 2, 0), std::to_string(last_record - 1));
}

}  // namespace
}  // namespace vek::grid::testing
