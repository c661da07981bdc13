// The reads of the historical atlas's database on a small database made here: a map's
// first row gives its own data and may be a layer too, rows come in Livello then
// CodiceDescrizioneLayer order, rows that cannot be read are left out with a log line, and
// the media key is bound.
#include <gtest/gtest.h>

#include <string>

#include "ProgramFixture.h"
#include "TempDir.h"
#include "atlases/AtlanteStoricoDati.h"
#include "platform/jet/Database.h"
#include "platform/jet/Schema.h"

namespace vek {
namespace {

class AtlanteStoricoDati : public test::ProgramFixture {
protected:
    void SetUp() override {
        db = jet::Database::Create((dir.Path() / "ASto.mdb").string(), "");
        using jet::DataType;
        db->CreateTable({"Layers",
                         {{"Codice", DataType::Long},
                          {"Livello", DataType::Text, 20},
                          {"CodiceDescrizioneLayer", DataType::Long},
                          {"DescrizioneStruttura", DataType::Text, 100},
                          {"NomeFileImmagineLayer", DataType::Text, 50},
                          {"NomeFileLegenda", DataType::Text, 50},
                          {"NomeFileTavolaSinottica", DataType::Text, 50},
                          {"NumPulsante", DataType::Integer},
                          {"Trasparenza", DataType::Boolean},
                          {"VisibilitàIniziale", DataType::Boolean},
                          {"DescrizioneForzata", DataType::Text, 100}},
                         {}});
        db->CreateQuery("StrutturaApertaProva", "SELECT * FROM Layers");
        db->CreateTable({"Immagini",
                         {{"CodicePerCarta", DataType::Text, 20}, {"CodiceMedia", DataType::Text, 20}},
                         {}});
    }
    void Riga(int codice, const char* livello, int ordine, const char* file, jet::Value pulsante,
              jet::Value trasparenza = jet::Value::Boolean(true), const char* descrizione = "Carta") {
        db->Execute("INSERT INTO Layers VALUES (?, ?, ?, ?, ?, 'LEG.jpg', NULL, ?, ?, ?, NULL)",
                    {jet::Value::Long(codice), jet::Value(livello), jet::Value::Long(ordine), jet::Value(descrizione),
                     jet::Value(file), pulsante, trasparenza, jet::Value::Boolean(true)});
    }

    test::TempDir dir;
    std::unique_ptr<jet::Database> db;
};

TEST_F(AtlanteStoricoDati, TheFirstRowGivesTheMapAndMayBeALayerToo) {
    // Inserted out of order: the reading order is Livello, then CodiceDescrizioneLayer.
    Riga(7, "1", 3, "L3.bmp", jet::Value::Integer(3));
    Riga(7, "1", 1, "BASE.jpg", jet::Value::Integer(2), jet::Value::Boolean(false), "Prima");
    Riga(7, "1", 2, "L2b.bmp", jet::Value::Integer(2));
    Riga(7, "1", 4, "NIENTE.bmp", jet::Value::Integer(0));
    Riga(8, "1", 1, "ALTRA.jpg", jet::Value::Integer(0));
    const std::optional<CartaLetta> c = LeggiCartaStorica(*db, "StrutturaApertaProva", 7);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->titolo, "Prima");
    EXPECT_EQ(c->immagine, "BASE.jpg");
    EXPECT_EQ(c->legenda, "LEG.jpg");
    EXPECT_EQ(c->sinottica, "");  // Null reads as empty
    // The first row is button 2's layer too; the later row of button 2 follows it, so it is
    // the one the window keeps; a row without a button adds nothing.
    ASSERT_EQ(c->layer.size(), 3u);
    EXPECT_EQ(c->layer[0].NumPulsante, 2);
    EXPECT_EQ(c->layer[0].NomeFileImmagineLayer, "BASE.jpg");
    EXPECT_FALSE(c->layer[0].Trasparenza);
    EXPECT_EQ(c->layer[1].NomeFileImmagineLayer, "L2b.bmp");
    EXPECT_EQ(c->layer[2].NumPulsante, 3);
    EXPECT_EQ(c->layer[2].DescrizioneForzata, "");
    EXPECT_FALSE(LeggiCartaStorica(*db, "StrutturaApertaProva", 9));
}

TEST_F(AtlanteStoricoDati, ARowThatCannotBeReadIsLoggedAndLeftOut) {
    Riga(7, "1", 0, "BASE.jpg", jet::Value::Integer(0));
    Riga(7, "1", 1, "L1.bmp", jet::Value::Integer(1), jet::Value());
    Riga(7, "1", 2, "L2.bmp", jet::Value());
    Riga(7, "1", 3, "L3.bmp", jet::Value::Integer(3));
    const std::optional<CartaLetta> c = LeggiCartaStorica(*db, "StrutturaApertaProva", 7);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->layer.size(), 1u);
    EXPECT_EQ(c->layer[0].NumPulsante, 3);
    const std::string log = Log();
    EXPECT_NE(log.find("carta 7, riga di layer ignorata"), std::string::npos) << log;
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(AtlanteStoricoDati, TheMediaKeyIsBound) {
    db->Execute("INSERT INTO Immagini VALUES ('C''1', 'M1')");
    db->Execute("INSERT INTO Immagini VALUES ('C''1', 'M2')");
    db->Execute("INSERT INTO Immagini VALUES ('X', 'M3')");
    EXPECT_EQ(LeggiMediaCarta(*db, "C'1"), (std::vector<std::string>{"M1", "M2"}));
    EXPECT_TRUE(LeggiMediaCarta(*db, "' OR 'a'='a").empty());
    EXPECT_TRUE(LeggiMediaCarta(*db, " \t ").empty());
    EXPECT_EQ(SqlLayerCarta("Q", 12), "Select * from Q Where Codice = 12 order by Livello, CodiceDescrizioneLayer");
    EXPECT_EQ(SqlCartaTematica(3), "Select * from Struttura Where Codice = 3 order by Descrizione");
    EXPECT_EQ(SqlDescrizioneCarta(true, "Q", 5), "Select * from Q Where Codice = 5");
    EXPECT_EQ(SqlDescrizioneCarta(false, "Q", 5), "Select * from Struttura Where Codice = 5");
}

}  // namespace
}  // namespace vek
