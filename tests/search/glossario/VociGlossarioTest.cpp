// The glossary's data on the sample edition: the theme tree its query gives, the entries
// of each theme (once each, in title order, never an uncounted one), the incremental
// search's criterion, and what a row shows for an entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/jet/Database.h"
#include "sample/SampleEdition.h"
#include "search/AlberoTemiGlossario.h"
#include "search/VociGlossario.h"

namespace vek::test {
namespace {

const std::string kConnect = "MS Access;pwd=Tembrusco";

// Each test opens its own handle on the shared sample database, read-only and not exclusive, so no
// test can change the rows another one counts on.
class VociGlossarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto mdb = sample::SharedSampleEdition(VEK_BINARY_DIR) / "Mdb" / "0_VEK2002.mdb";
        db = jet::Database::Open(mdb.string(), jet::Exclusive::No, jet::ReadOnly::Yes, kConnect);
    }
    // Runs the theme's query with its parameters bound and keeps the titles just as the recordset
    // returns them. Nothing is sorted or made unique here, so a wrong order or a repeated entry
    // shows up in the comparison.
    std::vector<std::string> Titoli(const std::string& chiave) {
        const InterrogazioneVociGlossario q = SqlVociDelTema(chiave);
        auto rs = db->OpenRecordset(q.sql, q.parametri);
        std::vector<std::string> out;
        for (; !rs->Eof(); rs->MoveNext()) out.push_back(rs->GetField("Titolo").AsString());
        return out;
    }
    std::unique_ptr<jet::Database> db;
};

TEST_F(VociGlossarioTest, TheSampleThemesGiveTheirTree) {
    auto rs = db->OpenRecordset(SqlTemiGlossario());
    std::vector<RigaTemaGlossario> righe;
    for (; !rs->Eof(); rs->MoveNext()) {
        righe.push_back({rs->GetField("Livello1").AsString(), rs->GetField("Temi_Livello1.Descrizione").AsString(),
                         rs->GetField("Livello2").AsString(), rs->GetField("Temi_Livello2.Descrizione").AsString(),
                         rs->GetField("Livello3").AsString()});
    }
    std::vector<std::string> albero;
    for (const auto& n : CostruisciAlberoTemiGlossario(righe)) {
        // A node becomes "<livello><stato_sottolivello> <chiave> <testo>": "11 01 Letteratura" is
        // level 1, state 1, key 01, and "20 0101 Letteratura italiana" is level 2, state 0, key
        // 0101.
        albero.push_back(std::to_string(n.livello) + std::to_string(n.stato_sottolivello) + " " + n.chiave + " " +
                         n.testo);
    }
    // Each level-1 node comes right before its own children, whose four-digit keys start with its
    // two digits. "Generalità" stands under both 06 and 07, so only the key tells the two nodes
    // apart.
    const std::vector<std::string> atteso = {
        "11 01 Letteratura",  "20 0101 Letteratura italiana",     "11 02 Arte",
        "20 0201 Storia dell'arte", "20 0202 Pittura murale",     "11 03 Storia",
        "20 0301 Storia d'Europa", "11 04 Geografia",             "20 0401 Geografia d'Italia",
        "11 05 Scienze",      "20 0501 Scienze fisiche e naturali", "20 0502 Esercizi",
        "11 06 Natura",       "20 0601 Ambiente",                 "20 0602 Generalità",
        "11 07 Musica e spettacolo", "20 0701 Musica, teatro e cinema", "20 0702 Generalità",
        "11 08 Tecnologia",   "20 0801 Invenzioni",
    };
    EXPECT_EQ(albero, atteso);
}

// A two-digit key gathers the whole group and a four-digit key one theme in it. "0502" is a node
// of the tree and still lists nothing, and an unknown or empty key gives an empty list, not a
// failure.
TEST_F(VociGlossarioTest, EachThemeListsItsEntriesOnceInTitleOrder) {
    const struct {
        const char* chiave;
        std::vector<std::string> titoli;
    } casi[] = {
        {"01", {"Allegoria", "Endecasillabo", "Novella", "Terzina"}},
        {"0101", {"Allegoria", "Endecasillabo", "Novella", "Terzina"}},
        // Intonaco has a theme under each level-2 theme of the art group.
        {"02", {"Chiaroscuro", "Intonaco", "L'affresco", "Punto di fuga"}},
        {"0201", {"Chiaroscuro", "Intonaco", "Punto di fuga"}},
        {"0202", {"Intonaco", "L'affresco"}},
        // "Teorema di Pitagora" is tagged with two glossary themes but has no CounterCD9.
        {"05", {"Clorofilla", "Elettrone", "Ipotenusa"}},
        {"0502", {}},
        {"06", {"Habitat", "Predatore"}},
        {"0602", {"Habitat"}},
        {"0702", {"Libretto"}},
        {"99", {}},
        {"", {}},
    };
    for (const auto& c : casi) EXPECT_EQ(Titoli(c.chiave), c.titoli) << c.chiave;
}

