// The items of a media library: the row data text and its parts, each row's own place
// among the media codes, the row to open on found by its Id, the painters' catalogue
// titles, and the query on a database (the library's prefix bound, never spliced).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mediawindows/ElencoMediateca.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "support/TempDir.h"

namespace vek {
namespace {

RigaMediateca Riga(const std::string& id, const std::string& titolo, const std::string& media,
                   const std::string& autore = "", const std::string& opera = "") {
    RigaMediateca r;
    r.id = id;
    r.titolo = titolo;
    r.campi = {media.empty() ? "" : "M", media, autore.empty() ? "" : "L", autore, opera.empty() ? "" : "L", opera};
    return r;
}

TEST(ElencoMediateca, RowDataTextAndItsParts) {
    const struct {
        RigaMediateca riga;
        const char* dati;
        const char* autore;
        const char* opera;
    } casi[] = {
        {Riga("1", "A", "20203", "301203000000000", "301205000000000"), "M,20203,L,301203000000000,L,301205000000000,",
         "301203000000000", "301205000000000"},
        {Riga("2", "B", "20203"), "M,20203,,,,,", "", ""},
        {Riga("3", "C", "", "301301000000000"), ",,L,301301000000000,,,", "301301000000000", ""},
        {Riga("4", "D", ""), ",,,,,,", "", ""},
    };
    for (const auto& c : casi) {
        const std::string dati = DatiRigaMediateca(c.riga);
        EXPECT_EQ(dati, c.dati);
        const auto parti = CampiRigaMediateca(dati);
        EXPECT_EQ(parti[kParteCodiceAutore], c.autore) << dati;
        EXPECT_EQ(parti[kParteCodiceOpera], c.opera) << dati;
        EXPECT_EQ(parti[kParteCodiceMedia], c.riga.campi[1]) << dati;
        EXPECT_EQ(parti[6], "") << dati;
    }
    // Short or empty texts still give seven parts.
    EXPECT_EQ(CampiRigaMediateca("")[kParteCodiceOpera], "");
    EXPECT_EQ(CampiRigaMediateca("M,1")[kParteCodiceMedia], "1");
}

TEST(ElencoMediateca, EachRowKeepsItsOwnPlaceAndTheOpeningRowIsFoundByItsId) {
    const std::vector<RigaMediateca> righe = {
        Riga("10", "Senza media", ""), Riga("11", "Primo", "A1"),  Riga("12", "Vuoto", ""),
        Riga("13", "Secondo", "A2"),   Riga("14", "Terzo", "A1"),
    };
    const ElencoMediateca e = CostruisciElencoMediateca(righe, "MVAR", "13", {});
    ASSERT_EQ(e.voci.size(), 5u);
    EXPECT_EQ(e.codici, (std::vector<std::string>{"A1", "A2", "A1"}));
    const std::int32_t numeri[] = {0, 1, 0, 2, 3};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(e.voci[i].numero, numeri[i]) << i;
        EXPECT_EQ(e.voci[i].id, righe[i].id);
        EXPECT_EQ(e.voci[i].testo, righe[i].titolo);
        if (numeri[i] > 0) {
            EXPECT_EQ(e.codici[static_cast<std::size_t>(numeri[i] - 1)], righe[i].campi[1]);
        }
    }
    // The list row, not the item number: rows without media stand before it.
    EXPECT_EQ(e.riga_da_selezionare, 4);
    EXPECT_EQ(CostruisciElencoMediateca(righe, "MVAR", "10", {}).riga_da_selezionare, 1);
    EXPECT_EQ(CostruisciElencoMediateca(righe, "MVAR", "99", {}).riga_da_selezionare, -1);
    EXPECT_EQ(CostruisciElencoMediateca(righe, "MVAR", "", {}).riga_da_selezionare, -1);
}

TEST(ElencoMediateca, AnEmptyLibraryHoldsOneEmptyCode) {
    const ElencoMediateca e = CostruisciElencoMediateca({}, "MALE", "1", {});
    EXPECT_TRUE(e.voci.empty());
    EXPECT_EQ(e.codici, std::vector<std::string>{""});
    EXPECT_EQ(e.riga_da_selezionare, -1);
    const ElencoMediateca senza = CostruisciElencoMediateca({Riga("1", "X", "")}, "MALE", "1", {});
    EXPECT_EQ(senza.codici, std::vector<std::string>{""});
    EXPECT_EQ(senza.riga_da_selezionare, 1);
}

TEST(ElencoMediateca, OnlyPaintingsAddTheirAuthorsCatalogueTitle) {
    std::vector<std::string> chieste;
    const TitoloAutore catalogo = [&](const std::string& p, const std::string& c) -> std::optional<std::string> {
        chieste.push_back(p + c);
        if (c == "301203000000000") return std::string("Leonardo da Vinci");
        return std::nullopt;
    };
    const std::vector<RigaMediateca> righe = {Riga("1", "Il cenacolo", "20203", "301203000000000"),
                                              Riga("85", "Aspen Winter Jazz", "20208", "497873000000000"),
                                              Riga("3", "Senza autore", "20201")};
    const ElencoMediateca pittura = CostruisciElencoMediateca(righe, "MCDP", "", catalogo);
    EXPECT_EQ(pittura.voci[0].testo, "Il cenacolo - Leonardo da Vinci");
    EXPECT_EQ(pittura.voci[1].testo, "Aspen Winter Jazz");
    EXPECT_EQ(pittura.voci[2].testo, "Senza autore");
    EXPECT_EQ(chieste.size(), 3u);
    chieste.clear();
    for (const char* prefisso : {"MALE", "MVAR", "ASMD", "mcdp"}) {
        const ElencoMediateca e = CostruisciElencoMediateca(righe, prefisso, "", catalogo);
        EXPECT_EQ(e.voci[0].testo, "Il cenacolo") << prefisso;
    }
    EXPECT_TRUE(chieste.empty());
}

class ElencoMediatecaDb : public ::testing::Test {
protected:
    void SetUp() override {
        db = jet::Database::Create((dir.Path() / "m.mdb").string(), "");
        const auto txt = [](const char* nome) { return jet::FieldDef{nome, jet::DataType::Text, 50}; };
        db->CreateTable({"Mediateche",
                         {jet::FieldDef{"Id", jet::DataType::Long, 0}, txt("PrefissoAmbiente"), txt("Titolo"),
                          txt("TitoloNormalizzato"), txt("PrefissoMedia"), txt("CodiceMedia"), txt("PrefissoAutore"),
                          txt("CodiceAutore"), txt("PrefissoOpera"), txt("CodiceOpera")},
                         {}});
        db->CreateTable({"OGGE_TabellaPivot",
                         {txt("Prefisso"), txt("Codice"), txt("Titolo")},
                         {{"CodiceConPrefisso", {{"Prefisso"}, {"Codice"}}, true, true}}});
        db->Execute("INSERT INTO OGGE_TabellaPivot VALUES ('L', 'A1', 'Pittore')");
        const char* righe[][6] = {
            {"3", "MCDP", "Zeta", "zeta", "Z1", "A1"},   {"1", "MCDP", "Alfa", "alfa", "", ""},
            {"2", "MCDP", "Beta", "beta", "B1", "A9"},   {"4", "MALE", "Gamma", "gamma", "G1", "A1"},
            {"5", "MA'LE", "Apostrofo", "apostrofo", "P1", ""},
        };
        for (const auto& r : righe) {
            db->Execute(
                "INSERT INTO Mediateche (Id, PrefissoAmbiente, Titolo, TitoloNormalizzato, PrefissoMedia, CodiceMedia, "
                "PrefissoAutore, CodiceAutore) VALUES (?, ?, ?, ?, 'M', ?, 'L', ?)",
                {jet::Value(std::stoi(r[0])), r[1], r[2], r[3], *r[4] ? jet::Value(r[4]) : jet::Value::Null(),
                 *r[5] ? jet::Value(r[5]) : jet::Value::Null()});
        }
        catalogo = db->OpenRecordset("OGGE_TabellaPivot", jet::RecordsetType::Table);
    }
    static std::vector<std::string> Testi(const ElencoMediateca& e) {
        std::vector<std::string> out;
        for (const auto& v : e.voci) out.push_back(v.testo);
        return out;
    }

