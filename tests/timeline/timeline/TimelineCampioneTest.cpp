// The history timeline of the sample edition as a reader opens it from a link: its title, its
// pictures at the year -3000, the pointer of the bare background, and a picture of the screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "SessioneCampione.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/forms/Label.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "controls/PulsanteZel2001.h"
#include "support/ProgramFixture.h"
#include "support/VersoFreccia.h"
#include "timeline/FrmTimeline.h"
#include "windows/FinestraZEL2001.h"

namespace vek::test {
namespace {

constexpr int kCellaScrollPx = 15;  // the window buttons' cells

class TimelineCampioneTest : public ::testing::Test {
protected:
    void SetUp() override {
        copia = PreparaCopiaCampione(programma.env, utente, 9);
        AvviaFinoAllaPrincipale(utente, driver, 9);
    }
    void TearDown() override {
        ScaricaFinestre();
        RipristinaProgramma();
    }

    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnora utente;
    sample::SampleCopy copia;
};

TEST_F(TimelineCampioneTest, TheHistoryTimelineOpensAtItsFirstYear) {
    ASSERT_EQ(AMBIENTE_ApriAmbiente(35, "1", true, -99, nullptr, "", "", ""), EsitoApertura::Aperto);
    driver.Pump();
    FrmTimeline& f = FrmTimeline::Instance();
    ASSERT_TRUE(f.IsLoaded());
    ASSERT_TRUE(f.IsInit());
    EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), "Linea del tempo di Storia");
    EXPECT_EQ(f.CodiceImmagineCorrente(), 1);
    // The pair of the timeline and of the year scale, each strip at its left end.
    for (int i : {0, 2}) {
        const CartaInterattivaZEL2& s = *f.OCXCartaInterattiva(i);
        EXPECT_EQ(s.iWidth(), 4000) << i;
        EXPECT_EQ(s.PosPanningLeft(), 0) << i;
    }
    // The background that no strip covers shows the pointer with the prohibition sign.
    const forms::Label& sfondo = *f.lblSfondoBianco();
    EXPECT_EQ(sfondo.MousePointer(), forms::vbCustom);
    ASSERT_TRUE(sfondo.MouseIcon());
    EXPECT_EQ(sfondo.MouseIconHotspot(), (gfx::Point{0, 0}));
    // The scroll buttons at the corners point the way they move the strips.
    driver.Pump();
    const struct {
        int indice;
        testsupport::Verso verso;
    } pulsanti[] = {{0, testsupport::Verso::Sinistra}, {1, testsupport::Verso::Destra}};
    for (const auto& p : pulsanti) {
        const gfx::Rect r = f.PulsanteZelScroll(p.indice)->ScreenRect();
        const int bordo = (r.Width() - kCellaScrollPx) / 2;
        const gfx::Rect cella = gfx::Rect::FromXYWH(r.left + bordo, r.top + bordo, kCellaScrollPx, kCellaScrollPx);
        EXPECT_EQ(testsupport::VersoFreccia(driver.Screen(), cella), p.verso) << p.indice;
    }
    EXPECT_TRUE(utente.showings.empty()) << utente.showings.front().richiesta.messaggio;
    EXPECT_TRUE(std::filesystem::exists(driver.SaveScreenshotNamed("timeline-storia-3000")));
}

// On an 800 x 600 screen the window is lower than its 572 px: the main window's usable height.
class TimelineSchermoPiccoloTest : public ::testing::Test {
protected:
    void SetUp() override {
        copia = PreparaCopiaCampione(programma.env, utente, 9);
        AvviaFinoAllaPrincipale(utente, driver, 9);
    }
    void TearDown() override {
        ScaricaFinestre();
        RipristinaProgramma();
    }

    TestProgram programma;
    testsupport::HeadlessDriver driver{gfx::Size{800, 600}};
    UtenteCheIgnora utente;
    sample::SampleCopy copia;
};

TEST_F(TimelineSchermoPiccoloTest, TheWindowIsClippedToTheUsableHeight) {
    ASSERT_EQ(AMBIENTE_ApriAmbiente(35, "1", true, -99, nullptr, "", "", ""), EsitoApertura::Aperto);
    driver.Pump();
    FrmTimeline& f = FrmTimeline::Instance();
    ASSERT_LT(FrmPrincipale::Instance().AltezzaUtile(), 572 * 15);
    EXPECT_EQ(f.Height(), FrmPrincipale::Instance().AltezzaUtile());
    EXPECT_EQ(f.Width(), 800 * 15);
    // The strips fill what is left, the year scale at the bottom.
    const FinestraZEL2001& cornice = *f.FinestraZEL();
    const CartaInterattivaZEL2& scala = *f.OCXCartaInterattiva(2);
    EXPECT_EQ(scala.Top() + scala.Height(), cornice.ScaleTop() + cornice.ScaleHeight());
    EXPECT_EQ(f.OCXCartaInterattiva(0)->Top() + f.OCXCartaInterattiva(0)->Height(), scala.Top());
    EXPECT_TRUE(utente.showings.empty()) << utente.showings.front().richiesta.messaggio;
}

}  // namespace
}  // namespace vek::test
