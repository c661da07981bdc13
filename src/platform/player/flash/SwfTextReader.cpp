// Reads fonts, their character codes, static and edit texts, and action blocks.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/detail/SwfStrings.h"

#include "platform/player/flash/detail/SwfParse.h"

namespace vek::player::detail {

namespace {

// The glyph outlines of a font, each from its offset within `table` to the next one.
bool ReadGlyphs(const std::uint8_t* table, std::size_t table_size, const std::vector<std::uint32_t>& offsets,
                std::size_t end, SwfReadState& state, SwfFont& font) {
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const std::size_t from = offsets[i];
        // The last glyph has no following offset, so `end` closes it.
        const std::size_t to = i + 1 < offsets.size() ? offsets[i + 1] : end;
        // Checked before the subtraction below, which is unsigned and would wrap. On failure the
        // glyphs read so far stay in `font`, and both calls in ReadFont then give the font up.
        if (from > to || to > table_size) {
            state.reporter.Corruption(from, "glyph offset out of range");
            return false;
        }
        SwfBits glyph(table + from, to - from);
        font.glyphs.push_back(ReadGlyph(glyph, state));
    }
    return true;
}

// An HTML field's text as shown: tags dropped, a paragraph's end and a break as a line
// break, the entities Flash writes turned back into their characters.
std::string WithoutMarkup(const std::string& html) {
    // Output is not scanned again, so "&amp;lt;" comes out as "&lt;" and not as "<".
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", "\xC2\xA0"}};
    std::string out;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            // A tag that is not closed swallows the rest of the text.
            const std::size_t end = html.find('>', i);
            std::string tag = html.substr(i + 1, (end == std::string::npos ? html.size() : end) - i - 1);
            for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The tag is compared whole, in lower case, so other spellings and tags with
            // attributes are dropped without a line break.
            if (tag == "/p" || tag == "br" || tag == "br/" || tag == "br /") out.push_back('\r');
            i = end == std::string::npos ? html.size() : end + 1;
            continue;
        }
        bool entity = false;
        if (html[i] == '&') {
            for (const auto& [name, text] : kEntities) {
                if (html.compare(i, std::strlen(name), name) == 0) {
                    out += text;
                    i += std::strlen(name);
                    entity = true;
                    break;
                }
            }
        }
        // An ampersand that starts none of the listed entities is kept as an ordinary character.
        if (!entity) out.push_back(html[i++]);
    }
    // The last paragraph's end would otherwise show as an empty line: "<p>a</p><p>b</p>" becomes
    // "a\rb".
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return out;
}

// A font's code for a glyph as a Unicode character: wide codes are UCS-2, narrow ones
// Windows-1252.
char32_t CodeOf(std::uint16_t code, bool wide) {
    return wide ? static_cast<char32_t>(code) : text::CodePointOf1252(static_cast<unsigned char>(code));
}

// The length byte may count a terminating zero, so zeros at the end are removed before the text is
// converted.
std::string ReadName(SwfBits& in, int version) {
    const int length = in.U8();
    std::string raw;
    for (int i = 0; i < length; ++i) raw.push_back(static_cast<char>(in.U8()));
    while (!raw.empty() && raw.back() == 0) raw.pop_back();
    return SwfStringToUtf8(raw, version);
}

}  // namespace

