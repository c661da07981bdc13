// The interactive picture control on pictures of the sample edition (read in place): the
// load and the sizes it takes, the zoom levels and the buttons' bounds, the drag, the
// double click, a missing file under the failure protocol, and what shows on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "common/ErrorReporter.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/forms/Forms.h"
#include "sample/SampleEdition.h"
#include "support/ProgramFixture.h"

namespace vek {
namespace {

constexpr int kTpp = 15;

// A 320 x 240 JPEG and a 120 x 90 BMP of the sample edition.
std::filesystem::path Edizione() { return sample::SharedSampleEdition(VEK_BINARY_DIR); }
std::string Foto() { return (Edizione() / "CdImages/CD7/Dati/Media/Immagini/707/70798.JPG").string(); }
std::string Anteprima() { return (Edizione() / "Bmp/0_PreviewAnimazioni.bmp").string(); }

class CartaTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override {
        form = std::make_shared<forms::Form>("ModuloCarta");
        form->SetName("ModuloCarta");
        form->Move(0, 0, 640 * kTpp, 480 * kTpp);
        form->SetBackColor(gfx::Rgb(200, 200, 200));
        form->Show();
        driver.Pump();
    }

    // A control `w` x `h` pixels at pixel (20, 20) of the form, showing `file` as the
    // media view opens a picture.
    std::shared_ptr<CartaInterattivaZEL2> Carta(int w, int h, const std::string& file) {
        auto c = std::make_shared<CartaInterattivaZEL2>();
        c->SetName("CartaInterattivaZEL");
        form->AddChild(c);
        c->Move(20 * kTpp, 20 * kTpp, w * kTpp, h * kTpp);
        c->SetZoomLevelPercentuale(100);
        c->ApriImmagineNonTrasparente(file, true, true);
        c->SetBackColor(0x000080);
        c->DblClick = [this] { ++doppi_click; };
        driver.Pump();
        return c;
    }
    // A drag well after the last press, so that it is not taken for a double click.
    void Trascina(gfx::Point da, gfx::Point a, int steps = 4, int button = forms::vbLeftButton) {
        driver.AdvanceClock(2000);
        driver.Drag(da, a, steps, button);
    }
    gfx::Point Centro(const CartaInterattivaZEL2& c) {
        const gfx::Point o = c.ScreenOrigin();
        return {o.x + c.Width() / kTpp / 2, o.y + c.Height() / kTpp / 2};
    }

    testsupport::HeadlessDriver driver;
    std::shared_ptr<forms::Form> form;
    int doppi_click = 0;
};

TEST_F(CartaTest, APictureOfTheEditionLoadsAtItsOwnSize) {
    auto c = Carta(200, 150, Foto());
    EXPECT_EQ(c->NomeFileImmagineCorrenteNonTrasparente(), Foto());
    EXPECT_EQ(c->LarghezzaImmagine(), 320 * kTpp);
    EXPECT_EQ(c->AltezzaImmagine(), 240 * kTpp);
    EXPECT_EQ(c->iWidth(), 320);
    EXPECT_EQ(c->iHeight(), 240);
    EXPECT_EQ(c->ZoomLevelPercentuale(), 100);
    EXPECT_EQ(c->MaxZoomLevelPercentuale(), 300);
    EXPECT_EQ(c->MinZoomLevelPercentuale(), 30);
    // Centred in the control, and shown pixel for pixel.
    EXPECT_EQ(c->PicPanning().Left(), (3000 - 4800) / 2);
    EXPECT_EQ(c->PicPanning().Top(), (2250 - 3600) / 2);
    EXPECT_TRUE(c->Trascinabile());
    auto sorgente = forms::LoadPicture(Foto());
    const gfx::Point o = c->PicPanning().ScreenOrigin();
    for (auto [x, y] : {std::pair{60, 45}, std::pair{100, 80}, std::pair{259, 194}}) {
        EXPECT_EQ(driver.PixelAt(o.x + x, o.y + y), sorgente->GetPixel(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(CartaTest, SizesAtTheZoomLevels) {
    auto c = Carta(200, 150, Foto());
    struct Case {
        float percentuale;
        std::int32_t w, h;
    } cases[] = {{30, 96, 72}, {50, 160, 120}, {70, 224, 168}, {100, 320, 240},
                 {150, 480, 360}, {200, 640, 480}, {300, 960, 720}, {105, 336, 252}};
    for (const Case& k : cases) {
        c->SetZoomLevelPercentuale(k.percentuale);
        EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), k.percentuale);
        EXPECT_EQ(c->iWidth(), k.w) << k.percentuale;
        EXPECT_EQ(c->iHeight(), k.h) << k.percentuale;
        // The visible picture takes the zoomed size, centred in the control.
        EXPECT_EQ(c->PicPanning().Width() / kTpp, k.w) << k.percentuale;
        EXPECT_EQ(c->PicPanning().Left(), (3000 - k.w * kTpp) / 2) << k.percentuale;
    }
    // The picture is held once: a BMP loaded at 100 % takes its own size.
    c->SetZoomLevelPercentuale(100);
    c->ApriImmagineNonTrasparente(Anteprima());
    EXPECT_EQ(c->iWidth(), 120);
    EXPECT_EQ(c->iHeight(), 90);
    EXPECT_FALSE(c->Trascinabile());
}

TEST_F(CartaTest, AnotherPictureAtAnotherZoomKeepsTheOldSizeUnlessFirstOpened) {
    auto c = Carta(200, 150, Foto());
    c->SetZoomLevelPercentuale(150);
    c->ApriImmagineNonTrasparente(Anteprima());
    EXPECT_EQ(c->iWidth(), 480);  // still the photo's size
    c->ApriImmagineNonTrasparente(Anteprima(), true, true);
    EXPECT_EQ(c->iWidth(), 180);
    EXPECT_EQ(c->iHeight(), 135);
    EXPECT_EQ(c->NomeFileImmagineCorrenteNonTrasparente(), Anteprima());
}

TEST_F(CartaTest, TheButtonsStopAtThreeHundredAndThirty) {
    auto c = Carta(200, 150, Foto());
    c->ZoomIn();
    EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), 105);
    c->SetZoomLevelPercentuale(298);
    c->ZoomIn();
    EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), 300);
    int disegni = c->Disegni();
    c->ZoomIn();
    EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), 300);
    EXPECT_EQ(c->Disegni(), disegni);

    c->SetZoomLevelPercentuale(33);
    c->ZoomOut();
    EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), 30);
    disegni = c->Disegni();
    c->ZoomOut();
    EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), 30);
    EXPECT_EQ(c->Disegni(), disegni);

    // Five points at a time from wherever the zoom is.
    c->SetZoomLevelPercentuale(112);
    c->ZoomIn();
    c->ZoomIn();
    EXPECT_NEAR(c->ZoomLevelPercentuale(), 122, 1e-3);
    c->ZoomOut(100);
    EXPECT_FLOAT_EQ(c->ZoomLevelPercentuale(), 70);
}

