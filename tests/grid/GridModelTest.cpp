// The grid's state and actions, without a window.
#include <gtest/gtest.h>

#include "grid/GridTestUtil.h"
#include "platform/grid/GridModel.h"

namespace vek::grid {
namespace {

using testing::SheetOf;

// What the grid last handed to its clipboard hook. It is kept outside the grid so that a test can
// read it after the actions have run.
struct Copied {
    std::string text;
    int calls = 0;
};

// Four rows of unequal length: the first has one cell, the others three, and the "" in row 3
// leaves a gap inside the data.
GridModel Loaded(Copied& copied) {
    GridModel grid;
    grid.Load(SheetOf({{"Titolo"}, {"a", "b", "c"}, {"d", "", "f"}, {"g", "h", "i"}}));
    // The hook holds a reference to the caller's Copied, so that object must outlive the returned
    // grid; each test declares it first.
    grid.copy_to_clipboard = [&](const std::string& text) {
        copied.text = text;
        ++copied.calls;
    };
    return grid;
}

// The widest row sets the columns, so the one-cell first row still gives 3. TextAt takes the
// column before the row, both counted from 1.
TEST(GridModel, LoadTakesTheDataExtent) {
    Copied copied;
    const auto grid = Loaded(copied);
    EXPECT_EQ(grid.MaxCols(), 3);
    EXPECT_EQ(grid.MaxRows(), 4);
    EXPECT_EQ(grid.TextAt(3, 4), "i");
    EXPECT_EQ(grid.TextAt(2, 3), "");
}

// Each case sets both corners and the block mode, then runs its actions in order on a newly loaded
// grid, since deletions and selections change the state. A copy needs a selection made before it:
// {2, 14} fills the clipboard, {22, 14} leaves it empty. Corners may come in either order: (3, 4)
// to (2, 3) copies columns 2 to 3 of rows 3 and 4. A corner of -1 takes in the whole grid, and 9,
// 9 is clamped to 3, 4.
TEST(GridModel, Actions) {
    struct Case {
        const char* name;
        int col, row, col2, row2;
        bool block_mode;
        std::vector<int> actions;
        std::string clipboard;  // after the actions
        int active_col, active_row;
        std::string text_at_1_2;  // cell (column 1, row 2) afterwards
    };
    const std::vector<Case> cases = {
        {"ActiveCell", 2, 3, 1, 1, false, {0}, "", 2, 3, "a"},
        {"ActiveCellClamped", 9, 9, 1, 1, false, {0}, "", 3, 4, "a"},
        {"DeleteRowShiftsUp", 1, 2, 1, 1, false, {5}, "", 1, 1, "d"},
        {"DeleteFirstRow", 1, 1, 1, 1, false, {5, 2, 14}, "a\r\n", 1, 1, "d"},
        {"CopyBlock", 1, 2, 3, 3, true, {2, 22, 14}, "a\tb\tc\r\nd\t\tf\r\n", 1, 1, "a"},
        {"CopyWholeGrid", -1, -1, -1, -1, true, {2, 22, 14}, "Titolo\t\t\r\na\tb\tc\r\nd\t\tf\r\ng\th\ti\r\n", 1, 1, "a"},
        {"CopyReversedCorners", 3, 4, 2, 3, true, {2, 14}, "\tf\r\nh\ti\r\n", 1, 1, "a"},
        {"NothingSelectedCopiesNothing", 1, 1, 3, 3, true, {22, 14}, "", 1, 1, "a"},
    };
    for (const auto& c : cases) {
        Copied copied;
        auto grid = Loaded(copied);
        grid.SetCol(c.col);
        grid.SetRow(c.row);
        grid.SetCol2(c.col2);
        grid.SetRow2(c.row2);
        grid.SetBlockMode(c.block_mode);
        for (int a : c.actions) grid.SetAction(a);
        EXPECT_EQ(copied.text, c.clipboard) << c.name;
        EXPECT_EQ(grid.ActiveCol(), c.active_col) << c.name;
        EXPECT_EQ(grid.ActiveRow(), c.active_row) << c.name;
        EXPECT_EQ(grid.TextAt(1, 2), c.text_at_1_2) << c.name;
    }
}

// Heights travel with their rows: the 40 set on row 3 is read at row 2 once row 1 is gone, and row
// 3 falls back to the height of a row never set.
TEST(GridModel, DeleteRowKeepsMaxRowsAndMovesHeights) {
    Copied copied;
    auto grid = Loaded(copied);
    grid.SetRowHeight(3, 40);
    grid.SetRow(1);
    grid.SetAction(kActionDeleteRow);
    EXPECT_EQ(grid.MaxRows(), 4);
    EXPECT_EQ(grid.TextAt(1, 1), "a");
    EXPECT_DOUBLE_EQ(grid.RowHeight(2), 40);
    EXPECT_DOUBLE_EQ(grid.RowHeight(3), grid.RowHeight(1));
}

TEST(GridModel, GrowingAddsEmptyCellsAndShrinkingDrops) {
    Copied copied;
    auto grid = Loaded(copied);
    grid.SetMaxCols(grid.MaxCols() + 1);
    grid.SetColWidth(grid.MaxCols(), 0.1);
    grid.SetMaxRows(grid.MaxRows() + 1);
    grid.SetRowHeight(grid.MaxRows(), 0.1);
    EXPECT_EQ(grid.MaxCols(), 4);
    EXPECT_EQ(grid.MaxRows(), 5);
    EXPECT_DOUBLE_EQ(grid.ColWidth(4), 0.1);
    EXPECT_EQ(grid.TextAt(4, 5), "");
    grid.SetCol(-1);
    grid.SetRow(-1);
    grid.SetCol2(-1);
    grid.SetRow2(-1);
    grid.SetBlockMode(true);
    grid.SetAction(kActionSelectBlock);
    grid.SetAction(kActionClipboardCopy);
    // Four columns give three tabs a line, so the added row comes out as tabs alone.
    EXPECT_EQ(copied.text, "Titolo\t\t\t\r\na\tb\tc\t\r\nd\t\tf\t\r\ng\th\ti\t\r\n\t\t\t\r\n");
    grid.SetMaxCols(2);
    grid.SetMaxRows(2);
    EXPECT_EQ(grid.TextAt(3, 2), "");
    // Growing back tells dropped cells from hidden ones: had "c" only been out of range, it would
    // show again here.
    grid.SetMaxCols(3);
    EXPECT_EQ(grid.TextAt(3, 2), "");  // dropped cells stay dropped
    EXPECT_EQ(grid.DataColCount(), 2);
}

// With the position on one cell the display changes for that cell alone; with -1, -1 it changes
// for all. The day number 36955 is 5 March 2001.
TEST(GridModel, DateDisplayOfEveryCellOrOne) {
    Sheet sheet;
    Cell date;
    date.kind = CellKind::Date;
    date.number = 36955;
    sheet.cells.Set({0, 0}, date);
    // Sheet positions are row then column from 0, so this is the cell TextAt(1, 2) reads.
    sheet.cells.Set({1, 0}, date);
    GridModel grid;
    grid.Load(sheet);
    grid.SetCol(1);
    grid.SetRow(1);
    EXPECT_TRUE(grid.CellIsDate());
    EXPECT_EQ(grid.Text(), "2001-03-05");
    grid.SetDateDisplay(1, true);
    EXPECT_EQ(grid.Text(), "05/03/2001");
    EXPECT_EQ(grid.TextAt(1, 2), "2001-03-05");
    grid.SetDateDisplay(1, false);
    EXPECT_EQ(grid.Text(), "2001-03-05");
    grid.SetCol(-1);
    grid.SetRow(-1);
    grid.SetDateDisplay(1, true);
    EXPECT_EQ(grid.TextAt(1, 2), "05/03/2001");
}

// A setting for one cell wins over the earlier one for all, and its neighbour keeps the general
// one.
TEST(GridModel, LockEveryCellThenOne) {
    GridModel grid;
    grid.SetCol(-1);
    grid.SetRow(-1);
    grid.SetLocked(true);
    EXPECT_TRUE(grid.Locked(7, 9));
    grid.SetCol(2);
    grid.SetRow(2);
    grid.SetLocked(false);
    EXPECT_FALSE(grid.Locked(2, 2));
    EXPECT_TRUE(grid.Locked(3, 2));
}

// The caller supplies the measure, so counting characters needs no font: "Titolo" gives 6. Column
// 5 lies beyond the three columns and gives 0.
TEST(GridModel, LongestTextOfAColumn) {
    Copied copied;
    const auto grid = Loaded(copied);
    const auto chars = [](std::string_view s) { return static_cast<double>(s.size()); };
    EXPECT_DOUBLE_EQ(grid.WidestTextInCol(1, chars), 6);
    EXPECT_DOUBLE_EQ(grid.WidestTextInCol(2, chars), 1);
    EXPECT_DOUBLE_EQ(grid.WidestTextInCol(5, chars), 0);
}

}  // namespace
}  // namespace vek::grid
