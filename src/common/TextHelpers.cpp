// Text helpers.
#include "common/TextHelpers.h"

#include "common/Windows1252.h"

#include <array>
#include <utility>

namespace vek {

// Trims, shortens, changes case, folds and replaces text, and clamps numbers, keeping no state
// between calls. The case functions and the search key decode UTF-8 to code points, map each one
// and encode it again, so a malformed byte comes out as U+FFFD. The other text functions work on
// bytes and cut or match without decoding.
std::string TrimSpazi(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}
std::string TestoConPuntini(std::string_view testo, int larghezza, const std::function<int(std::string_view)>& misura) {
    if (misura(testo) <= larghezza) return std::string(testo);
    // The beginnings end on character boundaries; the longest that fits wins.
    std::string migliore;
    for (std::size_t fine = 1; fine < testo.size(); ++fine) {
        // A continuation byte at the cut means the cut would fall inside a character.
        if ((static_cast<unsigned char>(testo[fine]) & 0xC0) == 0x80) continue;
        std::string prova(testo.substr(0, fine));
        // For an all-blank beginning the search gives npos, and npos + 1 is 0, so everything is
        // erased and the next line skips it.
        prova.erase(prova.find_last_not_of(' ') + 1);
        if (prova.empty()) continue;
        prova += kPuntiniSospensione;
        // Stops at the first beginning that is too wide. At one unit per character and a width of
        // 8, "Roma antica" keeps "Roma..." (7), since "Roma a..." takes 9.
        if (misura(prova) > larghezza) break;
        migliore = std::move(prova);
    }
    return migliore;
}

namespace {

// The normalisation table: each source character becomes the target character at the same
// position (the first occurrence counts; É stands twice). '*' marks what disappears.
constexpr std::u32string_view kNormalizeSource =
    U"*#?[|-_,'.ÇüéâäàåçêëèïîìÄÅÉôöòûùÿÖÜáíóúñÑãšŠÀÁÃÈÉÌÍÒÓÙÚ\"";
constexpr std::u32string_view kNormalizeTarget =
    U"**********cueaaaaceeeiiiaaeooouuyouaiounnassaaaeeiioouu*";
// The position found in the source indexes the target, so a new character must go in at the same
// place in both strings.
static_assert(kNormalizeSource.size() == 56 && kNormalizeTarget.size() == 56);

// The capital and small letters of Windows-1252 outside the Latin-1 block.
constexpr std::array<std::pair<char32_t, char32_t>, 4> kAltreCoppie = {{
    {0x160, 0x161},  // Š š
    {0x152, 0x153},  // Œ œ
    {0x17D, 0x17E},  // Ž ž
    {0x178, 0xFF},   // Ÿ ÿ
}};

char32_t LowerCodePoint(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    // Capital and small letters lie 32 apart here; 0xD7 is the multiplication sign, which would
    // otherwise turn into the division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    for (const auto& [capital, small] : kAltreCoppie)
        if (c == capital) return small;
    return c;
}

char32_t UpperCodePoint(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // ß (0xDF) and ÿ (0xFF) lie just outside this range: ß stays as it is and ÿ finds its capital
    // in the pairs.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    for (const auto& [capital, small] : kAltreCoppie)
        if (c == small) return capital;
    return c;
}

std::string MapCodePoints(std::string_view text, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : DecodeUtf8(text)) AppendUtf8(out, map(c));
    return out;
}

}  // namespace

std::string NormalizzaStringaPerSql(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        out += c;
        // Testing bytes is enough, because no byte of a multi-byte UTF-8 character equals an
        // apostrophe.
        if (c == '\'') out += '\'';
    }
    return out;
}

std::int32_t Limita(std::int32_t valore, std::int32_t minimo, std::int32_t massimo) {
    // Without the second test, "no maximum" would pull every value above -9999 down to -9999.
    if (valore > massimo && massimo != kLimitaSenzaMassimo) return massimo;
    if (valore < minimo) return minimo;
    return valore;
}

std::string LCase(std::string_view text) { return MapCodePoints(text, LowerCodePoint); }

std::string UCase(std::string_view text) { return MapCodePoints(text, UpperCodePoint); }

std::string FUNCVB_Normalize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : DecodeUtf8(text)) {
        const std::size_t at = kNormalizeSource.find(c);
        // The table comes before the lower-casing, which then handles the letters it lacks.
        // "L'Età" becomes "leta": the apostrophe turns into '*' and is dropped, and à turns into
        // a.
        if (at != std::u32string_view::npos) c = kNormalizeTarget[at];
        c = LowerCodePoint(c);
        if (c != U'*') AppendUtf8(out, c);
    }
    return out;
}

void sostituisci(std::string& testo, std::string_view cerca, std::string_view sostituzione) {
    if (sostituzione == cerca || testo.empty() || cerca.empty()) return;
    // Built afresh in one pass: replacing in place moves the tail once per occurrence.
    std::size_t p = testo.find(cerca);
    if (p == std::string::npos) return;
    std::string out;
    out.reserve(testo.size());
    std::size_t from = 0;
    for (; p != std::string::npos; p = testo.find(cerca, from)) {
        out.append(testo, from, p - from);
        out += sostituzione;
        // Continues after the match in the old text, so replacing "a" by "aa" in "aba" ends with
        // "aabaa".
        from = p + cerca.size();
    }
    out.append(testo, from);
    testo = std::move(out);
}

}  // namespace vek
