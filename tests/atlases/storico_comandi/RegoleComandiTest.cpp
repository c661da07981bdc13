// The rules of the historical atlas window's toolbars, commands and side windows, without a
// window: title-bar positions in the two uses, what a layer press does to the layer model,
// which command a title-bar button runs, the side windows' toggles in their four situations,
// the zoom buttons' limits, the structure tree's items and rectangle, the search query.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "atlases/ComandiAtlanteStorico.h"
#include "atlases/FinestreLaterali.h"
#include "atlases/LayerCarta.h"
#include "atlases/ToolbarLayer.h"

namespace vek {
namespace {

// ---- Title-bar positions ----------------------------------------------------------------

struct CasoPosizione {
    std::int32_t comando;
    std::optional<std::int32_t> storico;
    std::optional<std::int32_t> tematiche;
};

TEST(PosizioneOrdinalePulsantiToolbar, EveryCommandInBothUses) {
    const CasoPosizione casi[] = {
        {1, 1, 1},  {2, 2, 2},  {3, 3, -1}, {4, 4, -1},         {5, 5, 3},  {6, 6, 4},
        {7, 7, 5},  {8, 8, 6},  {9, 9, 7},  {10, 10, std::nullopt}, {0, 0, std::nullopt}, {-1, -1, std::nullopt},
    };
    for (const CasoPosizione& c : casi) {
        EXPECT_EQ(PosizioneOrdinalePulsantiToolbar(true, c.comando), c.storico) << "command " << c.comando;
        EXPECT_EQ(PosizioneOrdinalePulsantiToolbar(false, c.comando), c.tematiche) << "command " << c.comando;
    }
}

TEST(ComandoDaPulsanteTitolo, EachPositionRunsItsCommandAndCloseRunsNone) {
    // Historical atlas: position = command; the close button (9) runs none.
    for (std::int32_t i = 1; i <= 8; ++i) EXPECT_EQ(ComandoDaPulsanteTitolo(true, i), i);
    EXPECT_EQ(ComandoDaPulsanteTitolo(true, 9), 0);
    // Thematic maps: 3 and 4 zoom, 5 and 6 copy and print, 7 closes; -1 matches nothing.
    const std::int32_t tematiche[] = {0, kComandoTesto, kComandoIndice, kComandoZoomOut, kComandoZoomIn,
                                      kComandoCopia, kComandoStampa, 0, 0};
    for (std::int32_t i = 0; i <= 8; ++i) EXPECT_EQ(ComandoDaPulsanteTitolo(false, i), tematiche[i]) << i;
    EXPECT_EQ(ComandoDaPulsanteTitolo(false, -1), 0);
}

// ---- Layer presses ------------------------------------------------------------------------

// Six buttons drawn in another order than numbered; entries 2 and 5 opaque, the others keyed.
LayerAtlante ModelloSeiLayer() {
    LayerAtlante l;
    l.ImpostaPulsanti({{"Uno", 3}, {"Due", 1}, {"Tre", 2}, {"Quattro", 6}, {"Cinque", 4}, {"Sei", 5}});
    l.Voce(0)->Visibile = true;
    l.Voce(0)->Trasparente = false;
    for (int n = 1; n <= 6; ++n) l.Voce(n)->Trasparente = n != 2 && n != 5;
    return l;
}

std::vector<bool> Visibili(const LayerAtlante& l) {
    std::vector<bool> v;
    for (int n = 0; n <= l.NumLayer(); ++n) v.push_back(l.Voce(n)->Visibile);
    return v;
}

TEST(AggiornaLayerPerPulsante, TransparentOnLeavesTheRestAndLetsTheCompositionDecide) {
    LayerAtlante l = ModelloSeiLayer();
    const EsitoPulsanteLayer e = AggiornaLayerPerPulsante(l, 1, true);
    EXPECT_FALSE(e.ridisegna_tutto);
    EXPECT_TRUE(e.pulsanti_da_rilasciare.empty());
    EXPECT_EQ(Visibili(l), (std::vector<bool>{true, true, false, false, false, false, false}));
}

TEST(AggiornaLayerPerPulsante, OpaqueOnHidesEveryVisibleOpaqueEntryAndReleasesTheirButtons) {
    LayerAtlante l = ModelloSeiLayer();
    l.Voce(1)->Visibile = true;  // transparent: stays
    l.Voce(5)->Visibile = true;  // opaque: hidden, its button released
    const EsitoPulsanteLayer e = AggiornaLayerPerPulsante(l, 2, true);
    EXPECT_TRUE(e.ridisegna_tutto);
    EXPECT_EQ(e.pulsanti_da_rilasciare, (std::vector<std::int16_t>{5})) << "the base map has no button";
    EXPECT_EQ(Visibili(l), (std::vector<bool>{false, true, true, false, false, false, false}));
}

TEST(AggiornaLayerPerPulsante, ReleasingAnOpaqueLayerShowsTheBaseMapAndRecomposesAll) {
    LayerAtlante l = ModelloSeiLayer();
    AggiornaLayerPerPulsante(l, 5, true);
    const EsitoPulsanteLayer e = AggiornaLayerPerPulsante(l, 5, false);
    EXPECT_TRUE(e.ridisegna_tutto);
    EXPECT_EQ(Visibili(l), (std::vector<bool>{true, false, false, false, false, false, false}));
}

TEST(AggiornaLayerPerPulsante, ReleasingATransparentLayerAlwaysRecomposesAll) {
    LayerAtlante l = ModelloSeiLayer();
    AggiornaLayerPerPulsante(l, 4, true);
    const EsitoPulsanteLayer e = AggiornaLayerPerPulsante(l, 4, false);
    EXPECT_TRUE(e.ridisegna_tutto);
    EXPECT_EQ(Visibili(l), (std::vector<bool>{true, false, false, false, false, false, false}));
}

TEST(AggiornaLayerPerPulsante, AnEntryOutsideTheModelChangesNothing) {
    LayerAtlante l = ModelloSeiLayer();
    const std::vector<bool> prima = Visibili(l);
    const EsitoPulsanteLayer e = AggiornaLayerPerPulsante(l, 21, true);
    EXPECT_FALSE(e.ridisegna_tutto);
    EXPECT_EQ(Visibili(l), prima);
}

// ---- Side windows' toggles ------------------------------------------------------------------

struct CasoLaterale {
    bool caricata, al_servizio, visibile;
    AzioneFinestraLaterale indice, media, ricerca;
};

TEST(AzioneComandoFinestraLaterale, CommandsTwoToFourInTheirFourSituations) {
    using A = AzioneFinestraLaterale;
    const CasoLaterale casi[] = {
        // loaded, serving, visible: a second click closes it
        {true, true, true, A::AccodaScaricamento, A::AccodaScaricamento, A::AccodaScaricamento},
        // loaded, serving, hidden: reopened afresh
        {true, true, false, A::ScaricaEAttendiPoiApri, A::ScaricaEAttendiPoiApri, A::ScaricaEAttendiPoiApri},
        // loaded in another use: only the media window is unloaded first
        {true, false, true, A::Apri, A::ScaricaEAttendiPoiApri, A::Apri},
        {true, false, false, A::Apri, A::ScaricaEAttendiPoiApri, A::Apri},
        // not loaded: opened
        {false, false, false, A::Apri, A::Apri, A::Apri},
    };
    for (const CasoLaterale& c : casi) {
        SCOPED_TRACE(testing::Message() << c.caricata << c.al_servizio << c.visibile);
        EXPECT_EQ(AzioneComandoFinestraLaterale(kComandoIndice, c.caricata, c.al_servizio, c.visibile), c.indice);
        EXPECT_EQ(AzioneComandoFinestraLaterale(kComandoMedia, c.caricata, c.al_servizio, c.visibile), c.media);
        EXPECT_EQ(AzioneComandoFinestraLaterale(kComandoRicerca, c.caricata, c.al_servizio, c.visibile), c.ricerca);
    }
}

// ---- Zoom buttons -------------------------------------------------------------------------

TEST(CalcolaStatiPulsantiZoom, DisabledExactlyAtTheLimits) {
    struct Caso {
        float zoom;
        StatiPulsantiZoom atteso;
    };
    const Caso casi[] = {
        {100.0f, {0, 0}}, {295.0f, {0, 0}},  {300.0f, {3, 0}}, {305.0f, {3, 0}},
        {35.0f, {0, 0}},  {30.0f, {0, 3}},   {30.9f, {0, 3}},  {31.0f, {0, 0}},
    };
    for (const Caso& c : casi) EXPECT_EQ(CalcolaStatiPulsantiZoom(c.zoom, 30.0f, 300.0f), c.atteso) << c.zoom;
}

// ---- Structure tree -------------------------------------------------------------------------

TEST(NumeroLivelli, PartsOfTheLevelText) {
    EXPECT_EQ(NumeroLivelli("3"), 1);
    EXPECT_EQ(NumeroLivelli("3.2"), 2);
    EXPECT_EQ(NumeroLivelli("3.2.1"), 3);
    EXPECT_EQ(NumeroLivelli(""), 0);
    EXPECT_EQ(NumeroLivelli("3."), 2);
    EXPECT_EQ(NumeroLivelli(".."), 3);
}

TEST(VociStrutturaCarte, NodesLevelsVisibilityAndNumbers) {
    const std::vector<RigaStrutturaCarte> righe = {
        {"1", 10, "T10", "Europa"},   {"1.1", 11, "", "Italia"}, {"1.1.1", 12, "T12", "Roma"},
        {"1.2", 13, "T13", "Francia"}, {"2", 20, "", "Asia"},
    };
    const std::vector<VoceStrutturaCarte> storico = VociStrutturaCarte(righe, true);
    const std::vector<VoceStrutturaCarte> atteso = {
        {1, 2, true, "Europa", 10}, {2, 2, false, "Italia", 11}, {3, 0, false, "Roma", 12},
        {2, 0, false, "Francia", 13}, {1, 0, true, "Asia", 20},
    };
    EXPECT_EQ(storico, atteso);
    // The thematic maps: a map without a text leads nowhere.
    const std::vector<VoceStrutturaCarte> tematiche = VociStrutturaCarte(righe, false);
    EXPECT_EQ(tematiche[1].numero, 0);
    EXPECT_EQ(tematiche[4].numero, 0);
    EXPECT_EQ(tematiche[0].numero, 10);
}

TEST(RettangoloFinestraStrutturaAtlante, LowerHalfOfTheMapAreaOddTwipDropped) {
    EXPECT_EQ(RettangoloFinestraStrutturaAtlante(60, 900, 645, 9001, 15),
              (RettangoloStruttura{60, 900 + 645 + 4500, 4200, 4500}));
}

TEST(SqlRicercaCarte, OnlyMapsWithATextExceptForFurtherReading) {
    EXPECT_EQ(SqlRicercaCarte("Q", "AL"), "Select * from Q order by DescrizioneStruttura");
    EXPECT_EQ(SqlRicercaCarte("Q", "GE"), "Select * from Q Where (NomeFileTesto <> '') order by DescrizioneStruttura");
}

}  // namespace
}  // namespace vek
