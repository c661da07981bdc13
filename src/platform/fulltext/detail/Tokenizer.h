// The index's tokenizer, the one place that says what a word is: SQLite's unicode61 with
// diacritics removed. The index is created with it, and the search text and the colouring
// of search words cut and fold their text through the very same tokenizer.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vek::fulltext::detail {

inline constexpr const char* kTokenizerName = "unicode61";
inline constexpr std::array<const char*, 2> kTokenizerArguments = {"remove_diacritics", "2"};

// The table option that creates an index with this tokenizer:
// "tokenize='unicode61 remove_diacritics 2'".
std::string TokenizeOption();

// Calls `token(context, folded, begin, end)` for each word of `utf8`, in order, with its
// folded form and its byte range in the text. False, with nothing called, when the
// tokenizer cannot be had (SQLite without FTS5) or the text is 2 GB or more. Keeps one
// tokenizer per thread.
using TokenSink = void (*)(void* context, std::string_view folded, std::size_t begin, std::size_t end);
bool Tokenize(std::string_view utf8, TokenSink token, void* context);

// The same with any callable taking (folded, begin, end).
template <typename F>
bool Tokenize(std::string_view utf8, F&& token) {
    return Tokenize(
        utf8,
        [](void* context, std::string_view folded, std::size_t begin, std::size_t end) {
            (*static_cast<F*>(context))(folded, begin, end);
        },
        &token);
}

}  // namespace vek::fulltext::detail
