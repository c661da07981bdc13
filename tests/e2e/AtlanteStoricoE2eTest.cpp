// The historical atlas of the whole program, headless, on a private copy of the sample
// edition: from the main menu to "GE205" (the group's first map, 206, as the tree descends),
// a layer on and off, the structure window's views to the epochs, the legend and the
// synoptic table, the structure window closed and opened again, and the atlas closed by its
// "Chiudi".
#include <gtest/gtest.h>

#include <string>

#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "HeadlessDriver.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/FrmFinestraStruttura.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmFinestraImmagine.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "platform/forms/PictureBox.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "shell/FrmMenu2002.h"
#include "shell/ModHistoryZEL.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "startup/IstanzaUnica.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

class AtlanteStoricoE2eTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override { copy = testsupport::CopiaEdizioneCampione(env); }
    void TearDown() override { test::ChiudiProgrammaAvviato(); }

    void Avvia() {
        ASSERT_TRUE(Main("vek2002 /nosigla"));
        ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
    }
    static FrmAtlanteStorico& Atlante() { return FrmAtlanteStorico::Instance(); }
    static FrmFinestraStruttura& Struttura() { return *dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get()); }
    static controls::PulsanteZel2001& Titolo(int i) { return *Atlante().FinestraZEL()->ToolbarPrincipale().Pulsante(i); }
    static controls::PulsanteZel2001& Layer(int k) { return *Atlante().ToolbarZelPulsantiLayer()->Pulsante(k); }
    static controls::PulsanteZel2001& Principale(int k) { return *Atlante().ToolbarZel()->Pulsante(k); }

    // A click where the control shows, past the double-click time.
    void Click(const forms::Control& c) {
        ASSERT_EQ(forms::Application::Get().ControlAt(testsupport::HeadlessDriver::CenterOf(c)), &c)
            << c.Name() << " is covered";
        driver.Click(c);
        driver.AdvanceClock(600);
    }

    sample::SampleCopy copy;
    testsupport::HeadlessDriver driver;
};

