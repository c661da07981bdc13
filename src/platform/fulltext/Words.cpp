// The words of a text and the word characters, as the index's tokenizer cuts them from the
// text in normalization form C.
#include "platform/fulltext/Words.h"

#include "platform/fulltext/detail/Normalize.h"
#include "platform/fulltext/detail/Tokenizer.h"

namespace vek::fulltext {

namespace {

std::size_t SequenceLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

}  // namespace

std::optional<std::vector<Word>> WordsOf(std::u32string_view text) {
    const detail::Normalized normal = detail::Normalize(text);
    std::vector<Word> words;
    // The tokens come in order: one walk turns their byte offsets into characters.
    std::size_t byte = 0, character = 0;
    const auto walk_to = [&](std::size_t to) {
        while (byte < to) {
            byte += SequenceLength(static_cast<unsigned char>(normal.utf8[byte]));
            ++character;
        }
        return character;
    };
    const bool cut = detail::Tokenize(normal.utf8, [&](std::string_view folded, std::size_t begin, std::size_t end) {
        Word word;
        word.begin = walk_to(begin);
        word.end = walk_to(end);
        if (!normal.from.empty()) {
            word.begin = normal.from[word.begin].first;
            word.end = normal.from[word.end - 1].second;
        }
        word.folded = folded;
        words.push_back(std::move(word));
    });
    if (!cut) return std::nullopt;
    return words;
}

bool IsWordCharacter(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const std::optional<std::vector<Word>> words = WordsOf(std::u32string_view(&c, 1));
    return words && !words->empty();
}

}  // namespace vek::fulltext
