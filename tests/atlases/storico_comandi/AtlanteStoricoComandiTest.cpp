// The historical atlas window's toolbars, commands and side windows on the sample edition:
// the layer toolbar built from the buttons' table, each map's button states and tooltips,
// layer presses (pan kept, opaque layers, a refused disc, a disabled button), the side
// windows toggled by "Indice", "Media correlati" and "Ricerca nell'Atlante", the zoom limits
// of both uses, the legend and synoptic pictures and their linked buttons, and the descent
// from a group item of the structure tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "SessioneCampione.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/FrmFinestraStruttura.h"
#include "atlases/ComandiAtlanteStorico.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmFinestraImmagine.h"
#include "common/CodaUnload.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/forms/PictureBox.h"
#include "sample/Tables.h"
#include "search/ElencoRicercaGenerica.h"
#include "search/FrmFinestraRicercaGenerica.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CambioCD.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

class AtlanteStoricoComandiTest : public ::testing::Test {
protected:
    // The DVD by default: every environment's disc at hand.
    explicit AtlanteStoricoComandiTest(int disco = 9) : m_disco(disco) {}
    void SetUp() override {
        copia = test::PreparaCopiaCampione(env, utente, m_disco);
        test::AvviaFinoAllaPrincipale(utente, driver, m_disco);
    }
    void TearDown() override {
        SetChiusuraAmbientiSulCD({});
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }

    static FrmAtlanteStorico& Atlante() { return FrmAtlanteStorico::Instance(); }
    static controls::ToolbarZel2001& Layer() { return *Atlante().ToolbarZelPulsantiLayer(); }
    static controls::PulsanteZel2001& PulsanteLayer(int k) { return *Layer().Pulsante(k); }
    static controls::PulsanteZel2001& Titolo(int posizione) {
        return *Atlante().FinestraZEL()->ToolbarPrincipale().Pulsante(posizione);
    }
    static controls::PulsanteZel2001& Principale(int k) { return *Atlante().ToolbarZel()->Pulsante(k); }
    static FrmFinestraStruttura& Struttura() { return *dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get()); }

    // The opener asked for a map, as the main menu, a home page or the tree ask.
    void Apri(const std::string& codice, std::int32_t ambiente = kAmbienteAtlanteStoria) {
        ASSERT_EQ(AMBIENTE_ApriAmbiente(ambiente, codice, true, -99, nullptr, "", "", ""), EsitoApertura::Aperto);
        driver.AdvanceClock(600);
    }
    // A click on the title bar's button at `posizione`, on the layer toolbar's button `k`,
    // on the main toolbar's button `k`; then the queued unloads run.
    // The side windows the atlas opens lie over its title bar and its right edge: a button
    // under one of them gets the press the toolbar would give it.
    void ClickTitolo(int posizione) { Premi(Atlante().FinestraZEL()->ToolbarPrincipale(), posizione); }
    void ClickLayer(int k) { Premi(Layer(), k); }
    void ClickPrincipale(int k) { Premi(*Atlante().ToolbarZel(), k); }
    void Premi(controls::ToolbarZel2001& t, int k) {
        controls::PulsanteZel2001& p = *t.Pulsante(k);
        const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(p);
        if (forms::Application::Get().ControlAt(centro) == &p) {
            Click(p);
            return;
        }
        if (p.stato() == 3) return;
        for (int i = 1; i <= t.NumPulsanti(); ++i) {
            controls::PulsanteZel2001& altro = *t.Pulsante(i);
            if (i != k && altro.stato() == 2 && altro.CodiceGruppo() == p.CodiceGruppo()) altro.Setstato(0);
        }
        if (p.TipoPulsante() == controls::kPulsanteToggle) {
            p.Setstato(p.stato() == 2 ? 0 : 2);
        }
        if (&t == &Atlante().FinestraZEL()->ToolbarPrincipale()) {
            std::int16_t indice = static_cast<std::int16_t>(k);
            Atlante().FinestraZEL()->ClickPulsante(indice);
        } else {
            t.ButtonClick(k);
        }
        driver.AdvanceClock(600);
    }
    // Past the double-click time, so that two clicks in a row are two clicks.
    void Click(const forms::Control& c) {
        driver.Click(c);
        driver.AdvanceClock(600);
    }

    // The maps of a structure type (only those with a text when asked).
    static int Conta(const std::string& tipo, bool con_testo) {
        int n = 0;
        for (const sample::HistoricalMap& m : sample::HistoricalMaps()) {
            n += m.type == tipo && (!con_testo || m.article != 0);
        }
        return n;
    }
    static const sample::HistoricalMap& Carta(int codice) {
        for (const sample::HistoricalMap& m : sample::HistoricalMaps()) {
            if (m.code == codice) return m;
        }
        throw std::logic_error("no map " + std::to_string(codice));
    }

    const int m_disco;
    testsupport::TestEnvironment env;
    test::UtenteCheIgnora utente;
    testsupport::HeadlessDriver driver;
    sample::SampleCopy copia;
};

