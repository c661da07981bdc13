// The dictionary's rules without a window: the key of a typed text, the word a double
// click looks up, where a key lands in the word index (the index put back in every case),
// and the entries a window of the list reads.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "search/RegoleDizionario.h"

namespace vek::test {
namespace {

TEST(RegoleDizionario, TheTableFollowsTheDictionaryChosen) {
    EXPECT_STREQ(TabellaDizionario(false), "Tabella_Dizionario_Italiano");
    EXPECT_STREQ(TabellaDizionario(true), "Tabella_Sinonimi_Contrari");
}

TEST(RegoleDizionario, TypedTextBecomesTheKeyOfTheWordIndex) {
    const struct {
        const char* testo;
        const char* chiave;
    } casi[] = {
        {"", ""},
        {"   ", ""},
        {"  Nave ", "nave"},
        {"ÀNCORA", "ancora"},
        {"perché", "perche"},
        {"all'erta", "allerta"},
        {"po'", "po"},
        {"Pesca (2)", "pesca (2)"},         // parentheses stay in the key
        {"'; DROP TABLE x; --", "; drop table x; "},  // the apostrophe and the hyphens go
        {"\"citta\"", "citta"},
    };
    for (const auto& c : casi) EXPECT_EQ(ChiaveRicercaDizionario(c.testo), c.chiave) << c.testo;
}

TEST(RegoleDizionario, ADoubleClickedWordLosesAnOpeningParenthesisThenAnApostrophe) {
    const struct {
        const char* parola;
        const char* cercata;
    } casi[] = {
        {"nave", "nave"},   {"(nave", "nave"},  {"'nave", "nave"}, {"('nave", "nave"},
        {"'(nave", "(nave"},  // the apostrophe before the parenthesis: only the apostrophe goes
        {"((nave", "(nave"}, {"''nave", "'nave"}, {"nave)", "nave)"}, {"", ""}, {"(", ""}, {"('", ""},
        {"po'", "po'"},
    };
    for (const auto& c : casi) EXPECT_EQ(ParolaDaCercare(c.parola), c.cercata) << c.parola;
}

// A dictionary table as the installation holds it: entries numbered in the order of
// their normalised headwords, two of them sharing one key.
class DizionarioInMemoria : public ::testing::Test {
protected:
    void SetUp() override {
        db = jet::Database::Create((cartella / "dizion.mdb").string(), "");
        db->CreateTable({"Tabella_Dizionario_Italiano",
                         {{"Contatore", jet::DataType::Long},
                          {"Voce", jet::DataType::Text, 100},
                          {"VoceNormalizzata", jet::DataType::Text, 100},
                          {"Corpo", jet::DataType::Memo}},
                         {{"PrimaryKey", {{"Contatore"}}, true, true}, {"Parole", {{"VoceNormalizzata"}}}}});
        const char* const voci[][3] = {
            {"abete", "abete", "Albero."},       {"àncora", "ancora", "Attrezzo."},
            {"ancóra", "ancora", "Di nuovo."},   {"nave", "nave", "Imbarcazione."},
            {"pesca (1)", "pesca (1)", "Frutto."}, {"pesca (2)", "pesca (2)", "Attività."},
            {"po'", "po", "Poco."},              {"zaino", "zaino", "Sacco."},
        };
        int n = 0;
        for (const auto& v : voci) {
            db->Execute("INSERT INTO Tabella_Dizionario_Italiano (Contatore, Voce, VoceNormalizzata, Corpo) "
                        "VALUES (?, ?, ?, ?)",
                        {++n, v[0], v[1], v[2]});
        }
        rs = db->OpenRecordset("Tabella_Dizionario_Italiano", jet::RecordsetType::Table);
        rs->SetIndex("PrimaryKey");
    }