TEST_F(CartaTest, AnEqualZoomChangesNothingAndEachChangeReportsTheZoomedSize) {
    auto c = Carta(200, 150, Foto());
    int resize = 0;
    std::int32_t ultima_x = 0, ultima_y = 0;
    c->ResizeTroppoGrande = [&](std::int32_t& x, std::int32_t& y) {
        ++resize;
        ultima_x = x;
        ultima_y = y;
    };
    const int disegni = c->Disegni();
    c->PicPanning().Move(-105, -195);
    c->SetZoomLevelPercentuale(100);
    EXPECT_EQ(c->Disegni(), disegni);
    EXPECT_EQ(c->PicPanning().Left(), -105);  // not centred again: nothing was drawn
    c->SetZoomLevelPercentuale(150);
    c->ZoomIn();
    c->ZoomOut();
    EXPECT_GT(c->Disegni(), disegni);
    // Three changes (150, 155, 150), each reported with the zoomed picture's twips.
    EXPECT_EQ(resize, 3);
    EXPECT_EQ(ultima_x, 7200);
    EXPECT_EQ(ultima_y, 5400);
}

TEST_F(CartaTest, ADragPansALargePictureWithinItsBounds) {
    auto c = Carta(200, 150, Foto());
    c->SetZoomLevelPercentuale(150);  // 480 x 360 in 200 x 150
    driver.Pump();
    const int left0 = c->PicPanning().Left();
    const int top0 = c->PicPanning().Top();
    EXPECT_EQ(left0, (3000 - 7200) / 2);
    const gfx::Point p = Centro(*c);
    Trascina(p, {p.x - 30, p.y - 20});
    EXPECT_FALSE(c->TrascinamentoInCorso());
    EXPECT_EQ(c->PicPanning().Left(), left0 - 30 * kTpp);
    EXPECT_EQ(c->PicPanning().Top(), top0 - 20 * kTpp);
    // Far beyond the edges: the picture's far corner meets the viewport's.
    Trascina(p, {p.x - 190, p.y - 140});
    EXPECT_EQ(c->PicPanning().Left(), 3000 - 7200);
    EXPECT_EQ(c->PicPanning().Top(), 2250 - 5400);
    Trascina(p, {p.x + 300, p.y + 300}, 8);
    EXPECT_EQ(c->PicPanning().Left(), 0);
    EXPECT_EQ(c->PicPanning().Top(), 0);
    // A drag with the right button moves nothing.
    Trascina(p, {p.x - 30, p.y - 20}, 4, forms::vbRightButton);
    EXPECT_EQ(c->PicPanning().Left(), 0);
    // A zoom step (to 155 %) centres the picture again.
    c->ZoomIn();
    EXPECT_EQ(c->PicPanning().Left(), (3000 - 7440) / 2);
    EXPECT_EQ(c->PicPanning().Top(), (2250 - 5580) / 2);
}

