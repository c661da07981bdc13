// The control's own sensitive areas: vertex texts, the hit test and its edge rule, and
// the area handling under the mouse (tooltip, pointer, clicks on areas, no host events).
#include <gtest/gtest.h>

#include "CartaFixture.h"
#include "common/FrmTooltip.h"
#include "maps/AreeCarta.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

using test::kTpp;
using Eventi = std::vector<std::string>;

TEST(VerticiDaTestoTest, NumbersPairsAndRounding) {
    struct Case {
        const char* testo;
        std::vector<gfx::Point> punti;
    } cases[] = {
        {"10,20,110,20,110,70", {{10, 20}, {110, 20}, {110, 70}}},
        {" 1 , 2,3 ,4", {{1, 2}, {3, 4}}},
        {"0.5,1.5,2.5,-3.5", {{0, 2}, {2, -4}}},  // halves to even
        {"-2147483648,2147483647,0,0", {{-2147483647 - 1, 2147483647}, {0, 0}}},
        {"1,2,3,4,5", {{1, 2}, {3, 4}}},           // an odd last number is left out
        {"1,2,3", {{0, 0}}},                       // fewer than four: encloses nothing
        {"7", {{0, 0}}},
    };
    for (const Case& k : cases) EXPECT_EQ(maps::VerticiDaTesto(k.testo), k.punti) << k.testo;
}

// Error 13 is Visual Basic's type mismatch and 6 its overflow. A trailing comma counts as one
// more, empty number and so gives 13; a well-formed number outside the 32-bit range gives 6,
// however many digits it has.
TEST(VerticiDaTestoTest, HostileTextsFailClearly) {
    struct Case {
        const char* testo;
        int errore;
    } cases[] = {
        {"", 13},          {"a,b,c,d", 13},       {"1,,2,3", 13},          {"1;2;3;4", 13},
        {"1e5,2,3,4", 13}, {"0x10,1,2,3", 13},    {"nan,1,2,3", 13},       {"1,2,3,4,", 13},
        {"2147483648,0,0,0", 6}, {"-2147483649,0,0,0", 6}, {"99999999999999999999,1,2,3", 6},
    };
    for (const Case& k : cases) {
        try {
            maps::VerticiDaTesto(k.testo);
            // Reached only when the text was accepted without an exception.
            ADD_FAILURE() << k.testo;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, k.errore) << k.testo;
        }
    }
}

// Trova answers with the position in the list counted from 1, and 0 for no area. The left and top
// edges belong to a rectangle, the right and bottom do not: (109,69) is inside, (110,70) is not.
TEST(ListaAreeTest, TheRectangleAndItsEdges) {
    maps::ListaAree lista;
    EXPECT_EQ(lista.Trova({10, 20}), 0u);  // no list: nothing found, nothing reported
    EXPECT_THROW(lista.AggiungiQuadrata(1, 1, 0, 0, 5, 5, "", 0, ""), VbError);
    lista.Init();
    EXPECT_TRUE(lista.Vuota());
    lista.AggiungiQuadrata(7, 3, 10, 20, 110, 70, "Roma", 1, "0042");
    // Covers x 10 to 99 and y 10 to 59 once the corners are sorted, so (50,15) lies in this one
    // alone and (100,15) is just past its right edge.
    lista.AggiungiQuadrata(7, 4, 100, 60, 10, 10, "Lazio", 2, "12");  // corners in any order
    struct Case {
        gfx::Point p;
        std::size_t area;
    } cases[] = {
        {{10, 20}, 1}, {{109, 69}, 1}, {{110, 70}, 0}, {{110, 20}, 0}, {{9, 20}, 0},
        {{50, 50}, 1},  // in the overlap: the one added first
        {{50, 15}, 2},  {{10, 10}, 2}, {{100, 15}, 0}, {{200, 200}, 0},
    };
    for (const Case& k : cases) EXPECT_EQ(lista.Trova(k.p), k.area) << k.p.x << "," << k.p.y;
    EXPECT_EQ(lista.Area(1).Vertici, (std::vector<gfx::Point>{{10, 20}, {110, 20}, {110, 70}, {10, 70}}));
    EXPECT_EQ(lista.Area(2).CodiceArea, 4);
    // Twips to pixels drops the fraction.
    EXPECT_EQ(maps::PuntoInPixel(1649, 1049, kTpp, kTpp), (gfx::Point{109, 69}));
    // At 15 twips to the pixel, 1649 / 15 is 109.9 and gives 109, while 1650 is exactly 110, the
    // first column outside the area.
    EXPECT_EQ(maps::PuntoInPixel(1650, 1049, kTpp, kTpp), (gfx::Point{110, 69}));
    lista.Init();
    EXPECT_EQ(lista.Trova({50, 50}), 0u);
}

