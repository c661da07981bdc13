// Text fields: their content, their variable, and their members for scripts.
#include "platform/player/SwfTextField.h"

#include <algorithm>
#include <cmath>

#include "platform/player/SwfActions.h"
#include "platform/player/SwfTextLayout.h"
#include "platform/player/detail/SwfStrings.h"
#include "platform/player/detail/SwfInteger.h"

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

}  // namespace

SwfTextField::SwfTextField(SwfClipHost& host, const SwfEditText& field)
    : SwfScriptedObject(host, "TextField"), m_field(field) {
    Hold(field.html ? field.source : field.text, field.html);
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
    const SwfTextStyle base = BaseStyle();
    // The content and the text it shows are held beside the lines.
    const std::size_t room = machine.Room();
    const std::size_t lines_room = room > 2 * content.size() ? room - 2 * content.size() : 0;
    bool cut = false;
    m_lines = m_content_html ? SwfHtmlLines(content, base, lines_room, &cut)
                             : SwfPlainLines(detail::Utf8ToCodePoints(content), base, lines_room, &cut);
    text = detail::CodePointsToUtf8(SwfLinesText(m_lines));
    m_held.Set(SwfLinesBytes(m_lines) + m_content.size() + text.size());
    if (m_scroll > 1) m_scroll = std::clamp(m_scroll, 1, MaxScroll());  // laid out only when scrolled
    if (cut) machine.OutOfMemory();
}

void SwfTextField::WriteVariable(const std::string& value) {
    if (m_field.variable.empty()) return;
    auto p = parent.lock();
    if (p) m_host.Machine().Assign(m_field.variable, SwfValue::String(value), p);
}

void SwfTextField::Bind(SwfClip& clip) {
    if (m_field.variable.empty()) return;
    auto& machine = m_host.Machine();
    const auto self = std::static_pointer_cast<SwfClip>(clip.shared_from_this());
    const SwfValue v = machine.Evaluate(m_field.variable, self);
    if (v.IsUndefined()) machine.Assign(m_field.variable, SwfValue::String(m_content), self);
    else Hold(machine.Convert().ToString(v), true);
}

void SwfTextField::Sync(SwfClip& clip) {
    if (m_field.variable.empty()) return;
    auto& machine = m_host.Machine();
    const auto self = std::static_pointer_cast<SwfClip>(clip.shared_from_this());
    const std::string now = machine.Convert().ToString(machine.Evaluate(m_field.variable, self));
    if (now != m_content || !m_content_html != !m_field.html) Hold(now, true);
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
    // A field bound to a variable gives the variable's value as it stands now, as Flash
    // does, not the one it showed when the frame was last drawn; the reading of the
    // variable is paid for as a native pays for the text it reads.
    const bool of_content = cv.SameName(name, "text") || cv.SameName(name, "htmlText") ||
                            cv.SameName(name, "scroll") || cv.SameName(name, "maxscroll");
    if (auto p = parent.lock(); p && of_content && !m_field.variable.empty()) {
        m_host.Machine().Spend(1 + m_content.size() / kSwfTextBytesPerUnit);
        Sync(*p);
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
        if (auto p = parent.lock(); p && !none) Bind(*p);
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
    } else if (!cv.SameName(name, "maxscroll")) {
        return false;
    }
    return true;
}

}  // namespace vek::player