TEST_F(CartaTest, ASmallPictureStaysPut) {
    auto c = Carta(400, 300, Foto());  // 320 x 240 in 400 x 300
    EXPECT_FALSE(c->Trascinabile());
    EXPECT_EQ(c->PicPanning().Left(), 600);
    EXPECT_EQ(c->PicPanning().Top(), 450);
    const gfx::Point p = Centro(*c);
    Trascina(p, {p.x - 50, p.y - 40});
    EXPECT_FALSE(c->TrascinamentoInCorso());
    EXPECT_EQ(c->PicPanning().Left(), 600);
    EXPECT_EQ(c->PicPanning().Top(), 450);
    EXPECT_EQ(c->PicPanning().MousePointer(), forms::vbDefault);
    // Zoomed past the control it can be dragged, with the hand pointer.
    c->SetZoomLevelPercentuale(200);
    EXPECT_TRUE(c->Trascinabile());
    EXPECT_EQ(c->PicPanning().MousePointer(), forms::vbCustom);
    Trascina(p, {p.x - 50, p.y - 40});
    EXPECT_EQ(c->PicPanning().Left(), (6000 - 9600) / 2 - 50 * kTpp);
}

TEST_F(CartaTest, MoveSizesTheControlAndCentresThePictureAgain) {
    auto c = Carta(200, 150, Foto());
    const gfx::Point p = Centro(*c);
    Trascina(p, {p.x - 30, p.y - 20});
    ASSERT_EQ(c->PicPanning().Left(), -900 - 450);
    c->Move(30 * kTpp, 40 * kTpp, 400 * kTpp, 300 * kTpp);
    EXPECT_EQ(c->Left(), 450);
    EXPECT_EQ(c->Top(), 600);
    EXPECT_EQ(c->PicContenitorePanning().Width(), 6000);
    EXPECT_EQ(c->PicPanning().Left(), 600);
    EXPECT_EQ(c->PicPanning().Top(), 450);
    EXPECT_FALSE(c->Trascinabile());
    // The background shows around the smaller picture.
    c->SetBackColor(0x000080);
    driver.Pump();
    const gfx::Point o = c->ScreenOrigin();
    EXPECT_EQ(driver.PixelAt(o.x + 5, o.y + 5), gfx::Rgb(0x80, 0, 0));
    c->SetVisible(false);
    driver.Pump();
    EXPECT_FALSE(c->Visible());
    EXPECT_EQ(driver.PixelAt(o.x + 5, o.y + 5), gfx::Rgb(200, 200, 200));
}

TEST_F(CartaTest, ADoubleClickOnThePictureRaisesDblClick) {
    auto c = Carta(200, 150, Foto());
    driver.DoubleClick(Centro(*c));
    EXPECT_EQ(doppi_click, 1);
    // A press and release without moving pans nothing.
    EXPECT_EQ(c->PicPanning().Left(), -900);
}

TEST_F(CartaTest, AMissingFileIsReportedAndItsNameKept) {
    auto c = Carta(200, 150, Foto());
    c->SetZoomLevelPercentuale(150);
    user.Answer(kRispostaContinua);
    const std::string mancante = (env.Root() / "Manca.jpg").string();
    c->ApriImmagineNonTrasparente(mancante, true, true);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(c->NomeFileImmagineCorrenteNonTrasparente(), mancante);
    // The picture there before stays, drawn again; the hourglass is gone.
    EXPECT_EQ(c->iWidth(), 480);
    EXPECT_NE(c->PicPanning().MousePointer(), forms::vbHourglass);
    user.showings.clear();
}

TEST_F(CartaTest, AZoomedPictureOnTheScreen) {
    auto c = Carta(300, 225, Foto());
    c->SetZoomLevelPercentuale(200);
    driver.Pump();
    driver.SaveScreenshotNamed("carta_interattiva_zoom200");
    // The middle of the control shows the middle of the photo, doubled.
    auto sorgente = forms::LoadPicture(Foto());
    const gfx::Point o = c->PicPanning().ScreenOrigin();
    int vicini = 0;
    for (auto [x, y] : {std::pair{150, 110}, std::pair{170, 130}, std::pair{140, 125}}) {
        const gfx::Color a = driver.PixelAt(o.x + 2 * x, o.y + 2 * y);
        const gfx::Color b = sorgente->GetPixel(x, y);
        if (std::abs(gfx::RedOf(a) - gfx::RedOf(b)) < 24 && std::abs(gfx::GreenOf(a) - gfx::GreenOf(b)) < 24 &&
            std::abs(gfx::BlueOf(a) - gfx::BlueOf(b)) < 24) {
            ++vicini;
        }
    }
    EXPECT_EQ(vicini, 3);
    // Around the picture nothing of the form shows: the viewport covers the control.
    EXPECT_EQ(c->PicContenitorePanning().Width(), c->Width());
}

}  // namespace
}  // namespace vek