TEST(ListaAreeTest, PolygonsAnswerAsTheirRegions) {
    maps::ListaAree lista;
    lista.Init();
    lista.AggiungiPoligonale(1, 1, "0,0,30,30,30,0,0,30", "farfalla", 1, "a");  // crosses itself
    // Three numbers are too few, so the area becomes the single point (0,0) and is never hit. It
    // still takes position 2, which is why the triangle answers 3.
    lista.AggiungiPoligonale(1, 2, "5,5,9", "punto", 1, "b");
    lista.AggiungiPoligonale(1, 3, "40,0,80,0,60,40", "triangolo", 3, "c");
    // The text is refused before anything is added: the count stays at three.
    EXPECT_THROW(lista.AggiungiPoligonale(1, 4, "x", "", 0, ""), VbError);
    EXPECT_EQ(lista.Numero(), 3u);
    const gfx::Region farfalla = gfx::Region::FromPolygon({{0, 0}, {30, 30}, {30, 0}, {0, 30}});
    const gfx::Region triangolo = gfx::Region::FromPolygon({{40, 0}, {80, 0}, {60, 40}});
    for (int y = -2; y < 45; ++y) {
        for (int x = -2; x < 85; ++x) {
            // The two shapes share no pixel, one ending at x 30 and the other starting at x 40, so
            // the order of the tests does not matter.
            const std::size_t atteso = farfalla.Contains({x, y}) ? 1 : triangolo.Contains({x, y}) ? 3 : 0;
            ASSERT_EQ(lista.Trova({x, y}), atteso) << x << "," << y;
        }
    }
}

class CartaAreeTest : public test::CartaFixture {
protected:
    void SetUp() override {
        CartaFixture::SetUp();
        grande = Immagine("grande.bmp", 400, 300, gfx::Rgb(200, 200, 0));
        piccola = Immagine("piccola.bmp", 200, 100, gfx::Rgb(0, 200, 200));
    }
    // AREA_Init must come before the first area, or the append is reported as an error. The area
    // covers pixels 10 to 109 across and 20 to 69 down, which is 150 to 1649 and 300 to 1049 in
    // twips.
    std::shared_ptr<CartaInterattivaZEL2> ConAree(int w, int h, const std::string& file) {
        auto c = Carta(w, h, file);
        c->SetAutoGestioneAree(true);
        c->AREA_Init();
        c->AREA_AddAreaQuadrata(9, 1, 10, 20, 110, 70, "Area uno", 1, "0042");
        return c;
    }
    // The tooltip form is a single shared instance and holds its text with a blank on either side.
    static bool TooltipMostrato(const std::string& testo) {
        FrmTooltip& t = FrmTooltip::Instance();
        return t.IsLoaded() && t.Visible() && t.MyToolTipString() == " " + testo + " ";
    }
    std::string grande, piccola;
};

TEST_F(CartaAreeTest, AnEmptyListAnswersNothing) {
    auto c = Carta(400, 300, piccola);
    EXPECT_TRUE(c->AREA_AreaListIsEmpty());
    EXPECT_EQ(c->AREA_AreaFind(1000, 1000), 0);  // before any Init
    c->SetAutoGestioneAree(true);
    c->AREA_Init();
    // A tooltip is put up first so that the move below has something to hide, even with no area in
    // the list.
    ASSERT_TRUE(MostraToolTip("prima"));
    ASSERT_TRUE(TooltipMostrato("prima"));
    Muovi(*c, 300, 400);
    EXPECT_FALSE(FrmTooltip::Instance().Visible());
    Giu(*c, 300, 400);
    Su(*c, 300, 400);
    EXPECT_TRUE(eventi.empty());
}

TEST_F(CartaAreeTest, AppendingBeforeInitIsReported) {
    auto c = Carta(400, 300, piccola);
    // The answer is set before the call because the control shows the error to the user, where
    // ListaAree throws it.
    user.Answer(kRispostaContinua);
    c->AREA_AddAreaQuadrata(1, 1, 0, 0, 10, 10, "", 0, "");
    EXPECT_EQ(user.showings.size(), 1u);
    // 75 twips is pixel 5, inside the rectangle that was refused.
    EXPECT_EQ(c->AREA_AreaFind(75, 75), 0);
    user.Answer(kRispostaContinua);
    c->AREA_Init();
    c->AREA_AddAreaPoligonale(1, 1, "1,2,abc", "", 0, "");
    EXPECT_EQ(user.showings.size(), 2u);
    EXPECT_TRUE(c->AREA_AreaListIsEmpty());
    user.showings.clear();
}

TEST_F(CartaAreeTest, TheHitTestInTwips) {
    auto c = ConAree(400, 300, piccola);
    // Lies under the first area and reaches beyond it, so a point just off the first, such as
    // (1650,1049), answers 2 instead of 0.
    c->AREA_AddAreaQuadrata(9, 2, 0, 0, 300, 300, "Tutto", 2, "x");
    struct Case {
        int x, y, area;
    } cases[] = {{150, 300, 1}, {1649, 1049, 1}, {1650, 1049, 2}, {1649, 1050, 2}, {149, 300, 2}, {4500, 4500, 0}};
    for (const Case& k : cases) EXPECT_EQ(c->AREA_AreaFind(k.x, k.y), k.area) << k.x << "," << k.y;
}

