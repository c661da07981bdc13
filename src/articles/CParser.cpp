// The tokenizer.
#include "articles/CParser.h"

#include <algorithm>
#include <cctype>

namespace vek {

namespace {

constexpr std::string_view kFinaliFrase = "!.?";
// Holds the end characters too, so a run such as "?!" stays with the phrase it closes.
constexpr std::string_view kCodaFrase = "!.? \r\n";

// The cast is needed because std::tolower is undefined for negative values, which bytes above 7F
// have where char is signed.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string LowerAll(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

}  // namespace

const std::string CParser::kSepsIniziali = std::string("!,;.:?\"- ()[]\t\r\n");

const char* CParser::TestoErrore(CParserErrore errore) {
    return errore == CParserErrore::ModoNonValido ? "Invalid Parse Mode" : "";
}

// On an empty text an accepted value stores 0, which reads as the end of the parse.
void CParser::SetCharPos(std::int32_t value) {
    if (value < 1) return;
    m_char_pos = std::min(value, TextLen());
}

void CParser::SetCharEnd(std::int32_t value) {
    if (value < 0) return;
    // The sum is 64-bit because a large value added to CharPos could overflow 32 bits. With 10
    // characters, CharPos 4 and value 20, it reaches 23, so 10 - 4 + 1 = 7 is stored.
    const std::int64_t reach = std::int64_t{m_char_pos} + value - 1;
    m_char_end = reach > TextLen() ? TextLen() - m_char_pos + 1 : value;
}

void CParser::SetTextToParse(std::string text) {
    m_text = std::move(text);
    m_char_pos = 1;
    m_char_end = TextLen();
}

// Presets 3 and 4 overwrite Seps and then read back as mode 0; setting mode 0 later does not bring
// the earlier separators back. A fraction such as 2.5 is within range but matches no branch, so
// nothing changes.
CParserErrore CParser::SetParseMode(double mode) {
    if (mode < 0 || mode > 4) return CParserErrore::ModoNonValido;
    if (mode == 0 || mode == 1 || mode == 2) {
        m_parse_mode = mode;
    } else if (mode == 3) {
        m_seps = "!,;.:?\"- \t\r\n";
        m_parse_mode = 0;
    } else if (mode == 4) {
        m_seps = "\r\n";
        m_parse_mode = 0;
    }
    return CParserErrore::Nessuno;
}

std::string CParser::Sub(std::int32_t start, std::int32_t length) const {
    // The start must be checked before the cast, since substr throws on a start past the text; a
    // length that runs too far is simply cut.
    if (length <= 0 || start < 1 || start > TextLen()) return {};
    return m_text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
}

// Finds the word between i and j, where j is the start of the next request. For "Ab, cd" in mode 0
// the first chunk is "Ab, " or, with SkipPunc, "Ab", and CharPos becomes 5 either way. In mode 1
// the chunk is "Ab" and CharPos stays on the comma at 3.
std::string CParser::GetChunk() {
    if (m_parse_mode == 2) return GetChunk2().value_or(std::string());
    const std::int32_t len = TextLen();
    if (len == 0 || m_char_pos < 0 || m_char_pos > len) return {};
    if (m_char_pos == 0) m_char_pos = 1;
    m_last_chunk_pos = m_char_pos;
    std::int32_t i = m_char_pos;
    while (i <= len && IsPlainSep(At(i))) ++i;
    // CharPos is not moved here, so EndOfParse() can stay false; a loop over chunks must therefore
    // also stop on an empty one.
    if (i > len && m_skip_punc) return {};
    bool quoted = false;
    if (i <= len && IsQuote(At(i))) {
        quoted = true;
        ++i;
    }
    // With SkipPunc the chunk starts after leading separators and the opening quote; without it,
    // both are part of the chunk.
    const std::int32_t start = m_skip_punc ? i : m_char_pos;
    if (quoted) {
        while (i <= len && !IsQuoteChar(At(i))) ++i;
    } else {
        while (i <= len && !IsSep(At(i)) && !IsQuote(At(i))) ++i;
    }
    std::int32_t j = i;
    if (m_parse_mode != 1 && j <= len) {
        if (quoted && IsQuoteChar(At(j))) {
            ++j;  // the closing quote; what follows it is the next request's
        } else {
            while (j <= len && IsPlainSep(At(j))) ++j;
        }
    }
    if (!m_skip_punc) i = j;
    std::string chunk = Sub(start, i - start);
    m_char_pos = j > len ? 0 : j;
    return chunk;
}

bool CParser::IsDelimiter(std::int32_t pos) const {
    // The test for empty Seps also keeps the loops in GetChunk2 finite, as they advance by its
    // length.
    if (m_seps.empty() || pos < 1 || pos > TextLen()) return false;
    // Near the end a shorter piece that is a part of the delimiter also counts.
    const std::string_view piece = std::string_view(m_text).substr(static_cast<std::size_t>(pos - 1), m_seps.size());
    return m_seps.find(piece) != std::string::npos;
}

// Runs of the delimiter count as one, so no empty chunk comes between them. With Seps "--" and
// text "a--b" the first chunk is "a--", or "a" with SkipPunc, and CharPos becomes 4; the second is
// "b" and CharPos becomes 0.
std::optional<std::string> CParser::GetChunk2() {
    const std::int32_t len = TextLen();
    const auto d = static_cast<std::int32_t>(m_seps.size());
    if (len == 0 || m_char_pos < 0 || m_char_pos > len) return std::nullopt;
    if (m_char_pos == 0) m_char_pos = 1;
    m_last_chunk_pos = m_char_pos;
    std::int32_t i = m_char_pos;
    while (i <= len && IsDelimiter(i)) i += d;
    if (i > len && m_skip_punc) return std::nullopt;
    const std::int32_t start = m_skip_punc ? i : m_char_pos;
    std::int32_t fine = i;  // where the delimiter after the chunk starts
    if (i <= len) {
        const std::size_t at = m_text.find(m_seps, static_cast<std::size_t>(i - 1));
        fine = at == std::string::npos ? len + 1 : static_cast<std::int32_t>(at) + 1;
    }
    std::int32_t j = fine;
    while (j <= len && IsDelimiter(j)) j += d;
    std::string chunk = m_skip_punc ? Sub(start, fine - start) : Sub(start, j - start);
    m_char_pos = j > len ? 0 : j;
    return chunk;
}

// Tells whether the end character at i belongs inside the phrase. The character itself is not
// looked at, so the rules hold for "!" and "?" as well as ".". At() has no bounds check, so each
// direct use needs its range test first.
bool CParser::PhraseContinues(std::int32_t i) const {
    const std::int32_t len = TextLen();
    auto lower_at = [&](std::int32_t p) { return p >= 1 && p <= len ? Lower(At(p)) : '\0'; };
    // "Ms" must stand at the start of the text or after a blank; testing i == 3 first avoids
    // reading position 0.
    if (i > 2 && lower_at(i - 2) == 'm' && lower_at(i - 1) == 's' && (i == 3 || At(i - 3) == ' ')) return true;
    if (i > 2 && lower_at(i - 2) == 'm' && lower_at(i - 1) == 'r') return true;
    // Together with the last rule this carries a phrase across an ellipsis.
    if (i > 2 && At(i - 1) == '.') return true;
    // A decimal number such as "3.5".
    if (i > 1 && i < len && IsDigit(At(i - 1)) && IsDigit(At(i + 1))) return true;
    // The inner point of "a.m." or "p.m."; the next rule takes the final one.
    if (i > 1 && i < len && (lower_at(i - 1) == 'a' || lower_at(i - 1) == 'p') && lower_at(i + 1) == 'm') return true;
    if (i > 3 && lower_at(i - 1) == 'm' && (lower_at(i - 3) == 'a' || lower_at(i - 3) == 'p')) return true;
    if (i < len - 2 && At(i + 1) == '.') return true;
    return false;
}

// Ignores Seps, SkipPunc and the parse mode. "It costs 3.5 now. Yes." gives "It costs 3.5 now. "
// and then "Yes.". Text without an end character is returned whole up to its end.
std::string CParser::GetPhrase() {
    const std::int32_t len = TextLen();
    // A phrase of one character at the very end is still a phrase.
    if (len == 0 || m_char_pos < 0 || m_char_pos > len) return {};
    if (m_char_pos == 0) m_char_pos = 1;
    const std::int32_t start = m_char_pos;
    m_last_chunk_pos = m_char_pos;
    std::int32_t i = m_char_pos;
    for (;;) {
        while (i <= len && kFinaliFrase.find(At(i)) == std::string_view::npos) ++i;
        if (i > len || !PhraseContinues(i)) break;
        ++i;
    }
    std::int32_t j = i;
    if (j <= len) {
        ++j;  // the end character itself, whatever CharEnd says, so the parse always moves on
        const std::int32_t limit = std::min(len, std::max(m_char_end, 0));
        while (j <= limit && kCodaFrase.find(At(j)) != std::string_view::npos) ++j;
    }
    std::string phrase = Sub(start, j - start);
    m_char_pos = j > len ? 0 : j;
    return phrase;
}

// Removes separators inside the text as well as round it: with "." in Seps, "a.b" becomes "ab".
std::string CParser::PurgePunc(std::string_view text) const {
    std::string out;
    for (char c : text)
        if (!IsSep(c) && !IsQuote(c)) out.push_back(c);
    return out;
}

std::int32_t CParser::GetChunkIndex(std::string_view word) {
    const std::string cercata = LowerAll(word);
    // A quick way out before any chunk is cut when the word occurs nowhere in the text.
    if (LowerAll(m_text).find(cercata) == std::string::npos) return 0;
    const std::int32_t char_pos = m_char_pos;
    const bool skip_punc = m_skip_punc;
    // With SkipPunc off, leading separators stay in the chunk and PurgePunc removes them before
    // the comparison. LastChunkPos is not restored afterwards, so UngetChunk() would go to the
    // last chunk visited here.
    m_skip_punc = false;
    std::int32_t count = 0;
    std::int32_t result = 0;
    for (;;) {
        const std::string chunk = GetChunk();
        if (chunk.empty()) break;
        ++count;
        if (LowerAll(PurgePunc(chunk)) == cercata) {
            result = count;
            break;
        }
        // Without this stop the next request would start again at 1 and the search could run for
        // ever.
        if (EndOfParse()) break;
    }
    m_char_pos = char_pos;
    m_skip_punc = skip_punc;
    return result;
}

// Cuts chunks under the caller's SkipPunc setting, then restores CharPos but not LastChunkPos.
std::string CParser::GetChunkAtPos(std::int32_t number) {
    const std::int32_t char_pos = m_char_pos;
    m_char_pos = 1;
    std::int32_t count = 0;
    std::string result;
    if (number > 0) {
        for (;;) {
            const std::string chunk = GetChunk();
            if (chunk.empty()) break;
            if (++count == number) {
                result = PurgePunc(chunk);
                break;
            }
            if (EndOfParse()) break;
        }
    }
    m_char_pos = char_pos;
    return result;
}

std::int32_t CParser::GetChunkCount() {
    if (TextLen() == 0) return 0;
    const std::int32_t char_pos = m_char_pos;
    std::int32_t count = 0;
    for (;;) {
        const std::int32_t before = m_char_pos;
        const std::string chunk = GetChunk();
        // Counted before the test, so a request that yields an empty chunk still counts as one.
        ++count;
        // A request that moved nothing would give the same answer for ever.
        if (EndOfParse() || chunk.empty() || m_char_pos == before) break;
    }
    m_char_pos = char_pos;
    return count;
}

// Only blanks are passed, not tabs or line breaks. At the last character nothing happens; running
// off the end from earlier sets CharPos to 0. The start is kept so that UngetChunk() can undo the
// skip.
void CParser::SkipSpaces() {
    if (m_char_pos >= TextLen() || m_char_pos < 1) return;
    m_last_chunk_pos = m_char_pos;
    while (At(m_char_pos) == ' ') {
        if (++m_char_pos > TextLen()) {
            m_char_pos = 0;
            break;
        }
    }
}

}  // namespace vek
