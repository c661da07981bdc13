// What the object atlas's toolbar and media panel read: the atlas's toolbar row (a row with
// only Pulsante2 and Testo1, an atlas without a row, an apostrophe in the prefix) and the
// media of a page from the linked objects sorted by page.
#include <gtest/gtest.h>

#include "atlases/ToolbarAtlanteDati.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "TempDir.h"

namespace vek {
namespace {

using test::TempDir;

class TabelleAtlante : public ::testing::Test {
protected:
    void SetUp() override {
        db = jet::Database::Create((cartella / "0_VEK2002.mdb").string(), "");
        std::vector<jet::FieldDef> campi{{"Prefisso", jet::DataType::Text, 4}};
        for (const char* c : {"Pulsante1", "Pulsante2", "Pulsante3", "Testo1", "Testo2", "Testo3"}) {
            campi.push_back({c, jet::DataType::Text, 50});
        }
        db->CreateTable({"ATLA_StrutturaAtlante", campi, {}});
        db->Execute("INSERT INTO ATLA_StrutturaAtlante (Prefisso, Pulsante2, Testo1) VALUES ('AMUS', 'Ascolta', 'Scheda')");
        db->Execute("INSERT INTO ATLA_StrutturaAtlante (Prefisso, Pulsante1, Testo1, Testo2) "
                    "VALUES ('AART', 'Opera', 'Scheda', 'Fortuna')");
        // A second row of an atlas is never read.
        db->Execute("INSERT INTO ATLA_StrutturaAtlante (Prefisso, Pulsante1) VALUES ('AMUS', 'Ignorato')");

        db->CreateTable({"ATLA_OggettiCollegati",
                         {{"PrefissoAtlante", jet::DataType::Text, 4},
                          {"CodiceAtlante", jet::DataType::Text, 4},
                          {"PrefissoOggetto", jet::DataType::Text, 4},
                          {"CodiceOggetto", jet::DataType::Text, 20}},
                         {}});
        const char* const righe[][4] = {
            {"AMUS", "0012", "M", "3001"}, {"AMUS", "0005", "M", "3002"}, {"AMUS", "0012", "I", "X"},
            {"AMUS", "0016", "M", "3004"}, {"AART", "0012", "M", "9999"},
        };
        for (const auto& r : righe) {
            db->Execute("INSERT INTO ATLA_OggettiCollegati VALUES (?, ?, ?, ?)", {r[0], r[1], r[2], r[3]});
        }
    }

    std::unique_ptr<jet::Recordset> OggettiCollegati(const std::string& prefisso) {
        return db->OpenRecordset(
            "SELECT * FROM ATLA_OggettiCollegati  WHERE ATLA_OggettiCollegati.PrefissoAtlante = ?  ORDER BY CodiceAtlante;",
            {prefisso}, jet::RecordsetType::Dynaset);
    }

    TempDir cartella;
    std::unique_ptr<jet::Database> db;
};

TEST_F(TabelleAtlante, TheFirstToolbarRowOfTheAtlasGivesItsButtons) {
    const auto musica = LeggiPulsantiAtlante(*db, "AMUS");
    ASSERT_EQ(musica.size(), 2u);
    EXPECT_EQ(musica[0].campo, "Pulsante2");
    EXPECT_EQ(musica[0].didascalia, "Ascolta");
    EXPECT_EQ(musica[1].campo, "Testo1");

    const auto arte = LeggiPulsantiAtlante(*db, "AART");
    ASSERT_EQ(arte.size(), 3u);
    EXPECT_EQ(arte[2].campo, "Testo2");
}

TEST_F(TabelleAtlante, AnAtlasWithoutARowOrAnOddPrefixHasNoButtons) {
    EXPECT_TRUE(LeggiPulsantiAtlante(*db, "ATEA").empty());
    EXPECT_TRUE(LeggiPulsantiAtlante(*db, "").empty());
    // The prefix is a bound value, never part of the query's text.
    EXPECT_TRUE(LeggiPulsantiAtlante(*db, "A' OR '1'='1").empty());
}

TEST_F(TabelleAtlante, AMissingToolbarTableIsReported) {
    db->Execute("DROP TABLE ATLA_StrutturaAtlante");
    EXPECT_THROW(LeggiPulsantiAtlante(*db, "AMUS"), VbError);
}

TEST_F(TabelleAtlante, APagesMediaAreItsConsecutiveRows) {
    auto rs = OggettiCollegati("AMUS");
    const ElencoMediaPagina p12 = LeggiMediaPagina(*rs, "0012");
    EXPECT_EQ(p12.codici, (std::vector<std::string>{"3001", "X"}));
    EXPECT_EQ(p12.prefissi, (std::vector<std::string>{"M", "I"}));
    EXPECT_EQ(LeggiMediaPagina(*rs, "0005").codici, (std::vector<std::string>{"3002"}));
    // The last page's rows reach the end of the recordset.
    EXPECT_EQ(LeggiMediaPagina(*rs, "0016").codici, (std::vector<std::string>{"3004"}));
    EXPECT_TRUE(LeggiMediaPagina(*rs, "0099").codici.empty());
    EXPECT_TRUE(LeggiMediaPagina(*rs, "'").codici.empty());
}

TEST_F(TabelleAtlante, AMissingFieldReadsAsEmptyText) {
    auto rs = OggettiCollegati("AMUS");
    const CampoRiga campo = CampiDelRecordset(*rs);
    EXPECT_EQ(campo("codiceatlante"), "0005");
    EXPECT_EQ(campo("PrefissoPulsante9"), "");
}

}  // namespace
}  // namespace vek
