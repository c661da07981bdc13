// The one place where Jet SQL becomes SQLite SQL: string and bracket quoting, #dates#,
// True/False/Yes/No/On/Off, "&", Mod, TOP, Jet's expression functions, and the check
// for unbalanced quoting. Criteria of FindFirst go
// through the same tokens, with field names turned into bound parameters.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::jet::detail {

struct TranslatedSql {
    std::string sql;
    int parameters = 0;  // the caller's "?" placeholders, in order
};

// The stored spelling of a table, query or field name, or nothing to leave it as written.
using NameResolver = std::function<std::optional<std::string>(const std::string&)>;

// Throws VbError 3075 for unbalanced quotes, brackets or #dates# and for a date it cannot
// read, 3142 for text after the closing ";". `resolve`, when given, is asked about every
// name holding letters beyond ASCII.
TranslatedSql TranslateSql(std::string_view jet_sql, const NameResolver& resolve = {});

struct TranslatedCriteria {
    std::string expression;   // an SQLite expression; ?1..?parameters are the caller's
    int parameters = 0;
    std::vector<int> fields;  // ?(parameters+1+i) takes field ordinal fields[i]
};

// `resolve` maps a field name as written ("Codice", "Tabella.Codice") to its ordinal, or
// -1; an unknown name raises 3070. Syntax errors raise 3077.
TranslatedCriteria TranslateCriteria(std::string_view criteria,
                                     const std::function<int(const std::string&)>& resolve);

// Wraps a name in double quotes for SQLite.
std::string QuoteIdentifier(std::string_view name);

}  // namespace vek::jet::detail