TEST_F(AtlanteStoricoE2eTest, FromTheMainMenuThroughLayersLegendAndStructureToClose) {
    Avvia();
    // The DVD's menu has the thematic maps sixth: the historical atlas is its eleventh item.
    FrmMenu2002::Instance().ZELmenu_ItemClick(10);
    driver.AdvanceClock(600);
    FrmAtlanteStorico& atlante = Atlante();
    ASSERT_TRUE(atlante.IsLoaded()) << (user.showings.empty() ? std::string("no message")
                                                              : user.showings.front().richiesta.messaggio);
    EXPECT_EQ(CorniceDi(atlante).TipoFinestra(), 11);
    EXPECT_EQ(CorniceDi(atlante).TitoloFinestra(), "   ATLANTE STORICO - Aree Geografiche");
    // "GE205" is a group: the tree moved the atlas on to its first map.
    EXPECT_EQ(atlante.CodiceImmagineNumerico(), 206);
    ASSERT_TRUE(Struttura().IsLoaded());
    EXPECT_EQ(Titolo(2).stato(), 2);
    ASSERT_GE(gIndiceHistoryMassimo, 1);
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].Prefisso, "ASTO");

    // The map's text card lies over the right half, the layer toolbar included: the reader
    // puts it away with "Documento correlato" first.
    if (FrmFinestraLemma2002::Instance().IsLoaded()) {
        Click(Titolo(1));
        EXPECT_FALSE(FrmFinestraLemma2002::Instance().IsLoaded());
    }

    // A layer on and off.
    CartaInterattivaZEL2& carta = *atlante.OCXCartaInterattiva();
    ASSERT_EQ(Layer(2).stato(), 0);
    const int disegni = carta.Disegni();
    Click(Layer(2));
    EXPECT_EQ(Layer(2).stato(), 2);
    EXPECT_TRUE(atlante.Layer().Voce(2)->Visibile);
    EXPECT_EQ(carta.Disegni(), disegni + 1);
    Click(Layer(2));
    EXPECT_EQ(Layer(2).stato(), 0);
    EXPECT_FALSE(atlante.Layer().Voce(2)->Visibile);

    // The structure window's views: the epochs, whose first map has a legend.
    Click(*Struttura().PulsanteZelPerAtlanteStorico());
    lists::ListaZEL2001& viste = *Struttura().ListaZEL();
    ASSERT_TRUE(Struttura().FraSfondoLista()->Visible());
    const gfx::Rect r = viste.ScreenRect();
    driver.Click({(r.left + r.right) / 2, r.top + viste.MaxAltezza(1) / 15 / 2});
    driver.AdvanceClock(600);
    EXPECT_EQ(atlante.CodiceImmagineCorrente(), "CR203");
    EXPECT_EQ(CorniceDi(atlante).TitoloFinestra(), "   ATLANTE STORICO - Epoche Storiche");
    if (FrmFinestraLemma2002::Instance().IsLoaded()) Click(Titolo(1));

    // Two layers on, and the legend.
    Click(Layer(3));
    EXPECT_EQ(Layer(3).stato(), 2);
    Click(Principale(2));
    FrmFinestraImmagine& legenda = FrmFinestraImmagine::Instance();
    ASSERT_TRUE(legenda.IsLoaded());
    EXPECT_EQ(legenda.FinestraZEL()->TitoloFinestra(), " LEGENDA ");
    EXPECT_EQ(Principale(2).stato(), 2);
    driver.SaveScreenshotNamed("atlante-storico-layer-legenda-dvd");
    // The synoptic table in its place, then closed by its own button.
    Click(Principale(1));
    EXPECT_EQ(legenda.FinestraZEL()->TitoloFinestra(), " TAVOLA SINOTTICA ");
    EXPECT_EQ(Principale(2).stato(), 0);
    Click(Principale(1));
    EXPECT_FALSE(legenda.IsLoaded());
    EXPECT_EQ(Principale(1).stato(), 0);

    // The structure window closed and opened again by "Indice".
    Click(Titolo(2));
    EXPECT_FALSE(Struttura().IsLoaded());
    EXPECT_EQ(Titolo(2).stato(), 0);
    Click(Titolo(2));
    ASSERT_TRUE(Struttura().IsLoaded());
    EXPECT_EQ(Titolo(2).stato(), 2);
    lists::TlistZEL2001& albero = *Struttura().TlistZEL();
    EXPECT_EQ(static_cast<int>(albero.ItemDataNumerico(albero.ItemCorrente())), 203);

    // "Chiudi" closes the atlas, which lets its database go.
    Click(Titolo(9));
    EXPECT_FALSE(atlante.IsLoaded());
    EXPECT_FALSE(atlante.IsInit());
    EXPECT_TRUE(user.showings.empty());
}

// The map's text card shows its first medium in the media window it owns; the card's own
// "Chiudi" takes that window along, at once, and the card opened again by "Documento
// correlato" has its media window again.
TEST_F(AtlanteStoricoE2eTest, TheTextCardsChiudiTakesItsMediaWindowAlong) {
    Avvia();
    FrmMenu2002::Instance().ZELmenu_ItemClick(10);
    driver.AdvanceClock(600);
    FrmFinestraLemma2002& scheda = FrmFinestraLemma2002::Instance();
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    ASSERT_TRUE(scheda.IsLoaded() && scheda.Visible());
    ASSERT_TRUE(media.IsLoaded() && media.Visible());
    ASSERT_EQ(media.Owner(), &scheda);

    controls::ToolbarZel2001& barra = CorniceDi(scheda).ToolbarPrincipale();
    Click(*barra.Pulsante(barra.NumPulsanti()));  // the card's "Chiudi"
    driver.SaveScreenshotNamed("atlante-storico-scheda-chiusa");
    EXPECT_FALSE(scheda.IsLoaded());
    EXPECT_FALSE(media.IsLoaded()) << "no media window left over the map";
    const forms::Control* dove_era = forms::Application::Get().ControlAt({100, 150});
    ASSERT_NE(dove_era, nullptr);
    EXPECT_EQ(dove_era->ParentForm(), &Atlante()) << "the atlas shows where the media window was";
    EXPECT_EQ(Titolo(1).stato(), 0);

    Click(Titolo(1));
    ASSERT_TRUE(scheda.IsLoaded() && scheda.Visible());
    EXPECT_TRUE(media.IsLoaded() && media.Visible());
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek
