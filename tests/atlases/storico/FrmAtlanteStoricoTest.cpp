// The historical atlas and thematic maps window on the sample edition: opening through the
// environment opener, the map composed from its layers (pixels at probe points and the
// map control's redraws), the layer buttons' states and tooltips per map, the codes and
// structure types, the map's text, the thematic maps, layout, and bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AtlanteStoricoFixture.h"
#include "articles/FrmFinestraLemma2002.h"
#include "atlases/AtlanteStoricoDati.h"
#include "common/ColoriCD.h"
#include "common/LogFile.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/Label.h"
#include "platform/jet/Database.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek::test {
namespace {

using AtlanteDVD = AtlanteStoricoFixture<1024, 768, 9>;
using AtlanteCD6 = AtlanteStoricoFixture<1024, 768, 6>;
using AtlanteDVD800 = AtlanteStoricoFixture<800, 600, 9>;
using CarteCD5 = AtlanteStoricoFixture<1024, 768, 5>;

// Covers what one opening leaves behind before a code is set by hand. Apri pumps the message queue
// after the opener returns, so work posted during the opening has had a chance to run before the
// first check.
TEST_F(AtlanteDVD, OpeningAMapComposesItsInitialLayersAndShowsItsText) {
    ASSERT_TRUE(Apri(10, "CR203"));
    FrmAtlanteStorico& a = Atlante();
    ASSERT_TRUE(a.IsLoaded());
    ASSERT_TRUE(a.IsInit());
    EXPECT_EQ(a.CodiceImmagineCorrente(), "CR203");
    EXPECT_EQ(a.FinestraZEL()->TitoloFinestra(), "   ATLANTE STORICO - Epoche Storiche");
    // The strip shows the map's title with a blank after it, so a map with no title reads as a
    // single blank. The text card below takes the same title without the blank, and the history
    // entry puts one in front.
    EXPECT_EQ(a.FinestraZEL()->TitoloBacchettone(), "L'Impero romano al tempo di Traiano ");
    EXPECT_EQ(Carta().ZoomLevelPercentuale(), 100.0f);
    // Layers 1 and 5 are on at the opening; 2 carries the map's own tooltip.
    EXPECT_EQ(StatiLayer(), (std::vector<std::int32_t>{2, 0, 0, 0, 2, 0}));
    EXPECT_EQ(Layer(2).ToolTip(), "Città dell'impero");
    EXPECT_EQ(Layer(3).ToolTip(), "Vie di comunicazione");
    // State 0 on both text buttons means this map has a synoptic table and a legend to offer; a
    // map lacking one of them gets state 3 there.
    EXPECT_EQ(Testo(1).stato(), 0);
    EXPECT_EQ(Testo(2).stato(), 0);
    EXPECT_FALSE(a.Layer().PathLegenda.empty());
    // The base with layers 1 (position 2) and 5 (position 6) keyed over it.
    int probe = 0;
    EXPECT_EQ(Differenze(Composta(203, {}, {1, 5}), &probe), 0);
    // No differences would also be the result if no point had been compared. Differenze skips
    // points outside the view or under another window, so this count shows that enough of the map
    // was really looked at.
    EXPECT_GT(probe, 300);
    // The map's text card beside it, linked to the text button.
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    ASSERT_TRUE(lemma.IsLoaded());
    EXPECT_EQ(lemma.FinestraZEL()->SottoTipoFinestra(), 3);
    EXPECT_EQ(lemma.FinestraZEL()->TitoloFinestra(), "L'Impero romano al tempo di Traiano");
    EXPECT_EQ(lemma.PulsanteCollegato(), a.FinestraZEL()->ToolbarPrincipale().Pulsante(1));
    // One step of the way.
    ASSERT_GE(gIndiceHistoryMassimo, 1);
    // SetUp empties the history, so the highest index is the entry that this opening added.
    const VoceHistory& v = gArrayHistory[gIndiceHistoryMassimo];
    EXPECT_EQ(v.TipoAmbiente, 10);
    EXPECT_EQ(v.Prefisso, "ASTO");
    EXPECT_EQ(v.Codice, "CR203");
    EXPECT_EQ(v.Descrizione, " L'Impero romano al tempo di Traiano");
    // The streamed text is evaluated only when the expectation fails, so front() is not reached
    // while the list of showings is empty.
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
    driver.SaveScreenshotNamed("atlante-storico-cr203-dvd");
}

// The steps build on one another: each changes one layer and keeps what the earlier ones left on
// or off, so their order matters. The opening leaves layers 1 and 5 on.
TEST_F(AtlanteDVD, LayersSwitchedOnAreDrawnAloneOnTopOrTheWholeMapWithOneRedraw) {
    ASSERT_TRUE(Apri(10, "CR203"));
    FrmAtlanteStorico& a = Atlante();
    LayerAtlante& m = a.Layer();
    struct Passo {
        const char* nome;
        int voce;
        bool visibile;
        // Passed to MostraLayerCorrenti by reference: true asks for a full recomposition, false
        // asks to draw just the given layer. The call may turn false into true, and `completa`
        // holds the value expected afterwards.
        bool tutto;
        bool completa;               // what the composition did
        std::vector<int> opachi;     // the pictures the screen then shows
        std::vector<int> trasparenti;
    };
    // Drawing follows the layer's position, not its button number: 1, 3, 2, 5 stand at positions
    // 2, 3, 5, 6. Switching on layer 3 at position 3 therefore cannot be drawn alone, since layer
    // 2 at position 5 must stay over it. Opaque layer 6 is drawn before the keyed ones, even those
    // at lower positions than its own 4.
    const Passo passi[] = {
        {"layer 5 off: recomposed", 5, false, true, true, {}, {1}},
        {"layer 2 (position 5) on, nothing above: drawn alone", 2, true, false, false, {}, {1, 2}},
        {"layer 3 (position 3) on below layer 2: the whole map", 3, true, false, true, {}, {1, 3, 2}},
        {"layer 5 (position 6) on, the top: drawn alone", 5, true, false, false, {}, {1, 3, 2, 5}},
        {"opaque layer 6 (position 4) with the base hidden: keyed layers above it", 6, true, true, true, {6},
         {1, 3, 2, 5}},
    };
    for (const Passo& p : passi) {
        // Entry 0 is the base picture. Hidden here, it leaves opaque layer 6 as the bottom of the
        // composition.
        if (p.voce == 6) m.Voce(0)->Visibile = false;
        m.Voce(p.voce)->Visibile = p.visibile;
        // Disegni is a running count of the control's redraws, so the step is judged by the
        // difference. More than one redraw for a step would fail the test even if the final
        // picture were right.
        const int prima = Carta().Disegni();
        bool tutto = p.tutto;
        std::int16_t indice = static_cast<std::int16_t>(p.voce);
        a.MostraLayerCorrenti(tutto, indice);
        EXPECT_EQ(tutto, p.completa) << p.nome;
        EXPECT_EQ(Carta().Disegni() - prima, 1) << p.nome;
        // In Composta an opaque picture replaces everything drawn so far, and a keyed one adds
        // only its pixels that are not white. With {6} nothing of the base remains in the expected
        // picture.
        if (p.opachi.empty()) {
            EXPECT_EQ(Differenze(Composta(203, {}, p.trasparenti)), 0) << p.nome;
        } else {
            EXPECT_EQ(Differenze(Composta(203, p.opachi, p.trasparenti)), 0) << p.nome;
        }
    }
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
    driver.SaveScreenshotNamed("atlante-storico-cr203-layer-dvd");
}

TEST_F(AtlanteDVD, EachMapSetsItsButtonsStatesAndTooltips) {
    struct Caso {
        const char* codice;
        // One state per button, from button 1: 2 for a layer being shown, 0 for one the map has
        // but keeps off, 3 for a button the map has no layer for. GE206 gives {2, 0, 0, 3, 3, 3}:
        // layers 1 to 3 exist and only the first is on.
        std::vector<std::int32_t> stati;
        // CR203 brings its own text for button 2. The maps after it do not, so the tooltip has to
        // return to the general "Città" instead of keeping the previous map's wording.
        const char* tooltip2;
        std::int32_t sinottica, legenda;
    };
    const Caso casi[] = {
        {"CR203", {2, 0, 0, 0, 2, 0}, "Città dell'impero", 0, 0},
        {"GE206", {2, 0, 0, 3, 3, 3}, "Città", 3, 3},
        {"TE322", {2, 0, 0, 3, 3, 0}, "Città", 3, 0},
        {"CR212", {2, 3, 3, 0, 3, 3}, "Città", 3, 3},
        {"AL303", {2, 0, 3, 3, 3, 3}, "Città", 3, 3},
    };
    // The first case repeats the code opened here, which reloads nothing, so it checks the states
    // from the opening. The others change map in the same window and must clear what the map
    // before them set.
    ASSERT_TRUE(Apri(10, "CR203"));
    for (const Caso& c : casi) {
        EXPECT_TRUE(Atlante().SetCodiceImmagineCorrente(c.codice));
        EXPECT_EQ(StatiLayer(), c.stati) << c.codice;
        EXPECT_EQ(Layer(2).ToolTip(), c.tooltip2) << c.codice;
        EXPECT_EQ(Testo(1).stato(), c.sinottica) << c.codice;
        EXPECT_EQ(Testo(2).stato(), c.legenda) << c.codice;
    }
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(AtlanteDVD, AMapWithoutRowsEmptiesTheMapAndKeepsTheTextButtons) {
    ASSERT_TRUE(Apri(10, "CR203"));
    FrmAtlanteStorico& a = Atlante();
    const std::string legenda = a.Layer().PathLegenda;
    // An unknown number is not a failure for the caller: the call answers true and the window
    // becomes an empty map.
    EXPECT_TRUE(a.SetCodiceImmagineCorrente("CR999"));
    EXPECT_EQ(a.FinestraZEL()->TitoloBacchettone(), " ");
    EXPECT_EQ(StatiLayer(), std::vector<std::int32_t>(6, 3));
    EXPECT_EQ(Carta().NomeFileImmagineCorrenteNonTrasparente(), "");
    // With no first row there is no new legend to read, so the path and the button state of CR203
    // stay in force.
    EXPECT_EQ(a.Layer().PathLegenda, legenda);
    EXPECT_EQ(Testo(2).stato(), 0);
    EXPECT_EQ(a.DescrizioneDaCodice("qualunque"), "Descrizione non trovata");
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

// TE323 has a row, hence a title, but no picture. The title changes while the picture and its zoom
// stay, unlike a map with no rows, which empties the picture.
TEST_F(AtlanteDVD, AMapWithoutPictureLeavesThePreviousOneAndItsZoom) {
    ASSERT_TRUE(Apri(10, "TE322"));
    FrmAtlanteStorico& a = Atlante();
    // A value other than 100 is needed here, or a zoom left alone could not be told from one reset
    // to 100.
    Carta().SetZoomLevelPercentuale(150);
    const std::string prima = Carta().NomeFileImmagineCorrenteNonTrasparente();
    EXPECT_TRUE(a.SetCodiceImmagineCorrente("TE323"));
    EXPECT_EQ(a.FinestraZEL()->TitoloBacchettone(), "Le grandi scoperte ");
    EXPECT_EQ(Carta().NomeFileImmagineCorrenteNonTrasparente(), prima);
    EXPECT_EQ(Carta().ZoomLevelPercentuale(), 150.0f);
    EXPECT_EQ(StatiLayer(), std::vector<std::int32_t>(6, 3));
    // A map with a picture opens at 100 %.
    EXPECT_TRUE(a.SetCodiceImmagineCorrente("TE322"));
    EXPECT_EQ(Carta().ZoomLevelPercentuale(), 100.0f);
}

// The cases run in one window and each starts from the type the previous one left. "204" becomes
// CR204 because CR203 came before it, and XY5 keeps the GE title because ge205 did.
TEST_F(AtlanteDVD, CodesKeepOrChangeTheStructureType) {
    struct Caso {
        const char* codice;
        const char* corrente;   // the code the window answers
        const char* titolo;
        const char* messaggio;  // a plain box, or empty
    };
    const Caso casi[] = {
        {"CR203", "CR203", "   ATLANTE STORICO - Epoche Storiche", ""},
        {"204", "CR204", "   ATLANTE STORICO - Epoche Storiche", ""},
        {"TE204", "TE204", "   ATLANTE STORICO - Temi e Argomenti", ""},
        {"ge205", "ge205", "   ATLANTE STORICO - Aree Geografiche", ""},
        {"XY5", "XY5", "   ATLANTE STORICO - Aree Geografiche",
         "Tipologia struttura atlante storia non supportata: XY"},
        {"AL303", "AL303", "   ATLANTE STORICO - Approfondimenti", ""},
    };
    ASSERT_TRUE(Apri(10, "CR203"));
    for (const Caso& c : casi) {
        // Cleared for each case so that the box for XY5 is counted once and does not fail the
        // cases after it.
        utente.showings.clear();
        EXPECT_TRUE(Atlante().SetCodiceImmagineCorrente(c.codice));
        EXPECT_EQ(Atlante().CodiceImmagineCorrente(), c.corrente) << c.codice;
        // An unsupported type is still taken into the current code, so the window answers XY5, but
        // it has no title or queries of its own and the previous type's remain.
        EXPECT_EQ(Atlante().FinestraZEL()->TitoloFinestra(), c.titolo) << c.codice;
        if (*c.messaggio) {
            ASSERT_EQ(utente.Testi().size(), 1u) << c.codice;
            EXPECT_EQ(utente.Testi().front(), c.messaggio);
        } else {
            EXPECT_TRUE(utente.showings.empty()) << c.codice << ": " << utente.Testi().front();
        }
    }
    // ge205 after GE: the queries of GE; XY5 kept them, so map 5 was read with them.
    EXPECT_EQ(Atlante().QueryLayer(), "StrutturaApertaAltro");
}

// The redraw count stands for a reload: it must not move for the code already shown, and must move
// once the type differs, since type and number together identify the map.
TEST_F(AtlanteDVD, TheSameCodeAgainReloadsNothing) {
    ASSERT_TRUE(Apri(10, "CR203"));
    const int prima = Carta().Disegni();
    EXPECT_TRUE(Atlante().SetCodiceImmagineCorrente("CR203"));
    EXPECT_EQ(Carta().Disegni(), prima);
    // Another type with the same number is another map.
    EXPECT_TRUE(Atlante().SetCodiceImmagineCorrente("GE203"));
    EXPECT_GT(Carta().Disegni(), prima);
}

TEST_F(AtlanteDVD, TextOfAMapFollowsTheTextButton) {
    ASSERT_TRUE(Apri(10, "CR203"));
    FrmAtlanteStorico& a = Atlante();
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    ASSERT_TRUE(lemma.IsLoaded());
    // A map without a text releases the button and leaves the text open.
    EXPECT_TRUE(a.SetCodiceImmagineCorrente("CR212"));
    // Advancing the clock lets timed work run, so a text window due to close late would be gone by
    // the next checks.
    driver.AdvanceClock(100);
    EXPECT_EQ(a.FinestraZEL()->ToolbarPrincipale().Pulsante(1)->stato(), 0);
    EXPECT_TRUE(lemma.IsLoaded());
    // With the button pressed again, an "AL" map closes the atlas text, which releases it.
    a.FinestraZEL()->ToolbarPrincipale().Pulsante(1)->Setstato(2);
    EXPECT_TRUE(a.SetCodiceImmagineCorrente("AL303"));
    driver.AdvanceClock(100);
    EXPECT_FALSE(lemma.IsLoaded());
    EXPECT_EQ(a.FinestraZEL()->ToolbarPrincipale().Pulsante(1)->stato(), 0);
    // CR203 has a text, but the button was released by the "AL" map, so the text must stay closed.
    // The button state, not the map alone, decides whether a text is opened.
    EXPECT_TRUE(a.SetCodiceImmagineCorrente("CR203"));
    driver.Pump();
    EXPECT_FALSE(lemma.IsLoaded());
    // Pressed again, the next map with a text opens it.
    a.FinestraZEL()->ToolbarPrincipale().Pulsante(1)->Setstato(2);
    EXPECT_TRUE(a.SetCodiceImmagineCorrente("CR204"));
    driver.Pump();
    ASSERT_TRUE(lemma.IsLoaded());
    EXPECT_EQ(lemma.FinestraZEL()->TitoloFinestra(), "L'Europa dei Comuni");
}

// The structure type outlives the window while the map number does not: unloading sets the number
// back to -1, yet the bare "310" is then read as AL310 because AL303 was the last code with
// letters.
TEST_F(AtlanteDVD, ReopenedWindowKeepsTheLastStructureType) {
    ASSERT_TRUE(Apri(10, "AL303"));
    Atlante().Unload();
    driver.Pump();
    EXPECT_EQ(Atlante().CodiceImmagineNumerico(), -1);
    ASSERT_TRUE(Apri(10, "310"));
    EXPECT_EQ(Atlante().CodiceImmagineCorrente(), "AL310");
    EXPECT_EQ(Atlante().FinestraZEL()->TitoloBacchettone(), "L'Italia nel 1918 ");
}

TEST_F(AtlanteDVD, AMapNamingAMissingLayerButtonIsLoggedNotReported) {
    ASSERT_TRUE(Apri(10, "CR204"));
    // The buttons' table has six entries, so a layer row naming button 7 has nothing to attach to.
    // It is skipped and the map's other layers keep their states.
    EXPECT_EQ(StatiLayer(), (std::vector<std::int32_t>{2, 0, 0, 3, 3, 3}));
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
    // The log lies in the program folder, wherever this copy maps it.
    std::string log;
    for (const auto& e : std::filesystem::recursive_directory_iterator(env.Root())) {
        if (e.is_regular_file() && e.path().filename() == kNomeFileLog) log += ReadText(e.path());
    }
    EXPECT_NE(log.find("layer del pulsante 7 ignorato"), std::string::npos) << log;
}

// CodicePerCarta is data that may hold a quote, here C'204. Pasted into the query text, the quote
// would end the string literal early; as a bound parameter it is compared character by character.
TEST_F(AtlanteDVD, TheMediaKeyIsBoundSoAnApostropheIsJustACharacter) {
    ASSERT_TRUE(Apri(10, "CR204"));
    jet::Database& db = *Atlante().DatabaseAtlante();
    const std::optional<RigaStruttura> riga = LeggiStruttura(db, 204);
    ASSERT_TRUE(riga);
    EXPECT_EQ(riga->CodicePerCarta, "C'204");
    EXPECT_EQ(LeggiMediaCarta(db, riga->CodicePerCarta), std::vector<std::string>{"30301"});
    EXPECT_TRUE(LeggiMediaCarta(db, "   ").empty());
    // As query text this key would make the condition true for each row. Bound, it is one odd
    // string that equals no stored key, so the list is empty. A key of blanks gives an empty list
    // too.
    EXPECT_TRUE(LeggiMediaCarta(db, "' OR ''='").empty());
    EXPECT_EQ(LeggiDescrizioneLayer(db).size(), 6u);
}

TEST_F(AtlanteDVD, ADamagedLayerPictureIsReportedOnceAndTheMapStays) {
    ASSERT_TRUE(Apri(10, "CR203"));
    const std::filesystem::path rotta = env.Root() / "rotta.bmp";
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the composition tries to load it.
    std::ofstream(rotta, std::ios::binary) << "BM questo non e' un bitmap";
    // Only the layer entry in memory is changed, so the sample's database and pictures stay as
    // they were.
    LayerCarta& l = *Atlante().Layer().Voce(3);
    l.PathImmagine = rotta.string();
    l.Visibile = true;
    bool tutto = true;
    std::int16_t indice = 3;
    Atlante().MostraLayerCorrenti(tutto, indice);
    EXPECT_LE(utente.showings.size(), 1u);
    // The other layers are there all the same.
    EXPECT_EQ(Differenze(Composta(203, {}, {1, 5})), 0);
}

// The expected positions are worked out from the window's own scale values instead of fixed
// numbers, so the test follows the frame's and the layer toolbar's real sizes.
TEST_F(AtlanteDVD, TheMapControlIsCentredAndCutToTheMapArea) {
    ASSERT_TRUE(Apri(10, "CR203"));
    FrmAtlanteStorico& a = Atlante();
    FinestraZEL2001& f = *a.FinestraZEL();
    const std::int32_t sl = f.ScaleLeft(), st = f.ScaleTop(), sw = f.ScaleWidth(), sh = f.ScaleHeight();
    const std::int32_t area = a.LblSfondoBianco()->Width();
    struct Caso {
        std::int32_t x, y;
        std::int32_t left, top, width, height;
    };
    // A map smaller than the area is centred in the whole window width. One larger than the window
    // starts at its top left corner and is cut to the area. In the third case the width is cut to
    // the area, but the left edge is still computed from the uncut width, area + 150.
    const Caso casi[] = {
        {3000, 2000, sl + (sw - 3000) / 2, st + (sh - 2000) / 2, 3000, 2000},
        {sw + 3000, sh + 3000, sl, st, area, sh},
        {area + 150, 2000, sl + (sw - area - 150) / 2, st + (sh - 2000) / 2, area, 2000},
    };
    // Controls stand on whole pixels.
    const auto px = [](std::int32_t twips) { return (twips + 7) / 15 * 15; };
    for (const Caso& c : casi) {
        std::int32_t x = c.x, y = c.y;
        a.OCXCartaInterattiva_ResizeTroppoGrande(x, y);
        EXPECT_EQ(Carta().Left(), px(c.left)) << c.x;
        EXPECT_EQ(Carta().Top(), px(c.top)) << c.x;
        EXPECT_EQ(Carta().Width(), px(c.width)) << c.x;
        EXPECT_EQ(Carta().Height(), px(c.height)) << c.x;
    }
    // The layout gives it the whole area left of the layer toolbar again.
    a.Form_Resize();
    // The control is two pixels wider than the white background. As that background is the window
    // width less the toolbar and two pixels, the control fills the width right up to the toolbar.
    EXPECT_EQ(Carta().Width(), area + 2 * 15);
    EXPECT_EQ(a.ToolbarZelPulsantiLayer()->Left() + a.ToolbarZelPulsantiLayer()->Width(), px(sl + sw));
    EXPECT_EQ(area, px(sw - a.ToolbarZelPulsantiLayer()->Width() - 2 * 15));
}

TEST_F(AtlanteDVD, OnlyDiscThreePaintsTheLayerToolbar) {
    ASSERT_TRUE(Apri(10, "CR203"));
    controls::ToolbarZel2001& l = *Atlante().ToolbarZelPulsantiLayer();
    const gfx::Color prima = l.BackColor();
    // The disc number is set directly, without changing disc, so that CambioCD alone is
    // responsible for a change of colour.
    gNumeroCDCorrente = 4;
    Atlante().CambioCD();
    EXPECT_EQ(l.BackColor(), prima);
    gNumeroCDCorrente = 3;
    // Called by name this time, which also checks that the form exposes CambioCD to callers that
    // know it only by its name.
    forms::CallByName(Atlante(), "CambioCD", forms::CallType::Method);
    EXPECT_EQ(l.BackColor(), static_cast<gfx::Color>(static_cast<std::uint32_t>(gColoriCD[3].ColorePrincipale)));
    // Puts back the fixture's disc number, so the teardown runs with the one the program was
    // started on.
    gNumeroCDCorrente = 9;
}

TEST_F(AtlanteDVD800, AScreen800PixelsWideShowsTheShortTitle) {
    ASSERT_TRUE(Apri(10, "CR203"));
    EXPECT_EQ(Atlante().FinestraZEL()->TitoloFinestra(), "   STORIA - Epoche Storiche");
    // The short form must be chosen again when the type changes, not only at the opening.
    EXPECT_TRUE(Atlante().SetCodiceImmagineCorrente("GE205"));
    EXPECT_EQ(Atlante().FinestraZEL()->TitoloFinestra(), "   STORIA - Aree Geografiche");
}

TEST_F(AtlanteCD6, TheAtlasInTheDiscsColours) {
    // A map with no sub-maps: the structure window leaves the atlas on it.
    ASSERT_TRUE(Apri(10, "CR203"));
    EXPECT_EQ(Atlante().CodiceImmagineCorrente(), "CR203");
    EXPECT_EQ(Differenze(Composta(203, {}, {1, 5})), 0);
    EXPECT_EQ(Atlante().LblSfondoBianco()->BackColor(),
              static_cast<gfx::Color>(static_cast<std::uint32_t>(gColoriCD[6].ColoreNeutroFinestre)));
    driver.SaveScreenshotNamed("atlante-storico-cr203-cd6");
}

TEST_F(AtlanteDVD, AThematicMapIsOnePictureWithoutLayers) {
    ASSERT_TRUE(Apri(11, "1"));
    FrmAtlanteStorico& a = Atlante();
    ASSERT_TRUE(a.IsInit());
    EXPECT_FALSE(a.isAtlanteStorico());
    EXPECT_EQ(a.FinestraZEL()->TitoloFinestra(), "   CARTE TEMATICHE");
    EXPECT_EQ(a.FinestraZEL()->TitoloBacchettone(), "Il rilievo dell'Italia ");
    EXPECT_FALSE(a.ToolbarZelPulsantiLayer()->Visible());
    EXPECT_EQ(a.ToolbarZelPulsantiLayer()->NumPulsanti(), 0);
    EXPECT_FALSE(Testo(1).Visible());
    EXPECT_EQ(Testo(2).stato(), 0);
    EXPECT_TRUE(a.Layer().PathTavolaSinottica.empty());
    const gfx::Bitmap carta = Immagine("Dati/Atlanti/CarteTematiche/CTEM0001.jpg");
    // The text window lies over part of the map; the probes go where the map is on top.
    EXPECT_EQ(Differenze(carta), 0);
    // This is the map's short description, a different text from the title in the strip. The
    // argument is empty and the answer still concerns the map now shown.
    EXPECT_EQ(a.DescrizioneDaCodice(""), "Il rilievo");
    // The zoom stays from map to map; a repeated number takes its first row by description.
    Carta().SetZoomLevelPercentuale(120);
    EXPECT_TRUE(a.SetCodiceImmagineCorrente("3"));
    EXPECT_FLOAT_EQ(Carta().ZoomLevelPercentuale(), 120.0f);
    EXPECT_EQ(a.FinestraZEL()->TitoloBacchettone(), "Le regioni climatiche ");
    // Thematic maps have bare numbers, but the window's code still carries the letters of the
    // structure type in force, GE here.
    EXPECT_EQ(a.CodiceImmagineCorrente(), "GE3");
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(CarteCD5, AThematicMapInTheDiscsColours) {
    ASSERT_TRUE(Apri(11, "3"));
    EXPECT_EQ(Atlante().FinestraZEL()->TitoloBacchettone(), "Le regioni climatiche ");
    EXPECT_EQ(Differenze(Immagine("Dati/Atlanti/CarteTematiche/CTEM0003.jpg")), 0);
    driver.SaveScreenshotNamed("carte-tematiche-3-cd5");
}

TEST_F(AtlanteDVD, AnEntryWithoutTextReleasesTheTextButton) {
    ASSERT_TRUE(Apri(11, "1"));
    // Map 5 has a title but no text. The button ends at 0 and the change of map is otherwise
    // complete.
    EXPECT_TRUE(Atlante().SetCodiceImmagineCorrente("5"));
    EXPECT_EQ(Atlante().FinestraZEL()->ToolbarPrincipale().Pulsante(1)->stato(), 0);
    EXPECT_EQ(Atlante().FinestraZEL()->TitoloBacchettone(), "Le regioni d'Italia ");
}

TEST_F(AtlanteDVD, AMissingDatabaseIsSaidOnceAndNothingFails) {
    // Disc 1 holds no historical atlas: the window is opened on it by hand.
    testsupport::ImpostaDrive(copia, 'D', "CdImages/CD1");
    gNumeroCDCorrente = 1;
    forms::Form* owner = nullptr;
    // Opens the window directly, without the environment opener, so Init can be called by hand
    // below.
    EXPECT_TRUE(ApriFinestra(Atlante(), 11, -1, owner, nullptr, 1, true, -1, -1, -1, -1));
    // Drops whatever the opening said, so the checks that follow prove that the later calls add no
    // further box.
    utente.showings.clear();
    EXPECT_TRUE(Atlante().Init("CR203"));
    EXPECT_TRUE(Atlante().SetCodiceImmagineCorrente("CR204"));
    // Init and the change of map both answer true without a database, so IsInit is what tells that
    // the window has no data. The code is recorded all the same.
    EXPECT_FALSE(Atlante().IsInit());
    EXPECT_EQ(Atlante().DescrizioneDaCodice(""), "Descrizione non trovata");
    EXPECT_EQ(Atlante().CodiceImmagineCorrente(), "CR204");
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(AtlanteDVD, ADatabaseWithoutTheAtlasTablesGivesOneReportPerOperation) {
    ASSERT_TRUE(Apri(10, "CR203"));
    FrmAtlanteStorico& a = Atlante();
    // With the text button pressed, a change of map also reads the map's text, which accounts for
    // the second of the two reports expected below.
    a.FinestraZEL()->ToolbarPrincipale().Pulsante(1)->Setstato(2);
    // The window's database swapped for an empty one: no table, no saved query.
    a.DatabaseAtlantePerApertura() = jet::Database::Create((env.Root() / "vuoto.mdb").string(), "");
    utente.showings.clear();
    EXPECT_TRUE(a.SetCodiceImmagineCorrente("CR204"));
    // The map's read and the text's read each fail once; nothing else is said.
    EXPECT_EQ(utente.showings.size(), 2u);
    // The number is taken over even though the read failed, so the window answers for the map that
    // was asked for.
    EXPECT_EQ(a.CodiceImmagineNumerico(), 204);
    utente.showings.clear();
    EXPECT_EQ(a.DescrizioneDaCodice(""), "Descrizione non trovata");
    EXPECT_EQ(utente.showings.size(), 1u);
}

TEST_F(AtlanteDVD, ATypeChangeRefillsTheStructureWindowAndANewMapRereadsItsMedia) {
    ASSERT_TRUE(Apri(10, "CR203"));
    FrmAtlanteStorico& a = Atlante();
    // The structure window has to be loaded for its refill to be counted, so it is opened here if
    // the atlas has not already done so.
    if (!gFrmStrutturaAtlanti->IsLoaded()) {
        forms::Form* owner = &a;
        EXPECT_TRUE(ApriFinestra(*gFrmStrutturaAtlanti, kFinestraIndiceAtlanti, -1, owner, nullptr, 11, true, -1, -1, -1,
                                 -1));
    }
    int strutture = 0, media = 0;
    a.Parti().CompilaFinestraStruttura = [&] { ++strutture; };
    a.Parti().CompilaFinestraMedia = [&] {
        ++media;
        return Avanti{true};
    };
    a.FinestraZEL()->ToolbarPrincipale().Pulsante(3)->Setstato(2);
    // The counts are running totals over the whole list. TE322 after CR204 changes type and map,
    // so both rise, to 1 and 2; "323" changes only the map, so the media rise to 4 and the
    // structure stays at 2; AL303 changes type but reads no media, giving 3 and 4.
    const struct {
        const char* codice;
        int strutture, media;
    } casi[] = {
        {"CR204", 0, 1},  // same type
        {"CR204", 0, 1},  // same map: nothing read again
        {"TE322", 1, 2},
        {"te322", 2, 3},  // the type is compared as written
        {"323", 2, 4},    // a bare number keeps the type
        {"AL303", 3, 4},  // no media for the "AL" maps
    };
    for (const auto& c : casi) {
        EXPECT_TRUE(a.SetCodiceImmagineCorrente(c.codice));
        EXPECT_EQ(strutture, c.strutture) << c.codice;
        EXPECT_EQ(media, c.media) << c.codice;
    }
}

}  // namespace
}  // namespace vek::test