// Tag 10 (DefineFont) holds outlines alone, and its name and codes arrive later through
// ReadFontInfo. The later font tags hold flags, name, outlines, codes and perhaps advances in one
// tag.
std::optional<SwfFont> ReadFont(int code, SwfBits& in, SwfReadState& state) {
    SwfFont font;
    if (code == 10) {
        // Offsets count from the start of the offset table, so its address is kept before the
        // first one is read.
        const std::uint8_t* table = in.Here();
        const std::size_t size = in.Left();
        const std::size_t first = in.U16();
        // The glyphs follow the table directly, so the first offset is also the table's size in
        // bytes: 20 means ten two-byte offsets.
        const std::size_t count = first / 2;
        if (count > kSwfMaxGlyphs) return std::nullopt;
        if (count == 0) return font;
        std::vector<std::uint32_t> offsets{static_cast<std::uint32_t>(first)};
        for (std::size_t i = 1; i < count; ++i) offsets.push_back(in.U16());
        if (in.Failed() || !ReadGlyphs(table, size, offsets, size, state, font)) return std::nullopt;
        return font;
    }
    // Tag 75 draws its outlines on a finer grid; widths scaled by `em` depend on this being set.
    if (code == 75) font.em = 20480;
    const int flags = in.U8();
    font.bold = flags & 0x01;
    font.italic = flags & 0x02;
    in.U8();  // language
    font.name = ReadName(in, state.version);
    const std::size_t count = in.U16();
    if (count > kSwfMaxGlyphs) return std::nullopt;
    const bool wide_offsets = flags & 0x08;
    // In these tags the offsets count from just after the glyph count.
    const std::uint8_t* table = in.Here();
    const std::size_t size = in.Left();
    std::vector<std::uint32_t> offsets;
    for (std::size_t i = 0; i < count; ++i) offsets.push_back(wide_offsets ? in.U32() : in.U16());
    // One more offset of the same width follows the glyphs' own: the start of the code table,
    // which also ends the last glyph.
    const std::size_t code_table = wide_offsets ? in.U32() : in.U16();
    if (in.Failed() || code_table > size) return std::nullopt;
    if (count > 0 && !ReadGlyphs(table, size, offsets, code_table, state, font)) return std::nullopt;
    SwfBits codes(table + code_table, size - code_table);
    const bool wide = flags & 0x04;
    for (std::size_t i = 0; i < count; ++i) font.codes.push_back(CodeOf(wide ? codes.U16() : codes.U8(), wide));
    // Without this flag `advances` stays empty, and the layout estimates widths from the outlines.
    if (flags & 0x80) {
        codes.S16();  // ascent
        codes.S16();  // descent
        codes.S16();  // leading
        for (std::size_t i = 0; i < count; ++i) font.advances.push_back(codes.S16());
    }
    // A short code or advance table is reported but does not lose the font, unlike a bad glyph
    // offset: its outlines are complete by now.
    if (codes.Failed()) {
        state.reporter.Corruption(in.Pos(), "font tables cut short");
        font.codes.resize(std::min(font.codes.size(), font.glyphs.size()));
    }
    font.IndexCodes();
    return font;
}

// Completes a font whose glyphs are already read. The flag bits differ from ReadFont's: here 0x01
// is wide codes, 0x02 bold and 0x04 italic.
void ReadFontInfo(int code, SwfBits& in, SwfFont& font, int version) {
    font.name = ReadName(in, version);
    const int flags = in.U8();
    font.bold = flags & 0x02;
    font.italic = flags & 0x04;
    const bool wide = flags & 0x01;
    if (code == 62) in.U8();  // language
    font.codes.clear();
    // The tag gives no count of codes: there is one for each glyph, or fewer when the data ends
    // early.
    for (std::size_t i = 0; i < font.glyphs.size() && in.Left() > 0; ++i) {
        font.codes.push_back(CodeOf(wide ? in.U16() : in.U8(), wide));
    }
    font.IndexCodes();
}

