// The engine's dialect: the statements a database object accepts, and the search
// condition after CONTAINS turned into an FTS5 MATCH expression of quoted terms only, so
// no text typed by the user is ever read as FTS5 or SQL syntax.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace vek::fulltext::detail {

inline constexpr std::size_t kMaxConditionBytes = 4096;
inline constexpr int kMaxWords = 64;
inline constexpr std::size_t kMinPrefixLetters = 3;

struct Failure {
    std::string sql_state;
    std::string text;
};

struct Statement {
    enum class Kind { Set, Count, Rows };
    Kind kind = Kind::Set;
    std::string option;     // Set: the option's name, upper case
    std::string value;      // Set: the rest of the statement, trimmed
    int table = 0;          // Count, Rows: n of "Vekcd<n>"
    std::string condition;  // Count, Rows: the text between the quotes, apostrophes un-doubled
};

std::variant<Statement, Failure> ParseStatement(std::string_view sql);

// The MATCH expression for a condition, e.g. "citta" "dell arte"* , its words read by the
// one word rule (Words.h); empty when the condition names no word, which matches nothing.
std::variant<std::string, Failure> MatchExpression(std::string_view condition);

// ASCII letters compared without regard to case, as names are in statements. Inline: a
// result set compares a column's name on every value it gives.
inline bool SameLetters(std::string_view a, std::string_view b) {
    // ASCII letters only, whatever the locale: names and keywords are ASCII.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace vek::fulltext::detail
