// Text fields: their content, their variable, and their members for scripts.
#include "platform/player/flash/SwfTextField.h"

#include <algorithm>
#include <cmath>

#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/SwfTextLayout.h"
#include "platform/player/flash/detail/SwfStrings.h"
#include "platform/player/flash/detail/SwfInteger.h"

namespace vek::player {

namespace {

constexpr std::size_t kMaxLaidChars = 1u << 16;  // characters measured for scroll

// Plain text as HTML that shows it: the characters markup uses, escaped.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '\r': out += "<br>"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// A format's characters on a run's style.
void Restyle(SwfTextStyle& st, const SwfTextFormat& f) {
    if (f.font) st.face = *f.font;
    if (f.size) st.height = *f.size;
    if (f.rgb) st.argb = 0xFF000000u | (*f.rgb & 0xFFFFFFu);
    if (f.bold) st.bold = *f.bold;
    if (f.italic) st.italic = *f.italic;
    if (f.underline) st.underline = *f.underline;
}

// The characters of a line, its end not counted.
std::size_t LineLength(const SwfTextLine& line) {
    std::size_t n = 0;
    for (const auto& run : line.runs) n += run.text.size();
    return n;
}

// autoSize's values as Flash names them.
constexpr const char* kAutoSizes[] = {"none", "left", "center", "right"};

}  // namespace

SwfTextField::SwfTextField(SwfClipHost& host, const SwfEditText& field)
    : SwfScriptedObject(host, "TextField"), m_field(field), m_made_html(field.html) {
    // A field drawn with a border has the white background Flash puts behind it.
    m_background = field.border;
    Hold(MadeWith(), m_made_html);
}

const std::string& SwfTextField::MadeWith() const { return m_made_html ? m_field.source : m_field.text; }

std::size_t SwfTextField::Length() const {
    // As the text reads: the lines, joined by one character each.
    std::size_t n = m_lines.empty() ? 0 : m_lines.size() - 1;
    for (const auto& line : m_lines) n += LineLength(line);
    return n;
}

std::optional<std::uint32_t> SwfTextField::Background() const {
    if (!m_background) return std::nullopt;
    return 0xFF000000u | m_background_rgb;
}

std::optional<std::uint32_t> SwfTextField::Border() const {
    if (!m_field.border) return std::nullopt;
    return 0xFF000000u | m_border_rgb;
}

void SwfTextField::SetParagraph(const SwfTextFormat& f) {
    if (f.left_margin) m_field.left_margin = *f.left_margin;
    if (f.right_margin) m_field.right_margin = *f.right_margin;
    if (f.indent) m_field.indent = *f.indent;
    if (f.leading) m_field.leading = *f.leading;
}

void SwfTextField::SetTextFormat(const SwfTextFormat& format, std::size_t begin, std::size_t end) {
    SetParagraph(format);
    std::size_t pos = 0;
    for (auto& line : m_lines) {
        const std::size_t line_length = LineLength(line);
        // A paragraph's alignment follows any of its characters, its line end included.
        if (format.align && begin <= pos + line_length && end > pos) line.align = *format.align;
        std::vector<SwfTextRun> runs;
        for (auto& run : line.runs) {
            const std::size_t n = run.text.size();
            const std::size_t a = std::clamp(begin, pos, pos + n) - pos, b = std::clamp(end, pos, pos + n) - pos;
            if (a >= b) {
                runs.push_back(std::move(run));
            } else {
                if (a > 0) runs.push_back({run.text.substr(0, a), run.style});
                SwfTextRun middle{run.text.substr(a, b - a), run.style};
                Restyle(middle.style, format);
                runs.push_back(std::move(middle));
                if (b < n) runs.push_back({run.text.substr(b), run.style});
            }
            pos += n;
        }
        line.runs = std::move(runs);
        pos += 1;  // the line's end
    }
    if (format.align && begin == 0 && end >= Length()) m_field.align = *format.align;
    FitBox();
}

SwfTextFormat SwfTextField::GetTextFormat(std::size_t begin, std::size_t end) const {
    std::optional<SwfTextStyle> first;
    std::optional<int> align;
    SwfTextFormat out;
    bool font = true, size = true, rgb = true, bold = true, italic = true, underline = true, same_align = true;
    std::size_t pos = 0;
    bool any_line = false;
    for (const auto& line : m_lines) {
        const std::size_t line_length = LineLength(line);
        if (begin <= pos + line_length && end > pos) {
            const int a = line.align >= 0 ? line.align : m_field.align;
            if (any_line && align != a) same_align = false;
            align = a;
            any_line = true;
        }
        for (const auto& run : line.runs) {
            const std::size_t n = run.text.size();
            if (n > 0 && begin < pos + n && end > pos) {
                const SwfTextStyle& st = run.style;
                if (!first) {
                    first = st;
                } else {
                    font = font && st.face == first->face;
                    size = size && st.height == first->height;
                    rgb = rgb && st.argb == first->argb;
                    bold = bold && st.bold == first->bold;
                    italic = italic && st.italic == first->italic;
                    underline = underline && st.underline == first->underline;
                }
            }
            pos += n;
        }
        pos += 1;
    }
    if (!first) return NewTextFormat();
    const SwfTextFormat all = NewTextFormat();
    if (font) out.font = first->face.empty() ? all.font : first->face.Name();
    if (size) out.size = first->height;
    if (rgb) out.rgb = first->argb & 0xFFFFFFu;
    if (bold) out.bold = first->bold;
    if (italic) out.italic = first->italic;
    if (underline) out.underline = first->underline;
    if (same_align && align) out.align = *align;
    out.left_margin = m_field.left_margin;
    out.right_margin = m_field.right_margin;
    out.indent = m_field.indent;
    out.leading = m_field.leading;
    return out;
}

void SwfTextField::SetNewTextFormat(const SwfTextFormat& format) {
    auto merge = [](auto& into, const auto& from) {
        if (from) into = from;
    };
    merge(m_new_format.font, format.font);
    merge(m_new_format.size, format.size);
    merge(m_new_format.rgb, format.rgb);
    merge(m_new_format.bold, format.bold);
    merge(m_new_format.italic, format.italic);
    merge(m_new_format.underline, format.underline);
    merge(m_new_format.align, format.align);
    SetParagraph(format);
}

SwfTextFormat SwfTextField::NewTextFormat() const {
    const SwfTextLayout layout(Source(), m_field);
    SwfTextStyle st = layout.BaseStyle();
    Restyle(st, m_new_format);
    SwfTextFormat out;
    const SwfFont* font = layout.Font();
    out.font = !st.face.empty() ? st.face.Name() : font ? font->name : std::string();
    out.size = st.height;
    out.rgb = st.argb & 0xFFFFFFu;
    out.bold = st.bold;
    out.italic = st.italic;
    out.underline = st.underline;
    out.align = m_new_format.align.value_or(m_field.align);
    out.left_margin = m_field.left_margin;
    out.right_margin = m_field.right_margin;
    out.indent = m_field.indent;
    out.leading = m_field.leading;
    return out;
}

void SwfTextField::FitBox() {
    if (m_auto_size == AutoSize::None) return;
    constexpr double kGutter = SwfTextLayout::kGutter;
    // One layout serves both sizes: without word wrap the box's width breaks no row, so
    // the rows, and their height, stand as they are when the width changes.
    SwfTextLayout layout(Source(), m_field);
    const auto rows = layout.Rows(m_lines, kMaxLaidChars);
    if (!m_field.word_wrap) {
        double widest = 0;
        for (const auto& row : rows) {
            double w = 0;
            for (const auto& piece : row.pieces) w += piece.width;
            widest = std::max(widest, w);
        }
        const double width = widest + 2 * kGutter + m_field.left_margin + m_field.right_margin + m_field.indent;
        switch (m_auto_size) {
        case AutoSize::Left: m_field.xmax = m_field.xmin + width; break;
        case AutoSize::Right: m_field.xmin = m_field.xmax - width; break;
        case AutoSize::Centre: {
            const double middle = (m_field.xmin + m_field.xmax) / 2;
            m_field.xmin = middle - width / 2;
            m_field.xmax = middle + width / 2;
            break;
        }
        case AutoSize::None: break;
        }
    }
    const double text_height = rows.empty() ? BaseStyle().height : rows.back().bottom;
    m_field.ymax = m_field.ymin + text_height + 2 * kGutter;
}

std::optional<SwfRect> SwfTextField::OwnBounds() const { return SwfRect{m_field.xmin, m_field.xmax, m_field.ymin, m_field.ymax}; }

SwfTextStyle SwfTextField::BaseStyle() const { return SwfTextLayout(Source(), m_field).BaseStyle(); }

void SwfTextField::Hold(const std::string& content, bool as_html) {
    SwfActionMachine& machine = m_host.Machine();
    if (!m_held.Bound()) m_held = machine.Heap().Held();
    // What the field held goes before the new content is measured against the bound.
    m_lines.clear();
    m_lines.shrink_to_fit();
    m_held.Set(0);
    m_content = content;
    m_content_html = as_html && m_field.html;
    SwfTextStyle base = BaseStyle();
    Restyle(base, m_new_format);
    // The content and the text it shows are held beside the lines.
    const std::size_t room = machine.Room();
    const std::size_t lines_room = room > 2 * content.size() ? room - 2 * content.size() : 0;
    bool cut = false;
    m_lines = m_content_html ? SwfHtmlLines(content, base, lines_room, &cut)
                             : SwfPlainLines(detail::Utf8ToCodePoints(content), base, lines_room, &cut);
    text = detail::CodePointsToUtf8(SwfLinesText(m_lines));
    m_held.Set(SwfLinesBytes(m_lines) + m_content.size() + text.size());
    if (m_new_format.align) {
        for (auto& line : m_lines) {
            if (line.align < 0) line.align = *m_new_format.align;
        }
    }
    FitBox();
    if (m_scroll > 1) m_scroll = std::clamp(m_scroll, 1, MaxScroll());  // laid out only when scrolled
    if (cut) machine.OutOfMemory();
}

void SwfTextField::WriteVariable(const std::string& value) {
    if (m_field.variable.empty()) return;
    auto p = parent.lock();
    if (p) m_host.Machine().SetFieldVariable(m_field.variable, SwfValue::String(value), p);
}

void SwfTextField::Bind(SwfClip& clip) {
    m_bound = false;
    Show(clip, SwfFieldHolders::ClipsAndObjects);
}

void SwfTextField::Sync(SwfClip& clip) { Show(clip, SwfFieldHolders::ClipsAndObjects); }

// A variable whose path leads to no clip or object (not yet, or no more) leaves the
// field's text as it is, as Flash leaves it; so does a variable that its holder does not
// have. The field binds anew when its path leads somewhere again, or to another clip (one
// placed again): then, as when it is placed or given a variable, it gives a variable that
// is not there its text, when it has any. A script reading the field (`holders` clips
// only) binds it to no holder without that variable: as in Flash, a reading writes
// nothing, and the display gives the variable the text when it next brings the field up
// to date.
void SwfTextField::Show(SwfClip& clip, SwfFieldHolders holders) {
    if (m_field.variable.empty()) return;
    auto& machine = m_host.Machine();
    const auto self = std::static_pointer_cast<SwfClip>(clip.shared_from_this());
    const auto found = machine.FieldVariable(m_field.variable, self, holders);
    if (!found) {
        // Asked for clips only, a path to an object is no loss.
        if (holders == SwfFieldHolders::ClipsAndObjects) m_bound = false;
        return;
    }
    const auto holder = found->holder.AsClip();
    const bool anew = !m_bound || (holder && holder != m_holder.lock());
    if (!found->value && holders == SwfFieldHolders::Clips) return;
    m_bound = true;
    m_holder = holder;
    if (!found->value) {
        if (anew && !m_content.empty()) machine.SetFieldVariable(m_field.variable, SwfValue::String(m_content), self);
        return;
    }
    const std::string now = machine.Convert().ToString(*found->value);
    if (anew || now != m_content || !m_content_html != !m_field.html) Hold(now, true);
}

int SwfTextField::MaxScroll() {
    SwfTextLayout layout(Source(), m_field);
    const auto rows = layout.Rows(m_lines, kMaxLaidChars);
    // The rows that fit counted back from the last.
    const double box = layout.BoxHeight();
    std::size_t fit = 0;
    for (std::size_t i = rows.size(); i-- > 0;) {
        const double top = i == 0 ? 0 : rows[i - 1].bottom;
        if (fit > 0 && rows.back().bottom - top > box) break;
        ++fit;
    }
    return static_cast<int>(std::max<std::size_t>(rows.size() - fit + 1, 1));
}

std::optional<SwfValue> SwfTextField::OwnMember(const std::string& name) {
    const SwfConvert& cv = m_host.Machine().Convert();
    // A field bound to a clip's variable gives the variable's value as it stands now, as
    // Flash does, not the one it showed when the frame was last drawn; one bound to a
    // plain object's member gives what it shows, which the display brings up to date
    // after the scripts. The reading of the variable is paid for as a native pays for the
    // text it reads.
    const bool of_content = cv.SameName(name, "text") || cv.SameName(name, "htmlText") ||
                            cv.SameName(name, "scroll") || cv.SameName(name, "maxscroll");
    if (auto p = parent.lock(); p && of_content && !m_field.variable.empty()) {
        m_host.Machine().Spend(1 + m_content.size() / kSwfTextBytesPerUnit);
        Show(*p, SwfFieldHolders::Clips);
    }
    if (cv.SameName(name, "text")) return SwfValue::String(text);
    if (cv.SameName(name, "htmlText")) {
        if (!m_field.html) return SwfValue::String(text);
        return SwfValue::String(m_content_html ? m_content : Escaped(text));
    }
    if (cv.SameName(name, "html")) return SwfValue::Bool(m_field.html);
    if (cv.SameName(name, "variable")) return m_field.variable.empty() ? SwfValue::Null() : SwfValue::String(m_field.variable);
    if (cv.SameName(name, "textColor")) return SwfValue::Number(m_field.argb & 0xFFFFFF);
    if (cv.SameName(name, "scroll")) return SwfValue::Number(m_scroll);
    if (cv.SameName(name, "maxscroll")) return SwfValue::Number(MaxScroll());
    if (cv.SameName(name, "autoSize")) return SwfValue::String(kAutoSizes[static_cast<int>(m_auto_size)]);
    if (cv.SameName(name, "border")) return SwfValue::Bool(m_field.border);
    if (cv.SameName(name, "background")) return SwfValue::Bool(m_background);
    if (cv.SameName(name, "borderColor")) return SwfValue::Number(m_border_rgb);
    if (cv.SameName(name, "backgroundColor")) return SwfValue::Number(m_background_rgb);
    return std::nullopt;
}

bool SwfTextField::SetOwnMember(const std::string& name, const SwfValue& value) {
    const SwfConvert& cv = m_host.Machine().Convert();
    // The members that read the text again are a script's work in proportion to the text
    // held and the value, spent for before (what the user types is not a script's).
    auto reading = [&] {
        auto& machine = m_host.Machine();
        if (machine.Running()) machine.Charge((m_content.size() + value.string.size()) / kSwfTextBytesPerUnit);
    };
    if (cv.SameName(name, "text")) {
        reading();
        Hold(cv.ToString(value), false);
        WriteVariable(m_field.html ? Escaped(text) : text);
    } else if (cv.SameName(name, "htmlText")) {
        reading();
        Hold(cv.ToString(value), true);
        WriteVariable(m_content);
    } else if (cv.SameName(name, "html")) {
        reading();
        m_field.html = cv.ToBoolean(value);
        Hold(m_content, m_field.html);
    } else if (cv.SameName(name, "variable")) {
        reading();
        const bool none = value.type == SwfValue::Type::Null || value.IsUndefined();
        m_field.variable = none ? std::string() : cv.ToString(value);
        // Given a variable, a field a movie defined shows the text it was defined with
        // again, as Flash does, whatever it showed since: so a variable that is not there
        // gets that text. A field made by createTextField was defined with none, and
        // keeps the text a script gave it.
        if (auto p = parent.lock(); p && !none) {
            if (!made_by_script) Hold(MadeWith(), m_made_html);
            Bind(*p);
        }
    } else if (cv.SameName(name, "textColor")) {
        reading();
        const double n = cv.ToNumber(value);
        if (std::isfinite(n)) {
            m_field.argb = 0xFF000000u | (static_cast<std::uint32_t>(detail::SwfToInt32(n)) & 0xFFFFFFu);
            Hold(m_content, m_content_html);
        }
    } else if (cv.SameName(name, "scroll")) {
        const double n = cv.ToNumber(value);
        if (std::isfinite(n)) m_scroll = static_cast<int>(std::clamp(std::floor(n), 1.0, static_cast<double>(MaxScroll())));
    } else if (cv.SameName(name, "autoSize")) {
        // true is "left", false and anything unknown "none".
        m_auto_size = AutoSize::None;
        if (value.type == SwfValue::Type::Boolean) {
            if (value.boolean) m_auto_size = AutoSize::Left;
        } else {
            const std::string mode = cv.ToString(value);
            for (int i = 0; i < 4; ++i) {
                if (cv.SameName(mode, kAutoSizes[i])) m_auto_size = static_cast<AutoSize>(i);
            }
        }
        FitBox();
    } else if (cv.SameName(name, "border")) {
        m_field.border = cv.ToBoolean(value);
    } else if (cv.SameName(name, "background")) {
        m_background = cv.ToBoolean(value);
    } else if (cv.SameName(name, "borderColor") || cv.SameName(name, "backgroundColor")) {
        const double n = cv.ToNumber(value);
        if (std::isfinite(n)) {
            const auto rgb = static_cast<std::uint32_t>(detail::SwfToInt32(n)) & 0xFFFFFFu;
            (cv.SameName(name, "borderColor") ? m_border_rgb : m_background_rgb) = rgb;
        }
    } else if (!cv.SameName(name, "maxscroll")) {
        return false;
    }
    return true;
}

}  // namespace vek::player
