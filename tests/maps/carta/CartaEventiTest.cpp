// The picture control under the mouse: which events reach the host, the drag and its
// bounds, the two-picture strip asking its host for the next pair, the host's own scrolls,
// and hosts that reload pictures or move the control inside its events.
#include <gtest/gtest.h>

#include "CartaFixture.h"

namespace vek {
namespace {

using test::kTpp;
using Eventi = std::vector<std::string>;

class CartaEventiTest : public test::CartaFixture {};

TEST_F(CartaEventiTest, APictureThatFitsIsClickedNotDragged) {
    auto c = Carta(400, 300, Immagine("piccola.bmp", 200, 100, gfx::Rgb(0, 200, 0)));
    ASSERT_FALSE(c->Trascinabile());
    Giu(*c, 300, 300);
    EXPECT_FALSE(c->TrascinamentoInCorso());
    Muovi(*c, 900, 600);
    EXPECT_EQ(c->PicPanning().MousePointer(), forms::vbDefault);
    Su(*c, 900, 600);
    EXPECT_EQ(eventi, (Eventi{"MouseDownSuCarta", "MouseMoveSuCarta", "MouseUpSuCarta"}));
    EXPECT_EQ(c->PicPanning().Left(), (6000 - 3000) / 2);
}

TEST_F(CartaEventiTest, ADragIsHeldInsideTheViewportOrCentred) {
    // 800 x 100 pixels in 400 x 300: wider than the viewport, lower than it.
    auto c = Carta(400, 300, Immagine("larga.bmp", 800, 100, gfx::Rgb(0, 0, 200)));
    ASSERT_TRUE(c->Trascinabile());
    // The load puts back the pointer it found; the next hover shows the open hand.
    EXPECT_EQ(c->PicPanning().MousePointer(), forms::vbDefault);
    Muovi(*c, 100, 100);
    EXPECT_EQ(c->PicPanning().MousePointer(), forms::vbCustom);
    EXPECT_EQ(c->PicPanning().MouseIcon(), c->ManoAperta());
    const int top = (4500 - 1500) / 2;
    struct Case {
        const char* nome;
        int dx, dy;
        int left;  // after the step, from the centred Left -3000
    } cases[] = {
        {"a little left", -600, 0, -3600},
        {"up and down change nothing vertically", 0, -900, -3000},
        {"beyond the left end", 9000, 300, 0},
        {"beyond the right end", -9000, 0, 6000 - 12000},
    };
    for (const Case& k : cases) {
        c->Refresh();  // centred again
        ASSERT_EQ(c->PicPanning().Left(), -3000);
        eventi.clear();
        Giu(*c, 3000, 600);
        EXPECT_TRUE(c->TrascinamentoInCorso()) << k.nome;
        EXPECT_EQ(c->PicPanning().MousePointer(), forms::vbCustom);
        EXPECT_EQ(c->PicPanning().MouseIcon(), c->ManoChiusa()) << k.nome;
        Muovi(*c, 3000 + k.dx, 600 + k.dy);
        Su(*c, 3000 + k.dx, 600 + k.dy);
        EXPECT_EQ(c->PicPanning().Left(), k.left) << k.nome;
        EXPECT_EQ(c->PicPanning().Top(), top) << k.nome;
        // ScrollSuCarta reports the bounded place; what the host writes back is not read.
        EXPECT_EQ(eventi, (Eventi{"MouseDownSuCarta", "ScrollSuCarta " + std::to_string(k.left) + " " + std::to_string(top),
                                  "MouseUpDopoScrollCarta"}))
            << k.nome;
        EXPECT_EQ(c->PicPanning().MouseIcon(), c->ManoAperta());
    }
}

TEST_F(CartaEventiTest, APressWithoutMovingEndsAsADragThenClick) {
    auto c = Carta(200, 150, Immagine("grande.bmp", 400, 300, gfx::Rgb(200, 0, 0)));
    const gfx::Point o = c->PicPanning().ScreenOrigin();
    driver.AdvanceClock(2000);
    driver.MoveTo({o.x + 150, o.y + 120});
    eventi.clear();
    driver.Click({o.x + 150, o.y + 120});
    EXPECT_EQ(eventi, (Eventi{"MouseDownSuCarta", "MouseUpDopoScrollCarta", "Click"}));
}

TEST_F(CartaEventiTest, NothingIsRaisedBesideACentredPicture) {
    auto c = Carta(400, 300, Immagine("piccola.bmp", 100, 50, gfx::Rgb(0, 200, 0)));
    const gfx::Point o = c->ScreenOrigin();
    driver.AdvanceClock(2000);
    driver.Click({o.x + 10, o.y + 10});
    driver.AdvanceClock(2000);
    driver.DoubleClick({o.x + 390, o.y + 290});
    EXPECT_TRUE(eventi.empty());
    // On the picture, a double click is the host's.
    driver.AdvanceClock(2000);
    driver.DoubleClick(testsupport::HeadlessDriver::CenterOf(c->PicPanning()));
    EXPECT_EQ(std::count(eventi.begin(), eventi.end(), "DblClick"), 1);
}

TEST_F(CartaEventiTest, AnAreaOfTheHostsStopsTheDrag) {
    auto c = Carta(200, 150, Immagine("grande.bmp", 400, 300, gfx::Rgb(200, 0, 0)));
    tipo_area_host = 1;
    Giu(*c, 3000, 2000);
    EXPECT_FALSE(c->TrascinamentoInCorso());
    Muovi(*c, 2000, 1000);
    // The pointer over the host's area is the pointing hand.
    EXPECT_EQ(c->PicPanning().MouseIcon(), c->PuntatoreSuAreaAttiva());
    EXPECT_EQ(c->PicPanning().MouseIconHotspot(), (gfx::Point{5, 0}));
    Su(*c, 2000, 1000);
    EXPECT_EQ(eventi, (Eventi{"MouseDownSuCarta", "MouseMoveSuCarta", "MouseUpSuCarta"}));
    EXPECT_EQ(c->PicPanning().Left(), (3000 - 6000) / 2);
    // Off the area the open hand again.
    tipo_area_host = 0;
    Muovi(*c, 100, 100);
    EXPECT_EQ(c->PicPanning().MouseIcon(), c->ManoAperta());
}

TEST_F(CartaEventiTest, ARightButtonDragMovesNothing) {
    auto c = Carta(200, 150, Immagine("grande.bmp", 400, 300, gfx::Rgb(200, 0, 0)));
    Giu(*c, 3000, 2000, forms::vbRightButton);
    EXPECT_TRUE(c->TrascinamentoInCorso());
    Muovi(*c, 1000, 1000, forms::vbRightButton);
    Su(*c, 1000, 1000, forms::vbRightButton);
    EXPECT_EQ(eventi, (Eventi{"MouseDownSuCarta", "MouseUpDopoScrollCarta"}));
    EXPECT_EQ(c->PicPanning().Left(), -1500);
}

TEST_F(CartaEventiTest, ScrollPutsThePictureWhereTheHostSays) {
    auto c = Carta(200, 150, Immagine("grande.bmp", 400, 300, gfx::Rgb(200, 0, 0)));
    const int top = c->PicPanning().Top();
    // Positions lie on the screen's pixels: 510 twips is pixel 34.
    c->Scroll(510);
    EXPECT_EQ(c->PicPanning().Left(), 510);
    EXPECT_EQ(c->PicPanning().Top(), top);
    EXPECT_EQ(c->PosPanningLeft(), 510);
    c->Scroll(0, 0);
    EXPECT_EQ(c->PicPanning().Left(), 0);
    EXPECT_EQ(c->PicPanning().Top(), 0);
    c->SetPosPanningTop(-705);
    c->SetPosPanningLeft(-795);
    EXPECT_EQ(c->PosPanningTop(), -705);
    EXPECT_EQ(c->PosPanningLeft(), -795);
    EXPECT_TRUE(eventi.empty());
}

TEST_F(CartaEventiTest, ScrollTipo2DragsAsTheUserWould) {
    auto c = Carta(200, 150, Immagine("grande.bmp", 400, 300, gfx::Rgb(200, 0, 0)));
    // Left -1500 of a range -3000..0.
    EXPECT_TRUE(c->ScrollTipo2(-990));
    EXPECT_EQ(c->PicPanning().Left(), -2490);
    EXPECT_TRUE(c->ScrollTipo2(-990));
    EXPECT_EQ(c->PicPanning().Left(), -3000);  // held at the right end
    EXPECT_TRUE(c->ScrollTipo2(4005));
    EXPECT_EQ(c->PicPanning().Left(), 0);  // and at the left end
    c->Refresh();
    eventi.clear();
    c->Scroll(-495);
    EXPECT_TRUE(c->ScrollTipo2(-1995));
    EXPECT_EQ(c->PicPanning().Left(), -2490);
    EXPECT_EQ(eventi, (Eventi{"MouseDownSuCarta", "ScrollSuCarta -2490 -1125", "MouseUpDopoScrollCarta"}));
    // Where the press would fall on an area, it is a click there.
    eventi.clear();
    tipo_area_host = 1;
    EXPECT_TRUE(c->ScrollTipo2(-2000));
    EXPECT_EQ(eventi, (Eventi{"MouseDownSuCarta", "MouseMoveSuCarta", "MouseUpSuCarta"}));
    EXPECT_EQ(c->PicPanning().Left(), -2490);
}

class CartaStriscia : public test::CartaFixture {
protected:
    // Pairs of 2000 x 500 pictures; the control is 600 x 300 pixels.
    void SetUp() override {
        CartaFixture::SetUp();
        for (int i = 0; i < 4; ++i) {
            file.push_back(Immagine("s" + std::to_string(i) + ".bmp", 2000, 500,
                                    gfx::Rgb(40 * i, 255 - 40 * i, 100), gfx::Rgb(0, 0, 0)));
        }
        c = Carta(600, 300);
        c->ApriImmaginiPanningVirtuale(file[1], file[2]);
        c->ScrollOutOfBound = [this](std::int16_t d, std::string& n1, std::string& n2) {
            richieste.push_back(d);
            if (!dai_coppia) return;
            const std::string& a = d < 0 ? file[0] : file[2];
            const std::string& b = d < 0 ? file[1] : file[3];
            c->ApriImmaginiPanningVirtuale(a, b);
            n1 = a;
            n2 = b;
        };
    }
    std::vector<std::string> file;
    std::shared_ptr<CartaInterattivaZEL2> c;
    std::vector<int> richieste;
    bool dai_coppia = true;
};

TEST_F(CartaStriscia, ThePairIsComposedSideBySide) {
    EXPECT_EQ(c->LarghezzaPrimaImmagine(), 2000 * kTpp);
    EXPECT_EQ(c->LarghezzaSecondaImmagine(), 2000 * kTpp);
    EXPECT_EQ(c->LarghezzaImmagine(), 4000 * kTpp);
    EXPECT_EQ(c->AltezzaImmagine(), 500 * kTpp);
    EXPECT_TRUE(c->PanningVirtuale());
    ASSERT_TRUE(c->Picture());
    EXPECT_EQ(c->Picture()->Width(), 2000);  // the first picture only
    EXPECT_EQ(c->NomeFileImmagineCorrenteNonTrasparente(), "");
    const gfx::Bitmap& composta = c->PictureBoxPerCopiaeStampa().ImageBitmap();
    EXPECT_EQ(composta.Width(), 4000);
    EXPECT_EQ(composta.GetPixel(1995, 5), gfx::Rgb(40, 215, 100));
    EXPECT_EQ(composta.GetPixel(2005, 5), gfx::Rgb(80, 175, 100));
    // An opaque picture later keeps the strip.
    c->ApriImmagineNonTrasparente(file[0]);
    EXPECT_TRUE(c->PanningVirtuale());
}

TEST_F(CartaStriscia, ADragPastAnEndAsksForTheNextPair) {
    struct Case {
        const char* nome;
        bool coppia;
        int dx;
        int direzione;
        int left;
    } cases[] = {
        // Centred Left = (9000 - 60000) / 2 = -25500.
        {"left end, a pair", true, 26000, -1, 30000 - 60000},
        {"left end, none", false, 26000, -1, 0},
        {"right end, a pair", true, -40000, 1, 9000 - 30000},
        {"right end, none", false, -40000, 1, 9000 - 60000},
    };
    for (const Case& k : cases) {
        c->ApriImmaginiPanningVirtuale(file[1], file[2]);
        ASSERT_EQ(c->PicPanning().Left(), -25500);
        dai_coppia = k.coppia;
        richieste.clear();
        Giu(*c, 1000, 0);
        Muovi(*c, 1000 + k.dx, 0);
        EXPECT_EQ(richieste, (std::vector<int>{k.direzione})) << k.nome;
        EXPECT_EQ(c->PicPanning().Left(), k.left) << k.nome;
        // After a new pair the next step takes the pointer's place as its anchor.
        Muovi(*c, 5000, 0);
        if (k.coppia) {
            EXPECT_EQ(c->PicPanning().Left(), k.left) << k.nome;
        }
        Muovi(*c, 5300, 0);
        if (k.coppia) {
            EXPECT_EQ(c->PicPanning().Left(), k.left + 300) << k.nome;
        }
        Su(*c, 5300, 0);
    }
}

TEST_F(CartaStriscia, AMoveWhileTheHostReloadsIsDropped) {
    int annidati = 0;
    c->ScrollOutOfBound = [&](std::int16_t, std::string& n1, std::string& n2) {
        // The host lets messages run while it reloads: a pointer move arrives meanwhile.
        Muovi(*c, -50000, 0);
        ++annidati;
        c->ApriImmaginiPanningVirtuale(file[0], file[1]);
        n1 = file[0];
        n2 = file[1];
    };
    Giu(*c, 1000, 0);
    Muovi(*c, 27000, 0);
    EXPECT_EQ(annidati, 1);  // the nested move raised no second request
    EXPECT_EQ(c->PicPanning().Left(), 30000 - 60000);
    Su(*c, 27000, 0);
    EXPECT_FALSE(c->TrascinamentoInCorso());
}

TEST_F(CartaStriscia, ScrollTipo2RunsThroughTheStrip) {
    EXPECT_TRUE(c->ScrollTipo2(26000));
    EXPECT_EQ(richieste, (std::vector<int>{-1}));
    EXPECT_EQ(c->PicPanning().Left(), 30000 - 60000);
}

TEST_F(CartaStriscia, AStripOnTheScreen) {
    c->Scroll(-1700 * kTpp, 0);
    driver.Pump();
    driver.SaveScreenshotNamed("carta_striscia");
    // The seam of the two pictures at pixel 2000 of the strip, 300 pixels into the viewport.
    const gfx::Point o = c->PicContenitorePanning().ScreenOrigin();
    EXPECT_EQ(driver.PixelAt(o.x + 295, o.y + 5), gfx::Rgb(40, 215, 100));
    EXPECT_EQ(driver.PixelAt(o.x + 305, o.y + 5), gfx::Rgb(80, 175, 100));
}

// Hosts that load pictures, move the control or close its form inside its events.
TEST_F(CartaEventiTest, HostsReloadAndMoveTheControlInsideItsEvents) {
    const std::string a = Immagine("a.bmp", 400, 300, gfx::Rgb(200, 0, 0));
    const std::string b = Immagine("b.bmp", 150, 100, gfx::Rgb(0, 0, 200));
    auto c = Carta(200, 150, a);
    int giri = 0;
    c->MouseDownSuCarta = [&](std::int16_t, std::int16_t, float, float, std::int32_t&) {
        c->ApriImmagineNonTrasparente(b);
        c->Move(0, 0, 500 * kTpp, 400 * kTpp);
    };
    c->MouseUpSuCarta = [&](std::int16_t, std::int16_t, float, float, std::int32_t&) {
        c->ApriImmagineNonTrasparente(a);
        ++giri;
    };
    c->ScrollSuCarta = [&](std::int32_t&, std::int32_t&) {
        c->SetZoomLevelPercentuale(c->ZoomLevelPercentuale() + 10);
    };
    c->ResizeTroppoGrande = [&](std::int32_t& x, std::int32_t& y) {
        c->Move(20 * kTpp, 20 * kTpp, x, y);  // the media view's answer
        c->Refresh();
    };
    // The press loads a smaller picture: it no longer pans, and the release is a click.
    Giu(*c, 3000, 2000);
    Su(*c, 3000, 2000);
    EXPECT_EQ(giri, 1);
    c->MouseDownSuCarta = nullptr;
    c->Move(20 * kTpp, 20 * kTpp, 200 * kTpp, 150 * kTpp);
    Giu(*c, 3000, 2000);
    ASSERT_TRUE(c->TrascinamentoInCorso());
    Muovi(*c, 2500, 1800);  // the step zooms, and the host fits the control to the picture
    EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), 110);
    EXPECT_EQ(c->Width(), 440 * kTpp);
    EXPECT_FALSE(c->TrascinamentoInCorso());  // the picture fits now: the drag is over
    Su(*c, 2500, 1800);
    EXPECT_EQ(giri, 2);
    // A host that closes the form under the control's feet.
    c->MouseDownSuCarta = [&](std::int16_t, std::int16_t, float, float, std::int32_t& t) { t = 1; };
    CartaInterattivaZEL2* grezzo = c.get();
    c->MouseUpSuCarta = [&](std::int16_t, std::int16_t, float, float, std::int32_t&) {
        form->RemoveChild(*grezzo);
        form.reset();
    };
    std::weak_ptr<CartaInterattivaZEL2> resta = c;
    c.reset();
    Giu(*grezzo, 100, 100);
    Su(*grezzo, 100, 100);
    EXPECT_TRUE(resta.expired());
}

TEST_F(CartaEventiTest, GotFocusComesFromThePicture) {
    auto c = Carta(200, 150, Immagine("grande.bmp", 400, 300, gfx::Rgb(200, 0, 0)));
    int fuoco = 0;
    c->GotFocus = [&] { ++fuoco; };
    driver.AdvanceClock(2000);
    driver.Click(testsupport::HeadlessDriver::CenterOf(c->PicPanning()));
    EXPECT_EQ(fuoco, 1);
}

}  // namespace
}  // namespace vek
