// The alphabetical index on a catalogue of our own: where a typed text lands in table and
// filtered mode, the rows it reads, the parent page of an atlas page and the disc test.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "CatalogoProva.h"
#include "common/TextHelpers.h"
#include "search/RicercaIndice.h"
#include "startup/CfgDatabase.h"

namespace vek {
namespace {

using test::OggettoProva;

// In title order. Disc 3 holds Abete, Città and L'Aquila; Zeta is on no disc at all.
const std::vector<OggettoProva> kOggetti = {
    {"L", "001", "Abete", "NN3NNNNN9"},   {"L", "002", "Àncora", "NNNNNNNN9"}, {"L", "003", "Città", "NN3NNNNN9"},
    {"L", "004", "Dante", "NNNNNNNN9"},   {"L", "005", "L'Aquila", "NN3NNNNN9"},
    {"L", "006", "Zeta", "NNNNNNNNN"},
};

// Gives each test a new catalogue of the six objects and an index that is not yet opened; the test
// chooses table or filtered mode itself.
class RicercaIndiceTest : public ::testing::Test {
protected:
    void SetUp() override { db = test::CreaCatalogoProva(cartella, kOggetti); }
    // The index works on the database, so it is closed first and the database is released after
    // it.
    void TearDown() override {
        indice.Chiudi();
        db.reset();
    }

