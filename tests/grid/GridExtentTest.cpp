// The data extent after the cells change, row edges with heights set row by row, and a
// paint cut by a clip that matches the same part of a whole paint.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "HeadlessDriver.h"
#include "grid/GridTestUtil.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridLayout.h"
#include "platform/grid/GridTextWidths.h"

namespace vek::grid {
namespace {

using testing::SheetOf;

TEST(GridExtent, DataColumnsFollowEveryChangeOfTheCells) {
    struct Case {
        const char* name;
        void (*change)(GridModel&);
        int data_cols;
        int data_cols_in_two;  // after the grid shrinks to two columns
    };
    // Column 4 holds one cell, in row 2; column 3 one in row 3.
    const std::vector<Case> cases = {
        {"Loaded", [](GridModel&) {}, 4, 2},
        {"Grown", [](GridModel& m) { m.SetMaxCols(9); }, 4, 2},
        {"ShrunkPastTheWidest", [](GridModel& m) { m.SetMaxCols(3); }, 3, 2},
        {"ShrunkToItsOwnWidth", [](GridModel& m) { m.SetMaxCols(4); }, 4, 2},
        {"RowsCutBelowTheWidest", [](GridModel& m) { m.SetMaxRows(1); }, 2, 2},
        {"RowsCutBelowAll", [](GridModel& m) { m.SetMaxRows(5); }, 4, 2},
        {"WidestRowDeleted",
         [](GridModel& m) {
             m.SetRow(2);
             m.SetAction(kActionDeleteRow);
         },
         3, 2},
        {"OtherRowDeleted",
         [](GridModel& m) {
             m.SetRow(1);
             m.SetAction(kActionDeleteRow);
         },
         4, 1},
        {"LoadedAgain", [](GridModel& m) { m.Load(SheetOf({{"x"}})); }, 1, 1},
        {"Emptied", [](GridModel& m) { m.Load(Sheet{}); }, 0, 0},
    };
    for (const auto& c : cases) {
        GridModel m;
        m.Load(SheetOf({{"a", "b"}, {"c", "", "", "d"}, {"", "", "e"}}));
        ASSERT_EQ(m.DataColCount(), 4);  // asked once before the change
        c.change(m);
        EXPECT_EQ(m.DataColCount(), c.data_cols) << c.name;
        // Shrinking twice in a row still drops what lies beyond.
        m.SetMaxCols(2);
        EXPECT_EQ(m.DataColCount(), c.data_cols_in_two) << c.name;
        EXPECT_EQ(m.TextAt(3, 3), "") << c.name;
    }
}

TEST(GridExtent, RowEdgesWithHeightsSetRowByRow) {
    // 12.75 points is 17 pixels, 30 points 40, and 0.1 point a one-pixel sliver.
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> heights;  // row (or -1 for every row), points
        std::vector<int> tops;                        // rows 1 to 6 and the bottom edge
    };
    const std::vector<Case> cases = {
        {"Default", {}, {0, 17, 34, 51, 68, 85, 102}},
        {"TwoRows", {{2, 30}, {5, 0.1}}, {0, 17, 57, 74, 91, 92, 109}},
        {"FirstAndLast", {{1, 30}, {6, 30}}, {0, 40, 57, 74, 91, 108, 148}},
        {"OutsideTheRows", {{0, 30}, {7, 30}, {400, 30}}, {0, 17, 34, 51, 68, 85, 102}},
        {"Neighbours", {{3, 0}, {4, 0.1}, {5, 30}}, {0, 17, 34, 34, 35, 75, 92}},
        {"EveryRowThenOne", {{-1, 30}, {3, 0.1}}, {0, 40, 80, 81, 121, 161, 201}},
    };
    for (const auto& c : cases) {
        GridModel m;
        m.ColHeadersShown = false;
        m.RowHeadersShown = false;
        m.SetMaxCols(1);
        m.SetMaxRows(6);
        for (const auto& [row, height] : c.heights) m.SetRowHeight(row, height);
        const GridLayout layout(m, 6);
        std::vector<int> tops;
        for (int row = 1; row <= 7; ++row) tops.push_back(layout.RowTop(row));
        EXPECT_EQ(tops, c.tops) << c.name;
        EXPECT_EQ(layout.ContentHeight(), c.tops.back()) << c.name;
    }
}

TEST(GridExtent, AClippedPaintMatchesTheSamePartOfAWholeOne) {
    testsupport::HeadlessDriver driver{{640, 480}};
    auto grid = MakeGrid();
    Sheet sheet = SheetOf({{"Roma", "Lazio", "una voce lunga che esce dalla cella"}, {"", "x"}, {"Napoli"}});
    Cell number;
    number.kind = CellKind::Number;
    number.number = -1234.5;
    sheet.cells.Set({3, 1}, number);
    grid->Load(sheet);
    grid->Change([](GridModel& m) {
        m.SetColWidth(1, 0.1);
        m.SetSelection(2, 2, 3, 3);
    });
    grid->SetBounds({0, 0, 300, 120});
    constexpr gfx::Color kMarker = 0x123456;
    gfx::Bitmap whole(300, 120, kMarker);
    {
        gfx::Dc dc(whole);
        grid->PaintEvent(dc);
    }
    // Clips through lines, texts, the sliver column, the selection and the grey area.
    for (const gfx::Rect clip : {gfx::Rect{0, 0, 300, 120}, gfx::Rect{3, 5, 71, 40}, gfx::Rect{60, 16, 200, 18},
                                 gfx::Rect{64, 0, 65, 120}, gfx::Rect{150, 50, 300, 120}, gfx::Rect{0, 33, 300, 35}}) {
        gfx::Bitmap part(300, 120, kMarker);
        {
            gfx::Dc dc(part);
            dc.SetClip(clip);
            grid->PaintEvent(dc);
        }
        int wrong = 0;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 300; ++x) {
                const gfx::Color want = clip.Contains({x, y}) ? whole.GetPixel(x, y) : kMarker;
                if ((part.GetPixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
    }
}

TEST(GridExtent, ColumnWidthNeededMatchesTheMeasuredTexts) {
    testsupport::HeadlessDriver driver{{640, 480}};
    gfx::Bitmap scratch(1, 1);
    gfx::Dc dc(scratch);
    gfx::Font font;
    font.name = "MS Sans Serif";
    font.size = 8;
    dc.SetFont(font);
    const double zero = dc.MeasureText("0").cx;
    const auto needed = [&](const std::string& text) { return (dc.MeasureText(text).cx + 4.0) / zero; };
    struct Case {
        const char* name;
        std::vector<std::string> texts;  // column 1, one a row
        bool taken = true;               // the widths taken for work off the UI thread hold them
    };
    const std::vector<Case> cases = {
        {"Ascii", {"voce a", "WWW", "iiiiiiiiii", " "}},
        {"AccentsAfterAscii", {"citta", "città", "Perché no", "WWW"}},
        {"AccentFirst", {"àW", "WW"}},
        {"OnlyOne", {"Roma"}},
        {"Symbols", {"~{|}", "\x7f", "€ 1.000", "l’anno “tra” — …"}},
        {"BeyondTheCodePage", {"voce", "Ω → ∞"}, false},
        {"NotUtf8", {"voce", "citt\xe0"}, false},
    };
    const GridTextWidths taken = Grid::TextWidths();
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> rows;
        double widest = 0;
        for (const auto& text : c.texts) {
            rows.push_back({text, "altro"});
            widest = std::max(widest, needed(text));
        }
        auto grid = MakeGrid();
        grid->Load(SheetOf(rows));
        EXPECT_DOUBLE_EQ(grid->MaxTextColWidth(1), widest) << c.name;
        // Off the UI thread: the same, or nothing where a character was not taken.
        const std::optional<double> off = MaxTextColWidth(grid->Model(), 1, taken);
        EXPECT_EQ(off.has_value(), c.taken) << c.name;
        if (off) {
            EXPECT_DOUBLE_EQ(*off, widest) << c.name;
        }
        EXPECT_EQ(MaxTextColWidth(grid->Model(), 3, taken), std::optional<double>(0.0)) << c.name;
        // A second column measured after the first answers for its own texts only.
        EXPECT_DOUBLE_EQ(grid->MaxTextColWidth(2), needed("altro")) << c.name;
        // A column holding no cell needs nothing, not even the padding.
        EXPECT_DOUBLE_EQ(grid->MaxTextColWidth(3), 0) << c.name;
    }
    // Numbers and dates are measured as they show.
    Sheet sheet;
    Cell cell;
    cell.kind = CellKind::Number;
    cell.number = -1234.5;
    sheet.cells.Set({0, 0}, cell);
    cell.kind = CellKind::Date;
    cell.number = 36955;
    sheet.cells.Set({1, 0}, cell);
    auto grid = MakeGrid();
    grid->Load(sheet);
    EXPECT_DOUBLE_EQ(grid->MaxTextColWidth(1), std::max(needed("-1234,5"), needed("2001-03-05")));
}

// After each change the grid's layout is the one a grid given the same state afresh makes:
// changes of the extent, the sizes or the headers lay it out again, the others keep it.
TEST(GridExtent, TheLayoutAfterEachChangeIsTheOneMadeAfresh) {
    struct Step {
        const char* name;
        void (*change)(GridModel&);
        bool keeps_layout;
    };
    Sheet sized = SheetOf({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
    sized.column_widths[1] = 20;
    sized.row_heights[0] = 30;
    const std::vector<Step> steps = {
        {"ActiveCellMoved", [](GridModel& m) { m.SetActiveCell(2, 2); }, true},
        {"Selected", [](GridModel& m) { m.SetSelection(1, 1, 2, 2); }, true},
        {"ColumnWidened", [](GridModel& m) { m.SetColWidth(2, 20); }, false},
        {"SameWidthAgain", [](GridModel& m) { m.SetColWidth(2, 20); }, true},
        {"RowHeightened", [](GridModel& m) { m.SetRowHeight(3, 40); }, false},
        {"DefaultWidth", [](GridModel& m) { m.SetColWidth(-1, 5); }, false},
        {"DefaultHeight", [](GridModel& m) { m.SetRowHeight(-1, 20); }, false},
        {"ColumnHeadersHidden", [](GridModel& m) { m.ColHeadersShown = false; }, false},
        {"RowHeadersHidden", [](GridModel& m) { m.RowHeadersShown = false; }, false},
        {"AutoSizeOn", [](GridModel& m) { m.AutoSize = true; }, true},
        {"Grown", [](GridModel& m) { m.SetMaxCols(m.MaxCols() + 2); }, false},
        {"Lengthened", [](GridModel& m) { m.SetMaxRows(m.MaxRows() + 3); }, false},
        {"TallRowDeleted",
         [](GridModel& m) {
             m.SetRow(3);
             m.SetAction(kActionDeleteRow);
         },
         false},
        {"AutoSizeOff", [](GridModel& m) { m.AutoSize = false; }, true},
        {"SameExtentOtherSizesLoaded", nullptr, false},
    };
    Grid grid;
    grid.Load(SheetOf({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const GridLayout* before = &grid.Layout();
        if (step.change != nullptr) grid.Change(step.change);
        else grid.Load(sized);
        const GridLayout& kept = grid.Layout();
        // A layout made again may reuse the old one's memory: only the kept one is known by
        // its address.
        if (step.keeps_layout) {
            EXPECT_EQ(&kept, before);
        }
        Grid fresh;
        fresh.Change([&](GridModel& m) { m = grid.Model(); });
        const GridLayout& made = fresh.Layout();
        ASSERT_EQ(kept.HeaderWidth(), made.HeaderWidth());
        ASSERT_EQ(kept.HeaderHeight(), made.HeaderHeight());
        ASSERT_EQ(kept.ContentWidth(), made.ContentWidth());
        ASSERT_EQ(kept.ContentHeight(), made.ContentHeight());
        for (int col = 1; col <= grid.MaxCols() + 1; ++col) ASSERT_EQ(kept.ColLeft(col), made.ColLeft(col)) << col;
        for (int row = 1; row <= grid.MaxRows() + 1; ++row) ASSERT_EQ(kept.RowTop(row), made.RowTop(row)) << row;
        if (grid.Model().AutoSize) {
            EXPECT_EQ(grid.Bounds().Width(), made.ContentWidth());
            EXPECT_EQ(grid.Bounds().Height(), made.ContentHeight());
        }
    }
}

}  // namespace
}  // namespace vek::grid
