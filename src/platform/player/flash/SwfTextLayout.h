// A text field's lines laid out as Flash lays them: the field's margins, indent and
// leading, rows wrapped at spaces where the field wraps (a word longer than the row is
// cut), each row as tall as its tallest run, aligned as its line asks. Widths come from
// the embedded font's advances when the field draws with outlines, else from the device
// font that stands for the face. Positions are the field's twips.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/player/flash/SwfHtmlText.h"
#include "platform/player/flash/SwfMovie.h"

namespace vek::player {

struct SwfLaidPiece {
    std::u32string text;
    SwfTextStyle style;
    double x = 0, width = 0;
};

struct SwfLaidRow {
    std::vector<SwfLaidPiece> pieces;
    double height = 0;    // the tallest run's
    double baseline = 0;  // from the top of the text, before scrolling
    double bottom = 0;
};

// The family that stands for a device font's name.
std::string SwfDeviceFace(const std::string& name);

class SwfTextLayout {
public:
    SwfTextLayout(const SwfMovie& movie, const SwfEditText& field);

    // The embedded font the field draws with, or null for device text.
    const SwfFont* Embedded() const { return m_embedded; }
    const SwfFont* Font() const { return m_font; }
    // The style of a field's plain text.
    SwfTextStyle BaseStyle() const;

    std::vector<SwfLaidRow> Rows(const std::vector<SwfTextLine>& lines, std::size_t max_chars);
    // The rows whose bottom lies within the field from `first` on (at least one).
    static int RowsShown(const std::vector<SwfLaidRow>& rows, int first, double box_height);
    // The top of the text's first row, and the height the rows may fill.
    double Top() const { return m_field.ymin + kGutter; }
    double BoxHeight() const { return m_field.ymax - m_field.ymin - 2 * kGutter; }

    double Advance(char32_t c, const SwfTextStyle& style);
    // An embedded glyph's index, when the font has one for `c`.
    std::optional<std::size_t> Glyph(char32_t c) const;

    static constexpr double kGutter = 40;  // twips between a field's edge and its text

private:
    const SwfEditText& m_field;
    const SwfFont* m_font = nullptr;
    const SwfFont* m_embedded = nullptr;
    struct Scratch;
};

}  // namespace vek::player
