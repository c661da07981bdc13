// The statement reader and the search condition reader on arbitrary text: every answer
// is a statement or a state, and a MATCH expression holds only quoted terms; and the words
// of any text, as the highlighter cuts them, lie in order within it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/Utf8.h"
#include "platform/fulltext/Words.h"
#include "platform/fulltext/detail/Statement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vek::fulltext::detail;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto statement = ParseStatement(text);
    if (auto* st = std::get_if<Statement>(&statement); st && st->kind != Statement::Kind::Set) MatchExpression(st->condition);
    auto match = MatchExpression(text);
    if (auto* expression = std::get_if<std::string>(&match)) {
        // Terms are '"' word '"' with an optional '*', separated by single blanks; a text
        // of no words gives none.
        bool inside = false;
        for (char c : *expression) {
            if (c == '"') inside = !inside;
            else if (!inside && c != ' ' && c != '*') std::abort();
        }
        if (inside) std::abort();
    }
    // Any code points, unpaired surrogates and values past U+10FFFF among them.
    std::u32string chars;
    for (std::size_t i = 0; i + 3 < size; i += 3)
        chars.push_back(static_cast<char32_t>(data[i]) << 16 | static_cast<char32_t>(data[i + 1]) << 8 | data[i + 2]);
    for (std::size_t i = 0; i < size;) {
        if (auto c = vek::text::DecodeUtf8At(text, i)) chars.push_back(*c);
        else chars.push_back(static_cast<unsigned char>(text[i++]));
    }
    if (auto words = vek::fulltext::WordsOf(chars)) {
        std::size_t last = 0;
        for (const auto& w : *words) {
            if (w.begin < last || w.end <= w.begin || w.end > chars.size() || w.folded.empty()) std::abort();
            last = w.begin;
        }
    }
    return 0;
}
