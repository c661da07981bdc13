// Reading the engine's statements and search conditions.
#include "platform/fulltext/detail/Statement.h"

#include <array>
#include <cctype>

#include "platform/fulltext/Words.h"

namespace vek::fulltext::detail {

namespace {

constexpr const char* kSyntax = "37000";
constexpr const char* kTooGeneric = "80923";
constexpr const char* kDamaged = "80900";

Failure SyntaxError(std::string text) { return Failure{kSyntax, std::move(text)}; }

// The options the search window sends once before its first query.
constexpr std::array<std::string_view, 6> kOptions = {
    "SERVER_REPORT_TIME", "MAX_EXEC_TIME", "SHOW_MATCHES", "MAX_SEARCH_ROWS", "SEARCH_MEMORY_SIZE", "CHECH_TEXT_STATUS",
};

std::size_t CodePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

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

}  // namespace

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
    const std::optional<SearchText> read = ReadSearchText(condition);
    if (!read) return Failure{kDamaged, "Impossibile leggere le parole del testo di ricerca."};
    if (read->unclosed_quote) return SyntaxError("Virgolette non chiuse nel testo di ricerca.");
    std::size_t words = 0;
    for (const SearchTerm& t : read->terms) words += t.words.size();
    if (words > static_cast<std::size_t>(kMaxWords)) return SyntaxError("Troppe parole nel testo di ricerca.");
    std::string expression;
    for (const SearchTerm& t : read->terms) {
        if (t.prefix && CodePoints(t.words.back()) < kMinPrefixLetters) return Failure{kTooGeneric, "Ricerca troppo generica."};
        if (!expression.empty()) expression += ' ';
        expression += '"';
        for (std::size_t p = 0; p < t.words.size(); ++p) {
            if (p) expression += ' ';
            expression += t.words[p];
        }
        expression += '"';
        if (t.prefix) expression += '*';
    }
    return expression;
}

}  // namespace vek::fulltext::detail