// The atlas's own disc in the drive: its colours.
class AtlanteStoricoCD6Test : public AtlanteStoricoComandiTest {
protected:
    AtlanteStoricoCD6Test() : AtlanteStoricoComandiTest(6) {}
};

// ---- The toolbars -------------------------------------------------------------------------

TEST_F(AtlanteStoricoComandiTest, TheToolbarsAreBuiltFromTheButtonsTable) {
    Apri("CR203");
    ASSERT_TRUE(Atlante().IsLoaded());
    controls::ToolbarZel2001& principale = *Atlante().ToolbarZel();
    ASSERT_EQ(principale.NumPulsanti(), 2);
    EXPECT_EQ(Principale(1).Caption(), " TAVOLA SINOTTICA ");
    EXPECT_EQ(Principale(2).Caption(), " LEGENDA ");
    EXPECT_EQ(Principale(1).Width(), 160 * 15);
    EXPECT_EQ(Principale(1).Height(), 21 * 15);
    EXPECT_TRUE(principale.Visible());

    const auto& pulsanti = sample::HistoricalLayerButtons();
    ASSERT_EQ(Layer().NumPulsanti(), static_cast<int>(pulsanti.size()));
    EXPECT_EQ(Layer().Orientamento(), 1);
    EXPECT_EQ(Layer().PosizioneToolTipPulsanti(), controls::kToolTipSinistra);
    for (std::size_t k = 1; k <= pulsanti.size(); ++k) {
        controls::PulsanteZel2001& p = PulsanteLayer(static_cast<int>(k));
        EXPECT_EQ(p.CodiceGruppo(), static_cast<int>(k)) << "a group of its own";
        EXPECT_EQ(p.Width(), 27 * 15);
        EXPECT_EQ(p.Height(), 27 * 15);
        EXPECT_EQ(Atlante().Layer().OrdineLayer()[static_cast<std::size_t>(pulsanti[k - 1].position)], k);
        EXPECT_EQ(Atlante().Layer().Voce(static_cast<int>(k))->DescrizionePulsante, pulsanti[k - 1].description);
    }
    // One above the other, 1 pixel apart.
    EXPECT_EQ(PulsanteLayer(2).Top() - PulsanteLayer(1).Top(), 28 * 15);
    EXPECT_EQ(PulsanteLayer(2).Left(), PulsanteLayer(1).Left());
}

TEST_F(AtlanteStoricoComandiTest, EachMapSetsItsButtonsStatesAndTooltips) {
    const auto& pulsanti = sample::HistoricalLayerButtons();
    Apri("CR203");
    for (const sample::HistoricalMap& m : sample::HistoricalMaps()) {
        SCOPED_TRACE(m.code);
        // The map change alone (the opener would descend from a group to its first map).
        EXPECT_TRUE(Atlante().SetCodiceImmagineCorrente(std::string(m.type) + std::to_string(m.code)));
        driver.AdvanceClock(100);
        ASSERT_EQ(Atlante().CodiceImmagineNumerico(), m.code);
        for (int k = 1; k <= static_cast<int>(pulsanti.size()); ++k) {
            const bool ha_layer = std::find(m.buttons.begin(), m.buttons.end(), k) != m.buttons.end();
            const bool acceso = k == 1 || (k == 5 && m.code == 203);
            const std::int32_t atteso = !ha_layer ? 3 : acceso ? 2 : 0;
            EXPECT_EQ(PulsanteLayer(k).stato(), atteso) << "button " << k;
            const std::string tooltip = m.code == 203 && k == 2 ? "Città dell'impero" : pulsanti[k - 1].description;
            EXPECT_EQ(PulsanteLayer(k).ToolTip(), tooltip) << "button " << k;
        }
        // The legend and synoptic-table buttons follow the map's pictures (a map without a
        // picture keeps the previous map's).
        if (m.picture) {
            EXPECT_EQ(Principale(2).stato(), m.legend ? 0 : 3);
            EXPECT_EQ(Principale(1).stato(), m.synoptic ? 0 : 3);
        }
    }
}

