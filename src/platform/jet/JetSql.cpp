// Translation of Jet SQL to SQLite SQL. SQLite already reads most of Jet's dialect
// (nested join parentheses, brackets, "Is Not Null"); what differs is rewritten here
// token by token, keeping the caller's spacing so result column names stay readable.
#include "platform/jet/detail/JetSql.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/jet/JetErrors.h"
#include "platform/jet/Value.h"
#include "platform/jet/detail/VbSqlFunctions.h"

namespace vek::jet::detail {
namespace {

// Turns Jet SQL into SQLite SQL by splitting it into tokens, editing the token list in passes and
// joining it again. TranslateSql handles whole statements: parentheses are checked first because
// later passes count depth, then names, single words, TOP and & chains are rewritten in that
// order. TranslateCriteria handles a bare condition and replaces field names with numbered
// parameters, returning the ordinals to bind. Malformed input ends in a VbError.
enum class Tok { Word, Bracket, String, Number, Param, Punct };

// text and name are separate so that one pass can change the output spelling while later passes
// still compare the original name with keywords. Tokens made by a pass may hold a whole SQL
// fragment in text; depth counting then sees them as one unit.
struct Token {
    Tok kind;
    std::string text;   // what goes into the output
    std::string name;   // Word/Bracket: the bare name
    std::string space;  // whitespace before it in the input
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Bytes from 0x80 up count as letters, so the bytes of an accented UTF-8 letter stay inside one
// word.
bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// Builds an SQLite string literal, doubling each single quote: L'Aquila becomes 'L''Aquila'.
std::string SqlString(std::string_view content) {
    std::string out = "'";
    for (char c : content) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// "#m/d/yyyy#", "#yyyy-mm-dd#", either with an optional "h:mm[:ss] [AM|PM]".
std::optional<double> ParseDateLiteral(std::string_view s) {
    int a = 0, b = 0, c = 0, h = 0, mi = 0, se = 0;
    char sep1 = 0, sep2 = 0;
    std::string text(s);
    int consumed = 0;
    // %n stores how many characters were read but does not count towards the result, so five
    // conversions mean a complete date. The time is parsed from that offset on.
    if (std::sscanf(text.c_str(), " %d%c%d%c%d%n", &a, &sep1, &b, &sep2, &c, &consumed) != 5) return std::nullopt;
    if (sep1 != sep2 || (sep1 != '/' && sep1 != '-')) return std::nullopt;
    int year, month, day;
    // A first number above 31 cannot be a month or a day, so it is the year: 1998-03-15. Otherwise
    // the order is month, day, year, whichever separator is used.
    if (a > 31) {
        year = a, month = b, day = c;
    } else {
        month = a, day = b, year = c;
        // Two-digit years split at 30: 29 becomes 2029 and 30 becomes 1930.
        if (year < 100) year += year < 30 ? 2000 : 1900;
    }
    std::string rest = text.substr(static_cast<std::size_t>(consumed));
    int used = 0;
    if (std::sscanf(rest.c_str(), " %d:%d%n", &h, &mi, &used) == 2) {
        rest = rest.substr(static_cast<std::size_t>(used));
        // Seconds are optional. When they are absent the scan fails, se stays 0 and rest keeps
        // whatever follows the minutes.
        if (std::sscanf(rest.c_str(), ":%d%n", &se, &used) == 1) rest = rest.substr(static_cast<std::size_t>(used));
        std::size_t p = rest.find_first_not_of(' ');
        if (p != std::string::npos) {
            std::string ampm = rest.substr(p);
            // On the 12-hour clock 1:05 PM becomes 13:05, 12:30 PM stays 12:30 and 12:30 AM
            // becomes 0:30. Other text after the time rejects the whole literal.
            if (EqualsNoCase(ampm, "PM")) {
                if (h < 12) h += 12;
            } else if (EqualsNoCase(ampm, "AM")) {
                if (h == 12) h = 0;
            } else {
                return std::nullopt;
            }
        }
    } else if (rest.find_first_not_of(' ') != std::string::npos) {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 100 || year > 9999 || h > 23 ||
        mi > 59 || se > 59)
        return std::nullopt;
    const CivilTime t{year, month, day, h, mi, se};
    const OleDate d = ToOleDate(t);
    // The day is compared after a round trip through the serial date, because the range test above
    // lets days up to 31 through for every month.
    if (FromOleDate(d).day != day) return std::nullopt;  // 31 April and the like
    return d.days;
}

[[noreturn]] void Fail(int number, const std::string& what) { throw VbError(number, "DAO.Database", what); }

// Cuts the input into tokens, raising syntax_error for an unclosed string, bracket or date. Quoted
// text is consumed whole, so a ?, ; or & inside it is never taken for a placeholder, terminator or
// operator. had_terminator tells the caller whether a semicolon ended the text.
std::vector<Token> Tokenize(std::string_view in, int syntax_error, bool& had_terminator) {
    std::vector<Token> out;
    std::size_t i = 0;
    had_terminator = false;
    while (true) {
        const std::size_t ws = i;
        while (i < in.size() && std::isspace(static_cast<unsigned char>(in[i]))) ++i;
        std::string space(in.substr(ws, i - ws));
        // Whitespace at the very end has no token to belong to and is dropped here.
        if (i >= in.size()) break;
        const auto c = static_cast<unsigned char>(in[i]);
        Token t{Tok::Punct, "", "", std::move(space)};
        // Jet accepts either quote for strings, but SQLite reads double quotes as an identifier,
        // so both forms leave as single-quoted literals. A doubled delimiter stands for one:
        // "a""b" has the content a"b.
        if (c == '\'' || c == '"') {
            std::string content;
            std::size_t j = i + 1;
            bool closed = false;
            while (j < in.size()) {
                if (static_cast<unsigned char>(in[j]) == c) {
                    if (j + 1 < in.size() && static_cast<unsigned char>(in[j + 1]) == c) {
                        content += static_cast<char>(c);
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                content += in[j++];
            }
            if (!closed) Fail(syntax_error, "Errore di sintassi nella stringa dell'espressione della query.");
            t.kind = Tok::String;
            t.text = SqlString(content);
            t.name = content;
            i = j + 1;
        } else if (c == '[') {
            // The name runs to the first ], so a bracketed name cannot itself contain one.
            const std::size_t end = in.find(']', i + 1);
            if (end == std::string_view::npos) Fail(syntax_error, "Parentesi quadre non bilanciate nella query.");
            t.kind = Tok::Bracket;
            t.name = std::string(in.substr(i + 1, end - i - 1));
            t.text = QuoteIdentifier(t.name);
            i = end + 1;
        } else if (c == '#') {
            const std::size_t end = in.find('#', i + 1);
            if (end == std::string_view::npos) Fail(syntax_error, "Data non chiusa da # nella query.");
            const auto d = ParseDateLiteral(in.substr(i + 1, end - i - 1));
            if (!d) Fail(syntax_error, "Errore di sintassi nella data dell'espressione della query.");
            char buf[40];
            // 17 significant digits are enough to recover a double exactly, so the time part
            // survives. #3/15/1998 12:00# becomes 35869.5.
            std::snprintf(buf, sizeof buf, "%.17g", *d);
            t.kind = Tok::Number;
            t.text = buf;
            i = end + 1;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < in.size() && std::isdigit(static_cast<unsigned char>(in[i + 1])) &&
                                       (out.empty() || out.back().kind == Tok::Punct))) {
            std::size_t j = i;
            while (j < in.size() && (std::isdigit(static_cast<unsigned char>(in[j])) || in[j] == '.')) ++j;
            // The exponent is taken only if a digit follows it: "1e5" and "1e-5" are one number,
            // while in "1e" the letter is left for the next token.
            if (j < in.size() && (in[j] == 'e' || in[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < in.size() && (in[k] == '+' || in[k] == '-')) ++k;
                if (k < in.size() && std::isdigit(static_cast<unsigned char>(in[k]))) {
                    j = k;
                    while (j < in.size() && std::isdigit(static_cast<unsigned char>(in[j]))) ++j;
                }
            }
            t.kind = Tok::Number;
            t.text = std::string(in.substr(i, j - i));
            i = j;
        } else if (IsWordStart(c)) {
            std::size_t j = i;
            while (j < in.size() && IsWordChar(static_cast<unsigned char>(in[j]))) ++j;
            t.kind = Tok::Word;
            t.name = std::string(in.substr(i, j - i));
            t.text = t.name;
            i = j;
        } else if (c == '?') {
            t.kind = Tok::Param;
            t.text = "?";
            ++i;
        } else if (c == ';') {
            std::size_t j = i;
            while (j < in.size() && (in[j] == ';' || std::isspace(static_cast<unsigned char>(in[j])))) ++j;
            // Further semicolons and blanks are allowed after the first, but a second statement is
            // not: "SELECT 1; SELECT 2" raises 3142.
            if (j < in.size()) Fail(err::kTrailingCharacters, "Sono stati trovati caratteri dopo la fine dell'istruzione SQL.");
            had_terminator = true;
            break;
        } else {
            std::size_t len = 1;
            if (i + 1 < in.size()) {
                const char n = in[i + 1];
                // Two-character operators become one token, so operand searches compare them whole
                // with their boundary list.
                if ((c == '<' && (n == '>' || n == '=')) || (c == '>' && n == '=') || (c == '!' && n == '='))
                    len = 2;
            }
            t.text = std::string(in.substr(i, len));
            i += len;
        }
        out.push_back(std::move(t));
    }
    return out;
}


// Tells where an operand of & ends: at a comparison, a comma, another & or a keyword. Arithmetic
// signs are absent on purpose, which makes & bind looser than they do: a + b & c joins a + b with
// c.
bool IsOperandBoundary(const Token& t) {
    if (t.kind == Tok::Punct) {
        static const char* const kOps[] = {",", "=", "<>", "<", ">", "<=", ">=", "&", "!="};
        for (const char* op : kOps)
            if (t.text == op) return true;
        return false;
    }
    if (t.kind != Tok::Word) return false;
    static const char* const kWords[] = {"AND", "OR", "NOT", "XOR", "LIKE", "IS", "BETWEEN", "IN",
                                         "SELECT", "FROM", "WHERE", "ON", "AS", "THEN", "ELSE",
                                         "WHEN", "HAVING", "BY", "SET", "VALUES", "DISTINCT",
                                         "ORDER", "GROUP", "UNION", "CASE", "END", "JOIN", "ASC",
                                         "DESC", "EQV", "IMP"};
    for (const char* w : kWords)
        if (EqualsNoCase(t.name, w)) return true;
    return false;
}

// First token of the operand that ends just before `i`.
std::size_t OperandStart(const std::vector<Token>& t, std::size_t i) {
    int depth = 0;
    std::size_t j = i;
    while (j > 0) {
        const Token& k = t[j - 1];
        // Walking backwards, a closing parenthesis opens a nested group. Boundaries inside the
        // group are ignored, so in "f(a, b) & c" the operand reaches back to f. An opening one at
        // depth 0 encloses the operand and ends it.
        if (k.kind == Tok::Punct && k.text == ")") ++depth;
        else if (k.kind == Tok::Punct && k.text == "(") {
            if (depth == 0) break;
            --depth;
        } else if (depth == 0 && IsOperandBoundary(k)) break;
        --j;
    }
    return j;
}

// One past the last token of the operand that starts at `i`.
std::size_t OperandEnd(const std::vector<Token>& t, std::size_t i) {
    int depth = 0;
    std::size_t j = i;
    while (j < t.size()) {
        const Token& k = t[j];
        if (k.kind == Tok::Punct && k.text == "(") ++depth;
        else if (k.kind == Tok::Punct && k.text == ")") {
            if (depth == 0) break;
            --depth;
        } else if (depth == 0 && j > i && IsOperandBoundary(k)) break;
        ++j;
    }
    return j;
}

// a & b & c  ->  jet_cat(a, b, c): Null counts as "" and "&" binds looser than "+".
void RewriteConcatenation(std::vector<Token>& t, int syntax_error) {
    // Each pass replaces the leftmost & and the chain that follows it, so the number of & tokens
    // falls every time. Chains nested inside an operand are copied unchanged and found by a later
    // pass: a & (b & c) ends as jet_cat(a, (jet_cat(b, c))).
    for (std::size_t guard = 0; guard < t.size() + 1; ++guard) {
        std::size_t amp = 0;
        while (amp < t.size() && !(t[amp].kind == Tok::Punct && t[amp].text == "&")) ++amp;
        if (amp == t.size()) return;
        const std::size_t start = OperandStart(t, amp);
        if (start == amp) Fail(syntax_error, "Operando mancante prima di & nella query.");
        std::vector<std::pair<std::size_t, std::size_t>> operands{{start, amp}};
        std::size_t pos = amp;
        // Gathers the whole chain into one call: OperandEnd stops at the next &, which carries the
        // loop on, or at another boundary, which ends it.
        while (pos < t.size() && t[pos].kind == Tok::Punct && t[pos].text == "&") {
            const std::size_t end = OperandEnd(t, pos + 1);
            if (end == pos + 1) Fail(syntax_error, "Operando mancante dopo & nella query.");
            operands.emplace_back(pos + 1, end);
            pos = end;
        }
        std::vector<Token> call;
        // The call takes over the spacing of the first operand, so the text before it keeps its
        // distance.
        call.push_back({Tok::Word, "jet_cat", "jet_cat", t[start].space});
        call.push_back({Tok::Punct, "(", "", ""});
        for (std::size_t k = 0; k < operands.size(); ++k) {
            if (k) call.push_back({Tok::Punct, ",", "", ""});
            for (std::size_t m = operands[k].first; m < operands[k].second; ++m) {
                Token tok = t[m];
                if (m == operands[k].first) tok.space = k ? " " : "";
                call.push_back(std::move(tok));
            }
        }
        call.push_back({Tok::Punct, ")", "", ""});
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(start), t.begin() + static_cast<std::ptrdiff_t>(pos));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(start), call.begin(), call.end());
    }
}

bool IsWord(const Token& t, const char* word) { return t.kind == Tok::Word && EqualsNoCase(t.name, word); }
bool IsPunct(const Token& t, const char* text) { return t.kind == Tok::Punct && t.text == text; }

// Whether a value may stand at `i`: after an operator, an opening parenthesis, a comma
// or a word that an expression follows. "On" after a table name is the join's ON.
bool AtValuePosition(const std::vector<Token>& t, std::size_t i) {
    if (i == 0) return true;
    const Token& p = t[i - 1];
    // A value cannot directly follow a closing parenthesis or the dot of a qualified name; other
    // punctuation, such as = or a comma, may precede one.
    if (p.kind == Tok::Punct) return p.text != ")" && p.text != ".";
    static const char* const kBefore[] = {"AND", "OR", "NOT", "XOR", "EQV", "IMP", "SELECT", "WHERE", "HAVING",
                                          "THEN", "ELSE", "WHEN", "BETWEEN", "DISTINCT"};
    for (const char* w : kBefore)
        if (IsWord(p, w)) return true;
    return false;
}

void RewriteWords(std::vector<Token>& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Tok::Word) continue;
        const bool after_dot = i > 0 && IsPunct(t[i - 1], ".");
        const bool before_call = i + 1 < t.size() && IsPunct(t[i + 1], "(");
        const bool before_dot = i + 1 < t.size() && IsPunct(t[i + 1], ".");
        // A word beside a dot is part of a qualified name, so a column called Yes or Mod survives
        // in T.Yes.
        if (after_dot || before_dot) continue;
        if (before_call) {
            // Jet's expression functions go by the names the connection registers them under.
            if (auto sql = SqlNameOfJetFunction(t[i].name)) t[i].text = *sql;
            continue;
        }
        // Jet stores True as -1, so the literal must be -1 for comparisons with stored values to
        // match.
        if (EqualsNoCase(t[i].name, "True")) t[i] = {Tok::Number, "-1", "", t[i].space};
        else if (EqualsNoCase(t[i].name, "False")) t[i] = {Tok::Number, "0", "", t[i].space};
        else if ((EqualsNoCase(t[i].name, "Yes") || EqualsNoCase(t[i].name, "On")) && AtValuePosition(t, i))
            t[i] = {Tok::Number, "-1", "", t[i].space};
        else if ((EqualsNoCase(t[i].name, "No") || EqualsNoCase(t[i].name, "Off")) && AtValuePosition(t, i))
            t[i] = {Tok::Number, "0", "", t[i].space};
        else if (EqualsNoCase(t[i].name, "Mod")) t[i] = {Tok::Punct, "%", "", t[i].space};
        // Rows of a select are whole rows already; DISTINCTROW then means DISTINCT.
        else if (EqualsNoCase(t[i].name, "DistinctRow")) t[i] = {Tok::Word, "DISTINCT", "DISTINCT", t[i].space};
    }
}

// One past the last token of the select that starts at `select`: the closing parenthesis
// of a subquery or the end of the statement.
std::size_t SelectEnd(const std::vector<Token>& t, std::size_t select) {
    int depth = 0;
    for (std::size_t j = select + 1; j < t.size(); ++j) {
        if (IsPunct(t[j], "(")) ++depth;
        else if (IsPunct(t[j], ")") && --depth < 0) return j;
    }
    return t.size();
}

// "SELECT [DISTINCT] TOP n [PERCENT] ..." keeps its first n rows (or n per cent of them,
// rounded up) in its own order: the TOP goes, a LIMIT closes that select. Inner selects
// come first, so an outer copy already holds their limits.
void RewriteTop(std::vector<Token>& t, int syntax_error) {
    // Going from the last token to the first keeps i valid, since each edit happens after the
    // select at i.
    for (std::size_t i = t.size(); i-- > 0;) {
        if (!IsWord(t[i], "SELECT")) continue;
        std::size_t top = i + 1;
        while (top < t.size() && (IsWord(t[top], "DISTINCT") || IsWord(t[top], "ALL"))) ++top;
        // TOP counts as the clause only directly before a number, so a column named Top is left
        // alone.
        if (top + 1 >= t.size() || !IsWord(t[top], "TOP") || t[top + 1].kind != Tok::Number) continue;
        const bool percent = top + 2 < t.size() && IsWord(t[top + 2], "PERCENT");
        const std::string count = t[top + 1].text;
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(top), t.begin() + static_cast<std::ptrdiff_t>(top + (percent ? 3 : 2)));
        // Computed after the erase, which has moved the end of the select by two or three tokens.
        const std::size_t end = SelectEnd(t, i);
        // A LIMIT after a UNION would apply to the combined rows instead of one select, and a
        // second LIMIT is not valid, so these forms are refused.
        for (std::size_t j = i; j < end; ++j)
            if (IsWord(t[j], "UNION") || IsWord(t[j], "LIMIT"))
                Fail(syntax_error, "TOP non ammesso in questa forma di query.");
        std::vector<Token> limit{{Tok::Word, "LIMIT", "LIMIT", " "}};
        // For a plain count, SELECT TOP 5 * FROM T ORDER BY x becomes SELECT * FROM T ORDER BY x
        // LIMIT 5.
        if (!percent) {
            limit.push_back({Tok::Number, count, "", " "});
        } else {
            // SQLite has no percentage limit, so the select is repeated inside a count. The cast
            // cuts p down and the comparison adds 1 if a fraction was lost: 25 per cent of 7 rows
            // is 1.75 and gives 2, of 8 rows exactly 2. Dividing by 100.0 keeps that fraction.
            limit.push_back({Tok::Punct, "(SELECT CAST(p AS INTEGER) + (p > CAST(p AS INTEGER)) FROM (SELECT count(*) * " +
                                             count + " / 100.0 AS p FROM (", "", ""});
            limit.insert(limit.end(), t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(end));
            limit.push_back({Tok::Punct, ")))", "", ""});
        }
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(end), limit.begin(), limit.end());
    }
}

