// Reading the engine's statements and search conditions.
#include "platform/fulltext/detail/Statement.h"

#include <array>
#include <cctype>
#include <vector>

#include "platform/base/Utf8.h"

namespace vek::fulltext::detail {

namespace {

constexpr const char* kSyntax = "37000";
constexpr const char* kTooGeneric = "80923";

Failure SyntaxError(std::string text) { return Failure{kSyntax, std::move(text)}; }

// The options the search window sends once before its first query.
constexpr std::array<std::string_view, 6> kOptions = {
    "SERVER_REPORT_TIME", "MAX_EXEC_TIME", "SHOW_MATCHES", "MAX_SEARCH_ROWS", "SEARCH_MEMORY_SIZE", "CHECH_TEXT_STATUS",
};

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A cursor over the statement text; every reader skips the blanks before what it reads.
class Cursor {
public:
    explicit Cursor(std::string_view s) : m_s(s) {}

    void SkipBlanks() {
        while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i]))) ++m_i;
    }
    bool AtEnd() {
        SkipBlanks();
        return m_i == m_s.size();
    }
    // A keyword, in any letter case, not followed by more of a name.
    bool Keyword(std::string_view word) {
        SkipBlanks();
        if (m_s.size() - m_i < word.size() || !SameLetters(m_s.substr(m_i, word.size()), word)) return false;
        if (m_i + word.size() < m_s.size() && IsIdentChar(m_s[m_i + word.size()])) return false;
        m_i += word.size();
        return true;
    }
    bool Punct(char c) {
        SkipBlanks();
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    std::string Name() {
        SkipBlanks();
        std::size_t start = m_i;
        while (m_i < m_s.size() && IsIdentChar(m_s[m_i])) ++m_i;
        return std::string(m_s.substr(start, m_i - start));
    }
    // "Vekcd" and a disc number.
    int Table() {
        std::string name = Name();
        if (name.size() < 6 || name.size() > 9 || !SameLetters(std::string_view(name).substr(0, 5), "Vekcd")) return 0;
        int n = 0;
        for (std::size_t i = 5; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
            n = n * 10 + (name[i] - '0');
        }
        return n;
    }
    // A quoted literal with doubled apostrophes; false when it is not closed.
    bool Literal(std::string& out) {
        SkipBlanks();
        if (m_i >= m_s.size() || m_s[m_i] != '\'') return false;
        for (++m_i; m_i < m_s.size(); ++m_i) {
            if (m_s[m_i] != '\'') {
                out.push_back(m_s[m_i]);
            } else if (m_i + 1 < m_s.size() && m_s[m_i + 1] == '\'') {
                out.push_back('\'');
                ++m_i;
            } else {
                ++m_i;
                return true;
            }
        }
        return false;
    }
    std::string Rest() {
        SkipBlanks();
        std::string_view rest = m_s.substr(m_i);
        while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
        m_i = m_s.size();
        return std::string(rest);
    }

private:
    std::string_view m_s;
    std::size_t m_i = 0;
};

bool ParseSelectList(Cursor& c, Statement::Kind& kind) {
    if (c.Keyword("count")) {
        kind = Statement::Kind::Count;
        return c.Punct('(') && c.Punct('*') && c.Punct(')') && c.Keyword("as") && c.Keyword("TOTALE");
    }
    kind = Statement::Kind::Rows;
    return c.Keyword("CodiceOggetto") && c.Punct(',') && c.Keyword("TipoOggetto") && c.Punct(',') && c.Keyword("Temi");
}

// One term of the MATCH expression: the word-character runs of a blank-separated word
// (more than one make a phrase), a final "*" making the last run a prefix.
struct Term {
    std::vector<std::u32string> parts;
    bool prefix = false;
};

std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        if (auto c = text::DecodeUtf8At(s, i)) out.push_back(*c);
        else {
            out.push_back(0xFFFD);
            ++i;
        }
    }
    return out;
}

