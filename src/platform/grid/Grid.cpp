#include "platform/grid/Grid.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/forms/ClipboardObject.h"
#include "platform/forms/Constants.h"
#include "platform/grid/GridTextWidths.h"

namespace vek::grid {

namespace {

constexpr gfx::Color kWhite = 0xFFFFFF;
constexpr gfx::Color kBlack = 0x000000;
constexpr gfx::Color kLines = 0xC0C0C0;
constexpr gfx::Color kHeaderBack = 0xC0C0C0;

gfx::Font GridFont() {
    gfx::Font font;
    font.name = "MS Sans Serif";
    font.size = 8;
    return font;
}

gfx::Dc& MeasureDc() {
    static gfx::Bitmap scratch(1, 1);
    static gfx::Dc dc(scratch);
    dc.SetFont(GridFont());
    return dc;
}

// A one-pixel grid line from (x1, y1) up to, not including, (x2, y2), level or upright.
// On a bitmap it is the one-pixel-wide rectangle a line would light, filled at once; a
// printed page keeps a stroked line.
void GridLine(gfx::Dc& dc, int x1, int y1, int x2, int y2) {
    if (dc.Target() == nullptr) {
        dc.Line(x1, y1, x2, y2, kLines);
    } else if (x1 == x2) {
        dc.FillRect({x1, y1, x1 + 1, y2}, kLines);
    } else {
        dc.FillRect({x1, y1, x2, y1 + 1}, kLines);
    }
}

// A few rows of the cells' background across `cells`: white, with the grey right-hand line
// of every column from `first_col` to `last_col` that is at least a pixel wide.
gfx::Bitmap CellsTile(const GridLayout& layout, const gfx::Rect& cells, int first_col, int last_col) {
    constexpr int kTileRows = 32;
    gfx::Bitmap tile(cells.Width(), std::min(cells.Height(), kTileRows), kWhite);
    for (int col = first_col; col <= last_col; ++col) {
        const int x = layout.ColLeft(col + 1) - 1;
        if (x < layout.ColLeft(col) || x < cells.left || x >= cells.right) continue;
        for (int y = 0; y < tile.Height(); ++y) tile.SetPixel(x - cells.left, y, kLines);
    }
    return tile;
}

std::string ColumnName(int col) {
    std::string name;
    for (; col > 0; col = (col - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (col - 1) % 26));
    return name;
}

}  // namespace

Grid::Grid() : Control("Grid") {
    SetFont(GridFont());
    SetBackColor(kWhite);
    SetForeColor(kBlack);
    m_model.copy_to_clipboard = [this](const std::string& text) { CopyToClipboard(text); };
}

std::shared_ptr<Grid> MakeGrid() { return std::make_shared<Grid>(); }

int Grid::ZeroWidth() const { return std::max(1, MeasureDc().MeasureText("0").cx); }

const GridLayout& Grid::Layout() const {
    // A change that leaves the extent, the sizes and the headers alone keeps the layout; one
    // of the columns keeps the rows as they lie, and the other way round.
    const int zero_width = ZeroWidth();
    if (!m_layout) {
        m_layout = std::make_unique<GridLayout>(m_model, zero_width);
        ++m_layouts;
    } else if (!m_layout->MadeFrom(m_model, zero_width)) {
        m_layout = std::make_unique<GridLayout>(m_model, zero_width, std::move(*m_layout));
        ++m_layouts;
    }
    return *m_layout;
}

void Grid::Changed() {
    if (m_model.AutoSize) {
        const auto& layout = Layout();
        const gfx::Rect b = Bounds();
        SetBounds(gfx::Rect::FromXYWH(b.left, b.top, layout.ContentWidth(), layout.ContentHeight()));
    }
    Invalidate();
}

void Grid::SetMaxCols(int cols) {
    Change([&](GridModel& m) { m.SetMaxCols(cols); });
}

void Grid::SetMaxRows(int rows) {
    Change([&](GridModel& m) { m.SetMaxRows(rows); });
}

void Grid::SetAction(int action) {
    Change([&](GridModel& m) { m.SetAction(action); });
}

void Grid::Load(const Sheet& sheet) {
    Change([&](GridModel& m) { m.Load(sheet); });
}

void Grid::Load(Sheet&& sheet) {
    Change([&](GridModel& m) { m.Load(std::move(sheet)); });
}

double Grid::MaxTextColWidth(int col) const {
    const double zero = ZeroWidth();
    auto& dc = MeasureDc();
    // A text's width is the sum of its characters' advances. Those of the ASCII characters
    // are looked up once for the whole column; a character not looked up yet, or past
    // ASCII, counts as kOther, far below any width, so a text is summed with no test per
    // character and only a negative sum is looked at again.
    constexpr std::int64_t kOther = -(std::int64_t{1} << 40);
    std::array<std::int64_t, 256> advance;
    advance.fill(kOther);
    // Texts are compared by their width in pixels, one more than it so that an empty text
    // stays below any other; only the widest is turned into characters.
    const double widest = m_model.WidestTextInCol(col, [&](std::string_view text) {
        std::int64_t width = 0;
        for (const char c : text) width += advance[static_cast<unsigned char>(c)];
        if (width < 0) [[unlikely]] {
            width = 0;
            for (const char c : text) {
                const auto code = static_cast<unsigned char>(c);
                if (code >= 128) {
                    width = dc.MeasureText(text).cx;
                    break;
                }
                if (advance[code] < 0) advance[code] = dc.CharAdvance(code);
                width += advance[code];
            }
        }
        return static_cast<double>(width) + 1.0;
    });
    return widest == 0 ? 0.0 : ColWidthForText(static_cast<int>(widest - 1.0), static_cast<int>(zero));
}

GridTextWidths Grid::TextWidths() { return GridTextWidths::Take(GridFont()); }

void Grid::Adopt(GridModel&& model, GridLayout&& layout) {
    m_layout = std::make_unique<GridLayout>(std::move(layout));
    Adopt(std::move(model));
}

void Grid::Adopt(GridModel&& model) {
    Change([&](GridModel& m) {
        // The grid's own hook stays.
        auto copy = std::move(m.copy_to_clipboard);
        m = std::move(model);
        m.copy_to_clipboard = std::move(copy);
    });
}

void Grid::CopyToClipboard(const std::string& text) {
    forms::Clipboard().Clear();
    forms::Clipboard().SetText(text);
}

void Grid::PaintEvent(gfx::Dc& dc) {
    const gfx::Rect whole = gfx::Rect::FromXYWH(0, 0, Bounds().Width(), Bounds().Height());
    // The clip is in device pixels; `area` is the part to paint in the grid's own pixels.
    const gfx::Point origin = dc.Origin();
    const auto device_clip = dc.Clip();
    const gfx::Rect area = device_clip ? device_clip->Offset(-origin.x, -origin.y).Intersect(whole) : whole;
    if (area.IsEmpty()) return;
    const auto& layout = Layout();
    const gfx::Color gray = gfx::ResolveColor(m_model.GrayAreaColor);
    if (m_model.MaxCols() < 1 || m_model.MaxRows() < 1) {
        dc.FillRect(area, gray);
        return;
    }
    dc.SetFont(GridFont());
    // The visible range of columns and rows only.
    const int first_col = std::max(1, layout.ColAt(std::max(area.left, layout.ColLeft(1))));
    const int first_row = std::max(1, layout.RowAt(std::max(area.top, layout.RowTop(1))));
    int last_col = layout.ColAt(std::min(area.right, layout.ContentWidth()) - 1);
    int last_row = layout.RowAt(std::min(area.bottom, layout.ContentHeight()) - 1);
    if (last_col == 0) last_col = m_model.MaxCols();
    if (last_row == 0) last_row = m_model.MaxRows();
    const gfx::Rect cells = gfx::Rect{layout.ColLeft(first_col), layout.RowTop(first_row),
                                      layout.ColLeft(last_col + 1), layout.RowTop(last_row + 1)}
                                .Intersect(area);
    // The grey area: the strips beside and below the cells (and all of it with no cell shown).
    if (cells.IsEmpty()) {
        dc.FillRect(area, gray);
        return;
    }
    for (const gfx::Rect& strip : gfx::RectMinus(area, cells)) dc.FillRect(strip, gray);
    // On a bitmap the white cells and their upright lines go down at once, as rows of one
    // tile; a printed page keeps stroked lines drawn over the white.
    const bool tiled = dc.Target() != nullptr;
    if (tiled) {
        dc.Tile(cells, CellsTile(layout, cells, first_col, last_col));
    } else {
        dc.FillRect(cells, kWhite);
    }
    const auto& selection = m_model.Selection();
    const CellStore& store = m_model.Cells();
    const auto entries = store.Entries();
    std::string text;  // one buffer for every cell's text
    // The rows' cells come in column order from their first visible one; each row's is
    // looked for forward from where the row before stopped (the first row's from the start).
    std::size_t next = 0;
    for (int row = first_row; row <= last_row; ++row) {
        next = store.LowerBoundFrom(next, {row, first_col});
        for (int col = first_col; col <= last_col; ++col) {
            text.clear();
            if (next < entries.size() && entries[next].where == CellAddress{row, col}) {
                store.AppendShown(entries[next++], text);
            }
            const gfx::Rect cell{layout.ColLeft(col), layout.RowTop(row), layout.ColLeft(col + 1), layout.RowTop(row + 1)};
            if (cell.IsEmpty()) continue;
            // A cell's last column of pixels is its right-hand line; once the tile has drawn
            // it, the highlight and the text stop short of it.
            const gfx::Rect inside = tiled ? gfx::Rect{cell.left, cell.top, cell.right - 1, cell.bottom} : cell;
            const bool selected = selection.Holds(col, row);
            if (selected) dc.FillRect(inside, gfx::ResolveColor(forms::vbHighlight));
            if (!text.empty()) {
                dc.SetClip(inside.Intersect(area).Offset(origin.x, origin.y));
                dc.TextOut(cell.left + kCellPadding, cell.top + 1, text,
                           selected ? gfx::ResolveColor(forms::vbHighlightText) : kBlack);
                if (device_clip) dc.SetClip(*device_clip);
                else dc.ClearClip();
            }
        }
    }
    // Grid lines: the right and bottom edge of every cell.
    for (int col = first_col; col <= last_col && !tiled; ++col) {
        const int x = layout.ColLeft(col + 1) - 1;
        if (x >= layout.ColLeft(col)) GridLine(dc, x, cells.top, x, cells.bottom);
    }
    for (int row = first_row; row <= last_row; ++row) {
        const int y = layout.RowTop(row + 1) - 1;
        if (y >= layout.RowTop(row)) GridLine(dc, cells.left, y, cells.right, y);
    }
    // Headers, when shown.
    if (layout.HeaderHeight() > 0) {
        for (int col = first_col; col <= last_col; ++col) {
            const gfx::Rect h{layout.ColLeft(col), 0, layout.ColLeft(col + 1), layout.HeaderHeight()};
            dc.FillRect(h, kHeaderBack);
            dc.FrameRect(h, kBlack);
            dc.TextOut(h.left + kCellPadding, 1, ColumnName(col), kBlack);
        }
    }
    if (layout.HeaderWidth() > 0) {
        for (int row = first_row; row <= last_row; ++row) {
            const gfx::Rect h{0, layout.RowTop(row), layout.HeaderWidth(), layout.RowTop(row + 1)};
            dc.FillRect(h, kHeaderBack);
            dc.FrameRect(h, kBlack);
            dc.TextOut(kCellPadding, h.top + 1, std::to_string(row), kBlack);
        }
    }
    // The active cell.
    const int ac = m_model.ActiveCol(), ar = m_model.ActiveRow();
    if (ac >= first_col && ac <= last_col && ar >= first_row && ar <= last_row) {
        const gfx::Rect cell{layout.ColLeft(ac), layout.RowTop(ar), layout.ColLeft(ac + 1), layout.RowTop(ar + 1)};
        if (cell.Width() > 2 && cell.Height() > 2) dc.FrameRect(cell, kBlack);
    }
}

void Grid::MouseDownEvent(forms::ControlEvent& e) {
    Control::MouseDownEvent(e);
    if ((e.button & forms::vbLeftButton) == 0) return;
    const int col = Layout().ColAt(e.pos.x), row = Layout().RowAt(e.pos.y);
    if (col == 0 || row == 0) return;
    m_anchor = {col, row};
    Change([&](GridModel& m) {
        m.SetActiveCell(col, row);
        m.SetSelection(col, row, col, row);
    });
}

void Grid::MouseMoveEvent(forms::ControlEvent& e) {
    Control::MouseMoveEvent(e);
    if ((e.button & forms::vbLeftButton) == 0 || !m_anchor) return;
    const int col = Layout().ColAt(e.pos.x), row = Layout().RowAt(e.pos.y);
    if (col == 0 || row == 0) return;
    Change([&](GridModel& m) { m.SetSelection(m_anchor->first, m_anchor->second, col, row); });
}

void Grid::KeyDownEvent(forms::ControlEvent& e) {
    Control::KeyDownEvent(e);
    if (e.key == 'C' && (e.shift & forms::vbCtrlMask) != 0) {
        if (m_model.AutoClipboard) {
            const auto& s = m_model.Selection();
            CopyToClipboard(m_model.BlockText(s.Empty() ? CellBlock{m_model.ActiveCol(), m_model.ActiveRow(),
                                                                     m_model.ActiveCol(), m_model.ActiveRow()}
                                                        : s));
        }
        return;
    }
    struct Step {
        int key, dc, dr;
    };
    static constexpr Step kSteps[] = {
        {forms::vbKeyLeft, -1, 0}, {forms::vbKeyRight, 1, 0}, {forms::vbKeyUp, 0, -1}, {forms::vbKeyDown, 0, 1}};
    for (const auto& step : kSteps) {
        if (e.key != step.key) continue;
        Change([&](GridModel& m) {
            const int col = m.ActiveCol() + step.dc, row = m.ActiveRow() + step.dr;
            m.SetActiveCell(col, row);
            m.SetSelection(m.ActiveCol(), m.ActiveRow(), m.ActiveCol(), m.ActiveRow());
        });
        return;
    }
}

bool Grid::GetProperty(std::string_view n, forms::Variant& out) {
    using forms::SameName;
    if (SameName(n, "MaxCols")) { out = std::int64_t{m_model.MaxCols()}; return true; }
    if (SameName(n, "MaxRows")) { out = std::int64_t{m_model.MaxRows()}; return true; }
    if (SameName(n, "Col")) { out = std::int64_t{m_model.Col()}; return true; }
    if (SameName(n, "Row")) { out = std::int64_t{m_model.Row()}; return true; }
    if (SameName(n, "Col2")) { out = std::int64_t{m_model.Col2()}; return true; }
    if (SameName(n, "Row2")) { out = std::int64_t{m_model.Row2()}; return true; }
    if (SameName(n, "BlockMode")) { out = m_model.BlockMode(); return true; }
    if (SameName(n, "Text")) { out = m_model.Text(); return true; }
    return Control::GetProperty(n, out);
}

bool Grid::SetProperty(std::string_view n, const forms::Variant& v) {
    using forms::SameName;
    const auto as_int = [&] { return static_cast<int>(forms::CLng(v)); };
    if (SameName(n, "MaxCols")) { SetMaxCols(as_int()); return true; }
    if (SameName(n, "MaxRows")) { SetMaxRows(as_int()); return true; }
    if (SameName(n, "Col")) { SetCol(as_int()); return true; }
    if (SameName(n, "Row")) { SetRow(as_int()); return true; }
    if (SameName(n, "Col2")) { SetCol2(as_int()); return true; }
    if (SameName(n, "Row2")) { SetRow2(as_int()); return true; }
    if (SameName(n, "BlockMode")) { SetBlockMode(forms::CBool(v)); return true; }
    if (SameName(n, "Action")) { SetAction(as_int()); return true; }
    return Control::SetProperty(n, v);
}

}  // namespace vek::grid
