// A long table whose every row has its height set one by one, as most writers save a sheet:
// the changes that leave its sizes alone cost the UI thread nothing that grows with its
// rows, and a layout made with the state elsewhere is taken over only when it is that
// state's.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "platform/forms/Forms.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridLayout.h"
#include "platform/grid/GridTextWidths.h"
#include "support/CpuTime.h"

namespace vek::grid {
namespace {

// `rows` rows of two numbers, every row's height set: the default's, and one row in seven
// twice as tall.
Sheet LongSheet(int rows) {
    Sheet sheet;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < 2; ++col) {
            Cell cell;
            cell.kind = CellKind::Number;
            cell.number = row * 10 + col;
            sheet.cells.Set({row, col}, cell);
        }
        sheet.row_heights[row] = row % 7 == 3 ? 25.5 : 12.75;
    }
    return sheet;
}

TEST(GridLongTable, ChangesThatLeaveTheSizesAloneCostALongTableNothingMore) {
    testsupport::HeadlessDriver driver{{640, 480}};
    auto form = std::make_shared<forms::Form>("FrmTabella");
    form->Load();
    form->SetBounds({0, 0, 640, 480});
    auto grid = std::make_shared<Grid>();
    form->AddChild(grid);
    grid->SetBounds({0, 0, 400, 300});
    form->Show();
    constexpr int kRows = 60000;
    grid->Load(LongSheet(kRows));
    grid->Change([](GridModel& m) {
        m.ColHeadersShown = false;
        m.RowHeadersShown = false;
    });
    int height = 0;  // 17 pixels a row, 34 the tall ones
    for (int row = 0; row < kRows; ++row) height += row % 7 == 3 ? 34 : 17;
    ASSERT_EQ(grid->Layout().ContentHeight(), height) << "laid out once, before the clock";
    driver.Pump();
    // What the table view and the copy service do to a table shown: the auto-size turned on
    // and off, the active cell set, a block selected.
    const double start = test::ThreadCpuSeconds();
    for (int round = 0; round < 5; ++round) {
        grid->Change([](GridModel& m) { m.AutoSize = true; });
        grid->Change([](GridModel& m) { m.AutoSize = false; });
        grid->SetRow(kRows - round);
        grid->SetCol(2);
        grid->SetAction(kActionActiveCell);
        grid->SetBlockMode(true);
        grid->SetRow2(kRows);
        grid->SetCol2(2);
        grid->SetAction(kActionSelectBlock);
        grid->SetBlockMode(false);
    }
    const double cost = test::ThreadCpuSeconds() - start;
    EXPECT_EQ(grid->Model().ActiveRow(), kRows - 4);
    EXPECT_EQ(grid->Bounds().Height(), grid->Layout().ContentHeight());
    // The twenty changes take about 0.03 ms here. When each compared every height set one
    // by one with those the layout was made from, they took 45 ms.
    EXPECT_LT(cost, test::CpuBound(0.002, 0.01)) << "CPU seconds of the UI thread";
}