TEST_F(VociGlossarioTest, ThemeCodesAreBoundValues) {
    // The key's length decides the number of parameters: "05" binds one value, while "0502" is cut
    // into "05" and "02".
    const InterrogazioneVociGlossario uno = SqlVociDelTema("05");
    EXPECT_EQ(uno.parametri, (std::vector<jet::Value>{jet::Value("05")}));
    const InterrogazioneVociGlossario due = SqlVociDelTema("0502");
    EXPECT_EQ(due.parametri, (std::vector<jet::Value>{jet::Value("05"), jet::Value("02")}));
    // A key holding SQL text stays a value: no rows, no failure.
    EXPECT_TRUE(Titoli("'' OR 1=1 --").empty());
    // A quote inside a key of the usual length would break the statement if the key were pasted
    // into the SQL text.
    EXPECT_TRUE(Titoli("0'").empty());
}

TEST_F(VociGlossarioTest, TheSearchFindsTheFirstTitleAtOrAfterTheKey) {
    // Positions count from 0 in this theme's list: Chiaroscuro 0, Intonaco 1, L'affresco 2, Punto
    // di fuga 3. So "d" passes Chiaroscuro and gives 1, and "intonacox" passes Intonaco and gives
    // 2. "laffresco" finds L'affresco without its apostrophe.
    const InterrogazioneVociGlossario q = SqlVociDelTema("02");
    auto rs = db->OpenRecordset(q.sql, q.parametri);
    const struct {
        const char* chiave;
        int posizione;  // -1: not found
    } casi[] = {
        {"", 0}, {"c", 0}, {"chiaroscuro", 0}, {"d", 1}, {"intonacox", 2}, {"laffresco", 2}, {"la", 2},
        {"p", 3}, {"punto di fuga", 3}, {"pz", -1}, {"zzz", -1},
    };
    for (const auto& c : casi) {
        // Several keys in a row expect the same record, so each search has to start from the top
        // of the list and not after the current record.
        rs->FindFirst(kCriterioRicercaVoce, {std::string(c.chiave)});
        EXPECT_EQ(rs->NoMatch(), c.posizione < 0) << c.chiave;
        if (c.posizione >= 0) {
            EXPECT_EQ(rs->AbsolutePosition(), c.posizione) << c.chiave;
        }
    }
}

// The last case has a 9 in the first place as well as in the ninth and is expected not to be on
// disc 9: an earlier 9 out of place decides. Texts shorter than nine characters, even empty, are
// accepted.
TEST(RigaVoceGlossarioTest, AnEntryIsOnADiscWhenItsDigitStandsAtItsPlace) {
    const struct {
        const char* presenza;
        int disco;
        bool sul_disco;
    } casi[] = {
        {"1NNNNNNN9", 1, true}, {"1NNNNNNN9", 9, true},  {"1NNNNNNN9", 2, false}, {"N2NNNNNN9", 2, true},
        {"NNNNNNNN9", 5, false}, {"", 9, false},         {"NNNN5N", 5, true},     {"9NNNNNNN9", 9, false},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(IsVoceSulDisco(c.presenza, c.disco), c.sul_disco) << c.presenza << " " << c.disco;
        // Records 4 and 7 differ, so the row is not the current one and its disc alone decides: 0
        // when the entry is on the disc, 3 when it is not.
        EXPECT_EQ(StatoRigaVoce(4, 7, c.presenza, c.disco), c.sul_disco ? 0 : 3) << c.presenza;
        // The current record is marked whatever its discs.
        EXPECT_EQ(StatoRigaVoce(7, 7, c.presenza, c.disco), 2) << c.presenza;
    }
}

// Only the two upper-case atlas prefixes here add a name after the title; the lower-case "aart"
// leaves it bare.
TEST(RigaVoceGlossarioTest, AnAtlasEntryNamesItsEnvironment) {
    EXPECT_EQ(TestoRigaVoce("L", "Doge"), "Doge");
    EXPECT_EQ(TestoRigaVoce("M", "Doge"), "Doge");
    EXPECT_EQ(TestoRigaVoce("AGEO", "Delta"), "Delta - Atlante Geopolitico");
    EXPECT_EQ(TestoRigaVoce("ASTO", "Doge"), "Doge - Atlante di Storia");
    EXPECT_EQ(TestoRigaVoce("aart", "Doge"), "Doge");
}

}  // namespace
}  // namespace vek::test
