// Character widths taken on the UI thread, and texts and columns measured with them on any
// thread.
#include "platform/grid/GridTextWidths.h"

#include <algorithm>

#include "platform/base/Utf8.h"

namespace vek::grid {

GridTextWidths GridTextWidths::Take(const gfx::Font& font) {
    gfx::Bitmap scratch(1, 1);
    gfx::Dc dc(scratch);
    dc.SetFont(font);
    GridTextWidths w;
    w.m_zero_width = std::max(1, dc.MeasureText("0").cx);
    for (char32_t c = 0; c < 256; ++c) w.m_latin[c] = dc.CharAdvance(c);
    for (unsigned char b = 0x80; b < 0xA0; ++b) {
        const char32_t c = text::CodePointOf1252(b);
        w.m_1252[b - 0x80] = {c, dc.CharAdvance(c)};
    }
    return w;
}

std::optional<int> GridTextWidths::Width(std::string_view text) const {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<char32_t> c = text::DecodeUtf8At(text, i);
        if (!c) return std::nullopt;
        if (*c < 256) {
            width += m_latin[*c];
            continue;
        }
        const auto it = std::find_if(m_1252.begin(), m_1252.end(), [&](const auto& e) { return e.first == *c; });
        if (it == m_1252.end()) return std::nullopt;
        width += it->second;
    }
    return width;
}

double ColWidthForText(int widest, int zero_width) {
    return (static_cast<double>(widest) + 2.0 * kCellPadding) / zero_width;
}

std::optional<double> MaxTextColWidth(const GridModel& model, int col, const GridTextWidths& widths) {
    bool all = true;
    // As the grid does it: one more than each width, so that an empty text stays above
    // a column with none.
    const double widest = model.WidestTextInCol(col, [&](std::string_view text) {
        const std::optional<int> w = widths.Width(text);
        if (!w) all = false;
        return w ? static_cast<double>(*w) + 1.0 : 0.0;
    });
    if (!all) return std::nullopt;
    return widest == 0 ? 0.0 : ColWidthForText(static_cast<int>(widest) - 1, widths.ZeroWidth());
}

}  // namespace vek::grid
