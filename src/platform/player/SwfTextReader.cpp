// Reads fonts, their character codes, static and edit texts, and the few actions the
// engine runs.
#include <algorithm>

#include "platform/player/detail/SwfParse.h"

namespace vek::player::detail {

namespace {

// The glyph outlines of a font, each from its offset within `table` to the next one.
bool ReadGlyphs(const std::uint8_t* table, std::size_t table_size, const std::vector<std::uint32_t>& offsets,
                std::size_t end, SwfReadState& state, SwfFont& font) {
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const std::size_t from = offsets[i];
        const std::size_t to = i + 1 < offsets.size() ? offsets[i + 1] : end;
        if (from > to || to > table_size) {
            state.reporter.Corruption(from, "glyph offset out of range");
            return false;
        }
        SwfBits glyph(table + from, to - from);
        font.glyphs.push_back(ReadGlyph(glyph, state));
    }
    return true;
}

std::string WithoutMarkup(const std::string& html) {
    std::string out;
    bool in_tag = false;
    for (char ch : html) {
        if (ch == '<') in_tag = true;
        else if (ch == '>') in_tag = false;
        else if (!in_tag) out.push_back(ch);
    }
    return out;
}

}  // namespace

std::optional<SwfFont> ReadFont(int code, SwfBits& in, SwfReadState& state) {
    SwfFont font;
    if (code == 10) {
        const std::uint8_t* table = in.Here();
        const std::size_t size = in.Left();
        const std::size_t first = in.U16();
        const std::size_t count = first / 2;
        if (count > kSwfMaxGlyphs) return std::nullopt;
        std::vector<std::uint32_t> offsets{static_cast<std::uint32_t>(first)};
        for (std::size_t i = 1; i < count; ++i) offsets.push_back(in.U16());
        if (in.Failed() || !ReadGlyphs(table, size, offsets, size, state, font)) return std::nullopt;
        return font;
    }
    const int flags = in.U8();
    in.U8();  // language
    const int name_length = in.U8();
    for (int i = 0; i < name_length; ++i) font.name.push_back(static_cast<char>(in.U8()));
    const std::size_t count = in.U16();
    if (count > kSwfMaxGlyphs) return std::nullopt;
    const bool wide_offsets = flags & 0x08;
    const std::uint8_t* table = in.Here();
    const std::size_t size = in.Left();
    std::vector<std::uint32_t> offsets;
    for (std::size_t i = 0; i < count; ++i) offsets.push_back(wide_offsets ? in.U32() : in.U16());
    const std::size_t code_table = wide_offsets ? in.U32() : in.U16();
    if (in.Failed() || code_table > size) return std::nullopt;
    if (count > 0 && !ReadGlyphs(table, size, offsets, code_table, state, font)) return std::nullopt;
    SwfBits codes(table + code_table, size - code_table);
    for (std::size_t i = 0; i < count; ++i) font.codes.push_back((flags & 0x04) ? codes.U16() : codes.U8());
    if (flags & 0x80) {
        codes.S16();  // ascent
        codes.S16();  // descent
        codes.S16();  // leading
        for (std::size_t i = 0; i < count; ++i) font.advances.push_back(codes.S16());
    }
    if (codes.Failed()) {
        state.reporter.Corruption(in.Pos(), "font tables cut short");
        font.codes.resize(std::min(font.codes.size(), font.glyphs.size()));
    }
    return font;
}

void ReadFontInfo(SwfBits& in, SwfFont& font) {
    const int name_length = in.U8();
    font.name.clear();
    for (int i = 0; i < name_length; ++i) font.name.push_back(static_cast<char>(in.U8()));
    const int flags = in.U8();
    font.codes.clear();
    for (std::size_t i = 0; i < font.glyphs.size() && in.Left() > 0; ++i) {
        font.codes.push_back((flags & 0x01) ? in.U16() : in.U8());
    }
}

std::optional<SwfText> ReadText(int code, SwfBits& in, SwfReadState& state) {
    SwfText text;
    double bounds[4];
    ReadRect(in, bounds[0], bounds[1], bounds[2], bounds[3]);
    text.matrix = ReadMatrix(in);
    const int glyph_bits = in.U8();
    const int advance_bits = in.U8();
    if (glyph_bits > 32 || advance_bits > 32) return std::nullopt;
    SwfGlyphRun style;
    std::size_t glyphs = 0;
    while (!in.Failed()) {
        const int flags = in.U8();
        if (flags == 0) break;
        if (flags & 0x80) {
            if (flags & 0x08) style.font_id = in.U16();
            if (flags & 0x04) style.argb = code == 33 ? ReadRgba(in) : ReadRgb(in);
            if (flags & 0x01) style.x = in.S16();
            if (flags & 0x02) style.y = in.S16();
            if (flags & 0x08) style.height = in.U16();
        }
        SwfGlyphRun run = style;
        run.glyphs.clear();
        const int count = in.U8();
        glyphs += static_cast<std::size_t>(count);
        if (glyphs > kSwfMaxGlyphs) {
            state.reporter.Corruption(in.Pos(), "too many glyphs");
            return std::nullopt;
        }
        for (int i = 0; i < count; ++i) {
            const int index = static_cast<int>(in.Bits(glyph_bits));
            const double advance = in.SBits(advance_bits);
            run.glyphs.emplace_back(index, advance);
            style.x += advance;
        }
        in.Align();
        if (in.Failed()) break;
        text.runs.push_back(std::move(run));
    }
    return text;
}

std::optional<SwfEditText> ReadEditText(SwfBits& in) {
    SwfEditText t;
    ReadRect(in, t.xmin, t.xmax, t.ymin, t.ymax);
    const int flags = in.U16();
    const int hi = flags & 0xFF, lo = flags >> 8;
    if (hi & 0x01) {
        t.font_id = in.U16();
        t.height = in.U16();
    }
    if (hi & 0x04) t.argb = ReadRgba(in);
    if (hi & 0x02) in.U16();
    if (lo & 0x20) {
        in.U8();
        in.U16();
        in.U16();
        in.U16();
        in.S16();
    }
    in.String();  // the variable name
    if (hi & 0x80) t.text = (lo & 0x02) ? WithoutMarkup(in.String()) : in.String();
    if (in.Failed()) return std::nullopt;
    return t;
}

std::vector<SwfAction> ReadActions(SwfBits& in) {
    std::vector<SwfAction> actions;
    while (in.Left() > 0) {
        const int code = in.U8();
        if (code == 0) break;
        std::size_t length = code >= 0x80 ? in.U16() : 0;
        if (length > in.Left()) break;
        SwfBits body(in.Here(), length);
        in.Skip(length);
        switch (code) {
        case 0x07: actions.push_back({SwfActionKind::Stop, 0, {}}); break;
        case 0x06: actions.push_back({SwfActionKind::Play, 0, {}}); break;
        case 0x04: actions.push_back({SwfActionKind::NextFrame, 0, {}}); break;
        case 0x05: actions.push_back({SwfActionKind::PreviousFrame, 0, {}}); break;
        case 0x81: actions.push_back({SwfActionKind::GotoFrame, body.U16(), {}}); break;
        case 0x8C: actions.push_back({SwfActionKind::GotoLabel, 0, body.String()}); break;
        default: break;  // the others (GetURL too) are not ours to run
        }
    }
    return actions;
}

}  // namespace vek::player::detail
