// The document model: text, interned formats and pictures.
#include "platform/richtext/detail/Document.h"

#include <algorithm>
#include <functional>

namespace vek::richtext::detail {

// Holds formatted text as two parallel sequences, the characters and one format id for each, while
// formats, fonts and tab stops are kept once in tables that ids index. Objects sit in the text as
// single characters whose distance from kObjectBase is their index in objects. Insert and Extract
// carry content between documents, translating format ids and object characters to the receiving
// document's tables. A paragraph takes its format from its break character, or from end_format
// when it is the last. Edits must change text and fmt at the same place by the same count.
std::size_t FormatHash::operator()(const Format& f) const {
    std::size_t h = f.font;
    auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(f.size));
    // The flags take bits 0 to 6 and the alignment starts at bit 8, so they do not overlap: bold
    // and underline with an alignment of 1 give 1 + 4 + 256 = 261.
    mix((f.bold ? 1u : 0u) | (f.italic ? 2u : 0u) | (f.underline ? 4u : 0u) | (f.strike ? 8u : 0u) |
        (f.smallcaps ? 16u : 0u) | (f.hidden ? 32u : 0u) | (f.caps ? 64u : 0u) | (static_cast<unsigned>(f.align) << 8));
    mix(f.color);
    mix(static_cast<std::size_t>(f.offset));
    mix(static_cast<std::size_t>(f.link));
    mix(static_cast<std::size_t>(f.left_indent));
    mix(static_cast<std::size_t>(f.right_indent));
    mix(static_cast<std::size_t>(f.first_indent));
    mix(static_cast<std::size_t>(f.space_before));
    mix(static_cast<std::size_t>(f.space_after));
    mix(f.tabs);
    return h;
}

// Fills slot 0 of each table. FontId and TabSetId fall back on slot 0, so it must exist before
// either is used.
Document::Document() {
    fonts.push_back("Times New Roman");
    tab_sets.emplace_back();
    Intern(Format{});
}

// Equal formats share one id, which is the position in formats. Existing entries are not moved or
// removed here, so ids handed out earlier stay valid.
std::uint32_t Document::Intern(const Format& f) {
    auto it = m_index.find(f);
    if (it != m_index.end()) return it->second;
    auto id = static_cast<std::uint32_t>(formats.size());
    formats.push_back(f);
    m_index.emplace(f, id);
    return id;
}

// Names must match exactly, case included. Once the table holds 65535 fonts, a new name gets font
// 0, which keeps ids within 16 bits.
std::uint16_t Document::FontId(const std::string& name) {
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == name) return static_cast<std::uint16_t>(i);
    if (fonts.size() >= 0xFFFF) return 0;
    fonts.push_back(name);
    return static_cast<std::uint16_t>(fonts.size() - 1);
}

std::uint16_t Document::TabSetId(const std::vector<std::int32_t>& stops) {
    if (stops.empty()) return 0;
    // Starts at 1 because slot 0 is the empty set, already answered above.
    for (std::size_t i = 1; i < tab_sets.size(); ++i)
        if (tab_sets[i] == stops) return static_cast<std::uint16_t>(i);
    if (tab_sets.size() >= 0xFFFF) return 0;
    tab_sets.push_back(stops);
    return static_cast<std::uint16_t>(tab_sets.size() - 1);
}

// In "a\r\nb" position 1 gives 2, position 2 (the LF alone) gives 1, and position 0 gives 0.
std::size_t Document::BreakLength(std::size_t pos) const {
    if (pos >= text.size()) return 0;
    if (text[pos] == U'\r') return pos + 1 < text.size() && text[pos + 1] == U'\n' ? 2 : 1;
    if (text[pos] == U'\n') return 1;
    return 0;
}

// Returns the position of the break, not the one after it. In "ab\r\ncd" positions 0 and 3 both
// give 2, and position 4 gives 6, the text's size. From the LF of a pair the result thus lies
// before pos.
std::size_t Document::ParagraphEnd(std::size_t pos) const {
    const std::size_t i = text.find_if_from(std::min(pos, text.size()), [](char32_t c) { return IsBreakChar(c); });
    if (i >= text.size()) return text.size();
    // The LF of a CR LF pair belongs to the break that starts at the CR.
    if (text[i] == U'\n' && i > 0 && text[i - 1] == U'\r' && i == pos) return i - 1;
    return i;
}

std::size_t Document::ParagraphStart(std::size_t pos) const {
    pos = std::min(pos, text.size());
    // A position inside a CR LF pair belongs to the paragraph the pair ends.
    if (pos < text.size() && text[pos] == U'\n' && pos > 0 && text[pos - 1] == U'\r') --pos;
    while (pos > 0 && !IsBreakChar(text[pos - 1])) --pos;
    return pos;
}

// The reference points into formats, so an Intern that adds a format may leave it dangling.
const Format& Document::ParagraphFormat(std::size_t pos) const {
    std::size_t end = ParagraphEnd(pos);
    return end < text.size() ? formats[fmt[end]] : formats[end_format];
}

// Font and tab ids mean something only beside their own tables, so both are looked up by content
// and renumbered before the format is interned here.
std::uint32_t Document::ImportFormat(const Document& other, std::uint32_t id) {
    Format f = other.formats[id];
    f.font = FontId(other.fonts[f.font]);
    f.tabs = TabSetId(other.tab_sets[f.tabs]);
    return Intern(f);
}

