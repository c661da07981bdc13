// The media window's rules on their own: the layout with and without the caption (a
// caption too tall, the drag limits, the Link button), where a code stands in the sequence
// and which buttons it enables, and the zoom buttons at the ends of the zoom range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mediawindows/GeometriaFinestraMedia.h"

namespace vek {
namespace {

MisureFinestraMedia Misure(std::int32_t altezza_didascalia) {
    MisureFinestraMedia m;
    m.sl = 60;
    m.st = 450;
    m.sw = 6000;
    m.sh = 6000;
    m.altezza_finestra = 6500;
    m.altezza_didascalia = altezza_didascalia;
    m.sinistra_toolbar = 4800;
    m.larghezza_link = 825;
    return m;
}

TEST(LayoutFinestraMediaTest, TheCaptionTakesItsHeightUnderTheMediumAndATwoPixelBar) {
    const LayoutFinestraMedia l = CalcolaLayoutFinestraMedia(Misure(1500), true);
    EXPECT_EQ(l.media, (RettangoloTwips{60, 450, 6000, 6000 - 1500 - 30}));
    EXPECT_EQ(l.splitter, (RettangoloTwips{60, 450 + 4470, 6000, 30}));
    EXPECT_EQ(l.didascalia, (RettangoloTwips{60, 450 + 4470 + 30, 6000, 1500}));
    EXPECT_EQ(l.limite_minimo, 100 * 15);
    EXPECT_EQ(l.limite_massimo, 6500 - 30 * 15);
}

TEST(LayoutFinestraMediaTest, ACaptionTallerThanAllowedLeavesTheMediumASixth) {
    for (std::int32_t dida : {4971, 5500, 6000, 90000}) {
        const LayoutFinestraMedia l = CalcolaLayoutFinestraMedia(Misure(dida), true);
        EXPECT_EQ(l.media.height, 1000) << dida;
        EXPECT_EQ(l.didascalia.top, 450 + 1000 + 30) << dida;
        EXPECT_EQ(l.didascalia.height, 6000 - 1000 - 30) << dida;
    }
    // Just within the limit the caption keeps its own height.
    EXPECT_EQ(CalcolaLayoutFinestraMedia(Misure(4970), true).media.height, 1000);
    EXPECT_EQ(CalcolaLayoutFinestraMedia(Misure(4969), true).media.height, 1001);
}

TEST(LayoutFinestraMediaTest, WithoutCaptionTheMediumFillsTheClientArea) {
    const LayoutFinestraMedia l = CalcolaLayoutFinestraMedia(Misure(1500), false);
    EXPECT_EQ(l.media, (RettangoloTwips{60, 450, 6000, 6000}));
}

TEST(LayoutFinestraMediaTest, TheLinkButtonSitsOnePixelLeftOfTheToolbar) {
    for (bool dida : {true, false}) {
        const LayoutFinestraMedia l = CalcolaLayoutFinestraMedia(Misure(1500), dida);
        EXPECT_EQ(l.link_left + 825 + 15, 60 + 4800);
        EXPECT_EQ(l.link_top, 7 * 15);
    }
}

TEST(PosizioneNellArrayTest, WhereACodeStandsAndWhichWayTheButtonsLead) {
    const std::vector<std::string> array{"", "10101", "20201", "30301", "20201"};
    const struct {
        const char* codice;
        std::int32_t indice;
        bool svuota;
        std::int32_t precedente, seguente;
    } casi[] = {
        {"10101", 1, false, 3, 0},  // position 1: previous needs a position above 1
        {"20201", 4, false, 0, 3},  // twice: the later position, the last one
        {"30301", 3, false, 0, 0},
        {"", 0, false, 3, 0},       // the empty position 0
        {"99999", 0, true, 3, 3},   // not there: one empty code, nothing to walk
    };
    for (const auto& c : casi) {
        const PosizioneNellArray p = CercaCodiceNellArray(&array, c.codice);
        EXPECT_EQ(p.indice, c.indice) << c.codice;
        EXPECT_EQ(p.svuota, c.svuota) << c.codice;
        EXPECT_EQ(p.precedente, c.precedente) << c.codice;
        EXPECT_EQ(p.seguente, c.seguente) << c.codice;
    }
    const PosizioneNellArray nessuno = CercaCodiceNellArray(nullptr, "10101");
    EXPECT_EQ(nessuno.precedente, 3);
    EXPECT_EQ(nessuno.seguente, 3);
    EXPECT_FALSE(nessuno.svuota);
}

TEST(StatiZoomTest, TheZoomButtonsByTheCodesFirstCharacter) {
    const struct {
        const char* codice;
        std::int32_t stato, tipo;
        bool immagine;
    } casi[] = {
        {"10101", 0, 3, true}, {"20201", 0, 3, true}, {"30301", 0, 3, true}, {"70701", 0, 3, true},
        {"80801", 0, 3, true}, {"A0001", 0, 3, true}, {"B0001", 0, 3, true}, {"QACOR", 0, 3, false},
        {"40401", 3, 0, false}, {"50501", 3, 0, false}, {"60601", 3, 0, false}, {"90901", 3, 0, false},
        {"H0001", 3, 0, false}, {"", 3, 0, false},
    };
    for (const auto& c : casi) {
        const StatiZoomMedia z = StatiZoomPerCodice(c.codice);
        EXPECT_EQ(z.stato, c.stato) << c.codice;
        EXPECT_EQ(z.tipo_pulsante, c.tipo) << c.codice;
        EXPECT_EQ(z.zoom_immagine, c.immagine) << c.codice;
    }
}

TEST(StatiZoomTest, AButtonIsDisabledAtItsEndOfTheRange) {
    const struct {
        float minimo, livello, massimo;
        std::int32_t out, in;
    } casi[] = {
        {30, 30, 300, 3, 0},     {30, 300, 300, 0, 3},   {30, 100, 300, 0, 0},
        {30, 30.9f, 300, 3, 0},  // whole parts compared
        {30, 299.5f, 300, 0, 0}, {100, 100, 100, 3, 3},
    };
    for (const auto& c : casi) {
        const StatiLivelloZoom s = StatiPerLivelloDiZoom(c.minimo, c.livello, c.massimo);
        EXPECT_EQ(s.zoom_out, c.out) << c.livello;
        EXPECT_EQ(s.zoom_in, c.in) << c.livello;
    }
}

}  // namespace
}  // namespace vek