    test::TempDir dir;
    std::unique_ptr<jet::Database> db;
    std::unique_ptr<jet::Recordset> catalogo;
};

TEST_F(ElencoMediatecaDb, ReadsTheLibraryInTitleOrderWithItsAuthors) {
    const ElencoMediateca e = LeggiElencoMediateca(*db, catalogo.get(), "MCDP", "2");
    EXPECT_EQ(Testi(e), (std::vector<std::string>{"Alfa", "Beta", "Zeta - Pittore"}));
    EXPECT_EQ(e.codici, (std::vector<std::string>{"B1", "Z1"}));
    EXPECT_EQ(e.voci[0].dati, "M,,L,,,,");
    EXPECT_EQ(e.voci[1].dati, "M,B1,L,A9,,,");
    EXPECT_EQ(e.riga_da_selezionare, 2);
    // Without the catalogue the titles stand alone.
    EXPECT_EQ(Testi(LeggiElencoMediateca(*db, nullptr, "MCDP", "")),
              (std::vector<std::string>{"Alfa", "Beta", "Zeta"}));
}

TEST_F(ElencoMediatecaDb, ThePrefixIsAValueNeverPartOfTheStatement) {
    const struct {
        const char* prefisso;
        std::vector<std::string> testi;
    } casi[] = {
        {"MA'LE", {"Apostrofo"}},
        {"MALE", {"Gamma"}},
        {"' OR '1'='1", {}},
        {"NONE", {}},
        {"", {}},
    };
    for (const auto& c : casi) {
        ElencoMediateca e;
        ASSERT_NO_THROW(e = LeggiElencoMediateca(*db, catalogo.get(), c.prefisso, "")) << c.prefisso;
        EXPECT_EQ(Testi(e), c.testi) << c.prefisso;
    }
}

}  // namespace
}  // namespace vek
