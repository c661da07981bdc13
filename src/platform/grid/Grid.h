// The read-only grid control: shows a GridModel's cells, sparse, in "MS Sans Serif"
// 8 pt without antialiasing, black on white with grey one-pixel lines. It paints only the
// part of itself the screen shows and keeps no bitmap of its own, so with auto-size on it
// may take the size of a whole sheet. It never scrolls itself: its container moves it.
// A click sets the active cell, a drag selects a block, the arrow keys move the active
// cell, and Ctrl+C copies the selection when the automatic clipboard is on.
#pragma once

#include <memory>
#include <optional>

#include "platform/forms/Control.h"
#include "platform/grid/GridLayout.h"
#include "platform/grid/GridModel.h"

namespace vek::grid {

class GridTextWidths;

class Grid : public forms::Control {
public:
    Grid();

    // Reads the grid's state; every change goes through Change, which repaints the grid;
    // the layout follows when next asked for, laid out again only where the change touched
    // what it was made from.
    const GridModel& Model() const { return m_model; }
    template <typename Fn>
    void Change(Fn fn) {
        fn(m_model);
        Changed();
    }

    // The members the program uses by their old names.
    int MaxCols() const { return m_model.MaxCols(); }
    int MaxRows() const { return m_model.MaxRows(); }
    void SetMaxCols(int cols);
    void SetMaxRows(int rows);
    void SetCol(int col) { m_model.SetCol(col); }
    void SetRow(int row) { m_model.SetRow(row); }
    void SetCol2(int col) { m_model.SetCol2(col); }
    void SetRow2(int row) { m_model.SetRow2(row); }
    void SetBlockMode(bool on) { m_model.SetBlockMode(on); }
    std::string Text() const { return m_model.Text(); }
    void SetAction(int action);

    // Loads a sheet read from a workbook.
    void Load(const Sheet& sheet);
    void Load(Sheet&& sheet);
    // The width, in characters, that the longest text of a column needs.
    double MaxTextColWidth(int col) const;
    // The grid font's widths, for measuring off the UI thread (GridTextWidths.h).
    static GridTextWidths TextWidths();
    // Takes over a state made off the UI thread (a sheet loaded, its settings made).
    void Adopt(GridModel&& model);
    // The same with the layout made of that state there, so that even a long table's rows
    // are not laid out on the UI thread (one made of another state is laid out again).
    void Adopt(GridModel&& model, GridLayout&& layout);

    const GridLayout& Layout() const;
    // The layouts made so far, for the tests: one when first asked, and one after each
    // change of what the last was made from.
    int LayoutCount() const { return m_layouts; }
    bool CanFocus() const override { return true; }
    void PaintEvent(gfx::Dc& dc) override;

protected:
    void MouseDownEvent(forms::ControlEvent& e) override;
    void MouseMoveEvent(forms::ControlEvent& e) override;
    void KeyDownEvent(forms::ControlEvent& e) override;
    bool GetProperty(std::string_view name, forms::Variant& out) override;
    bool SetProperty(std::string_view name, const forms::Variant& value) override;

private:
    void Changed();
    void CopyToClipboard(const std::string& text);
    int ZeroWidth() const;

    GridModel m_model;
    mutable std::unique_ptr<GridLayout> m_layout;
    mutable int m_layouts = 0;
    std::optional<std::pair<int, int>> m_anchor;  // where a drag started (column, row)
};

std::shared_ptr<Grid> MakeGrid();

}  // namespace vek::grid
