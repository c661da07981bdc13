// The control words the RTF reader acts on, looked up once per word in a table built at
// compile time: a document holds thousands of control words, and comparing each with
// every known spelling in turn cost more than reading the text between them.
#pragma once

#include <cstdint>
#include <string_view>

namespace vek::richtext::detail {

// Spellings the reader treats alike share one value (the underline styles, the words
// that end a paragraph, the destinations it skips whole).
enum class RtfWord : std::uint8_t {
    Unknown,
    // Destinations.
    FontTable, ColorTable, Pict, Wrapper, Result, Skipped,
    // Unicode characters.
    U, Uc,
    // The font and colour tables.
    F, FCharset, Red, Green, Blue,
    // Pictures.
    PngBlip, JpegBlip, DiBitmap, WBitmap, EmfBlip, WMetafile, PicW, PicH, PicWGoal, PicHGoal, PicScaleX,
    PicScaleY, Bin,
    // Special characters.
    Break, Line, Tab, EmDash, EnDash, LQuote, RQuote, LDblQuote, RDblQuote, Bullet, Space,
    // Character formatting.
    Plain, Deff, Fs, B, I, Underline, UlNone, Strike, Scaps, Caps, V, Cf, Up, Dn, Super, Sub, NoSuperSub, VkLink,
    // Paragraph formatting.
    Pard, Ql, Qr, Qc, Qj, Li, Ri, Fi, Sb, Sa, TabStop,
};

// What `word` (letters only, case-sensitive) is to the reader.
RtfWord LookUpRtfWord(std::string_view word);

}  // namespace vek::richtext::detail
