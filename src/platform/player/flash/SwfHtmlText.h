// A text field's content as styled runs on lines: plain text in the field's own style,
// or the HTML that Flash's HTML fields take (<p align>, <br>, <b>, <i>, <u>,
// <font color size face>, <li>, <a>, <textformat>, <span>, the common entities), its
// markup turned into styles and never shown as text. Tags it does not know are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek::player {

// A font face's name, shared by every style that names it: HTML text copies its style
// into each run, and a long face must not be copied with each.
class SwfFaceName {
public:
    SwfFaceName() = default;
    SwfFaceName(std::string name)  // NOLINT: a face is given as its name
        : m_name(name.empty() ? nullptr : std::make_shared<const std::string>(std::move(name))) {}
    SwfFaceName(const char* name) : SwfFaceName(std::string(name)) {}  // NOLINT
    const std::string& Name() const {
        static const std::string kNone;
        return m_name ? *m_name : kNone;
    }
    bool empty() const { return !m_name; }
    bool operator==(const SwfFaceName& other) const { return m_name == other.m_name || Name() == other.Name(); }

private:
    std::shared_ptr<const std::string> m_name;
};

struct SwfTextStyle {
    SwfFaceName face;  // a device font's name, "" the field's own font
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

// Plain text: one line per line break ("\r", "\n" or "\r\n"), all in `base`. The
// lines take at most `max_bytes` (as SwfLinesBytes counts them): what would pass it is
// left out, and `cut` (when given) says so.
std::vector<SwfTextLine> SwfPlainLines(const std::u32string& text, const SwfTextStyle& base,
                                       std::size_t max_bytes = static_cast<std::size_t>(-1), bool* cut = nullptr);
// HTML: the lines and runs it describes, starting from `base`; cut as plain text is.
std::vector<SwfTextLine> SwfHtmlLines(const std::string& html, const SwfTextStyle& base,
                                      std::size_t max_bytes = static_cast<std::size_t>(-1), bool* cut = nullptr);
// What lines hold in memory, roughly and never less: each line, run and character.
std::size_t SwfLinesBytes(const std::vector<SwfTextLine>& lines);
// The characters of the lines, lines joined by "\r", as a field's `text` reads.
std::u32string SwfLinesText(const std::vector<SwfTextLine>& lines);

}  // namespace vek::player
