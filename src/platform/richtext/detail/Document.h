// The document model of the rich-text engine: the text as code points, one format index
// per character into a small table of distinct formats, and the embedded pictures.
//
// Positions count code points from 0 and equal the caret positions the program uses: a
// paragraph break is the two characters CR LF, a picture or icon one character (a code
// point of plane 15, kObjectBase + its index in `objects`). A lone CR or LF also ends a
// paragraph. The paragraph format of a paragraph is the one of its break character (the
// CR, or the lone LF); the last paragraph, which has no break, takes `end_format`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Gfx.h"
#include "platform/richtext/detail/GapBuffer.h"

namespace vek::richtext::detail {

inline constexpr char32_t kObjectBase = 0xF0000;
inline constexpr std::size_t kMaxObjects = 0xFFFD;
inline bool IsObjectChar(char32_t c) { return c >= kObjectBase && c < kObjectBase + kMaxObjects; }
inline bool IsBreakChar(char32_t c) { return c == U'\r' || c == U'\n'; }
// What ends a word, for the word pick and for the caret's word steps alike: blanks, tabs,
// paragraph and line breaks, and pictures or icons.
inline bool IsWordSeparator(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\v' || c == U'\u00A0' || IsBreakChar(c) || IsObjectChar(c);
}

enum class Align : std::uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };

inline constexpr gfx::Color kAutoColor = 0xFF000000;  // "auto": the engine's text colour

struct Format {
    // Character attributes.
    std::uint16_t font = 0;        // index into Document::fonts
    std::int16_t size = 24;        // half-points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool smallcaps = false;        // lower-case letters as capitals one size smaller
    bool caps = false;             // lower-case letters as capitals at full size
    bool hidden = false;
    gfx::Color color = kAutoColor;
    std::int16_t offset = 0;       // half-points, up positive
    std::int32_t link = 0;         // 0: no link
    // Paragraph attributes (meaningful on a paragraph's break character).
    Align align = Align::Left;
    std::int32_t left_indent = 0;  // twips
    std::int32_t right_indent = 0;
    std::int32_t first_indent = 0;
    std::int32_t space_before = 0;
    std::int32_t space_after = 0;
    std::uint16_t tabs = 0;        // index into Document::tab_sets; 0 = default stops

    bool operator==(const Format&) const = default;
    void SetParagraph(const Format& p) {
        align = p.align;
        left_indent = p.left_indent;
        right_indent = p.right_indent;
        first_indent = p.first_indent;
        space_before = p.space_before;
        space_after = p.space_after;
        tabs = p.tabs;
    }
};

struct FormatHash {
    std::size_t operator()(const Format& f) const;
};

struct Picture {
    std::shared_ptr<const gfx::Bitmap> bitmap;  // null when the data could not be decoded
    int width_twips = 0;                        // shown size
    int height_twips = 0;
    std::string blip;                           // "png", "jpeg", "dib", "emf", "wmf", "bmp"
    std::shared_ptr<const std::vector<std::uint8_t>> data;  // the picture's bytes as stored
};

class Document {
public:
    Document();

    // Both keep a gap where the last edit was (GapBuffer), so a pass of edits from the
    // start to the end of a long text moves its tail once, not once per edit.
    GapBuffer<char32_t> text;
    GapBuffer<std::uint32_t> fmt;  // one per character of `text`
    std::uint32_t end_format = 0;    // paragraph format of the last paragraph

    std::vector<Format> formats;
    std::vector<std::string> fonts;
    std::vector<std::vector<std::int32_t>> tab_sets;  // [0] is empty
    std::vector<Picture> objects;

    std::size_t Length() const { return text.size(); }
    std::uint32_t Intern(const Format& f);
    std::uint16_t FontId(const std::string& name);
    std::uint16_t TabSetId(const std::vector<std::int32_t>& stops);
    const Format& At(std::size_t pos) const { return formats[fmt[pos]]; }
    // The paragraph break that ends the paragraph holding `pos` (Length() for the last).
    std::size_t ParagraphEnd(std::size_t pos) const;
    std::size_t ParagraphStart(std::size_t pos) const;
    // Length of the break starting at `pos` (2 for CR LF, 1 for a lone CR or LF, 0 else).
    std::size_t BreakLength(std::size_t pos) const;
    const Format& ParagraphFormat(std::size_t pos) const;

    // The id in this document of format `id` of `other`.
    std::uint32_t ImportFormat(const Document& other, std::uint32_t id);
    // Inserts `other` (a fragment with its own tables) at `pos`; answers the inserted length.
    std::size_t Insert(std::size_t pos, const Document& other);
    void InsertText(std::size_t pos, std::u32string_view chars, std::uint32_t format);
    void Erase(std::size_t pos, std::size_t count);
    Document Extract(std::size_t pos, std::size_t count) const;
    void Clear();
    // Back to a new document's state, keeping the text buffers' capacity for the next load.
    void Reset();
    // Memory held by the document, for the benchmarks.
    std::size_t MemoryBytes() const;

private:
    std::unordered_map<Format, std::uint32_t, FormatHash> m_index;
};

}  // namespace vek::richtext::detail
