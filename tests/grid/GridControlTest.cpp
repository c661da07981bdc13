// The grid control on the headless screen: pixels, clicks, drags, keys, the clipboard
// and auto-size.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "HeadlessDriver.h"
#include "grid/GridTestUtil.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/grid/Grid.h"

namespace vek::grid {
namespace {

using testsupport::HeadlessDriver;

// Drives a Grid on a form through the headless screen and checks its pixels, its model and the
// clipboard. The fixture shows an empty grid without headers; a test then loads a sheet, changes
// the model through Change, or sends mouse and key input, and pumps the driver before it looks at
// pixels. Points are worked out from the grid's own Layout, so they follow column and row sizes.
// Grid cells count from 1 with the column first, while sheet addresses count from 0 with the row
// first.
constexpr gfx::Color kWhite = 0xFFFFFF;
constexpr gfx::Color kLines = 0xC0C0C0;

using testing::SheetOf;

struct GridFixture : ::testing::Test {
    // Declared before the form and the grid, so it is built first and destroyed after their
    // pointers are released.
    HeadlessDriver driver{{640, 480}};
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>("FrmTabella");
    std::shared_ptr<Grid> grid;
    void SetUp() override {
        form->Load();
        form->SetBounds({0, 0, 640, 480});
        grid = std::make_shared<Grid>();
        grid->SetName("grid");
        form->AddChild(grid);
        grid->SetBounds({10, 10, 410, 310});
        // Without headers cell (1, 1) starts at the grid's own corner, which the pixel checks
        // count on.
        grid->Change([](GridModel& m) {
            m.ColHeadersShown = false;
            m.RowHeadersShown = false;
        });
        form->Show();
        driver.Pump();
    }
    // The screen point inside a cell, a few pixels from its top-left corner.
    gfx::Point CellPoint(int col, int row) const {
        // Three pixels in keeps the point off the grid lines, which run along a cell's right and
        // bottom edges.
        const auto origin = grid->ScreenOrigin();
        return {origin.x + grid->Layout().ColLeft(col) + 3, origin.y + grid->Layout().RowTop(row) + 3};
    }
    gfx::Point GridPixel(int x, int y) const {
        const auto origin = grid->ScreenOrigin();
        return {origin.x + x, origin.y + y};
    }
    // The mask drops the top byte, so that only the three colour bytes are compared.
    gfx::Color At(gfx::Point p) const { return driver.PixelAt(p.x, p.y) & 0xFFFFFF; }
    // Looks for a pure black pixel inside the cell, leaving out its last column and row, where the
    // grid lines are. The active cell's frame is black too, so the active cell must be elsewhere
    // when a cell is expected to be empty.
    bool HasInk(int col, int row) const {
        const auto& l = grid->Layout();
        const auto o = grid->ScreenOrigin();
        for (int y = l.RowTop(row); y < l.RowTop(row + 1) - 1; ++y) {
            for (int x = l.ColLeft(col); x < l.ColLeft(col + 1) - 1; ++x) {
                if ((driver.PixelAt(o.x + x, o.y + y) & 0xFFFFFF) == 0) return true;
            }
        }
        return false;
    }
};

TEST_F(GridFixture, PaintsTextsLinesAndTheGreyArea) {
    grid->Load(SheetOf({{"Roma", ""}, {"", "Lazio"}}));
    grid->Change([](GridModel& m) {
        // The area's usual colour is that of the grid lines, so another one is set to tell them
        // apart.
        m.GrayAreaColor = 0x808080;
        m.SetActiveCell(2, 1);  // its frame sits on an empty cell, away from the texts
    });
    driver.Pump();
    const auto& l = grid->Layout();
    EXPECT_TRUE(HasInk(1, 1));
    EXPECT_TRUE(HasInk(2, 2));
    EXPECT_FALSE(HasInk(1, 2));
    // The right and bottom edges of a cell are grey lines; its inside is white.
    EXPECT_EQ(At(GridPixel(l.ColLeft(2) - 1, l.RowTop(2) + 5)), kLines);
    EXPECT_EQ(At(GridPixel(l.ColLeft(1) + 5, l.RowTop(3) - 1)), kLines);
    EXPECT_EQ(At(GridPixel(l.ColLeft(1) + 5, l.RowTop(2) + 5)), kWhite);
    // Beyond the last column and row: the grey-area colour.
    EXPECT_EQ(At(GridPixel(l.ContentWidth() + 3, 5)), 0x808080u);
    EXPECT_EQ(At(GridPixel(5, l.ContentHeight() + 3)), 0x808080u);
}

TEST_F(GridFixture, AGridWithNoCellsIsAPlainArea) {
    // The usual size, a single pixel, and one that nearly fills the form; the loops sample every
    // seventh pixel, and the first one is checked in each.
    for (const gfx::Rect bounds : {gfx::Rect{10, 10, 410, 310}, gfx::Rect{10, 10, 11, 11}, gfx::Rect{10, 10, 630, 470}}) {
        grid->SetBounds(bounds);
        grid->Load(Sheet{});
        driver.Pump();
        EXPECT_EQ(grid->MaxCols(), 0);
        const auto o = grid->ScreenOrigin();
        for (int y = 0; y < bounds.Height(); y += 7) {
            for (int x = 0; x < bounds.Width(); x += 7) {
                ASSERT_EQ(driver.PixelAt(o.x + x, o.y + y) & 0xFFFFFF, 0xC0C0C0u) << x << "," << y;
            }
        }
    }
}

TEST_F(GridFixture, ActionsByLateBindingPutTheBlockOnTheClipboard) {
    grid->Load(SheetOf({{"a", "b"}, {"c", "d"}, {"e", ""}}));
    struct Case {
        const char* name;
        int col, row, col2, row2;
        std::string clipboard;
    };
    const std::vector<Case> cases = {
        {"Whole", 1, 1, 2, 3, "a\tb\r\nc\td\r\ne\t\r\n"},
        {"OneColumn", 2, 1, 2, 3, "b\r\nd\r\n\r\n"},
        {"EveryCell", -1, -1, -1, -1, "a\tb\r\nc\td\r\ne\t\r\n"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a text left by the case before can't pass for a new one.
        forms::Clipboard().Clear();
        grid->SetMember("Col", std::int64_t{c.col});
        grid->SetMember("Row", std::int64_t{c.row});
        grid->SetMember("Col2", std::int64_t{c.col2});
        grid->SetMember("Row2", std::int64_t{c.row2});
        grid->SetMember("BlockMode", true);
        // The three actions run in this order on the block set just above, and the clipboard is
        // read after the last. Its text has a tab between cells and a line end after each row, the
        // last included; an empty cell keeps its place, as in "e" followed by a tab. A block of -1
        // takes the whole sheet.
        for (const int action : {2, 22, 14}) grid->SetMember("Action", std::int64_t{action});
        grid->SetMember("BlockMode", false);
        EXPECT_EQ(forms::Clipboard().GetText(), c.clipboard) << c.name;
    }
    EXPECT_EQ(forms::CLng(grid->GetMember("MaxRows")), 3);
    grid->SetMember("Row", std::int64_t{2});
    grid->SetMember("Col", std::int64_t{1});
    EXPECT_EQ(forms::CStr(grid->GetMember("Text")), "c");
    // After this action the same address, column 1 and row 2, reads "e", which stood in row 3
    // before.
    grid->SetMember("Action", std::int64_t{5});
    EXPECT_EQ(forms::CStr(grid->GetMember("Text")), "e");
    grid->SetMember("Action", std::int64_t{0});
    EXPECT_EQ(grid->Model().ActiveRow(), 2);
}

TEST_F(GridFixture, CtrlCCopiesTheMouseSelectionWhenTheAutomaticClipboardIsOn) {
    grid->Load(SheetOf({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}));
    // The pass with the setting off comes first and must leave the clipboard empty after the same
    // drag and key.
    for (const bool automatic : {false, true}) {
        grid->Change([&](GridModel& m) { m.AutoClipboard = automatic; });
        forms::Clipboard().Clear();
        driver.Drag(CellPoint(2, 1), CellPoint(3, 2));
        grid->SetFocus();
        driver.PressKey('C', forms::vbCtrlMask);
        EXPECT_EQ(forms::Clipboard().GetText(), automatic ? "b\tc\r\ne\tf\r\n" : "") << automatic;
    }
    // The active cell is where the drag began, not where it ended.
    EXPECT_EQ(grid->Model().ActiveCol(), 2);
    EXPECT_EQ(grid->Model().ActiveRow(), 1);
}

TEST_F(GridFixture, ClickAndArrowKeysMoveTheActiveCell) {
    grid->Load(SheetOf({{"a", "b", "c"}, {"d", "e", "f"}}));
    driver.Click(CellPoint(2, 2));
    EXPECT_EQ(grid->Model().ActiveCol(), 2);
    EXPECT_EQ(grid->Model().ActiveRow(), 2);
    grid->SetFocus();
    // Each step gives the cell expected after its key, going on from the step before and starting
    // at (2, 2). Up and Right come twice because the second press meets the edge and must change
    // nothing.
    const struct {
        int key;
        int col, row;
    } steps[] = {
        {forms::vbKeyUp, 2, 1}, {forms::vbKeyUp, 2, 1}, {forms::vbKeyRight, 3, 1},
        {forms::vbKeyRight, 3, 1}, {forms::vbKeyDown, 3, 2}, {forms::vbKeyLeft, 2, 2},
    };
    for (const auto& s : steps) {
        driver.PressKey(s.key);
        EXPECT_EQ(grid->Model().ActiveCol(), s.col) << s.key;
        EXPECT_EQ(grid->Model().ActiveRow(), s.row) << s.key;
    }
    // The active cell's frame follows it.
    driver.Pump();
    const auto& l = grid->Layout();
    // The left edge of the active cell is black from its frame; the same place in cell (1, 1) must
    // be white.
    EXPECT_EQ(At(GridPixel(l.ColLeft(2), l.RowTop(2) + 4)), 0u);
    EXPECT_EQ(At(GridPixel(l.ColLeft(1), l.RowTop(1) + 4)), kWhite);
}

TEST_F(GridFixture, GrowingAddsEmptyCellsAndATenthIsASliver) {
    grid->Load(SheetOf({{"a", "b"}, {"c", "d"}}));
    grid->SetMaxCols(grid->MaxCols() + 1);
    // The column must be added first, so that MaxCols() here names the new one. The row below is
    // done the same way.
    grid->Change([](GridModel& m) { m.SetColWidth(m.MaxCols(), 0.1); });
    grid->SetMaxRows(grid->MaxRows() + 1);
    grid->Change([](GridModel& m) { m.SetRowHeight(m.MaxRows(), 0.1); });
    driver.Pump();
    const auto& l = grid->Layout();
    // ColLeft(4) is the right edge of the third and last column, so the difference is its width in
    // pixels.
    EXPECT_EQ(l.ColLeft(4) - l.ColLeft(3), 1);
    EXPECT_EQ(l.RowTop(4) - l.RowTop(3), 1);
    // The sliver is its own grid line; past it the grey area begins.
    EXPECT_EQ(At(GridPixel(l.ColLeft(3), 5)), kLines);
    EXPECT_EQ(At(GridPixel(l.ColLeft(4), 5)), 0xC0C0C0u);
    EXPECT_EQ(grid->Model().TextAt(3, 3), "");
    // Both sizes come to less than a tenth of a pixel at 7 pixels a unit, so rounding isn't what
    // separates them: from 0.01 up a size gets at least one pixel.
    EXPECT_EQ(SizeToPixels(0.009, 7), 0);
    EXPECT_EQ(SizeToPixels(0.01, 7), 1);
}

// The second number in statm is the resident size in pages; with 4096-byte pages it is multiplied
// by 4 to give kilobytes.
long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST_F(GridFixture, AutoSizeTakesAWholeSheetWithoutABitmapOfItsSize) {
    Sheet sheet;
    for (int row = 0; row < kMaxRows; ++row) {
        Cell cell;
        cell.kind = CellKind::Number;
        cell.number = row;
        sheet.cells.Set({row, 0}, cell);
    }
    // Taken after the sheet is filled, so the sheet's own memory doesn't count against the limit
    // below.
    const long before = ResidentKilobytes();
    grid->Change([](GridModel& m) { m.AutoSize = true; });
    grid->Load(sheet);
    ASSERT_EQ(grid->MaxRows(), kMaxRows);
    EXPECT_EQ(grid->Bounds().Height(), grid->Layout().ContentHeight());
    EXPECT_GT(grid->Bounds().Height(), 1'000'000);
    // Scrolled as its container scrolls it: far down, the last rows show.
    grid->SetBounds(gfx::Rect::FromXYWH(10, 400 - grid->Layout().RowTop(kMaxRows), grid->Bounds().Width(),
                                        grid->Bounds().Height()));
    driver.Pump();
    grid->Refresh();
    EXPECT_TRUE(HasInk(1, kMaxRows));
    // A bitmap of the grid's size would take over 100 MB.
    EXPECT_LT(ResidentKilobytes() - before, 40 * 1024);
}

TEST_F(GridFixture, ScreenshotOfATableWithDatesFormulasAndTheSliver) {
    using namespace testing;
    Book book;
    // This becomes XF 15, after the 15 default ones, so the numbers in column 0 show as dates. The
    // first formula has the same XF, but 0.3 lies before serial 1 and shows as the plain number
    // 0,3.
    book.globals = {Xf(14)};
    book.sheets.push_back({{Label(0, 0, u"Data"), Label(0, 1, u"Formula"), Label(0, 2, u"Testo"),
                            Number(1, 0, 15, 36955), Formula(1, 1, 15, F64(0.1 + 0.2)), Label(1, 2, u"Roma"),
                            Number(2, 0, 15, 37000), Formula(2, 1, 15, Bytes{1, 0, 1, 0, 0, 0, 0xFF, 0xFF}), Label(2, 2, u"Città"),
                            Number(3, 0, 15, 37100), Formula(3, 1, 15, Bytes{2, 0, 7, 0, 0, 0, 0xFF, 0xFF}), Label(3, 2, u"Perché")}});
    const auto read = ReadBook(book);
    ASSERT_EQ(read.result, ReadResult::Read);
    grid->Load(read.sheet);
    grid->Change([](GridModel& m) {
        // A column and row of -1 select the whole sheet, so the change of date display that
        // follows reaches the dates in column 1.
        m.SetCol(-1);
        m.SetRow(-1);
        m.SetDateDisplay(1, true);
        m.SetMaxCols(m.MaxCols() + 1);
        m.SetColWidth(m.MaxCols(), 0.1);
        m.SetMaxRows(m.MaxRows() + 1);
        m.SetRowHeight(m.MaxRows(), 0.1);
        m.GrayAreaColor = 0xFFFFFF;
    });
    EXPECT_EQ(grid->Model().TextAt(1, 2), "05/03/2001");
    EXPECT_EQ(grid->Model().TextAt(2, 2), "0,3");
    EXPECT_EQ(grid->Model().TextAt(2, 3), "VERO");
    EXPECT_EQ(grid->Model().TextAt(2, 4), "#DIV/0!");
    driver.Pump();
    EXPECT_TRUE(HasInk(1, 2));
    const auto path = driver.SaveScreenshotNamed("grid_table");
    // Only the returned path is checked; the picture itself is not compared with anything.
    EXPECT_FALSE(path.empty());
}

}  // namespace
}  // namespace vek::grid
