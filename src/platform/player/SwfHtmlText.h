// A text field's content as styled runs on lines: plain text in the field's own style,
// or the HTML that Flash's HTML fields take (<p align>, <br>, <b>, <i>, <u>,
// <font color size face>, <li>, <a>, <textformat>, <span>, the common entities), its
// markup turned into styles and never shown as text. Tags it does not know are dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek::player {

struct SwfTextStyle {
    std::string face;  // a device font's name, "" the field's own font
    double height = 240;  // twips
    std::uint32_t argb = 0xFF000000;
    bool bold = false, italic = false, underline = false;
    bool operator==(const SwfTextStyle&) const = default;
};

struct SwfTextRun {
    std::u32string text;
    SwfTextStyle style;
};

// One line as written (a paragraph or what a break ends); wrapping may split it further.
struct SwfTextLine {
    std::vector<SwfTextRun> runs;
    int align = -1;  // 0 left, 1 right, 2 centre, 3 justify; -1 the field's own
};

// Plain text: one line per line break ("\r", "\n" or "\r\n"), all in `base`.
std::vector<SwfTextLine> SwfPlainLines(const std::u32string& text, const SwfTextStyle& base);
// HTML: the lines and runs it describes, starting from `base`.
std::vector<SwfTextLine> SwfHtmlLines(const std::string& html, const SwfTextStyle& base);
// The characters of the lines, lines joined by "\r", as a field's `text` reads.
std::u32string SwfLinesText(const std::vector<SwfTextLine>& lines);

}  // namespace vek::player
