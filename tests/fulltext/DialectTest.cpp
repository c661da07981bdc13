// The statements a database accepts and the search conditions it understands.
#include <gtest/gtest.h>

#include "platform/fulltext/detail/Statement.h"

namespace vek::fulltext::detail {
namespace {

// Puts statements and search conditions through the parser alone, with no index or database open.
// StateOf and Match flatten each parse result to one string, so that plain tables can hold input
// and outcome side by side. A refused statement shows as its bare state; a refused condition gets
// a # before the state, which keeps it apart from an expression, since those begin with a quote or
// are empty.
std::string StateOf(std::string_view sql) {
    auto r = ParseStatement(sql);
    if (auto* f = std::get_if<Failure>(&r)) return f->sql_state;
    const auto& st = std::get<Statement>(r);
    switch (st.kind) {
    case Statement::Kind::Set: return "set " + st.option + "=" + st.value;
    case Statement::Kind::Count: return "count " + std::to_string(st.table) + " [" + st.condition + "]";
    case Statement::Kind::Rows: return "rows " + std::to_string(st.table) + " [" + st.condition + "]";
    }
    // Reached only if kind holds none of the three enumerators; the function must still return a
    // string on that path.
    return "?";
}

// Option names match in any letter case and come out in capitals, while the value keeps its own
// letters: "set show_matches  true  " gives SHOW_MATCHES=true. Only listed spellings pass, so
// CHECH_TEXT_STATUS is taken and CHECK_TEXT_STATUS refused. A doubled quote in a condition is
// undone, and text after the closing bracket refuses the whole statement.
TEST(Dialect, StatementsAreRecognisedOrRefused) {
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SET SERVER_REPORT_TIME 1000", "set SERVER_REPORT_TIME=1000"},
        {"SET MAX_EXEC_TIME 300000", "set MAX_EXEC_TIME=300000"},
        {"SET SHOW_MATCHES FALSE", "set SHOW_MATCHES=FALSE"},
        {"SET MAX_SEARCH_ROWS 0", "set MAX_SEARCH_ROWS=0"},
        {"SET SHOW_MATCHES TRUE", "set SHOW_MATCHES=TRUE"},
        {"SET SEARCH_MEMORY_SIZE 2048", "set SEARCH_MEMORY_SIZE=2048"},
        {"SET CHECH_TEXT_STATUS 'FALSE'", "set CHECH_TEXT_STATUS='FALSE'"},
        {"set show_matches  true  ", "set SHOW_MATCHES=true"},
        {"SET CHECK_TEXT_STATUS 'FALSE'", "37000"},
        {"SET SHOW_MATCHES", "37000"},
        {"Select count(*) as TOTALE From Vekcd3  Where TESTO CONTAINS ( 'arte' ) ", "count 3 [arte]"},
        {"select COUNT ( * )AS totale from VEKCD9 where testo contains('a b')", "count 9 [a b]"},
        {"Select CodiceOggetto, TipoOggetto, Temi From Vekcd1  Where TESTO CONTAINS ( 'l''uomo' ) ", "rows 1 [l'uomo]"},
        {"\tSELECT codiceoggetto ,tipooggetto,temi\nFROM vekcd12 WHERE TESTO CONTAINS ( '' )", "rows 12 []"},
        {"Select * From Vekcd3 Where TESTO CONTAINS ('a')", "37000"},
        {"Select count(*) as TOTALE From Vekcd Where TESTO CONTAINS ('a')", "37000"},
        {"Select count(*) as TOTALE From Vekcd0 Where TESTO CONTAINS ('a')", "37000"},
        {"Select count(*) as TOTALE From Vekcdx Where TESTO CONTAINS ('a')", "37000"},
        {"Select count(*) as TOTALE From Vekcd3 Where TESTO CONTAINS ('a'", "37000"},
        {"Select count(*) as TOTALE From Vekcd3 Where TESTO CONTAINS ('a) ", "37000"},
        {"Select count(*) as TOTALE From Vekcd3 Where TESTO CONTAINS ('a') OR 1=1", "37000"},
        {"Select count(*) as TOTALE From Vekcd3; DROP TABLE testo", "37000"},
        {"Select count(*) as TOTALEX From Vekcd3 Where TESTO CONTAINS ('a')", "37000"},
        {"Select CodiceOggetto, TipoOggetto From Vekcd3 Where TESTO CONTAINS ('a')", "37000"},
        {"DELETE FROM Vekcd3", "37000"},
        {"", "37000"},
    };
    for (const auto& c : cases) EXPECT_EQ(StateOf(c.sql), c.expected) << c.sql;
}

std::string Match(std::string_view condition) {
    auto r = MatchExpression(condition);
    if (auto* f = std::get_if<Failure>(&r)) return "#" + f->sql_state;
    return std::get<std::string>(r);
}

// Each word becomes a quoted term, and punctuation inside it becomes a space. Operator words are
// dropped beside other words but kept when nothing else is there. So "x' OR 1=1 --" loses OR and
// the dashes and leaves "x" and "1 1". A star needs more than two letters before it, counted on
// the last word of a phrase: calc* passes, while ca* and "storia a"* give 80923.
TEST(Dialect, ConditionsBecomeQuotedTerms) {
    const struct {
        const char* condition;
        const char* expected;
    } cases[] = {
        {"arte", "\"arte\""},
        {"  Città   del  ", "\"Città\" \"del\""},
        {"dell'arte", "\"dell arte\""},
        {"l\u2019uomo", "\"l uomo\""},
        {"rock-and-roll", "\"rock and roll\""},
        {"\"storia dell'arte\"", "\"storia dell arte\""},
        {"calc*", "\"calc\"*"},
        {"\"storia dell'arte\"*", "\"storia dell arte\"*"},
        {"arte AND storia or NOT near x", "\"arte\" \"storia\" \"x\""},
        {"arte - ... ,; storia", "\"arte\" \"storia\""},
        // SQL and FTS5 syntax typed as words stays words.
        {"testo:arte", "\"testo arte\""},
        {"NEAR(arte storia)", "\"NEAR arte\" \"storia\""},
        {"arte^ +storia {a b}", "\"arte\" \"storia\" \"a\" \"b\""},
        {"x' OR 1=1 --", "\"x\" \"1 1\""},
        {"\"and\"", "\"and\""},
        {"AND OR NOT NEAR", "\"AND\" \"OR\" \"NOT\" \"NEAR\""},
        {"", ""},
        {"  ... !! ", ""},
        {"\"arte", "#37000"},
        {"arte\" storia", "#37000"},
        {"ca*", "#80923"},
        {"a*", "#80923"},
        {"*", ""},
        {"\"storia a\"*", "#80923"},
    };
    for (const auto& c : cases) EXPECT_EQ(Match(c.condition), c.expected) << c.condition;
}

TEST(Dialect, LimitsOnLengthAndWords) {
    std::string words;
    // Every word ends in a space, so the "uno" appended below is one word too many, not a longer
    // last word.
    for (int i = 0; i < kMaxWords; ++i) words += "w" + std::to_string(i) + " ";
    EXPECT_NE(Match(words)[0], '#');
    EXPECT_EQ(Match(words + "uno"), "#37000");
    EXPECT_EQ(Match(std::string(kMaxConditionBytes, 'a')), "\"" + std::string(kMaxConditionBytes, 'a') + "\"");
    EXPECT_EQ(Match(std::string(kMaxConditionBytes + 1, 'a')), "#37000");
    EXPECT_EQ(Match(std::string(1 << 20, 'a')), "#37000");
    // The length limit belongs to MatchExpression: the statement parser lets a megabyte of
    // condition through. Only the seven characters of "count 3" are compared.
    EXPECT_EQ(StateOf("Select count(*) as TOTALE From Vekcd3 Where TESTO CONTAINS ('" + std::string(1 << 20, 'x') + "')")
                  .substr(0, 7),
              "count 3");
}

// Broken bytes are passed over without spoiling the word beside them; with nothing else present
// the result is an empty expression, not a failure.
TEST(Dialect, InvalidUtf8IsNotAWord) {
    EXPECT_EQ(Match("\xff\xfe arte \xc3"), "\"arte\"");
    EXPECT_EQ(Match("\xff\xfe"), "");
}

}  // namespace
}  // namespace vek::fulltext::detail
