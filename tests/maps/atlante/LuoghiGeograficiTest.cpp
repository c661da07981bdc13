// The places of the geographic atlas: the rows made from the areas and the maps, and the
// companion database they live in, built once per version of the atlas database, which is
// itself never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "maps/LuoghiGeografici.h"
#include "platform/base/VbError.h"
#include "platform/jet/Database.h"

namespace vek {
namespace {

namespace fs = std::filesystem;
using jet::Value;

// One row as the tests read it back. The defaulted equality compares all three fields and takes
// the text byte for byte, so "Roma" and "ROMA" differ here even where the companion holds them to
// be one place. A map row carries -1 as its area.
struct Luogo {
    std::string descrizione;
    std::int32_t mappa, area;
    friend bool operator==(const Luogo&, const Luogo&) = default;
};

// Gives each test an atlas of its own with empty tables. The helpers that add rows open a
// connection and let it go before they return, so no writer is left open when a test opens the
// atlas read-only.
class LuoghiTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        auto db = jet::Database::Create(atlante.string(), "");
        db->CreateTable({"Immagini",
                         {{"Codice", jet::DataType::Long},
                          {"Descrizione", jet::DataType::Text, 100},
                          {"NomeFileImmagine", jet::DataType::Text, 50},
                          {"Livello", jet::DataType::Text, 50},
                          {"LinkTarget", jet::DataType::Text, 30}},
                         {{"Codice", {{"Codice"}}, true, true}}});
        db->CreateTable({"LinkSuImmagini",
                         {{"CodiceImmagine", jet::DataType::Long},
                          {"CodiceArea", jet::DataType::Long},
                          {"CoordinateVertici", jet::DataType::Memo},
                          {"DescrizioneLink", jet::DataType::Text, 100},
                          {"LinkType", jet::DataType::Integer},
                          {"LinkTarget", jet::DataType::Text, 30}},
                         {{"descrizione", {{"DescrizioneLink"}}, false, false}}});
        // No helper fills this table, so it stays empty in the atlas: the rows the tests expect
        // can come only from Immagini and LinkSuImmagini.
        db->CreateTable({"ElementiGeografici",
                         {{"Descrizione", jet::DataType::Text, 100},
                          {"CodiceImmagine", jet::DataType::Long},
                          {"CodiceArea", jet::DataType::Long}},
                         {{"Descrizione", {{"Descrizione"}}, false, true}}});
    }

    void Mappa(int codice, const std::string& titolo) {
        auto db = Scrivibile();
        db->Execute("INSERT INTO Immagini (Codice, Descrizione, NomeFileImmagine) VALUES (?, ?, ?)",
                    {Value::Long(codice), Value(titolo), Value("AGEO.jpg")});
    }
    // The text is a Value and not a string so that a test can pass Value() for a missing
    // description as well as an empty one. The vertices and the target are the same for all areas,
    // since no test here reads them back.
    void Area(int mappa, int codice, const Value& testo, int tipo) {
        auto db = Scrivibile();
        db->Execute("INSERT INTO LinkSuImmagini (CodiceImmagine, CodiceArea, CoordinateVertici, DescrizioneLink, "
                    "LinkType, LinkTarget) VALUES (?, ?, ?, ?, ?, ?)",
                    {Value::Long(mappa), Value::Long(codice), Value("0,0,10,0,10,10"), testo,
                     Value::Integer(static_cast<std::int16_t>(tipo)), Value("30101")});
    }
    std::unique_ptr<jet::Database> Scrivibile() {
        return jet::Database::Open(atlante.string(), jet::Exclusive::No, jet::ReadOnly::No, "");
    }
    std::unique_ptr<jet::Database> SolaLettura() {
        return jet::Database::Open(atlante.string(), jet::Exclusive::No, jet::ReadOnly::Yes, "");
    }
    // Keeps the order in which the query gives the rows. Tests that compare whole vectors rely on
    // that order.
    static std::vector<Luogo> Luoghi(jet::Database& db) {
        std::vector<Luogo> out;
        auto rs = db.OpenRecordset(kSqlElementiGeografici);
        for (; !rs->Eof(); rs->MoveNext()) {
            out.push_back({rs->GetField("Descrizione").AsString(), rs->GetField("CodiceImmagine").AsLong(),
                           rs->GetField("CodiceArea").AsLong()});
        }
        return out;
    }
    // With the error code, a cache folder that does not exist gives an empty list instead of an
    // exception. The rfind at position 0 is a prefix test, so other files in the folder are not
    // counted.
    std::vector<fs::path> Compagni() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(env.CacheDir() / "vek2002", ec)) {
            if (e.path().filename().string().rfind("AGeo-", 0) == 0) out.push_back(e.path());
        }
        return out;
    }

    const fs::path atlante = env.Root() / "AGeo.mdb";
};

