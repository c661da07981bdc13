// The control word table: an open-addressing hash table of the known spellings.
#include "platform/richtext/detail/RtfWords.h"

#include <array>
#include <cstddef>

namespace vek::richtext::detail {

namespace {

// Maps the spelling of an RTF control word to its RtfWord value through a hash table that is built
// wholly at compile time. The spellings are hashed into an array of one-byte slots, and a
// collision moves on to the next free slot. A lookup hashes its word the same way and walks the
// same slots until it meets the spelling or an empty slot. Building and lookup must therefore
// share one hash function, one mask and one step. All the data is constant, so nothing has to be
// set up before the first lookup.
struct Spelling {
    std::string_view word;
    RtfWord meaning;
};

// Several spellings may share one meaning, as par, sect, page and row do with Break, but a
// spelling may appear only once. The order of the entries does not change any result, and a new
// entry reaches the slot table by itself at the next build. WriteRtf emits vklink for link
// numbers, so that spelling has to stay the same on both sides.
constexpr Spelling kSpellings[] = {
    {"fonttbl", RtfWord::FontTable}, {"colortbl", RtfWord::ColorTable}, {"pict", RtfWord::Pict},
    {"field", RtfWord::Wrapper}, {"object", RtfWord::Wrapper},
    {"fldrslt", RtfWord::Result}, {"result", RtfWord::Result}, {"shppict", RtfWord::Result},
    {"u", RtfWord::U}, {"uc", RtfWord::Uc},
    {"f", RtfWord::F}, {"fcharset", RtfWord::FCharset},
    {"red", RtfWord::Red}, {"green", RtfWord::Green}, {"blue", RtfWord::Blue},
    {"pngblip", RtfWord::PngBlip}, {"jpegblip", RtfWord::JpegBlip}, {"dibitmap", RtfWord::DiBitmap},
    {"wbitmap", RtfWord::WBitmap}, {"emfblip", RtfWord::EmfBlip}, {"wmetafile", RtfWord::WMetafile},
    {"picw", RtfWord::PicW}, {"pich", RtfWord::PicH}, {"picwgoal", RtfWord::PicWGoal},
    {"pichgoal", RtfWord::PicHGoal}, {"picscalex", RtfWord::PicScaleX}, {"picscaley", RtfWord::PicScaleY},
    {"bin", RtfWord::Bin},
    {"par", RtfWord::Break}, {"sect", RtfWord::Break}, {"page", RtfWord::Break}, {"row", RtfWord::Break},
    {"line", RtfWord::Line}, {"tab", RtfWord::Tab}, {"cell", RtfWord::Tab},
    {"emdash", RtfWord::EmDash}, {"endash", RtfWord::EnDash}, {"lquote", RtfWord::LQuote},
    {"rquote", RtfWord::RQuote}, {"ldblquote", RtfWord::LDblQuote}, {"rdblquote", RtfWord::RDblQuote},
    {"bullet", RtfWord::Bullet},
    {"emspace", RtfWord::Space}, {"enspace", RtfWord::Space}, {"qmspace", RtfWord::Space},
    {"plain", RtfWord::Plain}, {"deff", RtfWord::Deff}, {"fs", RtfWord::Fs}, {"b", RtfWord::B}, {"i", RtfWord::I},
    {"ul", RtfWord::Underline}, {"uld", RtfWord::Underline}, {"uldb", RtfWord::Underline},
    {"ulw", RtfWord::Underline}, {"uldash", RtfWord::Underline}, {"ulth", RtfWord::Underline},
    {"ulwave", RtfWord::Underline}, {"uldashd", RtfWord::Underline}, {"uldashdd", RtfWord::Underline},
    {"ulhwave", RtfWord::Underline}, {"ulnone", RtfWord::UlNone},
    {"strike", RtfWord::Strike}, {"striked", RtfWord::Strike},
    {"scaps", RtfWord::Scaps}, {"caps", RtfWord::Caps}, {"v", RtfWord::V}, {"cf", RtfWord::Cf},
    {"up", RtfWord::Up}, {"dn", RtfWord::Dn}, {"super", RtfWord::Super}, {"sub", RtfWord::Sub},
    {"nosupersub", RtfWord::NoSuperSub}, {"vklink", RtfWord::VkLink},
    {"pard", RtfWord::Pard}, {"ql", RtfWord::Ql}, {"qr", RtfWord::Qr}, {"qc", RtfWord::Qc}, {"qj", RtfWord::Qj},
    {"li", RtfWord::Li}, {"ri", RtfWord::Ri}, {"fi", RtfWord::Fi}, {"sb", RtfWord::Sb}, {"sa", RtfWord::Sa},
    {"tx", RtfWord::TabStop}, {"tb", RtfWord::TabStop},
    // Destinations whose content is not text.
    {"stylesheet", RtfWord::Skipped}, {"info", RtfWord::Skipped}, {"header", RtfWord::Skipped},
    {"footer", RtfWord::Skipped}, {"headerl", RtfWord::Skipped}, {"headerr", RtfWord::Skipped},
    {"headerf", RtfWord::Skipped}, {"footerl", RtfWord::Skipped}, {"footerr", RtfWord::Skipped},
    {"footerf", RtfWord::Skipped}, {"footnote", RtfWord::Skipped}, {"annotation", RtfWord::Skipped},
    {"pn", RtfWord::Skipped}, {"pntext", RtfWord::Skipped}, {"pntxta", RtfWord::Skipped},
    {"pntxtb", RtfWord::Skipped}, {"listtable", RtfWord::Skipped}, {"listoverridetable", RtfWord::Skipped},
    {"revtbl", RtfWord::Skipped}, {"rsidtbl", RtfWord::Skipped}, {"xmlnstbl", RtfWord::Skipped},
    {"themedata", RtfWord::Skipped}, {"colorschememapping", RtfWord::Skipped}, {"latentstyles", RtfWord::Skipped},
    {"datastore", RtfWord::Skipped}, {"fldinst", RtfWord::Skipped}, {"nonshppict", RtfWord::Skipped},
    {"shp", RtfWord::Skipped}, {"objdata", RtfWord::Skipped}, {"bkmkstart", RtfWord::Skipped},
    {"bkmkend", RtfWord::Skipped}, {"xe", RtfWord::Skipped}, {"tc", RtfWord::Skipped},
    {"template", RtfWord::Skipped}, {"filetbl", RtfWord::Skipped}, {"generator", RtfWord::Skipped},
    {"txe", RtfWord::Skipped}, {"atnid", RtfWord::Skipped}, {"atnauthor", RtfWord::Skipped},
    {"mmathPr", RtfWord::Skipped}, {"pgdsctbl", RtfWord::Skipped}, {"listtext", RtfWord::Skipped},
    {"userprops", RtfWord::Skipped}, {"docvar", RtfWord::Skipped}, {"fchars", RtfWord::Skipped},
    {"lchars", RtfWord::Skipped}, {"ftnsep", RtfWord::Skipped}, {"ftnsepc", RtfWord::Skipped},
    {"ftncn", RtfWord::Skipped}, {"aftnsep", RtfWord::Skipped}, {"aftnsepc", RtfWord::Skipped},
    {"aftncn", RtfWord::Skipped}, {"comment", RtfWord::Skipped}, {"subject", RtfWord::Skipped},
    {"title", RtfWord::Skipped}, {"author", RtfWord::Skipped}, {"operator", RtfWord::Skipped},
    {"keywords", RtfWord::Skipped}, {"doccomm", RtfWord::Skipped}, {"company", RtfWord::Skipped},
    {"category", RtfWord::Skipped},
};
constexpr std::size_t kCount = sizeof(kSpellings) / sizeof(kSpellings[0]);

// Four times as many slots as spellings keeps the probe sequences short.
constexpr std::size_t kSlots = 1024;
// An index plus 1 must fit in a byte, and at least three quarters of the slots must stay empty,
// because an empty slot is what ends a search for an unlisted word.
static_assert(kCount < 255 && kCount * 4 <= kSlots);

constexpr std::uint32_t Hash(std::string_view w) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    // The cast keeps a negative char from being sign-extended into the upper bits, and the
    // unsigned product wraps modulo 2^32 as the hash needs.
    for (char c : w) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Compares every pair once. A repeated spelling would take a second slot further along, where
// lookup never gets, so its meaning would be silently ignored.
constexpr bool AllDistinct() {
    for (std::size_t a = 0; a < kCount; ++a)
        for (std::size_t b = a + 1; b < kCount; ++b)
            if (kSpellings[a].word == kSpellings[b].word) return false;
    return true;
}
static_assert(AllDistinct(), "a spelling listed twice");

// Each slot holds 1 + the index of a spelling, or 0 when empty.
constexpr std::array<std::uint8_t, kSlots> kTable = [] {
    std::array<std::uint8_t, kSlots> t{};
    for (std::size_t i = 0; i < kCount; ++i) {
        // The mask works as a remainder because kSlots is a power of two. For example, "b" hashes
        // to 0xE70C2DE5, whose low ten bits give slot 485; were that taken, 486 would be tried
        // next, and after 1023 comes 0.
        std::size_t slot = Hash(kSpellings[i].word) & (kSlots - 1);
        while (t[slot] != 0) slot = (slot + 1) & (kSlots - 1);
        // The 1 is added so that the first spelling, index 0, differs from an empty slot.
        t[slot] = static_cast<std::uint8_t>(i + 1);
    }
    return t;
}();

}  // namespace

// Matching is exact and case-sensitive: mmathPr is found only with its capital P. The word comes
// without backslash or number, as the spellings have neither.
RtfWord LookUpRtfWord(std::string_view word) {
    for (std::size_t slot = Hash(word) & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1)) {
        const std::uint8_t entry = kTable[slot];
        // Insertion would have filled this slot before going further, so the word cannot be stored
        // beyond it.
        if (entry == 0) return RtfWord::Unknown;
        // Different words can share a slot, so the spelling itself is compared before its meaning
        // is returned.
        if (kSpellings[entry - 1].word == word) return kSpellings[entry - 1].meaning;
    }
}

}  // namespace vek::richtext::detail
