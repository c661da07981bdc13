// Where the grid's rows and columns lie, in pixels: widths in characters of the grid
// font's "0", heights in points, each size of at least 0.01 at least one pixel wide.
// 32-bit offsets hold a full sheet (about 1.1 million pixels tall). The columns and the
// rows are laid out apart, each from what it depends on; a layout may be made on any thread
// (of a state made off the UI thread) and handed over with that state.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/grid/GridModel.h"

namespace vek::grid {

// One size to pixels: nothing below 0.01, at least one pixel from there.
int SizeToPixels(double size, double pixels_per_unit);

class GridLayout {
public:
    // `zero_width` is the width of "0" in the grid font, in pixels.
    GridLayout(const GridModel& model, int zero_width);
    // The same, taking over the columns or the rows of `earlier` where they were laid out
    // from what `model` holds now: a change of the columns leaves the rows as they lie.
    GridLayout(const GridModel& model, int zero_width, GridLayout&& earlier);
    // True when `model` and `zero_width` would lay the grid out as this layout does: the
    // extent, the sizes and the headers are those it was made from. It compares no size
    // one by one: their marks tell whether they changed.
    bool MadeFrom(const GridModel& model, int zero_width) const;

    int HeaderWidth() const { return m_header_width; }
    int HeaderHeight() const { return m_header_height; }
    // The left edge of column `col` (1-based; MaxCols + 1 is the right edge of the last).
    int ColLeft(int col) const { return m_col_left[static_cast<std::size_t>(col - 1)]; }
    int RowTop(int row) const { return m_row_top[static_cast<std::size_t>(row - 1)]; }
    int ContentWidth() const { return m_col_left.back(); }
    int ContentHeight() const { return m_row_top.back(); }
    // The column or row under a pixel, or 0 outside the cells (headers, beyond the last).
    int ColAt(int x) const;
    int RowAt(int y) const;

private:
    // What each direction is laid out from: the row headers take width, the column
    // headers a row's height.
    struct ColSources {
        int zero_width = 0;
        int max_cols = 0;
        bool row_headers = false;
        double default_width = 0;
        SizesMark widths;
        bool operator==(const ColSources&) const = default;
    };
    struct RowSources {
        int max_rows = 0;
        bool col_headers = false;
        double default_height = 0;
        SizesMark heights;
        bool operator==(const RowSources&) const = default;
    };
    static ColSources ColSourcesOf(const GridModel& model, int zero_width);
    static RowSources RowSourcesOf(const GridModel& model);
    void LayOutCols(const GridModel& model, int zero_width);
    void LayOutRows(const GridModel& model);
    static int Find(const std::vector<std::int32_t>& edges, int at);

    ColSources m_col_sources;
    RowSources m_row_sources;
    int m_header_width = 0;
    int m_header_height = 0;
    std::vector<std::int32_t> m_col_left;  // MaxCols + 1 edges, headers included
    std::vector<std::int32_t> m_row_top;
};

}  // namespace vek::grid