    // Declared first so that it is destroyed last: the folder must outlive the database whose file
    // lies in it.
    test::TempDir cartella;
    std::unique_ptr<jet::Database> db;
    RicercaIndice indice;
};

TEST_F(RicercaIndiceTest, TableModeCountsTheHighestOrdinal) {
    // The result is the highest ordinal, not the number of rows in the table: six objects, but
    // Zeta has none, so 5. An empty name selects CounterCD9. On disc 3 the ordinals are Abete 1,
    // Città 2 and L'Aquila 3.
    EXPECT_EQ(indice.ApriTabella(*db, ""), 5) << "Zeta has no ordinal on disc 9";
    EXPECT_EQ(indice.NomeIndice(), "CounterCD9");
    EXPECT_EQ(indice.ApriTabella(*db, "CounterCD3"), 3);
    EXPECT_EQ(indice.NomeIndice(), "CounterCD3");
}

// One typed text and the record it should land on. An empty indice stands for the default counter,
// and a record of nothing means that no title follows the text.
struct CasoPosizione {
    const char* indice;
    const char* digitato;
    std::optional<std::int32_t> record;
};

void PrintTo(const CasoPosizione& c, std::ostream* os) { *os << (*c.indice ? c.indice : "CounterCD9") << " \"" << c.digitato << "\""; }

class PosizionamentoTest : public RicercaIndiceTest, public ::testing::WithParamInterface<CasoPosizione> {};

TEST_P(PosizionamentoTest, LandsOnTheFirstTitleNotSmallerThanTheText) {
    const CasoPosizione& c = GetParam();
    indice.ApriTabella(*db, c.indice);
    // The text is trimmed and normalized here, before Posiziona, which is given a ready key. That
    // is how "  cit " and "CITTÀ" both reach Città.
    EXPECT_EQ(indice.Posiziona(FUNCVB_Normalize(TrimSpazi(c.digitato))), c.record)
        << c.indice << " \"" << c.digitato << "\"";
}

// The expected numbers are ordinals of the chosen counter, not places in the table. On CounterCD3
// "an" meets Àncora, which has no ordinal there, and goes on to Città, which is 2; on the default
// counter "AN" gives Àncora itself, also 2. "zeta" and "zz" differ: the first finds a title
// without an ordinal and falls back to the last row, 5, while the second finds no title.
INSTANTIATE_TEST_SUITE_P(
    Casi, PosizionamentoTest,
    ::testing::Values(
        CasoPosizione{"", "ab", 1}, CasoPosizione{"", "AN", 2}, CasoPosizione{"", "àn", 2},
        CasoPosizione{"", "  cit ", 3}, CasoPosizione{"", "citta", 3}, CasoPosizione{"", "CITTÀ", 3},
        CasoPosizione{"", "l'aq", 5}, CasoPosizione{"", "l-a.q", 5}, CasoPosizione{"", "b", 3},
        // After every title: the list does not move.
        CasoPosizione{"", "zz", std::nullopt},
        // An empty text: the first object in title order that has an ordinal.
        CasoPosizione{"", "", 1},
        // Zeta has no ordinal on disc 9 and none follows it: the last row.
        CasoPosizione{"", "zeta", 5},
        // The current disc's index: objects not on the disc are passed over.
        CasoPosizione{"CounterCD3", "an", 2}, CasoPosizione{"CounterCD3", "dante", 3},
        CasoPosizione{"CounterCD3", "m", 3}, CasoPosizione{"CounterCD3", "", 1},
        CasoPosizione{"CounterCD3", "abete", 1}));

TEST_F(RicercaIndiceTest, FilteredModeFindsInTheQuerysOwnOrder) {
    // The filter keeps Abete, Città and L'Aquila, sorted by their disc 9 counter. Positions then
    // count the query's own records, so Città is 2 here although its CounterCD9 value is 3.
    const std::int32_t n = indice.ApriQuery(
        *db, "SELECT * FROM OGGE_TabellaPivot WHERE CounterCD3 > ? ORDER BY CounterCD9", {jet::Value::Long(0)});
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(indice.Filtrato());
    EXPECT_EQ(indice.Posiziona(FUNCVB_Normalize("b")), 2) << "Città, the second record";
    EXPECT_EQ(indice.Posiziona(FUNCVB_Normalize("")), 1);
    EXPECT_EQ(indice.Posiziona(FUNCVB_Normalize("zz")), std::nullopt);
    // A key with SQL in it is only a value.
    EXPECT_EQ(indice.Posiziona("' OR '1'='1"), 1);
}

TEST_F(RicercaIndiceTest, AFilterMatchingNothingHasNoRecordsAndKeepsTheCounterIndex) {
    // Opened first so that there is a counter name to keep: the query that follows must leave
    // CounterCD3 in place even when it returns no records.
    indice.ApriTabella(*db, "CounterCD3");
    EXPECT_EQ(indice.ApriQuery(*db, "SELECT * FROM OGGE_TabellaPivot WHERE Prefisso = ?", {jet::Value::Text("X")}), 0);
    EXPECT_EQ(indice.NomeIndice(), "CounterCD3");
    EXPECT_EQ(indice.Posiziona("a"), std::nullopt);
    EXPECT_EQ(indice.Righe(1, 10, 0, 3), std::nullopt);
}

TEST_F(RicercaIndiceTest, RowsShowTitleAndEnvironmentGreyOffTheCurrentDisc) {
    indice.ApriTabella(*db, "");
    // The arguments are the first record, the number of rows, the current record and the current
    // disc: three rows from record 2, with record 3 current, seen from disc 3.
    const auto righe = indice.Righe(2, 3, 3, 3);
    ASSERT_TRUE(righe);
    ASSERT_EQ(righe->size(), 3u);
    EXPECT_EQ((*righe)[0].testo, "Àncora - Lemma");
    // Three states are told apart here: 2 is current and on the disc, 3 is off the disc, and 5 is
    // both current and off the disc.
    EXPECT_EQ((*righe)[0].stato, 3) << "not on disc 3";
    EXPECT_EQ((*righe)[1].testo, "Città - Lemma");
    EXPECT_EQ((*righe)[1].stato, 2) << "the current record";
    EXPECT_EQ((*righe)[2].stato, 3);
    EXPECT_EQ((*righe)[1].record, 3);
    EXPECT_EQ((*righe)[1].prefisso, "L");
    EXPECT_EQ((*righe)[1].codice, "003");
    // The current record off the disc is grey and current.
    EXPECT_EQ(indice.Righe(2, 1, 2, 3)->at(0).stato, 5);
}

TEST_F(RicercaIndiceTest, RowsStopAtTheLastRecordAndAMissingFirstOrdinalGivesNothing) {
    indice.ApriTabella(*db, "");
    // Ten rows are asked for from record 4, but the ordinals end at 5, so two come back. A start
    // at 6 or at 0 matches no ordinal and gives nothing at all, not an empty list.
    EXPECT_EQ(indice.Righe(4, 10, 0, 9)->size(), 2u);
    EXPECT_EQ(indice.Righe(6, 10, 0, 9), std::nullopt);
    EXPECT_EQ(indice.Righe(0, 10, 0, 9), std::nullopt);
}

TEST_F(RicercaIndiceTest, RowsAfterAKeyBeyondEveryTitleStillFollowTheCounters) {
    indice.ApriTabella(*db, "");
    // The failed search comes first on purpose: it must not spoil the reading of rows, which
    // starts again from ordinal 1.
    ASSERT_EQ(indice.Posiziona("zz"), std::nullopt);
    const auto righe = indice.Righe(1, 2, 0, 9);
    ASSERT_TRUE(righe);
    EXPECT_EQ((*righe)[0].testo, "Abete - Lemma");
    EXPECT_EQ((*righe)[1].testo, "Àncora - Lemma");
}

// A page's level and that of its parent; nothing as padre means that the page has no parent.
struct CasoLivello {
    const char* livello;
    std::optional<std::string> padre;
};

void PrintTo(const CasoLivello& c, std::ostream* os) { *os << "\"" << c.livello << "\""; }

class LivelloPaginaPadreTest : public ::testing::TestWithParam<CasoLivello> {};

TEST_P(LivelloPaginaPadreTest, TheLastGroupThatIsNotZeroBecomesZero) {
    EXPECT_EQ(LivelloPaginaPadre(GetParam().livello), GetParam().padre) << GetParam().livello;
}

// Levels are read in groups of two digits from the left. In 010200 the last group is already zero,
// so 02 is cleared and 010000 results. An odd length leaves a short last group: 01020 splits into
// 01, 02 and 0, and becomes 01000. Without a group to clear, as in 000000 or an empty text, there
// is no parent.
INSTANTIATE_TEST_SUITE_P(Casi, LivelloPaginaPadreTest,
                         ::testing::Values(CasoLivello{"010203", "010200"}, CasoLivello{"010200", "010000"},
                                           CasoLivello{"010000", "000000"}, CasoLivello{"000000", std::nullopt},
                                           CasoLivello{"0100", "0000"}, CasoLivello{"0", std::nullopt},
                                           CasoLivello{"", std::nullopt}, CasoLivello{"01020", "01000"}));

struct CasoDisco {
    const char* presenza;
    std::int32_t disco;
    bool presente;
};

void PrintTo(const CasoDisco& c, std::ostream* os) { *os << c.presenza << " disco " << c.disco; }

class PresenteSulDiscoTest : public ::testing::TestWithParam<CasoDisco> {};

TEST_P(PresenteSulDiscoTest, TheDiscsDigitFirstAtItsOwnPlace) {
    const CasoDisco& c = GetParam();
    EXPECT_EQ(PresenteSulDisco(c.presenza, c.disco), c.presente) << c.presenza << " " << c.disco;
}

// Disc n counts as present when its digit stands at place n, counted from 1. NN3NNNNN9 therefore
// holds discs 3 and 9. In 3NNNNNNNN and N3N3NNNNN the digit 3 occurs, but not at the third place,
// so disc 3 is absent; an empty text holds no disc.
INSTANTIATE_TEST_SUITE_P(Casi, PresenteSulDiscoTest,
                         ::testing::Values(CasoDisco{"NN3NNNNN9", 3, true}, CasoDisco{"NN3NNNNN9", 9, true},
                                           CasoDisco{"NN3NNNNN9", 1, false}, CasoDisco{"123456789", 5, true},
                                           CasoDisco{"", 3, false}, CasoDisco{"3NNNNNNNN", 3, false},
                                           CasoDisco{"N3N3NNNNN", 3, false}, CasoDisco{"NNNNNNNNN", 9, false}));

// Atlas pages show their parent page: the resident tables are put on our catalogue.
class GenitoreTest : public ::testing::Test {
protected:
    // ParteGenitore takes no database, so the test reaches it through the two global recordsets,
    // opened here on the small catalogue.
    void SetUp() override {
        // The second list gives each page's level. Cubismo at 010200 leads to 010000, which is
        // Pittura, and Pittura leads to 000000, Arte moderna. Senza padre at 090100 leads to
        // 090000, where no page exists.
        db = test::CreaCatalogoProva(cartella,
                                     {{"AART", "10", "Arte moderna", "NNNNNNNN9"},
                                      {"AART", "11", "Cubismo", "NNNNNNNN9"},
                                      {"AART", "12", "Pittura", "NNNNNNNN9"},
                                      {"AART", "13", "Senza padre", "NNNNNNNN9"}},
                                     {{"AART", "10", "000000"}, {"AART", "12", "010000"}, {"AART", "11", "010200"},
                                      {"AART", "13", "090100"}});
        gRsOggeTabellaPivot = db->OpenRecordset("OGGE_TabellaPivot", jet::RecordsetType::Table);
        gRsAtlaStrutturaPagina = db->OpenRecordset("ATLA_StrutturaPagina", jet::RecordsetType::Table);
        gRsOggeTabellaPivot->SetIndex("CodiceConPrefisso");
    }
    // The recordsets are globals and would outlive the test, so they are released here, before the
    // database member they were opened on is destroyed.
    void TearDown() override {
        gRsOggeTabellaPivot.reset();
        gRsAtlaStrutturaPagina.reset();
    }
    test::TempDir cartella;
    std::unique_ptr<jet::Database> db;
};

TEST_F(GenitoreTest, APageShowsItsParentPagesTitle) {
    EXPECT_EQ(ParteGenitore("AART", "11"), "Pittura - ");
    EXPECT_EQ(ParteGenitore("AART", "12"), "Arte moderna - ") << "the atlas page whose Livello is all 00";
    EXPECT_EQ(ParteGenitore("AART", "10"), "") << "the top page has none";
    EXPECT_EQ(ParteGenitore("AART", "13"), "") << "no page at 090000";
    EXPECT_EQ(ParteGenitore("AART", "99"), "") << "not in the structure";
}

TEST_F(GenitoreTest, TheRowOfAPageReadsTitleParentAndAtlas) {
    RicercaIndice indice;
    indice.ApriTabella(*db, "");
    // In title order Arte moderna is 1 and Cubismo 2, so a single row from record 2 is the page
    // with a parent.
    const auto righe = indice.Righe(2, 1, 0, 9);
    ASSERT_TRUE(righe);
    // A result of 0 from rfind started at 0 means that the row begins with this text; what follows
    // the last dash is left open.
    EXPECT_EQ(righe->at(0).testo.rfind("Cubismo - Pittura - ", 0), 0u) << righe->at(0).testo;
    indice.Chiudi();
}

}  // namespace
}  // namespace vek
