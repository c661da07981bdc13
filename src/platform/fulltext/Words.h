// What a word is, for the index, the search text and the colouring of search words alike:
// the runs of text that the index's tokenizer (SQLite's unicode61, diacritics removed)
// cuts from the text in Unicode normalization form C; two words are the same word when
// the tokenizer folds them alike (letter case and accents do not count). Whatever cuts or
// compares words goes through here, so a word the index finds is one the search text
// names and one the highlighter colours. Everything runs on the caller's thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::fulltext {

// The text in normalization form C. A text whose characters all lie below U+0300 (every
// Windows-1252 text) is already, and comes back untouched; a byte that is not UTF-8
// becomes U+FFFD.
std::string ToNfc(std::string_view utf8);

// One word of a text.
struct Word {
    // Characters (code points) of the text as it was given, from `begin` up to `end`:
    // where normalising joined a combining sequence, the word covers the whole sequence.
    std::size_t begin = 0, end = 0;
    std::string folded;  // UTF-8, as the index keeps it
};

// The words of a text, in order; nullopt when the tokenizer cannot be had.
std::optional<std::vector<Word>> WordsOf(std::u32string_view text);

// Whether a character standing alone is a word.
bool IsWordCharacter(char32_t c);

// A search text read into terms. Blanks separate the words; a word's runs of word
// characters make one term, a phrase where there are several ("dell'arte",
// "rock-and-roll"), and a final "*" makes its last run a prefix. Between double quotes the
// words make one phrase ("..."* a phrase ending in a prefix). A word of no word characters
// is no term. A word that is AND, OR, NOT or NEAR alone, in any letter case, is an
// operator and no term when it stands between two terms; at the start or the end of the
// text, inside a longer word or between quotes it is a plain word. Operators have no
// effect of their own: every term must occur.
struct SearchTerm {
    std::vector<std::string> words;   // as typed, in normalization form C
    std::vector<std::string> folded;  // the same words as the index keeps them
    bool prefix = false;              // the last word begins the words it matches
};
struct SearchText {
    std::vector<SearchTerm> terms;
    bool unclosed_quote = false;  // the text's last phrase has no closing quote and runs to the end
};
// nullopt when the tokenizer cannot be had.
std::optional<SearchText> ReadSearchText(std::string_view utf8);

}  // namespace vek::fulltext
