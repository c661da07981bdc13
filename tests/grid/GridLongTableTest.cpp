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
#include "grid/LongTable.h"

namespace vek::grid {
namespace {

using testing::LongSheet;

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
    ASSERT_EQ(grid->Layout().ContentHeight(), height) << "laid out once, before the changes";
    driver.Pump();
    // The changes a table view makes (LongTable.h): none of them lays the grid out again
    // nor goes through the heights set one by one.
    const int layouts = grid->LayoutCount();
    const int heights_reads = grid->Model().RowHeightsReads();
    for (int round = 0; round < 5; ++round) testing::ChangesThatLeaveTheSizesAlone(*grid, kRows - round, kRows);
    driver.Pump();
    EXPECT_EQ(grid->Model().ActiveRow(), kRows - 4);
    EXPECT_EQ(grid->Bounds().Height(), grid->Layout().ContentHeight());
    EXPECT_EQ(grid->LayoutCount(), layouts) << "the grid was laid out again";
    // When each change compared every height set one by one with those the layout was made
    // from, each went through them (45 ms for the twenty, against 0.03 ms: bench_grid).
    EXPECT_EQ(grid->Model().RowHeightsReads(), heights_reads) << "the heights set one by one were gone through";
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
