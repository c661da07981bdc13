// The paths' list without a window: the code a request keeps, the disc pattern, the row a
// code picks, and the query run on a small catalogue of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Value.h"
#include "support/TempDir.h"
#include "timeline/PercorsiElenco.h"

namespace vek {
namespace {

// Two kinds of test share these cases. The first three call the helpers directly with tables of
// literals, so a wrong prefix, disc pattern or row number shows up without any database. The
// fixture then builds a real catalogue in a temporary directory, and each query test goes through
// ApriQueryPercorsi for one disc and LeggiVociPercorsi to turn the recordset into VocePercorso
// entries. A query test can therefore fail on the filter, on the order of the rows or on the way
// columns are read into an entry.
TEST(PercorsiElencoTest, OnlyAnExactLeadingPercIsDropped) {
    const struct {
        const char* dato;
        const char* tenuto;
    } casi[] = {
        {"PERC001301000000000", "001301000000000"},
        {"001301000000000", "001301000000000"},
        {"001101", "001101"},
        {"", ""},
        {"PERC", ""},
        {"perc001301000000000", "perc001301000000000"},  // the case counts
        {"XPERC001301000000000", "XPERC001301000000000"},
        {"PERCPERC1", "PERC1"},  // dropped once
    };
    for (const auto& c : casi) EXPECT_EQ(CodicePercorsoSenzaPrefisso(c.dato), c.tenuto) << c.dato;
}

// For discs 1 to 7 the digit stands at the position of its own number and every other place is a
// question mark, which matches exactly one character in a Jet Like. Disc numbers outside that
// range leave nine bare wildcards, which still demand a string of nine characters.
TEST(PercorsiElencoTest, TheDiscPatternNamesDiscsOneToSevenOnly) {
    const struct {
        std::int32_t disco;
        const char* modello;
    } casi[] = {
        {1, "1????????"}, {3, "??3??????"}, {7, "??????7??"},
        {8, "?????????"}, {9, "?????????"}, {0, "?????????"}, {-1, "?????????"}, {12, "?????????"},
    };
    for (const auto& c : casi) EXPECT_EQ(ModelloPresenzaPercorsi(c.disco), c.modello) << c.disco;
}

TEST(PercorsiElencoTest, ACodeNotListedPicksTheFirstRow) {
    const std::vector<VocePercorso> voci = {
        {"001101000000000", "A"}, {"001301000000000", "B"}, {"001303000000000", "C"}};
    // Rows count from 1, so the third entry of the vector is row 3, not index 2.
    EXPECT_EQ(RigaDaSelezionare(voci, "001303000000000"), 3);
    EXPECT_EQ(RigaDaSelezionare(voci, "001301000000000"), 2);
    // The main menu's six characters never equal a fifteen-character code.
    EXPECT_EQ(RigaDaSelezionare(voci, "001101"), 1);
    EXPECT_EQ(RigaDaSelezionare(voci, ""), 1);
    // Row 1 comes back even for an empty list, so the result alone does not prove that the row
    // exists.
    EXPECT_EQ(RigaDaSelezionare({}, "001101000000000"), 1);
    // Unlike RigaDaSelezionare, this search has no fallback: an empty optional tells a missing
    // code apart from a match on row 1.
    EXPECT_FALSE(RigaDelPercorso(voci, "001101").has_value());
    EXPECT_EQ(RigaDelPercorso(voci, "001101000000000"), 1);
}

// A catalogue of its own: paths of several discs, a row of another ending, another prefix,
// and a path whose disc string is short.
class QueryPercorsiTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = jet::Database::Create((dir.Path() / "catalogo.mdb").string(), "");
        db->CreateTable(jet::TableDef{"OGGE_TabellaPivot",
                                      {{"Prefisso", jet::DataType::Text, 4},
                                       {"Codice", jet::DataType::Text, 15},
                                       {"Titolo", jet::DataType::Text, 255},
                                       {"PresenzaCD", jet::DataType::Text, 9}},
                                      {}});
        // The rows go in out of code order, so a sorted result must come from the query. The row
        // with prefix L has a digit in every place and would match any disc, so only its prefix
        // keeps it out. The row ending in 5 is a path with a matching disc string, left out by its
        // ending. "NN3" has its 3 in the right place but is too short for the nine-character
        // pattern.
        const std::vector<std::vector<std::string>> righe = {
            {"PERC", "001303000000000", "Mare", "NN34NN7N9"},
            {"PERC", "001101000000000", "Poesia", "1NNNNNNN9"},
            {"PERC", "001101000000005", "Scheda", "1NNNNNNN9"},
            {"L", "301101000000000", "Articolo", "123456789"},
            {"PERC", "001401000000000", "Scienza", "NN3NNN7N9"},
            {"PERC", "001501000000000", "Corto", "NN3"},
            {"PERC", "001601000000000", "Apostrofo d'autore", "NN3NNNNN9"},
        };
        for (const auto& r : righe) {
            // The values are bound as parameters, so the apostrophe in "d'autore" cannot close a
            // text literal in the SQL.
            db->Execute("INSERT INTO OGGE_TabellaPivot (Prefisso, Codice, Titolo, PresenzaCD) VALUES (?, ?, ?, ?)",
                        {jet::Value::Text(r[0]), jet::Value::Text(r[1]), jet::Value::Text(r[2]),
                         jet::Value::Text(r[3])});
        }
    }
    // The codes keep the recordset's order, so comparing the vectors checks the sorting as well as
    // the filter.
    std::vector<std::string> Codici(std::int32_t disco) {
        std::vector<std::string> out;
        auto rs = ApriQueryPercorsi(*db, disco);
        for (const VocePercorso& v : LeggiVociPercorsi(*rs)) out.push_back(v.codice);
        return out;
    }

    // Members are destroyed in reverse order, so the database is let go before the directory that
    // holds its file. Keep dir declared first.
    test::TempDir dir;
    std::unique_ptr<jet::Database> db;
};

TEST_F(QueryPercorsiTest, EachDiscListsItsPathsInCodeOrder) {
    const struct {
        std::int32_t disco;
        std::vector<std::string> codici;
    } casi[] = {
        {1, {"001101000000000"}},
        {2, {}},
        {3, {"001303000000000", "001401000000000", "001601000000000"}},
        {4, {"001303000000000"}},
        {7, {"001303000000000", "001401000000000"}},
        // Every path of nine characters, whatever disc holds it.
        {8, {"001101000000000", "001303000000000", "001401000000000", "001601000000000"}},
        {9, {"001101000000000", "001303000000000", "001401000000000", "001601000000000"}},
    };
    for (const auto& c : casi) EXPECT_EQ(Codici(c.disco), c.codici) << "disc " << c.disco;
}

TEST_F(QueryPercorsiTest, RowsCarryTitleAndCode) {
    auto rs = ApriQueryPercorsi(*db, 4);
    EXPECT_EQ(LeggiVociPercorsi(*rs), (std::vector<VocePercorso>{{"001303000000000", "Mare"}}));
    auto tutti = ApriQueryPercorsi(*db, 3);
    const auto voci = LeggiVociPercorsi(*tutti);
    // This must stop the test on a wrong count, since the next line reads index 2.
    ASSERT_EQ(voci.size(), 3u);
    EXPECT_EQ(voci[2].titolo, "Apostrofo d'autore");
}

}  // namespace
}  // namespace vek