std::vector<std::u32string> Runs(std::u32string_view word) {
    std::vector<std::u32string> runs;
    for (std::size_t i = 0; i < word.size();) {
        if (!IsWordChar(word[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < word.size() && IsWordChar(word[i])) ++i;
        runs.emplace_back(word.substr(start, i - start));
    }
    return runs;
}

bool IsOperator(const std::u32string& w) {
    static const std::array<std::u32string_view, 4> kOps = {U"and", U"or", U"not", U"near"};
    if (w.size() < 2 || w.size() > 4) return false;
    std::u32string lower;
    for (char32_t c : w) lower.push_back(c < 0x80 ? static_cast<char32_t>(std::tolower(static_cast<int>(c))) : c);
    for (auto op : kOps)
        if (lower == op) return true;
    return false;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == 0xA0; }

}  // namespace

bool IsWordChar(char32_t c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) return true;
    return c >= 0x370 && c < 0x2000;
}

std::variant<Statement, Failure> ParseStatement(std::string_view sql) {
    Cursor c(sql);
    Statement st;
    if (c.Keyword("SET")) {
        std::string option = c.Name();
        for (char& ch : option) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        bool known = false;
        for (auto o : kOptions) known = known || option == o;
        st.value = c.Rest();
        if (!known || st.value.empty()) return SyntaxError("Opzione sconosciuta: " + option);
        st.option = option;
        return st;
    }
    if (!c.Keyword("Select") || !ParseSelectList(c, st.kind) || !c.Keyword("From"))
        return SyntaxError("Istruzione non riconosciuta.");
    st.table = c.Table();
    if (st.table <= 0) return SyntaxError("Tabella sconosciuta.");
    if (!c.Keyword("Where") || !c.Keyword("TESTO") || !c.Keyword("CONTAINS") || !c.Punct('('))
        return SyntaxError("Condizione non riconosciuta.");
    if (!c.Literal(st.condition) || !c.Punct(')') || !c.AtEnd()) return SyntaxError("Condizione non riconosciuta.");
    return st;
}

std::variant<std::string, Failure> MatchExpression(std::string_view condition) {
    if (condition.size() > kMaxConditionBytes) return SyntaxError("Testo di ricerca troppo lungo.");
    const std::u32string chars = Decode(condition);
    std::vector<Term> terms;
    int words = 0;
    auto add = [&](std::u32string_view word, bool phrase) {
        Term t;
        t.prefix = !phrase && !word.empty() && word.back() == U'*';
        t.parts = Runs(word);
        // Outside quotes the operators are not words, as the highlighter reads them.
        if (!phrase) std::erase_if(t.parts, IsOperator);
        if (t.parts.empty()) return;
        words += static_cast<int>(t.parts.size());
        terms.push_back(std::move(t));
    };
    for (std::size_t i = 0; i < chars.size();) {
        if (IsBlank(chars[i])) {
            ++i;
        } else if (chars[i] == U'"') {
            std::size_t close = chars.find(U'"', i + 1);
            if (close == std::u32string::npos) return SyntaxError("Virgolette non chiuse nel testo di ricerca.");
            std::size_t end = close + 1;
            // "..."* is a phrase ending in a prefix.
            bool prefix = end < chars.size() && chars[end] == U'*';
            std::size_t before = terms.size();
            add(std::u32string_view(chars).substr(i + 1, close - i - 1), true);
            if (prefix && terms.size() > before) terms.back().prefix = true;
            i = end + (prefix ? 1 : 0);
        } else {
            std::size_t start = i;
            while (i < chars.size() && !IsBlank(chars[i]) && chars[i] != U'"') ++i;
            add(std::u32string_view(chars).substr(start, i - start), false);
        }
    }
    if (terms.empty()) return SyntaxError("Nessuna parola nel testo di ricerca.");
    if (words > kMaxWords) return SyntaxError("Troppe parole nel testo di ricerca.");
    std::string expression;
    for (const Term& t : terms) {
        if (t.prefix && t.parts.back().size() < kMinPrefixLetters) return Failure{kTooGeneric, "Ricerca troppo generica."};
        if (!expression.empty()) expression += ' ';
        expression += '"';
        for (std::size_t p = 0; p < t.parts.size(); ++p) {
            if (p) expression += ' ';
            for (char32_t ch : t.parts[p]) text::AppendUtf8(expression, ch);
        }
        expression += '"';
        if (t.prefix) expression += '*';
    }
    return expression;
}

}  // namespace vek::fulltext::detail
