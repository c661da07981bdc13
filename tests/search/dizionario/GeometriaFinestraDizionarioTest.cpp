// The dictionary window's layout: the text pane keeps its height while the list gives way
// down to 32 pixels, then the text pane shrinks; the toolbar ends at the frame's buttons.
#include <gtest/gtest.h>

#include "search/GeometriaFinestraDizionario.h"

namespace vek::test {
namespace {

constexpr std::int32_t px = 15;

MisureFinestraDizionario Misure(std::int32_t altezza_client) {
    MisureFinestraDizionario m;
    m.sl = 4 * px;
    m.st = 30 * px;
    m.sw = 600 * px;
    m.sh = altezza_client;
    m.pixel = px;
    m.sinistra_toolbar_cornice = 560 * px;
    m.larghezza_toolbar = 400 * px;
    m.altezza_toolbar = 21 * px;
    m.altezza_banda = 18 * px;
    m.altezza_casella = 15 * px;
    m.altezza_testo = kAltezzaTestoIniziale;
    m.altezza_form = m.st + altezza_client + 20 * px;
    return m;
}

TEST(GeometriaFinestraDizionario, ThePartsFollowOneAnotherDownTheFrame) {
    const MisureFinestraDizionario m = Misure(400 * px);
    const LayoutFinestraDizionario l = CalcolaLayoutFinestraDizionario(m);
    EXPECT_EQ(l.sinistra_toolbar, 160 * px);
    EXPECT_EQ(l.alto_toolbar, 2 * px + (30 * px - 21 * px) / 2);
    EXPECT_EQ(l.banda, (RettangoloTwips{4 * px, 30 * px, 600 * px, 18 * px}));
    // The box: 2 pixels in, 5 short of the band's end, centred (the half truncated).
    EXPECT_EQ(l.casella, (RettangoloTwips{6 * px, 30 * px + (3 * px) / 2, 595 * px, 15 * px}));
    const std::int32_t y1 = 30 * px + 18 * px + px;
    const std::int32_t fondo = 30 * px + 400 * px;
    EXPECT_EQ(l.lista, (RettangoloTwips{4 * px, y1, 600 * px, fondo - y1 - kAltezzaTestoIniziale - 2 * px}));
    EXPECT_EQ(l.testo, (RettangoloTwips{4 * px, fondo - kAltezzaTestoIniziale, 600 * px, kAltezzaTestoIniziale}));
    EXPECT_EQ(l.splitter, (RettangoloTwips{4 * px, l.testo.top - 2 * px, 600 * px, 2 * px}));
    EXPECT_EQ(l.limite_massimo_splitter, m.altezza_form - 32 * px);
    EXPECT_EQ(l.limite_minimo_splitter, 100 * px);
}

TEST(GeometriaFinestraDizionario, ResizingGivesTheChangeToTheListUntilItIs32PixelsHigh) {
    const std::int32_t fissi = 18 * px + px + 2 * px;  // band, gap under it, gap above the text
    const struct {
        const char* caso;
        std::int32_t altezza_client;
        std::int32_t lista;
        std::int32_t testo;
    } casi[] = {
        {"tall", 700 * px, 700 * px - fissi - kAltezzaTestoIniziale, kAltezzaTestoIniziale},
        {"just fits", fissi + 32 * px + kAltezzaTestoIniziale, 32 * px, kAltezzaTestoIniziale},
        {"list at its least, the text gives way", fissi + 32 * px + 40 * px, 32 * px, 40 * px},
        {"too short for the text", fissi + 20 * px, 32 * px, -12 * px},
    };
    for (const auto& c : casi) {
        const LayoutFinestraDizionario l = CalcolaLayoutFinestraDizionario(Misure(c.altezza_client));
        EXPECT_EQ(l.lista.height, c.lista) << c.caso;
        EXPECT_EQ(l.testo.height, c.testo) << c.caso;
        EXPECT_EQ(l.testo.top + l.testo.height, 30 * px + c.altezza_client) << c.caso;
    }
}

TEST(GeometriaFinestraDizionario, ADroppedBarSetsTheTextHeightFromTheWindowsFoot) {
    EXPECT_EQ(AltezzaTestoDopoSpostamento(6000, 4500), 1500);
    // The next pass then sizes the list from that height.
    MisureFinestraDizionario m = Misure(380 * px);
    m.altezza_testo = AltezzaTestoDopoSpostamento(m.altezza_form, m.altezza_form - 200 * px);
    const LayoutFinestraDizionario l = CalcolaLayoutFinestraDizionario(m);
    EXPECT_EQ(l.testo.height, 200 * px);
}

}  // namespace
}  // namespace vek::test
