// The statement reader and the search condition reader on arbitrary text: every answer
// is a statement or a state, and a MATCH expression holds only quoted terms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/fulltext/detail/Statement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vek::fulltext::detail;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto statement = ParseStatement(text);
    if (auto* st = std::get_if<Statement>(&statement); st && st->kind != Statement::Kind::Set) MatchExpression(st->condition);
    auto match = MatchExpression(text);
    if (auto* expression = std::get_if<std::string>(&match)) {
        // Terms are '"' word '"' with an optional '*', separated by single blanks.
        bool inside = false;
        for (char c : *expression) {
            if (c == '"') inside = !inside;
            else if (!inside && c != ' ' && c != '*') std::abort();
        }
        if (inside || expression->empty()) std::abort();
    }
    return 0;
}