    TempDir cartella;
    std::unique_ptr<jet::Database> db;
    std::unique_ptr<jet::Recordset> rs;
};

TEST_F(DizionarioInMemoria, ATableIsOpenedOnThePrimaryIndexWhenItHasTheWholeShape) {
    auto tabella = ApriTabellaDizionario(*db, false);
    ASSERT_NE(tabella, nullptr);
    EXPECT_EQ(tabella->Index(), "PrimaryKey");
    EXPECT_EQ(tabella->GetField("Voce").AsString(), "abete");
}

TEST(RegoleDizionario, ATableOfAnotherShapeFailsOnOpening) {
    TempDir cartella;
    auto db = jet::Database::Create((cartella / "altro.mdb").string(), "");
    const jet::FieldDef contatore{"Contatore", jet::DataType::Long};
    const jet::FieldDef voce{"Voce", jet::DataType::Text, 100};
    const jet::FieldDef normalizzata{"VoceNormalizzata", jet::DataType::Text, 100};
    const jet::FieldDef corpo{"Corpo", jet::DataType::Memo};
    const jet::IndexDef primaria{"PrimaryKey", {{"Contatore"}}, true, true};
    const jet::IndexDef parole{"Parole", {{"VoceNormalizzata"}}};
    // The Italian table lacks the word index; the other one lacks the bodies.
    db->CreateTable({"Tabella_Dizionario_Italiano", {contatore, voce, normalizzata, corpo}, {primaria}});
    db->CreateTable({"Tabella_Sinonimi_Contrari", {contatore, voce, normalizzata}, {primaria, parole}});
    EXPECT_THROW(ApriTabellaDizionario(*db, false), VbError);
    EXPECT_THROW(ApriTabellaDizionario(*db, true), VbError);
    auto vuoto = jet::Database::Create((cartella / "vuoto.mdb").string(), "");
    EXPECT_THROW(ApriTabellaDizionario(*vuoto, false), VbError);
}

TEST_F(DizionarioInMemoria, AKeyLandsOnTheFirstEntryAtOrAfterIt) {
    const struct {
        const char* chiave;
        std::optional<std::int32_t> contatore;
    } casi[] = {
        {"", 1},           // the empty key: the smallest
        {"abete", 1},      {"abf", 2},
        {"ancora", 2},     // two entries share the key: the first of them
        {"b", 4},          {"pesca", 5},   {"pesca (2", 6}, {"pesca (3", 7},
        {"po", 7},         {"zaino", 8},
        {"zz", std::nullopt},  // after every key
        {"; drop table x; ", 1},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(ContatoreDellaChiave(*rs, c.chiave), c.contatore) << c.chiave;
        EXPECT_EQ(rs->Index(), "PrimaryKey") << c.chiave;
    }
    // Nothing the key held reached the table.
    EXPECT_EQ(rs->RecordCount(), 8);
}

TEST_F(DizionarioInMemoria, AVeryLongKeyIsAnOrdinaryKey) {
    EXPECT_EQ(ContatoreDellaChiave(*rs, std::string(8000, 'n')), 5);
    EXPECT_EQ(ContatoreDellaChiave(*rs, std::string(8000, 'z')), std::nullopt);
    EXPECT_EQ(rs->Index(), "PrimaryKey");
}

TEST_F(DizionarioInMemoria, TheIndexIsPutBackWhenTheLookupFails) {
    db->Close();
    EXPECT_THROW(ContatoreDellaChiave(*rs, "nave"), VbError);
    EXPECT_EQ(rs->Index(), "PrimaryKey");
}

TEST_F(DizionarioInMemoria, AWindowOfTheListReadsItsEntriesByNumber) {
    EXPECT_EQ(VociDaContatore(*rs, 3, 2), (std::vector<VoceDizionario>{{3, "ancóra", "Di nuovo."}, {4, "nave", "Imbarcazione."}}));
    // The end of the table stops the rows.
    const auto fine = VociDaContatore(*rs, 7, 5);
    ASSERT_EQ(fine.size(), 2u);
    EXPECT_EQ(fine[1], (VoceDizionario{8, "zaino", "Sacco."}));
    // A number no entry has fills nothing.
    EXPECT_TRUE(VociDaContatore(*rs, 9, 3).empty());
    EXPECT_TRUE(VociDaContatore(*rs, 0, 3).empty());
    EXPECT_TRUE(VociDaContatore(*rs, 1, 0).empty());
}

}  // namespace
}  // namespace vek::test
