// What the seek bar paints: the track band and its line, the knob, the outline and the
// buttons' faces, each in its own colour; the layout for the sizes a host may give; and
// screenshots of the bar playing and stopped in a disc's colours.
#include <gtest/gtest.h>

#include "BarraFixture.h"
#include "sample/Pictures.h"
#include "sample/SampleEdition.h"

namespace vek::media {
namespace {

using test::BarraTest;

constexpr gfx::Color kSfondo = gfx::Rgb(40, 60, 120);
constexpr gfx::Color kRiga = gfx::Rgb(250, 250, 250);
constexpr gfx::Color kGadget = gfx::Rgb(255, 200, 0);
constexpr gfx::Color kCD = gfx::Rgb(200, 30, 30);
constexpr gfx::Color kPulsanti = gfx::Rgb(30, 160, 60);

class DisegnoTest : public BarraTest {
protected:
    std::shared_ptr<BarraAvanzamentoZEL2> Colorata(int larghezza = kLarghezzaPlayer) {
        auto b = Barra(larghezza);
        b->SetColoreCD(kCD);
        b->SetColoreGadgetBarraAvanzamento(kGadget);
        b->SetColorePulsanti(kPulsanti);
        b->SetColoreRigaBarraAvanzamento(kRiga);
        b->SetColoreSfondoBarraAvanzamento(kSfondo);
        driver.Pump();
        return b;
    }
    gfx::Color Pixel(const BarraAvanzamentoZEL2& b, int x_px, int y_px) {
        const gfx::Point o = b.ScreenOrigin();
        return driver.PixelAt(o.x + x_px, o.y + y_px);
    }
};

TEST_F(DisegnoTest, EachColourPaintsItsPart) {
    auto b = Colorata();
    b->SetMax(100);
    b->SetValue(50);  // knob left 2215 twips: pixel 147
    driver.Pump();
    struct Case {
        const char* what;
        int x, y;
        gfx::Color colore;
    } cases[] = {
        {"the outline's top edge", 100, 0, kCD},
        {"the outline's bottom edge", 100, 15, kCD},
        {"the track band above the line", 100, 4, kSfondo},
        {"the track band below the line", 250, 12, kSfondo},
        {"the line through the middle", 100, 8, kRiga},
        {"the line further on", 280, 8, kRiga},
        {"the knob's middle", 147 + 4, 9, kGadget},
        {"the knob's middle on the line", 147 + 4, 8, kGadget},
        {"beside the knob", 147 + 12, 9, kSfondo},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(*b, c.x, c.y), c.colore) << c.what;
    // The buttons' faces take the button colour; their icons cover the inside.
    EXPECT_EQ(b->PulsantePlay().ColoreSfondo(), static_cast<std::int32_t>(kPulsanti));
    EXPECT_EQ(b->PulsantePause().ColoreSfondo(), static_cast<std::int32_t>(kPulsanti));
    // The bar's own background is the interface blue, under the track.
    EXPECT_EQ(b->Control::BackColor(), gfx::Color{0x4E0000});
}

TEST_F(DisegnoTest, TheLineColourReachesTheTrackOnlyWithAutoRefresh) {
    auto b = Colorata();
    b->SetAutoRefresh(false);
    b->SetColoreRigaBarraAvanzamento(gfx::Rgb(0, 255, 255));
    driver.Pump();
    EXPECT_EQ(Pixel(*b, 100, 8), kRiga);
    b->SetAutoRefresh(true);
    driver.Pump();
    EXPECT_EQ(Pixel(*b, 100, 8), kRiga);
    b->SetColoreRigaBarraAvanzamento(gfx::Rgb(255, 0, 255));
    driver.Pump();
    EXPECT_EQ(Pixel(*b, 100, 8), gfx::Rgb(255, 0, 255));
}

TEST_F(DisegnoTest, ColoursAlreadyRightAreNotSetAgain) {
    auto b = Colorata();
    const int play = b->PulsantePlay().RepaintCount();
    const int pause = b->PulsantePause().RepaintCount();
    const int tracce = b->TracciaCount();
    for (std::int32_t v = 1; v <= 100; v += 9) b->SetValue(v);
    EXPECT_EQ(b->PulsantePlay().RepaintCount(), play);
    EXPECT_EQ(b->PulsantePause().RepaintCount(), pause);
    EXPECT_EQ(b->TracciaCount(), tracce);
    // A new button colour repaints each button once; a new track colour the track once.
    b->SetColorePulsanti(gfx::Rgb(1, 2, 3));
    EXPECT_EQ(b->PulsantePlay().RepaintCount(), play + 1);
    EXPECT_EQ(b->PulsantePause().RepaintCount(), pause + 1);
    b->SetColoreSfondoBarraAvanzamento(gfx::Rgb(4, 5, 6));
    EXPECT_EQ(b->TracciaCount(), tracce + 1);
    EXPECT_EQ(b->ShpContorno().FillColor(), gfx::Rgb(4, 5, 6));
    EXPECT_EQ(b->ShpGadgetScroll().FillColor(), kGadget);
    EXPECT_EQ(b->ShpGadgetScroll().BorderColor(), kGadget);
    EXPECT_EQ(b->ShpContorno().BorderColor(), kCD);
}

TEST_F(DisegnoTest, TheBarLaysItselfOutForTheSizeItIsGiven) {
    struct Case {
        const char* what;
        int larghezza, altezza;
        int larghezza_finale;
        bool manopola;
        bool traccia;
    } cases[] = {
        {"the video player's bar", 4575, 240, 4575, true, true},
        {"taller than the buttons", 4635, 630, 4635, true, true},
        {"lower than the buttons", 4515, 60, 4515, true, true},
        {"nine pixels of room", 615, 240, 615, true, true},
        {"eight pixels of room", 600, 240, 600, false, true},
        {"the two buttons", 480, 240, 480, false, false},
        {"narrower than the buttons", 150, 240, 480, false, false},
    };
    for (const Case& c : cases) {
        auto b = Colorata();
        b->Move(20 * kTpp, 40 * kTpp, c.larghezza, c.altezza);
        driver.Pump();
        EXPECT_EQ(b->Height(), 240) << c.what;
        EXPECT_EQ(b->Width(), c.larghezza_finale) << c.what;
        EXPECT_EQ(b->ShpGadgetScroll().Visible(), c.manopola) << c.what;
        EXPECT_EQ(b->ShpContorno().Width(), c.larghezza_finale) << c.what;
        EXPECT_EQ(b->PulsantePause().Left(), c.larghezza_finale - 240) << c.what;
        // The track image: the band behind the buttons' gap, or nothing but the background.
        const gfx::Bitmap& immagine = b->ImageBitmap();
        ASSERT_FALSE(immagine.IsEmpty()) << c.what;
        EXPECT_EQ(immagine.GetPixel(16, 4), c.traccia ? kSfondo : gfx::Color{0x4E0000}) << c.what;
        form->RemoveChild(*b);
    }
}

// Two bars as the video player shows them under a medium, on the sample edition's icon
// strip in disc 1's colours: one playing, one stopped.
TEST_F(DisegnoTest, Screenshot) {
    namespace fs = std::filesystem;
    const fs::path edition = sample::SharedSampleEdition(VEK_BINARY_DIR);
    const fs::path bmp = edition / "CdImages" / "CD1" / "Dati" / "Bmp" / "1_icone10x10.bmp";
    auto icone = std::make_shared<forms::PictureBox>();
    icone->SetVisible(false);
    icone->SetAutoSize(true);
    icone->SetPicture(forms::LoadPicture(bmp.string()));
    form->SetBackColor(0x4E0000);
    const gfx::Color primario = sample::DiscPrimary(1);
    for (int i = 0; i < 2; ++i) {
        auto b = Nuova(20, 40 + i * 40);
        b->InizializzaIconePulsanti(icone, 10, 10, 9, 10);
        b->SetMax(100);
        b->SetValue(1);
        b->Refresh();
        b->Move(20 * kTpp, (40 + i * 40) * kTpp, kLarghezzaPlayer, 240);
        b->SetColoreCD(primario);
        b->SetColoreSfondoBarraAvanzamento(primario);
        b->SetColorePulsanti(primario);
        b->SetColoreGadgetBarraAvanzamento(0xFFFFFF);
        b->SetColoreRigaBarraAvanzamento(0xFFFFFF);
        if (i == 0) {
            b->SetValue(37);
            b->PlayAvanzamento();
        } else {
            b->SetValue(82);
            b->StopAvanzamento();
        }
    }
    driver.Pump();
    const std::string path = driver.SaveScreenshotNamed("media-barra-avanzamento");
    EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace vek::media