// The layout after each change is the one made afresh; the marks of the sizes tell every
// change of what it depends on, and nothing else.
TEST(GridLongTable, ALayoutIsKeptExactlyWhileWhatItWasMadeFromStays) {
    struct Case {
        const char* name;
        std::function<void(GridModel&)> change;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"Nothing", [](GridModel&) {}, true},
        {"ACopy", [](GridModel& m) { m = GridModel(m); }, true},
        {"TheSameHeightAgain", [](GridModel& m) { m.SetRowHeight(4, 25.5); }, true},
        {"TheSameWidthAgain", [](GridModel& m) { m.SetColWidth(1, 20); }, true},
        {"ARowDeletedBelowEveryHeightSet", [](GridModel& m) { m.SetRow(6); m.SetAction(kActionDeleteRow); }, true},
        {"AnotherHeight", [](GridModel& m) { m.SetRowHeight(4, 30); }, false},
        {"AnotherWidth", [](GridModel& m) { m.SetColWidth(1, 21); }, false},
        {"EveryHeight", [](GridModel& m) { m.SetRowHeight(-1, 12.75); }, false},
        {"EveryWidth", [](GridModel& m) { m.SetColWidth(-1, 8.43); }, false},
        {"ARowDeletedAboveAHeightSet", [](GridModel& m) { m.SetRow(3); m.SetAction(kActionDeleteRow); }, false},
        {"TheSameSheetLoadedAgainWithOtherHeights",
         [](GridModel& m) {
             Sheet sheet = LongSheet(8);
             sheet.row_heights[3] = 40;
             m.Load(sheet);
         },
         false},
        {"MovedAway",
         [](GridModel& m) {
             GridModel taken = std::move(m);
             (void)taken;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight rows, the second and the fourth taller; the first column wider.
        Sheet sheet = LongSheet(8);
        sheet.row_heights = {{1, 25.5}, {3, 25.5}};
        sheet.column_widths[0] = 20;
        GridModel model;
        model.Load(sheet);
        const GridLayout layout(model, 6);
        ASSERT_TRUE(layout.MadeFrom(model, 6));
        EXPECT_FALSE(layout.MadeFrom(model, 7)) << "another font";
        c.change(model);
        EXPECT_EQ(layout.MadeFrom(model, 6), c.kept);
        // A layout it keeps lies as one made afresh.
        const GridLayout fresh(model, 6);
        if (c.kept) {
            for (int row = 1; row <= model.MaxRows() + 1; ++row) ASSERT_EQ(layout.RowTop(row), fresh.RowTop(row)) << row;
            for (int col = 1; col <= model.MaxCols() + 1; ++col) ASSERT_EQ(layout.ColLeft(col), fresh.ColLeft(col)) << col;
        }
    }
}

// A state and the layout made of it, handed to the grid together: the grid lays out as a
// grid given the state alone would, whether the layout was that state's, another's, or
// made for another font.
TEST(GridLongTable, AHandedOverLayoutServesOnlyTheStateItWasMadeOf) {
    testsupport::HeadlessDriver driver{{640, 480}};
    struct Case {
        const char* name;
        std::function<GridLayout(const GridModel&, int zero_width)> layout;
    };
    const std::vector<Case> cases = {
        {"ItsOwn", [](const GridModel& m, int zero) { return GridLayout(m, zero); }},
        {"AnotherFonts", [](const GridModel& m, int zero) { return GridLayout(m, zero + 3); }},
        {"AnotherStates",
         [](const GridModel&, int zero) {
             GridModel other;
             other.Load(LongSheet(40));
             other.SetColWidth(2, 30);
             return GridLayout(other, zero);
         }},
    };
    const int zero = Grid::TextWidths().ZeroWidth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel model;
        model.Load(LongSheet(20));
        model.SetColWidth(1, 3);
        GridLayout layout = c.layout(model, zero);
        Grid fresh;
        fresh.Adopt(GridModel(model));
        Grid grid;
        grid.Adopt(std::move(model), std::move(layout));
        // A change of the columns then leaves the rows as they lie.
        for (Grid* g : {&fresh, &grid}) g->Change([](GridModel& m) { m.SetColWidth(2, 4); });
        const GridLayout& got = grid.Layout();
        const GridLayout& want = fresh.Layout();
        ASSERT_EQ(got.ContentHeight(), want.ContentHeight());
        ASSERT_EQ(got.ContentWidth(), want.ContentWidth());
        for (int row = 1; row <= 21; ++row) ASSERT_EQ(got.RowTop(row), want.RowTop(row)) << row;
        for (int col = 1; col <= 3; ++col) ASSERT_EQ(got.ColLeft(col), want.ColLeft(col)) << col;
    }
}

}  // namespace
}  // namespace vek::grid