// Returns the number of characters inserted. The end_format of other is not carried over.
std::size_t Document::Insert(std::size_t pos, const Document& other) {
    pos = std::min(pos, text.size());
    std::vector<std::uint32_t> remap(other.formats.size(), 0);
    std::vector<bool> mapped(other.formats.size(), false);
    // Formats are imported on first use, so those that no character of other uses do not enter
    // this document's table.
    auto map_format = [&](std::uint32_t id) {
        if (!mapped[id]) {
            remap[id] = ImportFormat(other, id);
            mapped[id] = true;
        }
        return remap[id];
    };
    std::u32string chars(std::u32string_view(other.text));
    std::vector<std::uint32_t> ids(other.fmt.size());
    std::unordered_map<char32_t, char32_t> object_map;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        ids[i] = map_format(other.fmt[i]);
        if (IsObjectChar(chars[i])) {
            auto found = object_map.find(chars[i]);
            if (found == object_map.end()) {
                std::size_t src = chars[i] - kObjectBase;
                char32_t mapped_char = U'\uFFFC';
                // With three objects already here, the first one brought in gets index 3 and the
                // character kObjectBase + 3. Past kMaxObjects, or with no object behind the
                // character, U+FFFC takes its place. The map lets repeats of a character share one
                // entry.
                if (src < other.objects.size() && objects.size() < kMaxObjects) {
                    objects.push_back(other.objects[src]);
                    mapped_char = kObjectBase + static_cast<char32_t>(objects.size() - 1);
                }
                found = object_map.emplace(chars[i], mapped_char).first;
            }
            chars[i] = found->second;
        }
    }
    text.insert(pos, chars);
    fmt.insert(pos, ids.begin(), ids.end());
    return chars.size();
}

// The format must be an id from this document's own table; it is stored unchecked for each
// inserted character.
void Document::InsertText(std::size_t pos, std::u32string_view chars, std::uint32_t format) {
    pos = std::min(pos, text.size());
    text.insert(pos, chars);
    fmt.insert(pos, chars.size(), format);
}

void Document::Erase(std::size_t pos, std::size_t count) {
    if (pos >= text.size()) return;
    // Limits the count to what is left, so a huge count erases to the end.
    count = std::min(count, text.size() - pos);
    text.erase(pos, count);
    fmt.erase(pos, count);
}

Document Document::Extract(std::size_t pos, std::size_t count) const {
    Document out;
    pos = std::min(pos, text.size());
    count = std::min(count, text.size() - pos);
    // With both tables copied whole, font and tab ids inside the formats stay valid, and only
    // format ids need mapping.
    out.fonts = fonts;
    out.tab_sets = tab_sets;
    out.formats.clear();
    out.m_index.clear();
    std::vector<std::uint32_t> remap(formats.size(), UINT32_MAX);
    auto map_format = [&](std::uint32_t id) {
        if (remap[id] == UINT32_MAX) remap[id] = out.Intern(formats[id]);
        return remap[id];
    };
    // Interned first so that the default format keeps id 0 in the fragment, even if no character
    // uses it.
    out.Intern(Format{});
    out.text.reserve(count);
    out.fmt.reserve(count);
    std::unordered_map<char32_t, char32_t> object_map;
    for (std::size_t i = pos; i < pos + count; ++i) {
        char32_t c = text[i];
        if (IsObjectChar(c)) {
            auto found = object_map.find(c);
            if (found == object_map.end()) {
                std::size_t src = c - kObjectBase;
                char32_t mapped_char = U'\uFFFC';
                if (src < objects.size()) {
                    out.objects.push_back(objects[src]);
                    mapped_char = kObjectBase + static_cast<char32_t>(out.objects.size() - 1);
                }
                found = object_map.emplace(c, mapped_char).first;
            }
            c = found->second;
        }
        out.text.push_back(c);
        out.fmt.push_back(map_format(fmt[i]));
    }
    // The fragment's last paragraph keeps the format of the paragraph it was cut from.
    std::uint32_t end_source = end_format;
    // A cut in mid-paragraph looks ahead to that paragraph's break, which lies outside the
    // fragment. If there is none, end_format applies.
    if (pos + count < text.size()) {
        std::size_t end = ParagraphEnd(pos + count);
        if (end < text.size()) end_source = fmt[end];
    }
    out.end_format = map_format(end_source);
    return out;
}

// Format ids start again from 0, so ids held from before no longer fit. The font and tab tables
// are restored along with them.
void Document::Reset() {
    text.clear();
    fmt.clear();
    objects.clear();
    formats.clear();
    m_index.clear();
    fonts.assign(1, "Times New Roman");
    tab_sets.assign(1, {});
    end_format = Intern(Format{});
}

// Unlike Reset, this keeps the tables and end_format, so format ids obtained earlier can still be
// used for new text.
void Document::Clear() {
    text.clear();
    fmt.clear();
    objects.clear();
}

// An estimate, not an exact figure. Bitmaps count 4 bytes a pixel, so 100 by 50 adds 20000; the
// cast widens the product before it can overflow an int.
std::size_t Document::MemoryBytes() const {
    std::size_t bytes = text.capacity() * sizeof(char32_t) + fmt.capacity() * sizeof(std::uint32_t) +
                        formats.capacity() * sizeof(Format) + m_index.size() * (sizeof(Format) + 32);
    for (const auto& f : fonts) bytes += f.capacity() + sizeof(f);
    for (const auto& o : objects) {
        bytes += sizeof(o);
        if (o.bitmap) bytes += static_cast<std::size_t>(o.bitmap->Width()) * o.bitmap->Height() * 4;
        if (o.data) bytes += o.data->capacity();
    }
    return bytes;
}

}  // namespace vek::richtext::detail