// Five areas have type 2. Roma and ROMA on map 1 fall together, which leaves four area rows; the
// titles Italia and Europa add two, so six rows in all.
TEST_F(LuoghiTest, AreaRowsAndMapRowsWithTextsUniqueRegardlessOfCase) {
    Mappa(1, "Italia");
    Mappa(2, "Europa");
    Mappa(3, "Europa");  // the same title: one map row, for the lower code
    Area(1, 5, Value("Alpi"), 1);   // another map: no row
    Area(1, 6, Value("Testo"), 3);  // a text: no row
    Area(1, 1, Value("Roma"), 2);
    Area(1, 2, Value("ROMA"), 2);  // the same place in capitals
    Area(1, 3, Value("Città"), 2);
    Area(1, 4, Value("Citta"), 2);  // without the accent: another place
    Area(2, 1, Value("Roma"), 2);   // the same text on another map: another place
    auto sorgente = SolaLettura();
    auto compagno = ApriCompagnoLuoghi(*sorgente, atlante);
    std::vector<Luogo> luoghi = Luoghi(*compagno);
    // Roma on map 1 is left out because either spelling may be the one kept. The loop below counts
    // it apart and checks its map, not its area, which could be 1 or 2.
    const std::vector<Luogo> attesi = {
        {"Citta [Italia]", 1, 4}, {"Città [Italia]", 1, 3}, {"Europa", 2, -1}, {"Italia", 1, -1},
        {"Roma [Europa]", 2, 1},
    };
    ASSERT_EQ(luoghi.size(), attesi.size() + 1) << "one of Roma and ROMA";
    std::vector<Luogo> senza_roma;
    int roma_italia = 0;
    for (const Luogo& l : luoghi) {
        if (l.descrizione == "Roma [Italia]" || l.descrizione == "ROMA [Italia]") {
            ++roma_italia;
            EXPECT_EQ(l.mappa, 1);
        } else {
            senza_roma.push_back(l);
        }
    }
    EXPECT_EQ(roma_italia, 1);
    // Citta and Città keep the order of the atlas's text collation; compare as sets there.
    EXPECT_EQ(senza_roma.size(), attesi.size());
    // A search for each row, together with the equal sizes above, shows the same set without
    // fixing the order.
    for (const Luogo& a : attesi) EXPECT_NE(std::find(senza_roma.begin(), senza_roma.end(), a), senza_roma.end()) << a.descrizione;
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(LuoghiTest, ArticleAreasWithoutMapOrTextGiveNoRowButALogLine) {
    Mappa(1, "Italia");
    // No map 9 is ever added, so this area has a good text but no title to put in the brackets.
    Area(9, 1, Value("Orfana"), 2);
    Area(1, 2, Value(), 2);
    Area(1, 3, Value("Buona"), 2);
    Area(1, 4, Value(""), 2);    // an empty text is no name either
    Area(1, 5, Value("  "), 2);  // nor are blanks
    auto sorgente = SolaLettura();
    auto compagno = ApriCompagnoLuoghi(*sorgente, atlante);
    // The exact comparison also fixes the order: "Buona [Italia]" comes before "Italia".
    EXPECT_EQ(Luoghi(*compagno), (std::vector<Luogo>{{"Buona [Italia]", 1, 3}, {"Italia", 1, -1}}));
    const std::string log = Log();
    EXPECT_NE(log.find("Link immagine non trovato: 9 (area 1)"), std::string::npos) << log;
    // Null, empty and blank texts are all logged in the same words. Area 3 is the one with a name.
    for (int area : {2, 4, 5}) {
        EXPECT_NE(log.find("Luogo tralasciato: area " + std::to_string(area) + " della mappa 1 senza descrizione"),
                  std::string::npos)
            << log;
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(LuoghiTest, EmptyTablesGiveAnEmptyCompanion) {
    auto sorgente = SolaLettura();
    auto compagno = ApriCompagnoLuoghi(*sorgente, atlante);
    EXPECT_TRUE(Luoghi(*compagno).empty());
    EXPECT_TRUE(compagno->IsReadOnly());
}

TEST_F(LuoghiTest, CompanionIsReusedRebuiltWhenTheAtlasChangesAndTheAtlasIsNeverWritten) {
    Mappa(1, "Italia");
    // Time and content are both taken before the first build, so a write to the atlas by either
    // opening below would show.
    const auto ora = fs::last_write_time(atlante);
    const std::string contenuto = test::ReadText(atlante);
    {
        auto sorgente = SolaLettura();
        // The returned database is dropped at once; what counts is the file it leaves in the cache
        // folder.
        ApriCompagnoLuoghi(*sorgente, atlante);
    }
    ASSERT_EQ(Compagni().size(), 1u);
    const fs::path primo = Compagni().front();
    EXPECT_EQ(primo, PercorsoCompagnoLuoghi(atlante));
    const auto costruito = fs::last_write_time(primo);
    {
        auto sorgente = SolaLettura();
        auto compagno = ApriCompagnoLuoghi(*sorgente, atlante);
        EXPECT_EQ(Luoghi(*compagno).size(), 1u);
    }
    EXPECT_EQ(Compagni(), std::vector<fs::path>{primo});
    // An equal path alone would not prove reuse, since a rebuild could take the same name. The
    // unchanged write time does.
    EXPECT_EQ(fs::last_write_time(primo), costruito) << "reused, not built again";
    EXPECT_EQ(fs::last_write_time(atlante), ora);
    EXPECT_EQ(test::ReadText(atlante), contenuto);

    // A new version of the atlas gets a companion of its own; the old one goes.
    Mappa(2, "Europa");
    // The insert may fall within the same tick of the file clock as the first version, so the time
    // is moved five seconds on to make the change certain to show.
    fs::last_write_time(atlante, ora + std::chrono::seconds(5));
    auto sorgente = SolaLettura();
    auto compagno = ApriCompagnoLuoghi(*sorgente, atlante);
    EXPECT_EQ(Luoghi(*compagno).size(), 2u);
    ASSERT_EQ(Compagni().size(), 1u);
    // The file name depends on the version of the atlas, so the new companion cannot have the old
    // path.
    EXPECT_NE(Compagni().front(), primo);
}

// A folder cannot be made where a plain file stands. The failure must reach the caller as a
// VbError, not as a file system exception.
TEST_F(LuoghiTest, ACompanionThatCannotBeWrittenFails) {
    Mappa(1, "Italia");
    // The cache folder's place is taken by a file.
    test::WriteText(env.CacheDir() / "vek2002", "");
    auto sorgente = SolaLettura();
    EXPECT_THROW(ApriCompagnoLuoghi(*sorgente, atlante), VbError);
}

}  // namespace
}  // namespace vek