// ---- Layer presses ------------------------------------------------------------------------

TEST_F(AtlanteStoricoComandiTest, ATransparentLayerGoesOnAndOffWithOneRedrawEachAndThePanKept) {
    Apri("CR203");
    CartaInterattivaZEL2& carta = *Atlante().OCXCartaInterattiva();
    carta.SetZoomLevelPercentuale(250);
    carta.SetPosPanningLeft(-1500);
    carta.SetPosPanningTop(-900);
    ASSERT_EQ(PulsanteLayer(2).stato(), 0);
    const int disegni = carta.Disegni();
    ClickLayer(2);
    EXPECT_EQ(PulsanteLayer(2).stato(), 2);
    EXPECT_TRUE(Atlante().Layer().Voce(2)->Visibile);
    EXPECT_EQ(carta.Disegni(), disegni + 1);
    EXPECT_EQ(carta.PosPanningLeft(), -1500);
    EXPECT_EQ(carta.PosPanningTop(), -900);
    ClickLayer(2);
    EXPECT_EQ(PulsanteLayer(2).stato(), 0);
    EXPECT_FALSE(Atlante().Layer().Voce(2)->Visibile);
    EXPECT_EQ(carta.Disegni(), disegni + 2);
    EXPECT_EQ(carta.PosPanningLeft(), -1500);
    EXPECT_EQ(carta.PosPanningTop(), -900);
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(AtlanteStoricoComandiTest, AnOpaqueLayerHidesTheOthersAndReleasesTheirButtons) {
    Apri("CR203");
    const auto& pulsanti = sample::HistoricalLayerButtons();
    std::vector<int> opachi;
    for (int k = 1; k <= static_cast<int>(pulsanti.size()); ++k) {
        if (pulsanti[static_cast<std::size_t>(k - 1)].opaque) opachi.push_back(k);
    }
    ASSERT_EQ(opachi.size(), 2u);
    const LayerAtlante& l = Atlante().Layer();
    ClickLayer(opachi[0]);
    EXPECT_EQ(PulsanteLayer(opachi[0]).stato(), 2);
    EXPECT_FALSE(l.Voce(0)->Visibile) << "the base map is hidden";
    EXPECT_TRUE(l.Voce(1)->Visibile) << "transparent layers stay";
    ClickLayer(opachi[1]);
    EXPECT_EQ(PulsanteLayer(opachi[1]).stato(), 2);
    EXPECT_EQ(PulsanteLayer(opachi[0]).stato(), 0) << "a pressed button is a layer shown";
    EXPECT_FALSE(l.Voce(opachi[0])->Visibile);
    ClickLayer(opachi[1]);
    EXPECT_TRUE(l.Voce(0)->Visibile) << "releasing shows the base map again";
    EXPECT_FALSE(l.Voce(opachi[1])->Visibile);
    EXPECT_EQ(PulsanteLayer(opachi[0]).stato(), 0);
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(AtlanteStoricoComandiTest, ARefusedDiscPutsTheButtonBackAndLeavesTheMap) {
    Apri("CR203");
    CartaInterattivaZEL2& carta = *Atlante().OCXCartaInterattiva();
    const int disegni = carta.Disegni();
    int domande = 0;
    SetChiusuraAmbientiSulCD([&] {
        ++domande;
        return false;
    });
    gNumeroCDCorrente = 5;  // another disc in the drive: the atlas asks for its own
    ClickLayer(2);
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(PulsanteLayer(2).stato(), 0);
    EXPECT_FALSE(Atlante().Layer().Voce(2)->Visibile);
    ClickLayer(1);
    EXPECT_EQ(PulsanteLayer(1).stato(), 2);
    EXPECT_TRUE(Atlante().Layer().Voce(1)->Visibile);
    EXPECT_EQ(carta.Disegni(), disegni);
    gNumeroCDCorrente = 9;
}

TEST_F(AtlanteStoricoComandiTest, ADisabledLayerButtonDoesNothing) {
    const sample::HistoricalMap& m = Carta(204);
    Apri("CR204");
    int assente = 0;
    for (int k = 1; k <= Layer().NumPulsanti(); ++k) {
        if (std::find(m.buttons.begin(), m.buttons.end(), k) == m.buttons.end()) assente = k;
    }
    ASSERT_GT(assente, 0);
    const int disegni = Atlante().OCXCartaInterattiva()->Disegni();
    ClickLayer(assente);
    EXPECT_EQ(PulsanteLayer(assente).stato(), 3);
    EXPECT_FALSE(Atlante().Layer().Voce(assente)->Visibile);
    EXPECT_EQ(Atlante().OCXCartaInterattiva()->Disegni(), disegni);
}

// ---- Side windows -------------------------------------------------------------------------

TEST_F(AtlanteStoricoComandiTest, IndexOpensClosesAndReopensTheStructureWindow) {
    Apri("CR203");
    FrmFinestraStruttura& s = Struttura();
    ASSERT_TRUE(s.IsLoaded()) << "the opener opened it";
    EXPECT_EQ(Titolo(2).stato(), 2);
    EXPECT_EQ(s.FinestraZEL()->TipoFinestra(), kFinestraIndiceAtlanti);
    EXPECT_EQ(s.FinestraZEL()->SottoTipoFinestra(), kFinestraAtlanteStorico);
    // Loaded, serving, visible: closed.
    ClickTitolo(2);
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(Titolo(2).stato(), 0);
    // Not loaded: opened, in the lower half of the map area, 280 pixels wide.
    ClickTitolo(2);
    ASSERT_TRUE(s.IsLoaded());
    EXPECT_TRUE(s.Visible());
    EXPECT_EQ(Titolo(2).stato(), 2);
    FinestraZEL2001& f = *Atlante().FinestraZEL();
    EXPECT_EQ(s.Width(), 280 * 15);
    // (Windows lie on whole pixels.)
    EXPECT_EQ(s.Height(), f.ScaleHeight() / 2 / 15 * 15);
    EXPECT_EQ(s.Left(), f.ScaleLeft());
    EXPECT_EQ(s.Top(), (Atlante().Top() + f.ScaleTop() + f.ScaleHeight() / 2) / 15 * 15);
    // Loaded, serving, hidden: opened afresh, shown.
    s.Hide();
    ClickTitolo(2);
    EXPECT_TRUE(s.IsLoaded());
    EXPECT_TRUE(s.Visible());
    EXPECT_EQ(Titolo(2).stato(), 2);
}

TEST_F(AtlanteStoricoComandiTest, MediaOpensItsWindowForTheMapAndTakesItBackFromAnotherUse) {
    Apri("CR203");
    FrmFinestraMedia& m = FrmFinestraMedia::Instance();
    // The text card may have used the media window for its own media.
    if (m.IsLoaded()) m.Unload();
    ClickTitolo(3);
    ASSERT_TRUE(m.IsLoaded());
    EXPECT_TRUE(m.Visible());
    EXPECT_EQ(m.FinestraZEL()->TipoFinestra(), kFinestraMedia);
    EXPECT_EQ(m.FinestraZEL()->SottoTipoFinestra(), 11);
    EXPECT_EQ(Titolo(3).stato(), 2);
    ASSERT_EQ(m.ArrayDiMedia().size(), 2u);
    EXPECT_EQ(m.ArrayDiMedia()[0], "") << "element 0 stays empty";
    EXPECT_EQ(m.ArrayDiMedia()[1], "30301");
    EXPECT_EQ(Atlante().Comandi().Laterali().ChiaveMedia(), Carta(203).media_key);
    // Serving and visible: closed.
    ClickTitolo(3);
    EXPECT_FALSE(m.IsLoaded());
    EXPECT_EQ(Titolo(3).stato(), 0);
    // In another use: unloaded and opened again for the map.
    forms::Form* proprietaria = nullptr;
    EXPECT_TRUE(ApriFinestra(m, kFinestraMedia, -1, proprietaria, nullptr, kFinestraMedia, true, -1, -1, -1, -1));
    driver.Pump();
    ASSERT_EQ(m.FinestraZEL()->SottoTipoFinestra(), kFinestraMedia);
    ClickTitolo(3);
    ASSERT_TRUE(m.IsLoaded());
    EXPECT_EQ(m.FinestraZEL()->SottoTipoFinestra(), 11);
    EXPECT_EQ(Titolo(3).stato(), 2);
}

TEST_F(AtlanteStoricoComandiTest, AMapWithoutMediaOpensNoMediaWindowAndReleasesItsButton) {
    Apri("CR203");
    for (const sample::HistoricalMap& m : sample::HistoricalMaps()) {
        const std::string chiave = m.media_key;
        if (std::string(m.type) == "AL" || (!chiave.empty() && chiave.find_first_not_of(' ') != std::string::npos)) continue;
        SCOPED_TRACE(m.code);
        // The map change alone: the opener would descend from a group to its first map.
        EXPECT_TRUE(Atlante().SetCodiceImmagineCorrente(std::string(m.type) + std::to_string(m.code)));
        driver.AdvanceClock(100);
        if (FrmFinestraMedia::Instance().IsLoaded()) FrmFinestraMedia::Instance().Unload();
        ClickTitolo(3);
        EXPECT_FALSE(FrmFinestraMedia::Instance().IsLoaded());
        EXPECT_EQ(Titolo(3).stato(), 0);
    }
    // A key with an apostrophe is data like any other.
    Apri("CR204");
    ClickTitolo(3);
    EXPECT_TRUE(FrmFinestraMedia::Instance().IsLoaded());
    EXPECT_EQ(Atlante().Comandi().Laterali().ChiaveMedia(), "C'204");
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(AtlanteStoricoComandiTest, SearchListsTheMapsWithATextAndASecondClickClosesIt) {
    Apri("CR203");
    FrmFinestraRicercaGenerica& r = FrmFinestraRicercaGenerica::Instance();
    ClickTitolo(4);
    ASSERT_TRUE(r.IsLoaded());
    EXPECT_TRUE(r.Visible());
    EXPECT_EQ(r.FinestraZEL()->TipoFinestra(), kFinestraRicercaAtlante);
    EXPECT_EQ(r.FinestraZEL()->SottoTipoFinestra(), 11);
    EXPECT_EQ(Titolo(4).stato(), 2);
    EXPECT_EQ(r.Elenco().NumeroRighe(), Conta("CR", true));
    ClickTitolo(4);
    EXPECT_FALSE(r.IsLoaded());
    EXPECT_EQ(Titolo(4).stato(), 0);
    // Further reading lists every map of its type, with or without a text.
    Apri("AL303");
    ClickTitolo(4);
    ASSERT_TRUE(r.IsLoaded());
    EXPECT_EQ(r.Elenco().NumeroRighe(), Conta("AL", false));
}

TEST_F(AtlanteStoricoComandiTest, WithoutItsDatabaseTheSideWindowsShowNothingAndSayNothing) {
    Apri("CR203");
    if (FrmFinestraMedia::Instance().IsLoaded()) FrmFinestraMedia::Instance().Unload();
    ClickTitolo(2);  // the index closes
    Atlante().DeInit();
    ASSERT_FALSE(Atlante().IsInit());
    utente.showings.clear();
    ClickTitolo(2);
    ASSERT_TRUE(Struttura().IsLoaded());
    EXPECT_EQ(Struttura().TlistZEL()->NumItem(), 0);
    ClickTitolo(3);
    EXPECT_FALSE(FrmFinestraMedia::Instance().IsLoaded());
    EXPECT_EQ(Titolo(3).stato(), 0);
    ClickTitolo(4);
    EXPECT_FALSE(FrmFinestraRicercaGenerica::Instance().IsLoaded());
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

// ---- Zoom ---------------------------------------------------------------------------------

// Zooms in to the maximum and out to the minimum with the title-bar commands at `zoom_out`
// and `zoom_in`, checking the two buttons' states at each limit and one step back.
void VerificaLimitiZoom(FrmAtlanteStorico& atlante, int zoom_out, int zoom_in) {
    ComandiAtlanteStorico& c = atlante.Comandi();
    CartaInterattivaZEL2& carta = *atlante.OCXCartaInterattiva();
    controls::ToolbarZel2001& t = atlante.FinestraZEL()->ToolbarPrincipale();
    const std::int32_t copia_prima = t.Pulsante(zoom_in + 1)->stato();
    for (int i = 0; i < 100 && carta.ZoomLevelPercentuale() < 300.0f; ++i) {
        c.FinestraZEL_ClickPulsante(static_cast<std::int16_t>(zoom_in));
    }
    ASSERT_NEAR(carta.ZoomLevelPercentuale(), 300.0f, 0.01f);
    EXPECT_EQ(t.Pulsante(zoom_in)->stato(), 3);
    EXPECT_EQ(t.Pulsante(zoom_out)->stato(), 0);
    c.FinestraZEL_ClickPulsante(static_cast<std::int16_t>(zoom_out));
    EXPECT_EQ(t.Pulsante(zoom_in)->stato(), 0) << "one step back enables it again";
    for (int i = 0; i < 100 && carta.ZoomLevelPercentuale() > 30.0f; ++i) {
        c.FinestraZEL_ClickPulsante(static_cast<std::int16_t>(zoom_out));
    }
    ASSERT_NEAR(carta.ZoomLevelPercentuale(), 30.0f, 0.01f);
    EXPECT_EQ(t.Pulsante(zoom_out)->stato(), 3);
    EXPECT_EQ(t.Pulsante(zoom_in)->stato(), 0);
    c.FinestraZEL_ClickPulsante(static_cast<std::int16_t>(zoom_in));
    EXPECT_EQ(t.Pulsante(zoom_out)->stato(), 0);
    EXPECT_EQ(t.Pulsante(zoom_in + 1)->stato(), copia_prima) << "copy is never touched";
}

TEST_F(AtlanteStoricoComandiTest, ZoomButtonsStopAtTheLimitsInTheHistoricalAtlas) {
    Apri("CR203");
    VerificaLimitiZoom(Atlante(), 5, 6);
}

TEST_F(AtlanteStoricoComandiTest, ZoomButtonsStopAtTheLimitsInTheThematicMaps) {
    Apri("1", kAmbienteCarteTematiche);
    VerificaLimitiZoom(Atlante(), 3, 4);
}

TEST_F(AtlanteStoricoComandiTest, TheThematicMapsHaveNoLayerButtonsAndNoSynopticButton) {
    Apri("1", kAmbienteCarteTematiche);
    ASSERT_TRUE(Atlante().IsLoaded());
    EXPECT_FALSE(Atlante().isAtlanteStorico());
    EXPECT_EQ(Layer().NumPulsanti(), 0);
    EXPECT_EQ(Atlante().ToolbarZel()->NumPulsanti(), 2);
    EXPECT_FALSE(Principale(1).Visible());
    EXPECT_EQ(Atlante().FinestraZEL()->ToolbarPrincipale().NumPulsanti(), 7);
}

// ---- Copy and print ------------------------------------------------------------------------

TEST_F(AtlanteStoricoComandiTest, CopyPutsTheZoomedMapOnTheClipboardAndPrintAsksFirst) {
    Apri("CR203");
    CartaInterattivaZEL2& carta = *Atlante().OCXCartaInterattiva();
    carta.SetZoomLevelPercentuale(50);
    driver.Pump();
    forms::Clipboard().Clear();
    ClickTitolo(7);
    const forms::Picture copiata = forms::Clipboard().GetData();
    ASSERT_TRUE(copiata);
    EXPECT_EQ(copiata->Width(), carta.iWidth()) << "the picture as zoomed";
    // Print asks first; No prints nothing.
    utente.Answer(vbNo);
    ClickTitolo(8);
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_EQ(utente.showings[0].richiesta.messaggio, "Esecuzione stampa?");
}

// ---- The legend and synoptic-table window -------------------------------------------------

TEST_F(AtlanteStoricoComandiTest, LegendAndSynopticTableShareTheWindowAndItsLinkedButton) {
    Apri("CR203");
    FrmFinestraImmagine& w = FrmFinestraImmagine::Instance();
    ClickPrincipale(2);
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.FinestraZEL()->TitoloFinestra(), " LEGENDA ");
    EXPECT_EQ(Principale(2).stato(), 2);
    EXPECT_EQ(w.NomeFileImmagine(), Atlante().Layer().PathLegenda);
    // The sample's legends are 300 x 200 pixels.
    EXPECT_EQ(w.Width(), 300 * 15 + 2 * w.FinestraZEL()->ScaleLeft());
    EXPECT_EQ(w.Height(), 200 * 15 + w.FinestraZEL()->ScaleTop() + 30);
    EXPECT_EQ(w.Owner(), &Atlante());
    // The synoptic table takes the legend's place and its button.
    ClickPrincipale(1);
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.FinestraZEL()->TitoloFinestra(), " TAVOLA SINOTTICA ");
    EXPECT_EQ(w.NomeFileImmagine(), Atlante().Layer().PathTavolaSinottica);
    EXPECT_EQ(Principale(1).stato(), 2);
    EXPECT_EQ(Principale(2).stato(), 0);
    // Its own button again closes it.
    ClickPrincipale(1);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(Principale(1).stato(), 0);
    // The window's close button releases the linked button.
    ClickPrincipale(2);
    ASSERT_TRUE(w.IsLoaded());
    driver.Click(*w.FinestraZEL()->ToolbarPrincipale().Pulsante(1));
    driver.AdvanceClock(100);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(Principale(2).stato(), 0);
    // Another map takes the picture away.
    ClickPrincipale(2);
    ASSERT_TRUE(w.IsLoaded());
    Apri("TE322");
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(AtlanteStoricoCD6Test, LayersAndLegendInTheDiscsColours) {
    Apri("CR203");
    // The text card's article lies on another disc; the reader keeps this one.
    if (FrmFinestraLemma2002::Instance().IsLoaded()) FrmFinestraLemma2002::Instance().Unload();
    driver.AdvanceClock(100);
    ClickLayer(3);
    ClickPrincipale(2);
    EXPECT_EQ(PulsanteLayer(3).stato(), 2);
    ASSERT_TRUE(FrmFinestraImmagine::Instance().IsLoaded());
    EXPECT_EQ(Principale(2).stato(), 2);
    driver.SaveScreenshotNamed("atlante-storico-layer-legenda-cd6");
}

// ---- The map's text -----------------------------------------------------------------------

TEST_F(AtlanteStoricoComandiTest, TheTextButtonHidesAndShowsTheMapsTextCard) {
    Apri("CR203");
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    ASSERT_TRUE(lemma.IsLoaded());
    ASSERT_EQ(lemma.FinestraZEL()->SottoTipoFinestra(), kSottoTipoSchedaAtlante);
    EXPECT_EQ(Titolo(1).stato(), 2);
    ClickTitolo(1);
    EXPECT_FALSE(lemma.IsLoaded()) << "released: the card goes";
    EXPECT_EQ(Titolo(1).stato(), 0);
    ClickTitolo(1);
    ASSERT_TRUE(lemma.IsLoaded()) << "not loaded: the map's text opens";
    EXPECT_TRUE(lemma.Visible());
    EXPECT_EQ(Titolo(1).stato(), 2);
}

TEST_F(AtlanteStoricoComandiTest, TheTextButtonTakesTheArticleWindowBackFromAStandaloneArticle) {
    Apri("CR203");
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    if (lemma.IsLoaded()) lemma.Unload();
    forms::Form* proprietaria = nullptr;
    EXPECT_TRUE(ApriFinestra(lemma, kFinestraLemma, -1, proprietaria, nullptr, kFinestraLemma, true, -1, -1, -1, -1));
    driver.Pump();
    ASSERT_EQ(lemma.FinestraZEL()->SottoTipoFinestra(), kFinestraLemma);
    Titolo(1).Setstato(2);
    ClickTitolo(1);  // released by the click, but the window served another use
    ASSERT_TRUE(lemma.IsLoaded());
    EXPECT_EQ(lemma.FinestraZEL()->SottoTipoFinestra(), kSottoTipoSchedaAtlante) << "the map's text card";
}

// ---- The structure tree -------------------------------------------------------------------

TEST_F(AtlanteStoricoComandiTest, AGroupItemDescendsOneLevelToItsFirstMap) {
    // 210 is a group whose first child 211 is a group too: one level per action.
    Apri("CR210");
    EXPECT_EQ(Atlante().CodiceImmagineNumerico(), 211);
    lists::TlistZEL2001& t = *Struttura().TlistZEL();
    int cr = 0;
    for (const sample::HistoricalMap& m : sample::HistoricalMaps()) cr += std::string(m.type) == "CR";
    EXPECT_EQ(t.NumItem(), cr);
    EXPECT_EQ(static_cast<int>(t.ItemDataNumerico(t.ItemCorrente())), 211);
}

}  // namespace
}  // namespace vek