// Names SQLite would not match by itself (other capitals of accented letters) take
// their stored spelling.
void ResolveNames(std::vector<Token>& t, const NameResolver& resolve) {
    if (!resolve) return;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Tok::Bracket && t[i].kind != Tok::Word) continue;
        // A word before a parenthesis is a function or a keyword such as IN, not a stored name.
        if (t[i].kind == Tok::Word && i + 1 < t.size() && IsPunct(t[i + 1], "(")) continue;
        // SQLite ignores case for ASCII letters by itself, so pure ASCII names need no lookup.
        if (std::all_of(t[i].name.begin(), t[i].name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            continue;
        // name keeps the caller's spelling; only the output changes.
        if (auto stored = resolve(t[i].name)) t[i].text = QuoteIdentifier(*stored);
    }
}

void CheckParentheses(const std::vector<Token>& t, int syntax_error) {
    int depth = 0;
    for (const Token& k : t) {
        if (k.kind != Tok::Punct) continue;
        if (k.text == "(") ++depth;
        // Stopping at -1 leaves depth nonzero and so reports ")(", which would otherwise add up to
        // 0 and pass.
        if (k.text == ")" && --depth < 0) break;
    }
    if (depth != 0) Fail(syntax_error, "Parentesi non bilanciate nella query.");
}

std::string Join(const std::vector<Token>& t) {
    std::string out;
    for (const Token& k : t) out += k.space + k.text;
    return out;
}

}  // namespace

// Wraps a name in double quotes and doubles any it contains, so blanks, keywords and quotes in it
// remain part of one identifier.
std::string QuoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

TranslatedSql TranslateSql(std::string_view jet_sql, const NameResolver& resolve) {
    bool terminated = false;
    std::vector<Token> t = Tokenize(jet_sql, err::kSyntaxError, terminated);
    if (t.empty()) Fail(err::kSyntaxError, "Istruzione SQL non valida.");
    CheckParentheses(t, err::kSyntaxError);
    ResolveNames(t, resolve);
    // Must come before RewriteTop, which knows DISTINCT but not DISTINCTROW.
    RewriteWords(t);
    // Must come before the & pass: in SELECT TOP 5 a & b the first operand reaches back to SELECT
    // and would otherwise take TOP 5 into the call.
    RewriteTop(t, err::kSyntaxError);
    RewriteConcatenation(t, err::kSyntaxError);
    TranslatedSql out;
    for (const Token& k : t)
        if (k.kind == Tok::Param) ++out.parameters;
    out.sql = Join(t);
    return out;
}

TranslatedCriteria TranslateCriteria(std::string_view criteria,
                                     const std::function<int(const std::string&)>& resolve) {
    bool terminated = false;
    std::vector<Token> t = Tokenize(criteria, err::kSyntaxErrorInExpression, terminated);
    // A criterion is a fragment, not a statement, so even a single closing semicolon is an error
    // here.
    if (t.empty() || terminated) Fail(err::kSyntaxErrorInExpression, "Errore di sintassi nell'espressione.");
    CheckParentheses(t, err::kSyntaxErrorInExpression);
    // Runs before the field lookup, so True or Yes is already a number and is not looked up as a
    // field.
    RewriteWords(t);
    TranslatedCriteria out;
    // The placeholders must be counted before the loop below, because field numbers start after
    // them.
    for (const Token& k : t)
        if (k.kind == Tok::Param) ++out.parameters;
    std::vector<Token> r;
    static const char* const kKeywords[] = {"AND", "OR", "NOT", "XOR", "LIKE", "IS", "NULL",
                                            "BETWEEN", "IN", "EQV", "IMP", "ESCAPE"};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool name_start = t[i].kind == Tok::Bracket || t[i].kind == Tok::Word;
        bool keyword = false;
        if (t[i].kind == Tok::Word)
            for (const char* w : kKeywords)
                if (EqualsNoCase(t[i].name, w)) keyword = true;
        const bool call = i + 1 < t.size() && t[i + 1].kind == Tok::Punct && t[i + 1].text == "(";
        // Operators, literals, keywords and function names pass through unchanged. A bracketed
        // name is looked up even before a parenthesis or when it spells a keyword.
        if (!name_start || keyword || (call && t[i].kind == Tok::Word)) {
            r.push_back(t[i]);
            continue;
        }
        std::string name = t[i].name;
        std::size_t j = i;
        // Joins T.Campo or [T].[Campo] into one name, provided no blanks surround the dots. j ends
        // on the last part, and the outer loop continues from there.
        while (j + 2 < t.size() && t[j + 1].kind == Tok::Punct && t[j + 1].text == "." &&
               (t[j + 2].kind == Tok::Word || t[j + 2].kind == Tok::Bracket) && t[j + 1].space.empty() &&
               t[j + 2].space.empty()) {
            name += "." + t[j + 2].name;
            j += 2;
        }
        int ordinal = resolve(name);
        if (ordinal < 0) {
            const std::size_t dot = name.rfind('.');
            // If the qualified name is unknown, the part after the last dot is tried alone, so
            // T.Campo can match a field called Campo.
            if (dot != std::string::npos) ordinal = resolve(name.substr(dot + 1));
        }
        if (ordinal < 0)
            Fail(err::kUnknownFieldInExpression, "Il nome '" + name + "' non è un nome di campo o un'espressione valida.");
        // Each occurrence gets its own entry and number, even for a repeated field. With one "?"
        // in the text, Nome = ? AND Eta > 5 becomes (?2 COLLATE JET) = ?1 AND (?3 COLLATE JET) >
        // 5; fields holds the ordinals of Nome and Eta in that order.
        out.fields.push_back(ordinal);
        const int number = out.parameters + static_cast<int>(out.fields.size());
        r.push_back({Tok::Punct, "(?" + std::to_string(number) + " COLLATE JET)", "", t[i].space});
        i = j;
    }
    // The caller's "?" become ?1..?n so the field parameters can follow them.
    int next = 0;
    for (Token& k : r)
        if (k.kind == Tok::Param) k.text = "?" + std::to_string(++next);
    // Run last, so an operand already contains its field parameter as a single token, and the
    // numbers stay tied to the right values.
    RewriteConcatenation(r, err::kSyntaxErrorInExpression);
    out.expression = Join(r);
    return out;
}

}  // namespace vek::jet::detail