std::optional<SwfText> ReadText(int code, SwfBits& in, SwfReadState& state) {
    SwfText text;
    ReadRect(in, text.xmin, text.xmax, text.ymin, text.ymax);
    text.matrix = ReadMatrix(in);
    const int glyph_bits = in.U8();
    const int advance_bits = in.U8();
    if (glyph_bits > 32 || advance_bits > 32) return std::nullopt;
    // Carried from record to record, because a record states just what changes: font, colour,
    // position or height.
    SwfGlyphRun style;
    std::size_t glyphs = 0;
    while (!in.Failed()) {
        const int flags = in.U8();
        // A zero byte where a record would start ends the text.
        if (flags == 0) break;
        if (flags & 0x80) {
            // One flag covers both the font and its height, but the height is stored last, after
            // the colour and position.
            if (flags & 0x08) style.font_id = in.U16();
            // Tag 33 (DefineText2) stores colours with alpha, the older text tag without.
            if (flags & 0x04) style.argb = code == 33 ? ReadRgba(in) : ReadRgb(in);
            if (flags & 0x01) style.x = in.S16();
            if (flags & 0x02) style.y = in.S16();
            if (flags & 0x08) style.height = in.U16();
        }
        // Copied before the glyphs move the pen, so the run keeps the position it starts at.
        SwfGlyphRun run = style;
        run.glyphs.clear();
        const int count = in.U8();
        // Counted over the whole text, so many small runs meet the same bound as one large run.
        glyphs += static_cast<std::size_t>(count);
        if (glyphs > kSwfMaxGlyphs) {
            state.reporter.Corruption(in.Pos(), "too many glyphs");
            return std::nullopt;
        }
        for (int i = 0; i < count; ++i) {
            const int index = static_cast<int>(in.Bits(glyph_bits));
            const double advance = in.SBits(advance_bits);
            run.glyphs.emplace_back(index, advance);
            // A next record without a position goes on where this one ended: from x = 100,
            // advances of 60 and 80 put it at 240.
            style.x += advance;
        }
        // Glyph entries are packed in bits, while the next record starts on a whole byte.
        in.Align();
        // A run cut short is dropped, and the complete runs before it are kept.
        if (in.Failed()) break;
        text.runs.push_back(std::move(run));
    }
    return text;
}

// The two flag bytes say which optional parts follow, and the parts are stored in the order read
// here, so moving one read would shift those after it.
std::optional<SwfEditText> ReadEditText(SwfBits& in, int version) {
    SwfEditText t;
    ReadRect(in, t.xmin, t.xmax, t.ymin, t.ymax);
    const int first = in.U8(), second = in.U8();
    t.word_wrap = first & 0x40;
    t.multiline = first & 0x20;
    t.password = first & 0x10;
    t.read_only = first & 0x08;
    t.border = second & 0x08;
    t.use_outlines = second & 0x01;
    t.html = second & 0x02;
    if (first & 0x01) {
        t.font_id = in.U16();
        t.height = in.U16();
    }
    if (first & 0x04) t.argb = ReadRgba(in);
    if (first & 0x02) t.max_length = in.U16();
    if (second & 0x20) {
        t.align = in.U8();
        t.left_margin = in.U16();
        t.right_margin = in.U16();
        t.indent = in.U16();
        t.leading = in.S16();
    }
    // Read whatever the flags say; a field bound to no variable has an empty name here.
    t.variable = SwfStringToUtf8(in.String(), version);
    if (first & 0x80) {
        const std::string text = SwfStringToUtf8(in.String(), version);
        // `text` is the plain reading and `source` keeps the markup, so the styles are not lost.
        // Without the HTML flag the two are equal.
        t.text = (second & 0x02) ? WithoutMarkup(text) : text;
        t.source = text;
    }
    if (in.Failed()) return std::nullopt;
    return t;
}

SwfActionCode ReadActionCode(SwfBits& in, SwfReadState& state) {
    // Copied up to the end action (or the end of the tag), each action's code noted.
    const std::uint8_t* start = in.Here();
    while (in.Left() > 0) {
        const int code = in.U8();
        // The end action has been consumed by now, so the copy includes it.
        if (code == 0) break;
        // Codes from 0x80 up carry a two-byte length and that many bytes; lower ones are a single
        // byte.
        const std::size_t length = code >= 0x80 ? in.U16() : 0;
        if (state.left_out_actions && !SwfActionRuns(code)) state.left_out_actions->insert(code);
        // An action that claims more than is left ends the scan, and the copy then runs to the end
        // of the tag.
        if (length > in.Left()) {
            in.Skip(in.Left());
            break;
        }
        in.Skip(length);
    }
    // The block owns a copy of its bytes, so it does not depend on the buffer the tag was read
    // from.
    return {std::make_shared<const std::vector<std::uint8_t>>(start, in.Here())};
}

}  // namespace vek::player::detail
