// The index list of the search window as the advanced filter and the disc change rebuild
// it: a query's rows in its own order, a counter index of one disc, a filter that matches
// nothing, and the new disc's colours.
#include "RicercaFixture.h"

#include "common/ColoriCD.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "controls/PulsanteZel2001.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

namespace vek {
namespace {

class IndiceFinestraTest : public test::RicercaFixture {};

constexpr const char* kSoloPercorsi =
    "SELECT * FROM OGGE_TabellaPivot WHERE Prefisso = ? ORDER BY CounterCD9";

TEST_F(IndiceFinestraTest, AFilterListsItsQuerysRowsAndTypingFindsAmongThem) {
    Avvia();
    EXPECT_TRUE(Ricerca().InizializzaRicercaIndice(kSoloPercorsi, "", {jet::Value::Text("PERC")}));
    EXPECT_TRUE(Indice().VirtualMode());
    EXPECT_EQ(Indice().vNumrecordTotali(), 6);
    EXPECT_EQ(Indice().testo(1), "Percorso: appunti senza rimandi - Percorsi Tematici");
    Digita("percorso: sci");
    EXPECT_EQ(Indice().vItemCorrente(), 5);
    EXPECT_EQ(Ricerca().RigaCorrente().testo.rfind("Percorso: scienza e tecnica - ", 0), 0u);
    EXPECT_EQ(Ricerca().RigaCorrente().CDCollegati, "PERC");
}

TEST_F(IndiceFinestraTest, ARebuildForgetsTheRowChosenBefore) {
    Avvia();
    Digita("dante");
    ASSERT_FALSE(Ricerca().RigaCorrente().testo.empty());
    Principale().TxtRicerca()->SetText("");
    EXPECT_TRUE(Ricerca().InizializzaRicercaIndice(kSoloPercorsi, "", {jet::Value::Text("PERC")}));
    EXPECT_TRUE(Ricerca().RigaCorrente().testo.empty()) << "Dante Alighieri is not among the rows shown";
    Principale().MostraRicerca(true);
    driver->Click(*Ricerca().PulsanteZelVaiA());
    EXPECT_TRUE(aperture.empty());
}

TEST_F(IndiceFinestraTest, AFilterThatMatchesNothingLeavesAnEmptyListThatNothingOpens) {
    Avvia();
    Digita("dante");
    EXPECT_TRUE(Ricerca().InizializzaRicercaIndice(kSoloPercorsi, "", {jet::Value::Text("' OR ''='")}));
    EXPECT_FALSE(Indice().VirtualMode());
    EXPECT_EQ(Indice().NumItem(), 0);
    EXPECT_TRUE(Ricerca().RigaCorrente().testo.empty());
    driver->PressKey(forms::vbKeyReturn);
    Digita("a");
    EXPECT_FALSE(Indice().VirtualMode()) << "typing does not change it";
    driver->Click(*Ricerca().PulsanteZelVaiA());
    EXPECT_TRUE(aperture.empty());
}

TEST_F(IndiceFinestraTest, TheCurrentDiscsIndexSkipsObjectsNotOnIt) {
    Avvia(3);
    EXPECT_TRUE(Ricerca().InizializzaRicercaIndice("", "CounterCD3"));
    // The art atlas's four pages are on disc 3 with their environment, and so are its first
    // page's text, "Rinascimento", and that text's picture.
    EXPECT_EQ(Indice().vNumrecordTotali(), 53);
    // Dante Alighieri is on disc 1 only: the next title on disc 3 follows.
    Digita("dante alighieri");
    EXPECT_EQ(Ricerca().RigaCorrente().ItemDataStringa, "301910000000000") << "Doge";
    EXPECT_EQ(Ricerca().RigaCorrente().stato, 2);
    // Vulcano is on no disc 3 and no title on disc 3 follows it: the last row.
    Principale().TxtRicerca()->SetText("vulcano");
    EXPECT_EQ(Indice().vItemCorrente(), 53);
    // After every title the list stays.
    Principale().TxtRicerca()->SetText("zzz");
    EXPECT_EQ(Indice().vItemCorrente(), 53);
}

TEST_F(IndiceFinestraTest, ObjectsOffTheCurrentDiscAreGreyButCanBeOpened) {
    Avvia(3);
    Digita("dante alighieri");
    EXPECT_EQ(Ricerca().RigaCorrente().ItemDataStringa, "301102000000000");
    EXPECT_EQ(Ricerca().RigaCorrente().stato, 5) << "current, shown disabled";
    EXPECT_EQ(Indice().StatoItem(2), 3) << "Delfino is not on disc 3";
    driver->PressKey(forms::vbKeyReturn);
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].codice, "301102000000000");
}

TEST_F(IndiceFinestraTest, ADiscChangeRepaintsInTheNewDiscsColoursAndRebuildsTheWholeIndex) {
    Avvia(3);
    EXPECT_TRUE(Ricerca().InizializzaRicercaIndice(kSoloPercorsi, "", {jet::Value::Text("PERC")}));
    Principale().TxtRicerca()->SetText("giulio");
    testsupport::ImpostaDrive(copia, 'D', "CdImages/CD1");
    ASSERT_EQ(CambioCDGlobale({1}, true), EsitoCambioCD::Pronto);
    const TipoColoriCD& colori = gColoriCD[1];
    EXPECT_EQ(Ricerca().BackColor(), ColoreControllo(colori.ColoreNeutroFinestre));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Ricerca().Label1(i)->BackColor(), ColoreControllo(colori.ColoreNeutroFinestre));
        EXPECT_EQ(Ricerca().Label1(i)->ForeColor(), ColoreControllo(colori.ColoreTesto2));
        EXPECT_EQ(Ricerca().Label1(i)->Font().name, "Vek");
    }
    EXPECT_EQ(Indice().vNumrecordTotali(), 304) << "unfiltered";
    EXPECT_EQ(Ricerca().RigaCorrente().ItemDataStringa, "301302000000000") << "on the box's text";
    EXPECT_EQ(Ricerca().PulsanteZelVaiA()->TipoPulsante(), 0);
    EXPECT_EQ(Ricerca().PulsanteZelRicercaAvanzata()->TipoPulsante(), 1);
}

}  // namespace
}  // namespace vek
