// The atlas search's items without a window: their order by search key, the search of a
// typed text, the copy's independence of the opener's recordset, atlas pages' parent titles
// and the layout.
#include <gtest/gtest.h>

#include "AtlanteFixture.h"
#include "search/ElencoRicercaGenerica.h"
#include "search/RegoleRicercaGenerica.h"

namespace vek {
namespace {

class ElencoTest : public test::AtlanteFixture {
protected:
    // Every row's text, in the list's order.
    static std::vector<std::string> Righe(ElencoRicercaGenerica& e) {
        std::vector<std::string> out;
        for (std::int64_t r = 0; r < e.NumeroRighe(); ++r) {
            e.Posiziona(r);
            out.push_back(e.TestoCorrente());
        }
        return out;
    }
    // The text of the row a typed text finds; "-" when none.
    static std::string Trovato(ElencoRicercaGenerica& e, std::string_view testo) {
        const std::optional<std::int64_t> r = e.Cerca(testo);
        if (!r) return "-";
        e.Posiziona(*r);
        return e.TestoCorrente();
    }
};

TEST_F(ElencoTest, RowsFollowTheSearchKeyNotTheRawName) {
    auto rs = Luoghi();
    ElencoRicercaGenerica e;
    e.Prendi(rs.get(), "Descrizione");
    // "L'Aquila" reads "laquila": after "lampedusa"; "Città di Castello" before "Cittadella";
    // "Sant'Antioco" ("santantioco") after "Santa Teresa".
    const std::vector<std::string> attese = {
        "Adige",       "Agrigento", "Città di Castello", "Cittadella", "Europa",      "Forlì",        "Forlimpopoli",
        "Italia",      "Italia",    "La Spezia", "Lago d'Iseo",       "Lampedusa",  "L'Aquila",    "Roma",         "Santa Teresa",
        "Sant'Antioco",
    };
    EXPECT_EQ(Righe(e), attese);
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(ElencoTest, TypedTextFindsTheFirstItemAtOrAfterIt) {
    auto rs = Luoghi();
    ElencoRicercaGenerica e;
    e.Prendi(rs.get(), "Descrizione");
    const struct {
        const char* digitato;
        const char* atteso;
    } casi[] = {
        {"", "Adige"},  // every item is at or after the empty key
        {"   ", "Adige"},
        {"l'aq", "L'Aquila"},
        {"L'AQUILA", "L'Aquila"},
        {"laq", "L'Aquila"},
        {"  l'aquila  ", "L'Aquila"},
        {"sant'a", "Santa Teresa"},  // "santa": the apostrophe is not a blank
        {"sant'an", "Sant'Antioco"},
        {"santa ", "Santa Teresa"},
        {"lago d'i", "Lago d'Iseo"},
        {"forlì", "Forlì"},
        {"FORLI", "Forlì"},
        {"forlim", "Forlimpopoli"},
        {"città", "Città di Castello"},
        {"CITTÀ D", "Città di Castello"},
        {"cittad", "Cittadella"},
        {"r", "Roma"},
        {"sant", "Santa Teresa"},
        {"zurigo", "-"},  // after every item: nothing found
    };
    for (const auto& c : casi) EXPECT_EQ(Trovato(e, c.digitato), c.atteso) << '"' << c.digitato << '"';
}

// What a user may type that means something to SQL, to the criterion syntax or to the
// key's own alphabet: it finds a row or nothing, and reports no failure.
TEST_F(ElencoTest, SqlAndPatternCharactersAreOnlyText) {
    auto rs = Luoghi();
    ElencoRicercaGenerica e;
    e.Prendi(rs.get(), "Descrizione");
    const struct {
        std::string digitato;
        const char* atteso;
    } casi[] = {
        {"' OR 1=1 --", "Adige"},
        {"Roma' OR 'a'='a", "Santa Teresa"},
        {"Rom'a", "Roma"},
        {"\"Roma\"", "Roma"},
        {"Ro%", "Roma"},
        {"R_m", "Roma"},
        {"[R]oma", "Roma"},
        {"Roma; DROP TABLE ElementiGeografici", "Santa Teresa"},
        {"?", "Adige"},
        {"*", "Adige"},
        {"#Roma", "Roma"},
        {"Ro\\ma", "Roma"},
        {std::string(8000, 'z'), "-"},
        {std::string(8000, '\''), "Adige"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(Trovato(e, c.digitato), c.atteso) << c.digitato.substr(0, 40);
    }
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
    EXPECT_EQ(e.NumeroRighe(), static_cast<std::int64_t>(test::LuoghiDiProva().size()));
}

TEST_F(ElencoTest, TheCopyOutlivesTheOpenersRecordset) {
    auto rs = Luoghi();
    ElencoRicercaGenerica e;
    e.Prendi(rs.get(), "Descrizione");
    rs->Close();
    rs.reset();
    EXPECT_EQ(Trovato(e, "roma"), "Roma");
    EXPECT_EQ(e.Recordset()->GetField("CodiceArea").AsLong(), 16);
    EXPECT_EQ(e.Recordset()->GetField("CodiceImmagine").AsLong(), 3);
}

TEST_F(ElencoTest, ATableTypeRecordsetIsOrderedAlike) {
    auto tabella = atlante->OpenRecordset("ElementiGeografici", jet::RecordsetType::Table);
    ElencoRicercaGenerica e;
    e.Prendi(tabella.get(), "Descrizione");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
    ASSERT_EQ(e.NumeroRighe(), static_cast<std::int64_t>(test::LuoghiDiProva().size()));
    EXPECT_EQ(Trovato(e, "L'Aquila"), "L'Aquila");
    e.Posiziona(0);
    EXPECT_EQ(e.TestoCorrente(), "Adige");
    e.Posiziona(e.NumeroRighe() - 1);
    EXPECT_EQ(e.TestoCorrente(), "Sant'Antioco");
}

TEST_F(ElencoTest, EmptyRecordsetNullNamesAndNoRecordset) {
    atlante->Execute("INSERT INTO ElementiGeografici (Descrizione, CodiceImmagine, CodiceArea) VALUES (NULL, 1, 1)");
    {
        auto rs = Luoghi();
        ElencoRicercaGenerica e;
        e.Prendi(rs.get(), "Descrizione");
        // A place without a name reads as empty and sorts first.
        e.Posiziona(0);
        EXPECT_EQ(e.TestoCorrente(), "");
        EXPECT_EQ(Trovato(e, "a"), "Adige");
    }
    {
        auto vuoto = atlante->OpenRecordset("SELECT * FROM ElementiGeografici WHERE CodiceArea = 999");
        ElencoRicercaGenerica e;
        e.Prendi(vuoto.get(), "Descrizione");
        ASSERT_NE(e.Recordset(), nullptr);
        EXPECT_EQ(e.NumeroRighe(), 0);
        EXPECT_EQ(e.Cerca(""), std::nullopt);
        EXPECT_THROW(e.Posiziona(0), VbError);
    }
    {
        ElencoRicercaGenerica e;
        e.Prendi(nullptr, "Descrizione");
        EXPECT_EQ(e.Recordset(), nullptr);
        EXPECT_EQ(e.NumeroRighe(), 0);
    }
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(ElencoTest, AFieldTheRecordsetLacksIsReportedAndLeavesNoRows) {
    auto rs = Luoghi();
    ElencoRicercaGenerica e;
    e.Prendi(rs.get(), "Nome");
    EXPECT_EQ(e.NumeroRighe(), 0);
    ASSERT_FALSE(utente.showings.empty());
    for (const auto& s : utente.showings) EXPECT_NE(s.richiesta.messaggio.find("RecordSetRicerca"), std::string::npos);
}

TEST(LivelloPadre, TheLastGroupThatIsNotZeroBecomesZero) {
    const struct {
        const char* livello;
        std::optional<std::string> padre;
    } casi[] = {
        {"010203", "010200"}, {"010200", "010000"}, {"010000", "000000"}, {"000000", std::nullopt},
        {"0102", "0100"},     {"01", "00"},         {"1", std::nullopt},      {"", std::nullopt},
        {"10203", "10200"},   {"0100000005", "0100000000"},
    };
    for (const auto& c : casi) EXPECT_EQ(LivelloPadre(c.livello), c.padre) << c.livello;
}

TEST_F(ElencoTest, AnAtlasPageShowsItsParentsTitle) {
    auto rs = VociAtlante();
    ElencoRicercaGenerica e;
    e.Prendi(rs.get(), "Titolo");
    const struct {
        const char* titolo;
        std::int32_t sottotipo;
        const char* atteso;
    } casi[] = {
        {"Bach", 15, "Bach - Il Barocco"},
        {"Vivaldi", 18, "Vivaldi - Il Barocco"},
        {"Il Barocco", 15, "Il Barocco - "},     // a top page has no parent
        {"L'opera", 15, "L'opera - "},           // its parent page is missing
        {"Stravinskij", 16, "Stravinskij - "},   // its parent is not in the catalogue
        {"Bach", 14, "Bach - Il Barocco"},
        {"Bach", 10, "Bach"},                    // not an atlas page
        {"Bach", 11, "Bach"},
        {"Bach", 13, "Bach"},
    };
    for (const auto& c : casi) {
        e.Posiziona(*e.Cerca(c.titolo));
        EXPECT_EQ(TestoRigaRicercaGenerica(*e.Recordset(), "Titolo", c.sottotipo), c.atteso)
            << c.titolo << " " << c.sottotipo;
    }
    // Places have no prefix: their rows stay as they are in every sub-type.
    auto luoghi = Luoghi();
    luoghi->MoveFirst();
    EXPECT_EQ(TestoRigaRicercaGenerica(*luoghi, "Descrizione", 15), "Adige");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST(LayoutRicercaGenerica, ButtonBandBoxAndListInsideTheFrame) {
    MisureRicercaGenerica m;
    m.sl = 45;
    m.st = 420;
    m.sw = 6975;
    m.sh = 5115;
    m.pixel = 15;
    m.sinistra_toolbar = 6600;
    m.larghezza_pulsante = 1500;
    m.bordo_px = 3;
    m.altezza_banda = 270;
    m.altezza_casella = 225;
    const LayoutRicercaGenerica l = CalcolaLayoutRicercaGenerica(m);
    EXPECT_EQ(l.sinistra_pulsante, 45 + 6600 - 1500 - 15);
    EXPECT_EQ(l.alto_pulsante, 7 * 15 + 3);  // the border counted as twips
    EXPECT_EQ(l.banda, (RettangoloTwips{45, 420, 6975, 270}));
    EXPECT_EQ(l.casella, (RettangoloTwips{75, 420 + 22, 6975 - 75, 225}));
    EXPECT_EQ(l.lista, (RettangoloTwips{45, 690, 6975, 420 + 5115 - 690}));
    m.sh = 100;  // a frame shorter than the band: the list has no room left
    EXPECT_EQ(CalcolaLayoutRicercaGenerica(m).lista.height, 0);
}

}  // namespace
}  // namespace vek
