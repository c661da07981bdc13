// Reading the historical atlas's map codes and choosing a structure type's title and queries.
#include <gtest/gtest.h>

#include "atlases/AtlanteStoricoCodice.h"
#include "platform/base/VbError.h"

namespace vek {
namespace {

TEST(CodiceCarta, CodesAreReadAsTypeAndNumberOrAsANumberAlone) {
    const struct {
        const char* codice;
        bool con_lettere;
        const char* tipo;
        std::int32_t numero;
    } casi[] = {
        {"CR203", true, "CR", 203},
        {"ge205", true, "ge", 205},  // the letters as written
        {"XY5", true, "XY", 5},
        {"205", false, "", 205},
        {" 205", false, "", 205},    // leading blanks are skipped
        {"7", false, "", 7},
        {"20x", false, "", 20},      // the number stops where the digits do
        {"CR", true, "CR", 0},       // letters and no number: map 0
        {"CRabc", true, "CR", 0},
        {"AL303.6", true, "AL", 304},  // rounded to the nearest whole number
        {"AL302.5", true, "AL", 302},  // halves to even, as the old conversion did
        {"", true, "", 0},
    };
    for (const auto& c : casi) {
        const CodiceCartaLetto l = LeggiCodiceCarta(c.codice);
        EXPECT_EQ(l.con_lettere, c.con_lettere) << c.codice;
        if (c.con_lettere) {
            EXPECT_EQ(l.tipo, c.tipo) << c.codice;
        }
        EXPECT_EQ(l.numero, c.numero) << c.codice;
    }
}

TEST(CodiceCarta, ANumberPastALongFailsWithOverflow) {
    try {
        LeggiCodiceCarta("CR99999999999");
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, 6);
    }
}

TEST(CodiceCarta, EachTypeSelectsItsTitlesAndQueries) {
    const struct {
        const char* tipo;
        const char* titolo;
        const char* titolo_800;
        const char* carte;
        const char* layer;
        const char* ingresso;
    } casi[] = {
        {"GE", "   ATLANTE STORICO - Aree Geografiche", "   STORIA - Aree Geografiche",
         "StrutturaApertaGeograficoFinoPrimoLayer", "StrutturaApertaGeografico", "GE205"},
        {"te", "   ATLANTE STORICO - Temi e Argomenti", "   STORIA - Temi e Argomenti",
         "StrutturaApertaTematicoFinoPrimoLayer", "StrutturaApertaTematico", "TE322"},
        {"Cr", "   ATLANTE STORICO - Epoche Storiche", "   STORIA - Epoche Storiche",
         "StrutturaApertaCronologicoFinoPrimoLayer", "StrutturaApertaCronologico", "CR203"},
        {"AL", "   ATLANTE STORICO - Approfondimenti", "   STORIA - Approfondimenti",
         "StrutturaApertaAltroFinoPrimoLayer", "StrutturaApertaAltro", "AL303"},
    };
    for (const auto& c : casi) {
        const TipologiaAtlanteStorico* t = TipologiaDa(c.tipo);
        ASSERT_NE(t, nullptr) << c.tipo;
        EXPECT_EQ(TitoloTipologia(*t, 1024), c.titolo);
        EXPECT_EQ(TitoloTipologia(*t, 800), c.titolo_800);
        EXPECT_EQ(TitoloTipologia(*t, 640), c.titolo);  // only exactly 800 takes the short form
        EXPECT_STREQ(t->query_carte, c.carte);
        EXPECT_STREQ(t->query_layer, c.layer);
        EXPECT_STREQ(t->codice_ingresso, c.ingresso);
    }
    EXPECT_EQ(TipologiaDa("XY"), nullptr);
    EXPECT_EQ(TipologiaDa(""), nullptr);
    EXPECT_EQ(TipologiaDa("GEO"), nullptr);
}

}  // namespace
}  // namespace vek
