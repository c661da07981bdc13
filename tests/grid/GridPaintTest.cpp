// The grid's pixels where its parts meet: the right-hand line of each column under texts
// too long for their cell and under the selection, columns too narrow to hold a line, and
// any part of the grid repainted alone giving the pixels the whole grid gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BitmapDiff.h"
#include "HeadlessDriver.h"
#include "grid/GridTestUtil.h"
#include "platform/grid/Grid.h"

namespace vek::grid {
namespace {

using testsupport::HeadlessDriver;

constexpr gfx::Color kLines = 0xC0C0C0;

// Texts longer than their columns, a column too narrow for any pixel, a selection across
// the middle and, when asked, the headers.
struct PaintFixture : ::testing::Test {
    HeadlessDriver driver{{640, 480}};
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>("FrmPittura");
    std::shared_ptr<Grid> grid;
    void Show(bool headers) {
        form->Load();
        form->SetBounds({0, 0, 640, 480});
        grid = std::make_shared<Grid>();
        grid->SetName("grid");
        form->AddChild(grid);
        grid->SetBounds({7, 5, 620, 470});
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < 60; ++r) {
            rows.push_back({"una voce lunga lunga " + std::to_string(r), "WWWWWWWWWWWW", "nascosta", std::to_string(r * 7),
                            r % 3 == 0 ? "" : "MMMMMMMMMMMMMMMMMMMM"});
        }
        grid->Load(testing::SheetOf(rows));
        grid->Change([&](GridModel& m) {
            m.ColHeadersShown = headers;
            m.RowHeadersShown = headers;
            m.SetColWidth(1, 6);
            m.SetColWidth(2, 3);
            m.SetColWidth(3, 0);  // no pixel wide: no line of its own
            m.SetRowHeight(4, 30);
            m.SetSelection(1, 3, 4, 9);
            m.SetActiveCell(5, 60);  // its frame lies away from the lines checked below
        });
        form->Show();
        driver.Pump();
    }
    gfx::Color At(int x, int y) const {
        const auto o = grid->ScreenOrigin();
        return driver.PixelAt(o.x + x, o.y + y) & 0xFFFFFF;
    }
};

class GridPaintTest : public PaintFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(GridPaintTest, EachColumnsLineStaysWholeUnderLongTextsAndTheSelection) {
    Show(GetParam());
    const auto& l = grid->Layout();
    const int bottom = std::min(l.RowTop(grid->MaxRows() + 1), grid->Bounds().Height());
    ASSERT_EQ(l.ColLeft(4), l.ColLeft(3)) << "column 3 is no pixel wide";
    for (int col = 1; col <= 4; ++col) {
        if (l.ColLeft(col + 1) == l.ColLeft(col)) continue;
        const int x = l.ColLeft(col + 1) - 1;
        for (int y = l.RowTop(1); y < bottom; ++y) ASSERT_EQ(At(x, y), kLines) << "column " << col << ", y " << y;
        // The pixel before the line shows the text or the highlight, never the line.
        bool ink = false;
        for (int y = l.RowTop(1); y < bottom && !ink; ++y) ink = At(x - 1, y) != kLines && At(x - 1, y) != 0xFFFFFF;
        EXPECT_TRUE(ink) << "column " << col << "'s text reaches its line";
    }
    // Column 2's line, not column 3's, ends the second column: column 3 shows nothing.
    EXPECT_NE(At(l.ColLeft(4), l.RowTop(1) + 3), kLines);
}

// Every row's bottom line runs whole across the cells, over the texts, the selection and
// the tall row, from the first row shown to the last.
TEST_P(GridPaintTest, EachRowsBottomLineRunsAcrossEveryColumn) {
    Show(GetParam());
    const auto& l = grid->Layout();
    const int right = std::min(l.ContentWidth(), grid->Bounds().Width());
    const int bottom = std::min(l.ContentHeight(), grid->Bounds().Height());
    int rows = 0;
    for (int row = 1; l.RowTop(row + 1) <= bottom; ++row, ++rows) {
        const int y = l.RowTop(row + 1) - 1;
        for (int x = l.ColLeft(1); x < right; ++x) ASSERT_EQ(At(x, y), kLines) << "row " << row << ", x " << x;
    }
    EXPECT_GT(rows, 20) << "every row shown is checked";
}

TEST_P(GridPaintTest, AnyPartRepaintedAloneGivesThePixelsOfTheWhole) {
    struct Case {
        const char* what;
        gfx::Rect part;  // in the grid's pixels
    };
    const bool headers = GetParam();
    {
        Show(headers);
        const auto& l = grid->Layout();
        const int line = l.ColLeft(2) - 1;
        const Case cases[] = {
            {"inside one cell", {l.ColLeft(1) + 2, l.RowTop(2) + 2, l.ColLeft(2) - 3, l.RowTop(3) - 2}},
            {"one pixel wide, on a line", {line, 0, line + 1, 400}},
            {"starting just after a line", {line + 1, l.RowTop(5) + 1, line + 40, l.RowTop(7)}},
            {"across lines and the tall row", {line - 5, l.RowTop(3) + 3, l.ColLeft(5) + 4, l.RowTop(6) + 2}},
            {"taller than many rows, through the selection", {3, 11, 140, 455}},
            {"over the headers and the grey area", {0, 0, 613, 20}},
            {"the right edge and the grey area beyond", {l.ColLeft(5) - 2, 30, 613, 200}},
        };
        grid->Invalidate();
        driver.Pump();
        const gfx::Bitmap whole = driver.Screen();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (headers ? ", headers shown" : ", no headers"));
            // Something else painted over the part first, then the part alone repainted.
            auto cover = std::make_shared<forms::PictureBox>();
            cover->SetBorderStyle(0);
            cover->SetBackColor(gfx::Rgb(255, 0, 255));
            form->AddChild(cover);
            cover->SetBounds(c.part.Offset(grid->Bounds().left, grid->Bounds().top));
            driver.Pump();
            cover->SetVisible(false);
            driver.Pump();
            EXPECT_EQ(testsupport::FirstDifference(driver.Screen(), whole), "");
            form->RemoveChild(*cover);
            driver.Pump();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, GridPaintTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Shown" : "Hidden"; });

}  // namespace
}  // namespace vek::grid