TEST_F(CartaAreeTest, HoverShowsTheDescriptionAndTheAreaPointer) {
    auto c = ConAree(400, 300, piccola);
    Muovi(*c, 20 * kTpp, 30 * kTpp);
    EXPECT_TRUE(TooltipMostrato("Area uno"));
    EXPECT_EQ(c->PicPanning().MousePointer(), forms::vbCustom);
    EXPECT_EQ(c->PicPanning().MouseIcon(), c->PuntatoreSuAreaAttiva());
    Muovi(*c, 150 * kTpp, 80 * kTpp);
    EXPECT_FALSE(FrmTooltip::Instance().Visible());
    EXPECT_EQ(c->PicPanning().MousePointer(), forms::vbDefault);
    EXPECT_TRUE(eventi.empty());  // the host hears nothing of the hover
}

TEST_F(CartaAreeTest, ReleasingOnAnAreaClicksIt) {
    struct Case {
        const char* nome;
        bool grande;
        gfx::Point giu, su;  // pixels of the picture
        Eventi attesi;
    } cases[] = {
        {"on the area", false, {20, 30}, {20, 30}, {"ClickSuAreaSensibile 9 1 Area uno 1 0042"}},
        {"pressed on it, released off it", false, {20, 30}, {150, 90}, {}},
        {"pressed beside it, released on it", false, {150, 90}, {20, 30}, {"ClickSuAreaSensibile 9 1 Area uno 1 0042"}},
        {"pannable, pressed beside it: a drag", true, {150, 90}, {20, 30}, {"MouseUpDopoScrollCarta"}},
        {"pannable, pressed on it: no drag", true, {20, 30}, {20, 30}, {"ClickSuAreaSensibile 9 1 Area uno 1 0042"}},
    };
    for (const Case& k : cases) {
        // The large picture, 400 x 300 in a control of 200 x 150, can be dragged; the small one
        // fits its control and cannot.
        auto c = ConAree(k.grande ? 200 : 400, k.grande ? 150 : 300, k.grande ? grande : piccola);
        eventi.clear();
        Giu(*c, k.giu.x * kTpp, k.giu.y * kTpp);
        Muovi(*c, k.su.x * kTpp, k.su.y * kTpp);
        Su(*c, k.su.x * kTpp, k.su.y * kTpp);
        // A drag also reports its positions. They are dropped because these cases only tell a
        // click from a drag.
        std::erase_if(eventi, [](const std::string& e) { return e.rfind("ScrollSuCarta", 0) == 0; });
        EXPECT_EQ(eventi, k.attesi) << k.nome;
        form->RemoveChild(*c);
    }
}

// Zoomed with the picture, the area would take in (150,100) and (219,139); both are expected to
// miss.
TEST_F(CartaAreeTest, AtTwoHundredPercentTheAreasStayOnTheUnzoomedPixels) {
    auto c = ConAree(400, 300, piccola);
    c->SetZoomLevelPercentuale(200);
    // Pixels 10 to 109 of the zoomed picture, not the area's zoomed place (20 to 219).
    struct Case {
        int px, py;
        bool dentro;
    } cases[] = {{10, 20, true}, {109, 69, true}, {110, 69, false}, {150, 100, false}, {219, 139, false}};
    for (const Case& k : cases) {
        eventi.clear();
        Giu(*c, k.px * kTpp, k.py * kTpp);
        Su(*c, k.px * kTpp, k.py * kTpp);
        EXPECT_EQ(!eventi.empty(), k.dentro) << k.px << "," << k.py;
        // A drag still running would carry over into the next point, so it is ended here.
        if (c->TrascinamentoInCorso()) Su(*c, 0, 0);
    }
}

TEST_F(CartaAreeTest, AHostEmptyingTheListInTheClickIsSafe) {
    auto c = ConAree(400, 300, piccola);
    std::string visto;
    c->ClickSuAreaSensibile = [&](std::int32_t, std::int32_t, const std::string& d, std::int16_t, const std::string& t) {
        c->AREA_Init();
        c->AREA_AddAreaQuadrata(1, 1, 0, 0, 1, 1, "altro", 0, "");
        // The texts arrive by reference and are read only after the list has been emptied and
        // filled again. They must therefore not refer to the area inside the list, or this would
        // read a destroyed string.
        visto = d + "|" + t;
    };
    Giu(*c, 20 * kTpp, 30 * kTpp);
    Su(*c, 20 * kTpp, 30 * kTpp);
    EXPECT_EQ(visto, "Area uno|0042");
}

}  // namespace
}  // namespace vek
