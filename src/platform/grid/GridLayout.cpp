#include "platform/grid/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace vek::grid {

namespace {
constexpr double kPixelsPerPoint = 96.0 / 72.0;
}  // namespace

int SizeToPixels(double size, double pixels_per_unit) {
    if (!(size >= 0.01)) return 0;
    return std::max(1, static_cast<int>(std::lround(std::min(size * pixels_per_unit, 1e6))));
}

GridLayout::Sources GridLayout::SourcesOf(const GridModel& model, int zero_width) {
    return {zero_width,
            model.MaxCols(),
            model.MaxRows(),
            model.ColHeadersShown,
            model.RowHeadersShown,
            model.DefaultColWidth(),
            model.DefaultRowHeight(),
            model.ColWidths(),
            model.RowHeights()};
}

bool GridLayout::MadeFrom(const GridModel& model, int zero_width) const {
    const Sources& s = m_sources;
    // The cheap members first; the sizes set one by one are compared only when all agree.
    return s.zero_width == zero_width && s.max_cols == model.MaxCols() && s.max_rows == model.MaxRows() &&
           s.col_headers == model.ColHeadersShown && s.row_headers == model.RowHeadersShown &&
           s.default_col_width == model.DefaultColWidth() && s.default_row_height == model.DefaultRowHeight() &&
           s.col_widths == model.ColWidths() && s.row_heights == model.RowHeights();
}

GridLayout::GridLayout(const GridModel& model, int zero_width) : m_sources(SourcesOf(model, zero_width)) {
    const int default_height = SizeToPixels(model.DefaultRowHeight(), kPixelsPerPoint);
    if (model.RowHeadersShown) m_header_width = zero_width * 5;
    if (model.ColHeadersShown) m_header_height = default_height;
    m_col_left.reserve(static_cast<std::size_t>(model.MaxCols()) + 1);
    std::int64_t x = m_header_width;
    m_col_left.push_back(static_cast<std::int32_t>(x));
    for (int col = 1; col <= model.MaxCols(); ++col) {
        x = std::min<std::int64_t>(x + SizeToPixels(model.ColWidth(col), zero_width), INT32_MAX);
        m_col_left.push_back(static_cast<std::int32_t>(x));
    }
    m_row_top.reserve(static_cast<std::size_t>(model.MaxRows()) + 1);
    std::int64_t y = m_header_height;
    m_row_top.push_back(static_cast<std::int32_t>(y));
    // Most rows keep the default height: the rows set one by one are met in order.
    const auto& set_heights = model.RowHeights();
    auto set = set_heights.begin();
    for (int row = 1; row <= model.MaxRows(); ++row) {
        while (set != set_heights.end() && set->first < row) ++set;
        const bool own = set != set_heights.end() && set->first == row;
        const int height = own ? SizeToPixels(set->second, kPixelsPerPoint) : default_height;
        y = std::min<std::int64_t>(y + height, INT32_MAX);
        m_row_top.push_back(static_cast<std::int32_t>(y));
    }
}

int GridLayout::Find(const std::vector<std::int32_t>& edges, int at) {
    if (edges.size() < 2 || at < edges.front() || at >= edges.back()) return 0;
    // The last edge at or before `at` starts the column or row holding it.
    const auto it = std::upper_bound(edges.begin(), edges.end(), at);
    return static_cast<int>(it - edges.begin());
}

int GridLayout::ColAt(int x) const { return Find(m_col_left, x); }
int GridLayout::RowAt(int y) const { return Find(m_row_top, y); }

}  // namespace vek::grid
