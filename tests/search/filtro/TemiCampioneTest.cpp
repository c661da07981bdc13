// The theme tables the sample edition writes: two-character level codes, every level-1 and
// level-2 theme a row of the three-table join, and a completion that changes nothing when
// run again (so content that already has that shape keeps it).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "sample/Tables.h"

namespace vek::sample {
namespace {

// Walks the row's name and value pairs and returns the first match as text. A null value reads as
// empty, while a column the row lacks reads as "<assente>", nine characters long, so it can't pass
// for a two-character code or for "00".
std::string Campo(const Row& row, const std::string& nome) {
    for (const auto& [n, v] : row) {
        if (n == nome) return v.IsNull() ? std::string() : v.AsText();
    }
    return "<assente>";
}

const TableRows& Tabella(DatabaseContent& db, const std::string& nome) { return db.Table(nome); }

TEST(TemiCampione, LevelCodesHaveTwoCharacters) {
    DatabaseContent db = MainDatabaseContent();
    const struct {
        const char* tabella;
        int livelli;
    } tabelle[] = {{"OGGE_Temi", 3}, {"OGGE_TemiPerGlossario", 3}, {"TEMI_Livello1", 1}, {"TEMI_Livello2", 2},
                   {"TEMI_Livello3", 3}};
    for (const auto& t : tabelle) {
        SCOPED_TRACE(t.tabella);
        const TableRows& righe = Tabella(db, t.tabella);
        // With no rows the loop below would check nothing and still pass.
        ASSERT_FALSE(righe.rows.empty());
        for (const auto& r : righe.rows) {
            // Columns are numbered from 1, so livelli = 2 reads Livello1 and Livello2.
            for (int l = 1; l <= t.livelli; ++l) EXPECT_EQ(Campo(r, "Livello" + std::to_string(l)).size(), 2u);
        }
    }
}

TEST(TemiCampione, EveryUpperThemeIsARowOfTheJoin) {
    DatabaseContent db = MainDatabaseContent();
    std::set<std::tuple<std::string, std::string>> livello2;
    std::set<std::tuple<std::string, std::string, std::string>> livello3;
    for (const auto& r : Tabella(db, "TEMI_Livello2").rows) livello2.insert({Campo(r, "Livello1"), Campo(r, "Livello2")});
    for (const auto& r : Tabella(db, "TEMI_Livello3").rows) {
        livello3.insert({Campo(r, "Livello1"), Campo(r, "Livello2"), Campo(r, "Livello3")});
    }
    for (const auto& r : Tabella(db, "TEMI_Livello1").rows) {
        const std::string l1 = Campo(r, "Livello1");
        // "00" fills the levels below a theme: level-1 code "05" needs the pair 05, 00 here and
        // the triple 05, 00, 00 below.
        EXPECT_TRUE(livello2.count({l1, "00"})) << l1;
        EXPECT_TRUE(livello3.count({l1, "00", "00"})) << l1;
    }
    for (const auto& [l1, l2] : livello2) {
        // A pair ending in "00" stands for a level-1 theme, handled above. A pair such as 05, 02
        // needs the triple 05, 02, 00.
        if (l2 != "00") {
            EXPECT_TRUE(livello3.count({l1, l2, "00"})) << l1 << l2;
        }
    }
}

TEST(TemiCampione, CompletingAgainChangesNothing) {
    DatabaseContent db = MainDatabaseContent();
    // Captures db by reference, so each call counts the rows as they are at that moment, in a
    // fixed table order that lets two results be compared.
    auto conta = [&] {
        std::vector<std::size_t> n;
        for (const char* t : {"OGGE_Temi", "OGGE_TemiPerGlossario", "TEMI_Livello1", "TEMI_Livello2", "TEMI_Livello3"}) {
            n.push_back(db.Table(t).rows.size());
        }
        return n;
    };
    const auto prima = conta();
    // Taken before the second completion, since equal row counts alone would not reveal a
    // rewritten code.
    const std::string codice = Campo(db.Table("OGGE_Temi").rows.front(), "Livello1");
    CompleteThemeRows(db);
    EXPECT_EQ(conta(), prima);
    EXPECT_EQ(Campo(db.Table("OGGE_Temi").rows.front(), "Livello1"), codice);
}

}  // namespace
}  // namespace vek::sample
