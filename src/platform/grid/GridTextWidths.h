// The widths of a font's characters, taken on the UI thread for measuring texts off it
// (the drawing layer's fonts serve the UI thread alone): the width of "0", and the advance
// of every character below U+0100 and of every other character Windows-1252 holds, which
// between them cover the tables' texts.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/gfx/Gfx.h"
#include "platform/grid/GridModel.h"

namespace vek::grid {

// The pixels a cell keeps clear on either side of its text.
inline constexpr int kCellPadding = 2;

class GridTextWidths {
public:
    // UI thread.
    static GridTextWidths Take(const gfx::Font& font);

    int ZeroWidth() const { return m_zero_width; }
    // The width in pixels of a UTF-8 text, as gfx::Dc::MeasureText answers it; nothing when
    // it holds a character not taken, or bytes that are not UTF-8.
    std::optional<int> Width(std::string_view text) const;

private:
    int m_zero_width = 1;
    std::array<int, 256> m_latin{};                     // below U+0100
    std::array<std::pair<char32_t, int>, 32> m_1252{};  // the code page's others
};

// The width, in characters of "0", a column needs for its longest text of `widest` pixels.
double ColWidthForText(int widest, int zero_width);

// What Grid::MaxTextColWidth answers for a column of `model`, measured with `widths`
// (any thread); nothing when a text of the column holds a character they lack.
std::optional<double> MaxTextColWidth(const GridModel& model, int col, const GridTextWidths& widths);

}  // namespace vek::grid
