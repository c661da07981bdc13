// A tokenizer over one string: it hands out, request by request, its chunks (words or
// other pieces between separator characters, or pieces between occurrences of a delimiter
// string) and its phrases (sentences ending in "!", "." or "?"), with a movable read
// position, optional quoting, and helpers that count chunks, find a chunk by number or by
// word and strip separators from a string. Pure: it shows nothing and throws nothing.
//
// Positions are 1-based and count bytes of the text (single-byte text, as the discs'
// Windows-1252 strings are). CharPos 0 means the parse has reached the end; a further
// request starts again at 1, so a consumer stops on EndOfParse(), not on an empty result.
//
// Errors are returned, never shown: SetParseMode answers CParserErrore::ModoNonValido for
// a mode outside 0..4 (TestoErrore gives its text, "Invalid Parse Mode") and keeps the
// mode it had. Values the setters cannot take (a CharPos below 1, a negative CharEnd) are
// ignored. Counters are 32-bit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vek {

enum class CParserErrore { Nessuno, ModoNonValido };

class CParser {
public:
    // The default separators: ! , ; . : ? " - space ( ) [ ] tab CR LF.
    static const std::string kSepsIniziali;

    static const char* TestoErrore(CParserErrore errore);

    std::int32_t CharPos() const { return m_char_pos; }
    // A value past the text stores the text's length; a value below 1 is ignored.
    void SetCharPos(std::int32_t value);
    std::int32_t CharEnd() const { return m_char_end; }
    // Negative values are ignored; a value reaching past the text is cut at its end,
    // counted from CharPos.
    void SetCharEnd(std::int32_t value);
    bool SkipPunc() const { return m_skip_punc; }
    void SetSkipPunc(bool on) { m_skip_punc = on; }
    const std::string& Seps() const { return m_seps; }
    void SetSeps(std::string seps) { m_seps = std::move(seps); }
    // Stored and returned only.
    const std::string& PhraseSep() const { return m_phrase_sep; }
    void SetPhraseSep(std::string seps) { m_phrase_sep = std::move(seps); }
    const std::string& TextToParse() const { return m_text; }
    // Sets the text, its length, CharPos 1 and CharEnd to the length.
    void SetTextToParse(std::string text);
    bool EndOfParse() const { return m_char_pos == 0 || TextLen() == 0; }
    // 0: word chunks, the separators after a chunk consumed with it; 1: word chunks, the
    // request stopping on the separator after the chunk; 2: delimiter chunks, Seps being
    // one delimiter. 3 and 4 are presets: Seps without brackets, or CR LF, with mode 0.
    double ParseMode() const { return m_parse_mode; }
    CParserErrore SetParseMode(double mode);
    bool QuoteMode() const { return m_quote_mode; }
    void SetQuoteMode(bool on) { m_quote_mode = on; }
    const std::string& QuoteChar() const { return m_quote_char; }
    void SetQuoteChar(std::string quote) { m_quote_char = std::move(quote); }
    std::int32_t TextLen() const { return static_cast<std::int32_t>(m_text.size()); }
    std::int32_t LastChunkPos() const { return m_last_chunk_pos; }

    void Rewind() { m_char_pos = 1; }
    // The next chunk; "" when there is none (mode 2: what GetChunk2 gives).
    std::string GetChunk();
    // The next delimiter chunk, or nothing when there is none.
    std::optional<std::string> GetChunk2();
    // Back to where the last chunk, phrase or space skip started.
    void UngetChunk() { m_char_pos = m_last_chunk_pos; }
    // The next phrase with its end character and the blanks and line breaks after it.
    std::string GetPhrase();
    // `text` without separators and quotes.
    std::string PurgePunc(std::string_view text) const;
    // The number, counted from the current position, of the first chunk equal to `word`
    // once purged, ignoring case; 0 when none. CharPos and SkipPunc are kept.
    std::int32_t GetChunkIndex(std::string_view word);
    // The purged chunk number `number`, counted from the beginning; "" when none.
    std::string GetChunkAtPos(std::int32_t number);
    // The number of requests from the current position to the end of the text.
    std::int32_t GetChunkCount();
    // Moves CharPos past blanks.
    void SkipSpaces();

private:
    char At(std::int32_t pos) const { return m_text[static_cast<std::size_t>(pos - 1)]; }
    bool IsSep(char c) const { return m_seps.find(c) != std::string::npos; }
    bool IsQuote(char c) const { return m_quote_mode && m_quote_char.size() == 1 && c == m_quote_char[0]; }
    bool IsQuoteChar(char c) const { return m_quote_char.size() == 1 && c == m_quote_char[0]; }
    bool IsPlainSep(char c) const { return IsSep(c) && !IsQuote(c); }
    bool IsDelimiter(std::int32_t pos) const;
    bool PhraseContinues(std::int32_t i) const;
    std::string Sub(std::int32_t start, std::int32_t length) const;

    std::int32_t m_char_pos = 1;
    std::int32_t m_char_end = 0;
    bool m_skip_punc = false;
    std::string m_seps = kSepsIniziali;
    std::string m_phrase_sep = "!.? \r\n";
    std::string m_text;
    double m_parse_mode = 0;
    bool m_quote_mode = false;
    std::string m_quote_char = "\"";
    std::int32_t m_last_chunk_pos = 0;
};

}  // namespace vek
