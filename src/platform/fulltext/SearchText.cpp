// Reading a search text into terms: blanks, quotes, final stars and operator words, the
// words themselves cut by the index's tokenizer.
#include <algorithm>
#include <array>

#include "platform/fulltext/Words.h"
#include "platform/fulltext/detail/Tokenizer.h"

namespace vek::fulltext {

namespace {

// The blank at `at` and its length in bytes, or 0. The text is UTF-8.
std::size_t BlankAt(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
    return text.substr(at, 2) == "\xC2\xA0" ? 2 : 0;
}

bool IsOperatorName(std::string_view word) {
    static constexpr std::array<std::string_view, 4> kOperators = {"and", "or", "not", "near"};
    for (std::string_view op : kOperators) {
        if (word.size() != op.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < op.size(); ++i) {
            const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
            same = same && c == op[i];
        }
        if (same) return true;
    }
    return false;
}

struct Item {
    SearchTerm term;
    bool operator_word = false;
};

// The words of `piece` into `term`; false when the tokenizer cannot be had.
bool AddWords(std::string_view piece, SearchTerm& term) {
    return detail::Tokenize(piece, [&](std::string_view folded, std::size_t begin, std::size_t end) {
        term.words.emplace_back(piece.substr(begin, end - begin));
        term.folded.emplace_back(folded);
    });
}

}  // namespace

std::optional<SearchText> ReadSearchText(std::string_view utf8) {
    const std::string text = ToNfc(utf8);
    SearchText out;
    std::vector<Item> items;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t blank = BlankAt(text, i)) {
            i += blank;
            continue;
        }
        Item item;
        if (text[i] == '"') {
            std::size_t close = text.find('"', i + 1);
            if (close == std::string::npos) {
                out.unclosed_quote = true;
                close = text.size();
            }
            if (!AddWords(std::string_view(text).substr(i + 1, close - i - 1), item.term)) return std::nullopt;
            i = close == text.size() ? close : close + 1;
            if (i < text.size() && text[i] == '*') {
                item.term.prefix = true;
                ++i;
            }
        } else {
            const std::size_t start = i;
            while (i < text.size() && !BlankAt(text, i) && text[i] != '"') ++i;
            const std::string_view word = std::string_view(text).substr(start, i - start);
            item.term.prefix = word.back() == '*';
            if (!AddWords(word, item.term)) return std::nullopt;
            item.operator_word = item.term.words.size() == 1 && !item.term.prefix && IsOperatorName(item.term.words[0]);
        }
        if (!item.term.words.empty()) items.push_back(std::move(item));
    }
    // Operator words between the first and the last term stand for nothing; the others are
    // words like any other.
    std::size_t first = items.size(), last = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (items[k].operator_word) continue;
        first = std::min(first, k);
        last = k;
    }
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (items[k].operator_word && first < k && k < last) continue;
        out.terms.push_back(std::move(items[k].term));
    }
    return out;
}

}  // namespace vek::fulltext
