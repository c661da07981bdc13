/*
 * Turns a model's sizes into running pixel edges, one list for each direction, and finds the
 * column or row under a pixel by binary search in them. The first edge is the header's size, so
 * positions include the headers, and edge n is the far side of column or row n. Beside each list
 * stand the values it was made from; a later layout compares them with the model and takes the
 * list over or makes it afresh.
 */
#include "platform/grid/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vek::grid {

namespace {
constexpr double kPixelsPerPoint = 96.0 / 72.0;
}  // namespace

int SizeToPixels(double size, double pixels_per_unit) {
    // Written as a negated test so that NaN gives 0 too and never reaches lround. At 96/72 pixels
    // a point, 12.75 points make 17 pixels, while 0.1 points round to 0 and are raised to 1.
    if (!(size >= 0.01)) return 0;
    return std::max(1, static_cast<int>(std::lround(std::min(size * pixels_per_unit, 1e6))));
}

GridLayout::ColSources GridLayout::ColSourcesOf(const GridModel& model, int zero_width) {
    return {zero_width, model.MaxCols(), model.RowHeadersShown, model.DefaultColWidth(), model.ColWidthsMark()};
}

GridLayout::RowSources GridLayout::RowSourcesOf(const GridModel& model) {
    return {model.MaxRows(), model.ColHeadersShown, model.DefaultRowHeight(), model.RowHeightsMark()};
}

bool GridLayout::MadeFrom(const GridModel& model, int zero_width) const {
    return m_col_sources == ColSourcesOf(model, zero_width) && m_row_sources == RowSourcesOf(model);
}

GridLayout::GridLayout(const GridModel& model, int zero_width) {
    LayOutCols(model, zero_width);
    LayOutRows(model);
}

GridLayout::GridLayout(const GridModel& model, int zero_width, GridLayout&& earlier) {
    // The edges are moved out, not copied, so `earlier` must not be asked for positions
    // afterwards.
    if (earlier.m_col_sources == ColSourcesOf(model, zero_width)) {
        m_col_sources = std::move(earlier.m_col_sources);
        m_header_width = earlier.m_header_width;
        m_col_left = std::move(earlier.m_col_left);
    } else {
        LayOutCols(model, zero_width);
    }
    if (earlier.m_row_sources == RowSourcesOf(model)) {
        m_row_sources = std::move(earlier.m_row_sources);
        m_header_height = earlier.m_header_height;
        m_row_top = std::move(earlier.m_row_top);
    } else {
        LayOutRows(model);
    }
}

void GridLayout::LayOutCols(const GridModel& model, int zero_width) {
    m_col_sources = ColSourcesOf(model, zero_width);
    m_header_width = model.RowHeadersShown ? zero_width * 5 : 0;
    m_col_left.clear();
    m_col_left.reserve(static_cast<std::size_t>(std::max(model.MaxCols(), 0)) + 1);
    std::int64_t x = m_header_width;
    // Pushed even without columns, so ContentWidth has an edge to read. With a zero width of 7 and
    // row headers this edge is 35, and a column of 8.43 (59 pixels) ends at 94.
    m_col_left.push_back(static_cast<std::int32_t>(x));
    for (int col = 1; col <= model.MaxCols(); ++col) {
        x = std::min<std::int64_t>(x + SizeToPixels(model.ColWidth(col), zero_width), INT32_MAX);
        m_col_left.push_back(static_cast<std::int32_t>(x));
    }
}

void GridLayout::LayOutRows(const GridModel& model) {
    m_row_sources = RowSourcesOf(model);
    const int default_height = SizeToPixels(model.DefaultRowHeight(), kPixelsPerPoint);
    m_header_height = model.ColHeadersShown ? default_height : 0;
    const int rows = std::max(model.MaxRows(), 0);
    m_row_top.assign(static_cast<std::size_t>(rows) + 1, 0);
    std::int64_t y = m_header_height;
    m_row_top[0] = static_cast<std::int32_t>(y);
    // Most rows keep the default height: between the rows set one by one, each row's edge
    // is a step on from where the run began, worked out on its own so the run goes at once.
    int row = 1;
    const auto run_to = [&](int last) {
        // `start` is set so that row r ends at start + r * default_height. With y = 91 after row 3
        // and a default of 17, start is 40 and row 4 ends at 108.
        const std::int64_t start = y - static_cast<std::int64_t>(row - 1) * default_height;
        for (int r = row; r <= last; ++r) {
            m_row_top[static_cast<std::size_t>(r)] =
                static_cast<std::int32_t>(std::min<std::int64_t>(start + static_cast<std::int64_t>(r) * default_height, INT32_MAX));
        }
        if (last >= row) y = m_row_top[static_cast<std::size_t>(last)];
        row = std::max(row, last + 1);
    };
    for (const auto& [set_row, height] : model.RowHeights()) {
        // Keys below 1 are passed over; the map ascends, so the first key beyond the last row ends
        // the loop.
        if (set_row < row) continue;
        if (set_row > rows) break;
        run_to(set_row - 1);
        y = std::min<std::int64_t>(y + SizeToPixels(height, kPixelsPerPoint), INT32_MAX);
        m_row_top[static_cast<std::size_t>(set_row)] = static_cast<std::int32_t>(y);
        row = set_row + 1;
    }
    run_to(rows);
}

int GridLayout::Find(const std::vector<std::int32_t>& edges, int at) {
    if (edges.size() < 2 || at < edges.front() || at >= edges.back()) return 0;
    // The last edge at or before `at` starts the column or row holding it.
    const auto it = std::upper_bound(edges.begin(), edges.end(), at);
    // With edges 35, 94, 153, pixel 94 gives column 2. A column of no width repeats an edge and is
    // stepped over.
    return static_cast<int>(it - edges.begin());
}

int GridLayout::ColAt(int x) const { return Find(m_col_left, x); }
int GridLayout::RowAt(int y) const { return Find(m_row_top, y); }

}  // namespace vek::grid
