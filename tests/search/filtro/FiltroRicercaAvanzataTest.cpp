// The advanced filter's rules without a window: the query text and its bound values for
// each choice, the index-only choices, and the theme tree built from sequences of rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/FiltroRicercaAvanzata.h"

namespace vek {
namespace {

// The pieces of the query as the search window has always received them.
const std::string kSelectNoTema =
    " SELECT OGGE_TabellaPivot.Prefisso, OGGE_TabellaPivot.Codice, OGGE_TabellaPivot.PresenzaCD, "
    "OGGE_TabellaPivot.Titolo, OGGE_TabellaPivot.TitoloNormalizzato, OGGE_TabellaPivot.CounterCD9  ";
// DISTINCT matters once the themes are joined: OGGE_Temi gives one row per theme tag, so an object
// tagged with two themes under the one chosen would otherwise be listed twice.
const std::string kSelectTemaETipo =
    "SELECT DISTINCT OGGE_TabellaPivot.Prefisso, OGGE_TabellaPivot.Codice, OGGE_TabellaPivot.PresenzaCD, "
    "OGGE_TabellaPivot.Titolo, OGGE_TabellaPivot.TitoloNormalizzato, OGGE_TabellaPivot.CounterCD9 ";
// The leading blank is part of the expected text. The tests compare whole query strings, so the
// head for a theme without a kind differs from the one for a theme with a kind by this one
// character.
const std::string kSelectTemaSenzaTipo = " " + kSelectTemaETipo;
const std::string kFromCatalogo = " FROM OGGE_TabellaPivot ";
// The LEFT JOIN alone would keep catalogue rows that have no media row. The condition on
// MEDI_Mediateca.TipoLivello1 then drops them, because a null compared with a bound value is not
// true.
const std::string kFromCatalogoEMedia =
    " FROM OGGE_TabellaPivot LEFT JOIN MEDI_Mediateca ON (OGGE_TabellaPivot.Codice = MEDI_Mediateca.Codice) "
    "AND (OGGE_TabellaPivot.Prefisso = MEDI_Mediateca.Prefisso) ";
// The media join stays a LEFT JOIN so that objects without a media row, such as the paths, survive
// when the kind is no medium. The INNER JOIN with OGGE_Temi drops objects that carry no theme.
const std::string kFromTutto =
    " FROM (OGGE_TabellaPivot LEFT JOIN MEDI_Mediateca ON (OGGE_TabellaPivot.Codice = MEDI_Mediateca.Codice) "
    "AND (OGGE_TabellaPivot.Prefisso = MEDI_Mediateca.Prefisso)) INNER JOIN OGGE_Temi ON "
    "(OGGE_TabellaPivot.Codice = OGGE_Temi.Codice) AND (OGGE_TabellaPivot.Prefisso = OGGE_Temi.Prefisso) ";
// The comma sets no join condition, so kUnioneTemi has to stand in the WHERE clause. Without it
// every catalogue row would be paired with every theme row.
const std::string kFromCatalogoETemi = " From OGGE_TabellaPivot, OGGE_Temi ";
// The value bound here is the kind's code without its leading M: "M5" is tested as "5", "MB" as
// "B". A kind that is no medium is bound whole against Prefisso instead.
const std::string kTipoMedia = " (MEDI_Mediateca.TipoLivello1 = ?) ";
const std::string kPrefisso = " (OGGE_TabellaPivot.Prefisso = ?) ";
const std::string kUnioneTemi =
    " (OGGE_TabellaPivot.Prefisso=[OGGE_Temi].[Prefisso] AND OGGE_TabellaPivot.Codice=[OGGE_Temi].[Codice]) ";
const std::string kAnd = " AND ";
const std::string kWhere = " WHERE ";
const std::string kOrder = " ORDER BY OGGE_TabellaPivot.CounterCD9;";
// Every disc is expressed as a disc condition too, on the counter of the whole set, which is also
// the column kOrder sorts by.
const std::string kTuttiIDischi = " (CounterCD9 >0)";

// Turns the expected texts into bound values. They stay texts: a theme level is compared as "01",
// not as the number 1.
std::vector<jet::Value> Valori(std::vector<std::string> testi) {
    return {testi.begin(), testi.end()};
}

// Order is part of the contract: the window's lists show these entries row by row, counted from 1,
// so index 2 here is row 3 there.
TEST(FiltroRicercaAvanzata, KindsAndDiscRowsInListOrder) {
    // An ASSERT, because the checks below read up to index 17.
    ASSERT_EQ(kTipiOggettoFiltro.size(), 18u);
    EXPECT_STREQ(kTipiOggettoFiltro[0].descrizione, "Tutti");
    EXPECT_STREQ(kTipiOggettoFiltro[0].prefisso, "");
    EXPECT_STREQ(kTipiOggettoFiltro[2].descrizione, "Animazioni");
    EXPECT_STREQ(kTipiOggettoFiltro[2].prefisso, "M5");
    EXPECT_STREQ(kTipiOggettoFiltro[6].descrizione, "Discorsi Celebri");
    EXPECT_STREQ(kTipiOggettoFiltro[11].prefisso, "MQ");
    EXPECT_STREQ(kTipiOggettoFiltro[17].descrizione, "Percorsi");
    EXPECT_STREQ(kTipiOggettoFiltro[17].prefisso, "PERC");
    EXPECT_STREQ(kSceltaDischiFiltro[0].descrizione, "Tutti i CD");
    EXPECT_STREQ(kSceltaDischiFiltro[0].dato, "TUTTI");
    EXPECT_STREQ(kSceltaDischiFiltro[1].descrizione, "CD Corrente");
    EXPECT_STREQ(kSceltaDischiFiltro[1].dato, "CORRENTE");
}

// With nothing to filter by there is no query text, and the request only names an index: empty for
// the whole set, otherwise "CounterCD" followed by the disc number, so disc 4 gives "CounterCD4".
TEST(FiltroRicercaAvanzata, NeitherKindNorThemeAsksOnlyForAnIndex) {
    struct Caso {
        const char* cd;
        int disco;
        const char* indice;
    } casi[] = {
        {"TUTTI", 4, ""},
        {"CORRENTE", 4, "CounterCD4"},
        {"CORRENTE", 9, "CounterCD9"},
        // Anything but "TUTTI" means the current disc, the empty state of a fresh window too.
        {"", 2, "CounterCD2"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cd);
        const RichiestaIndiceFiltro r = CostruisciRichiestaFiltro("", "", c.cd, c.disco);
        EXPECT_EQ(r.sql, "");
        EXPECT_EQ(r.indice, c.indice);
        EXPECT_TRUE(r.parametri.empty());
    }
}

TEST(FiltroRicercaAvanzata, ArticlesOnEveryDiscJoinTheDocumentedPieces) {
    // Disc 3 is passed but must leave no trace: with "TUTTI" the condition falls on CounterCD9
    // whatever disc is current.
    const RichiestaIndiceFiltro r = CostruisciRichiestaFiltro("L", "", "TUTTI", 3);
    EXPECT_EQ(r.sql, kSelectNoTema + kFromCatalogo + kWhere + kPrefisso + kAnd + kTuttiIDischi + kOrder);
    EXPECT_EQ(r.indice, "");
    EXPECT_EQ(r.parametri, Valori({"L"}));
}

TEST(FiltroRicercaAvanzata, AnimationsOfALevelTwoThemeOnTheCurrentDisc) {
    // Only the first six characters of the theme are used, in pairs: "010200" gives "01", "02" and
    // "00". The last pair means no third level, so it yields neither a condition nor a value; the
    // names and the order after the code play no part.
    const RichiestaIndiceFiltro r = CostruisciRichiestaFiltro("M5", "010200 - Letteratura - Poesia@#3", "CORRENTE", 3);
    const std::string temi = " ( OGGE_Temi.Livello1=? AND OGGE_Temi.Livello2= ? ) ";
    EXPECT_EQ(r.sql, kSelectTemaETipo + kFromTutto + kWhere + kTipoMedia + kAnd + temi + kAnd + " (CounterCD3 >0)" +
                         kOrder);
    // The values follow the question marks from left to right: first the kind, then the theme
    // levels. Swapping two conditions in the text without swapping their values would select the
    // wrong rows without any error.
    EXPECT_EQ(r.parametri, Valori({"5", "01", "02"}));
}

// Every combination of kind and theme, by the head and the conditions it gets.
TEST(FiltroRicercaAvanzata, SixCombinationsOfKindAndTheme) {
    // All the themes in the cases below are level 1, so this one condition serves for each of them
    // and only the kind changes the rest of the query.
    const std::string tema1 = " ( OGGE_Temi.Livello1=? ) ";
    struct Caso {
        const char* tipo;
        const char* tema;
        std::string sql;
        std::vector<std::string> valori;
    } casi[] = {
        {"PERC", "", kSelectNoTema + kFromCatalogo + kWhere + kPrefisso + kAnd + kTuttiIDischi + kOrder, {"PERC"}},
        {"MB", "", kSelectNoTema + kFromCatalogoEMedia + kWhere + kTipoMedia + kAnd + kTuttiIDischi + kOrder, {"B"}},
        // A theme without a kind joins the themes with a comma and a condition.
        {"", "070000 - Musica@#7",
         kSelectTemaSenzaTipo + kFromCatalogoETemi + kWhere + kUnioneTemi + kAnd + tema1 + kAnd + kTuttiIDischi + kOrder,
         {"07"}},
        // A theme with a kind that is no medium still joins the media table.
        {"ASTO", "070000 - Musica@#7",
         kSelectTemaETipo + kFromTutto + kWhere + kPrefisso + kAnd + tema1 + kAnd + kTuttiIDischi + kOrder,
         {"ASTO", "07"}},
        {"M1", "070000 - Musica@#7",
         kSelectTemaETipo + kFromTutto + kWhere + kTipoMedia + kAnd + tema1 + kAnd + kTuttiIDischi + kOrder,
         {"1", "07"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.tema);
        const RichiestaIndiceFiltro r = CostruisciRichiestaFiltro(c.tipo, c.tema, "TUTTI", 5);
        EXPECT_EQ(r.sql, c.sql);
        EXPECT_EQ(r.indice, "");
        EXPECT_EQ(r.parametri, Valori(c.valori));
    }
}

// Each pair of the code other than "00" adds one condition and one value. "040100" gives "04" and
// "01", "040102" adds "02" for the third level. The blanks around the equals signs belong to the
// expected text.
TEST(FiltroRicercaAvanzata, ThemeConditionsFollowTheThemesLevel) {
    struct Caso {
        const char* tema;
        std::string condizioni;
        std::vector<std::string> valori;
    } casi[] = {
        {"040000 - Geografia@#4", " ( OGGE_Temi.Livello1=? ) ", {"04"}},
        {"040100 - Geografia - Italia@#1", " ( OGGE_Temi.Livello1=? AND OGGE_Temi.Livello2= ? ) ", {"04", "01"}},
        // The third test has two blanks after AND.
        {"040102 - Geografia - Italia - Mari@#2",
         " ( OGGE_Temi.Livello1=? AND OGGE_Temi.Livello2= ? AND  OGGE_Temi.Livello3= ? ) ",
         {"04", "01", "02"}},
        // A level-3 code under an absent level 2 still tests the third level alone.
        {"040007", " ( OGGE_Temi.Livello1=? AND  OGGE_Temi.Livello3= ? ) ", {"04", "07"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tema);
        const RichiestaIndiceFiltro r = CostruisciRichiestaFiltro("", c.tema, "TUTTI", 1);
        EXPECT_EQ(r.sql, kSelectTemaSenzaTipo + kFromCatalogoETemi + kWhere + kUnioneTemi + kAnd + c.condizioni + kAnd +
                             kTuttiIDischi + kOrder);
        EXPECT_EQ(r.parametri, Valori(c.valori));
    }
}

// Text the user never typed still goes in as a bound value: a code that holds an
// apostrophe cannot change the query.
TEST(FiltroRicercaAvanzata, ValuesNeverEnterTheQueryText) {
    // The first six characters of this theme are 0, ', 1, ', a blank and O, which split into "0'",
    // "1'" and " O". None is "00", so all three levels are tested. The kind does not begin with M
    // and is bound whole.
    const RichiestaIndiceFiltro r = CostruisciRichiestaFiltro("X'Y", "0'1' OR 1=1", "CORRENTE", 2);
    // The fixed pieces of the query hold no apostrophe, so finding one would mean that a value had
    // been pasted into the text.
    EXPECT_EQ(r.sql.find('\''), std::string::npos);
    EXPECT_EQ(r.parametri, Valori({"X'Y", "0'", "1'", " O"}));
    // The disc number is the exception that does enter the text, since it forms part of a column
    // name and a column name cannot be a bound value.
    EXPECT_NE(r.sql.find(" (CounterCD2 >0)"), std::string::npos);
}

// Both choices end in the same condition on CounterCD9, so the two requests must be equal as a
// whole. This holds with a kind chosen; with neither kind nor theme the index still tells them
// apart.
TEST(FiltroRicercaAvanzata, CurrentDiscNineIsTheWholeSet) {
    const RichiestaIndiceFiltro corrente = CostruisciRichiestaFiltro("L", "", "CORRENTE", 9);
    const RichiestaIndiceFiltro tutti = CostruisciRichiestaFiltro("L", "", "TUTTI", 9);
    EXPECT_EQ(corrente, tutti);
}

// Builds a row from three codes, three names and three order numbers, in that sequence. The
// defaults let the tests on levels and node states give the codes alone.
RigaTemaFiltro Riga(const char* l1, const char* l2, const char* l3, const char* d1 = "Uno", const char* d2 = "Due",
                    const char* d3 = "Tre", const char* o1 = "1", const char* o2 = "2", const char* o3 = "3") {
    return {l1, l2, l3, d1, d2, d3, o1, o2, o3};
}

// The deepest code other than "00" decides the level. The last case has no second level and still
// counts as level 3, in line with the query for "040007", which tests the first and third levels.
TEST(FiltroRicercaAvanzata, ThemeLevelFromItsCodes) {
    EXPECT_EQ(LivelloTema(Riga("01", "00", "00")), 1);
    EXPECT_EQ(LivelloTema(Riga("01", "02", "00")), 2);
    EXPECT_EQ(LivelloTema(Riga("01", "02", "03")), 3);
    EXPECT_EQ(LivelloTema(Riga("01", "00", "03")), 3);
}

TEST(FiltroRicercaAvanzata, ThemeItemCarriesCodeNamesAndOrder) {
    // The names of the deeper levels are filled with "x" and "y" to show that a level-1 item
    // ignores them.
    const VoceTemaFiltro v1 = VoceTema(Riga("01", "00", "00", " Storia ", "x", "y", "4", "0", "0"), std::nullopt);
    EXPECT_EQ(v1.Livello, 1);
    EXPECT_TRUE(v1.Visible);
    EXPECT_EQ(v1.testo, "Storia");
    // The item data joins the six-digit code, the trimmed names down to the item's own level and,
    // after "@#", the order number of that level. The query reads its levels back from the first
    // six characters.
    EXPECT_EQ(v1.ItemDataStringa, "010000 - Storia@#4");
    // The same code as a number loses its leading zero: "010000" becomes 10000.
    EXPECT_EQ(v1.ItemDataNumerico, 10000);

    const VoceTemaFiltro v2 = VoceTema(Riga("01", "02", "00", "Storia", "  Medioevo", "y", "4", "7", "0"), std::nullopt);
    EXPECT_EQ(v2.Livello, 2);
    // Items below level 1 start hidden, because the tree opens with its branches closed.
    EXPECT_FALSE(v2.Visible);
    EXPECT_EQ(v2.testo, "Medioevo");
    // The order after "@#" is now that of the second level, 7, not the 4 of its parent.
    EXPECT_EQ(v2.ItemDataStringa, "010200 - Storia - Medioevo@#7");
    EXPECT_EQ(v2.ItemDataNumerico, 10200);

    const VoceTemaFiltro v3 = VoceTema(Riga("01", "02", "03", "Storia", "Medioevo", "Comuni ", "4", "7", "12"),
                                       std::nullopt);
    EXPECT_EQ(v3.Livello, 3);
    EXPECT_FALSE(v3.Visible);
    EXPECT_EQ(v3.testo, "Comuni");
    // The order is copied as text and may have more than one digit, as 12 has here.
    EXPECT_EQ(v3.ItemDataStringa, "010203 - Storia - Medioevo - Comuni@#12");
    EXPECT_EQ(v3.ItemDataNumerico, 10203);
}

// The tree's node states come from the sequence of levels alone.
TEST(FiltroRicercaAvanzata, NodeStatesFromRowSequences) {
    // The expected levels and states have one entry more than the rows, for the "Tutti i Temi"
    // item put in front. State 0 is a leaf, state 2 a closed node with something below it.
    struct Caso {
        const char* nome;
        std::vector<RigaTemaFiltro> righe;
        std::vector<int> livelli;
        std::vector<int> stati;
    } casi[] = {
        {"empty table", {}, {1}, {0}},
        {"one level-1 theme", {Riga("01", "00", "00")}, {1, 1}, {0, 0}},
        {"level 1 followed by level 1 is a leaf",
         {Riga("01", "00", "00"), Riga("02", "00", "00"), Riga("02", "01", "00")},
         {1, 1, 1, 2},
         {0, 0, 2, 0}},
        {"full branch, the last row a leaf",
         {Riga("01", "00", "00"), Riga("01", "01", "00"), Riga("01", "01", "01"), Riga("01", "01", "02"),
          Riga("01", "02", "00")},
         {1, 1, 2, 3, 3, 2},
         {0, 2, 2, 0, 0, 0}},
        {"a level-3 row after level 1 opens it too",
         {Riga("01", "00", "00"), Riga("01", "00", "05"), Riga("02", "00", "00")},
         {1, 1, 3, 1},
         {0, 2, 0, 0}},
    };
    // An item gets state 2 when the row after it is deeper. In the full branch the theme levels
    // run 1, 2, 3, 3, 2: the first two are followed by a deeper row and get 2, the other three get
    // 0.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::vector<VoceTemaFiltro> voci = VociAlberoTemi(c.righe);
        // Stops here on a wrong count, since the loop below indexes the expected vectors by the
        // positions of the result.
        ASSERT_EQ(voci.size(), c.livelli.size());
        // The comparison covers the node state too: the first item remains a leaf whatever rows
        // follow it.
        EXPECT_EQ(voci[0], VoceTuttiITemi());
        for (std::size_t i = 0; i < voci.size(); ++i) {
            EXPECT_EQ(voci[i].Livello, c.livelli[i]) << i;
            EXPECT_EQ(voci[i].StatoSottolivello, c.stati[i]) << i;
        }
    }
}

TEST(FiltroRicercaAvanzata, FirstItemMeansEveryTheme) {
    const VoceTemaFiltro v = VoceTuttiITemi();
    EXPECT_EQ(v.testo, "Tutti i Temi");
    EXPECT_EQ(v.Livello, 1);
    EXPECT_EQ(v.StatoSottolivello, 0);
    EXPECT_TRUE(v.Visible);
    // The empty item data is what makes this row mean no theme: passed on as the theme, it adds no
    // condition to the query.
    EXPECT_EQ(v.ItemDataStringa, "");
    EXPECT_EQ(v.ItemDataNumerico, 0);
}

}  // namespace
}  // namespace vek
