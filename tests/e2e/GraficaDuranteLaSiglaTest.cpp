// The main window's skin read from a slow drive while the intro plays, the whole program
// headless on a private copy of the sample edition, disc 4: each read of the disc takes
// 0.3 s, and the skin's files are held at the drive until the test lets them go. Clicks the
// reader makes on the intro meanwhile are handled at once: the intro ends while the skin is
// still being read, the clicks open nothing on the main window that follows, and that window
// shows its whole skin, each picture the one of its file, whether it came ahead or was read as
// the window painted. Closing the program meanwhile ends it, the reads given up.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "LetturaSulDisco.h"
#include "PelleFinestraPrincipale.h"
#include "support/Attese.h"
#include "support/BitmapDiff.h"
#include "common/CodaUnload.h"
#include "controls/ZELMenu2001.h"
#include "platform/forms/Application.h"
#include "platform/gfx/Gfx.h"
#include "platform/player/detail/LoneThread.h"
#include "platform/player/detail/MediaRead.h"
#include "shell/FrmMenu2002.h"
#include "shell/ModHistoryZEL.h"
#include "startup/FrmSiglaIniziale.h"

namespace vek {
namespace {

constexpr int kLetturaLentaMs = 300;
constexpr int kPressioneMs = 60;
constexpr int kDopoIlGestoMs = 100;
// The longest the intro may take to come up on the screen, program time.
constexpr int kSiglaEntroMs = 3000;

// What the reader does on the intro: clicks at its centre, each press this long after the
// first.
struct Gesto {
    const char* nome;
    std::vector<int> pressioni_ms;
    bool pelle_venuta;  // the skin has come whole before the gesture
};
void PrintTo(const Gesto& g, std::ostream* os) { *os << g.nome; }

class GraficaDuranteLaSiglaTest : public test::LetturaSulDisco {
protected:
    void TearDown() override {
        pelle->Lascia();
        disco->Lascia();
        EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
        LetturaSulDisco::TearDown();
    }

    // Starts the program on disc 4, every read of the disc slow and the skin's held, up to
    // the intro on the screen while the skin waits at the drive.
    void AvviaFinoAllaSiglaConLaPelleInLettura() {
        DriveD(4);
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
        driver.SetWaitsForOpens(false);
        disco->ritardo_ms = kLetturaLentaMs;
        pelle->ritardo_ms = kLetturaLentaMs;
        pelle->Trattieni();
        MotoriSulDisco(disco);
        // The pictures' files: the skin's at the held drive.
        player::detail::ReadFilesThrough([disco = disco, pelle = pelle](const std::string& path)
                                             -> std::unique_ptr<player::detail::ByteReader> {
            auto file = player::detail::OpenFileReader(path);
            if (!file) return nullptr;
            const bool della_pelle = path.find("/Dati/Bmp/4_") != std::string::npos;
            return std::make_unique<test::LettoreTrattenuto>(std::move(file), della_pelle ? pelle : disco);
        });
        ASSERT_TRUE(Main("vek2002"));
        const std::int64_t limite = driver.Clock().NowMs() + kSiglaEntroMs;
        while (driver.Clock().NowMs() < limite && !SiglaSulloSchermo(true)) {
            driver.Backend().WaitForWake(10);
            driver.AdvanceClock(10);
        }
        ASSERT_TRUE(SiglaSulloSchermo(true)) << "the skin is read while the intro is on the screen";
        ASSERT_FALSE(FrmPrincipale::Instance().Visible());
    }
    bool SiglaSulloSchermo(bool pelle_in_lettura) const {
        return FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
               FrmSiglaIniziale::Instance().Visible() && (!pelle_in_lettura || pelle->LetturaInAttesa());
    }

    // The skin as the main window shows it, each picture the one its file holds.
    void PelleIntera() const { test::PelleComeISuoiFile(copy.root / "CdImages" / "CD4" / "Dati" / "Bmp"); }

    std::shared_ptr<test::DiscoTrattenuto> disco = std::make_shared<test::DiscoTrattenuto>();
    std::shared_ptr<test::DiscoTrattenuto> pelle = std::make_shared<test::DiscoTrattenuto>();
};

class GestoSullaSiglaTest : public GraficaDuranteLaSiglaTest, public ::testing::WithParamInterface<Gesto> {};

TEST_P(GestoSullaSiglaTest, ClicksOnTheIntroAreHandledWhileTheSkinIsReadAndOpenNothing) {
    const Gesto& g = GetParam();
    AvviaFinoAllaSiglaConLaPelleInLettura();
    if (HasFatalFailure()) return;
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(sigla);
    const int passi = gIndiceHistoryMassimo;
    if (g.pelle_venuta) {
        pelle->Lascia();
        driver.SetWaitsForOpens(true);
        driver.Pump();
        driver.SetWaitsForOpens(false);
        ASSERT_TRUE(SiglaSulloSchermo(false)) << "the intro still plays";
    }

    int fatto_ms = 0;
    for (const int ms : g.pressioni_ms) {
        driver.AdvanceClock(ms - fatto_ms);
        driver.Press(centro);
        driver.AdvanceClock(kPressioneMs);
        driver.Release(centro);
        fatto_ms = ms + kPressioneMs;
    }
    driver.AdvanceClock(kDopoIlGestoMs);
    EXPECT_FALSE(sigla.IsLoaded()) << "the clicks ended the intro";
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    if (!g.pelle_venuta) {
        EXPECT_TRUE(pelle->LetturaInAttesa()) << "the intro ended while the skin was still read";
    }

    pelle->Lascia();
    driver.SetWaitsForOpens(true);
    driver.AdvanceClock(1500);
    driver.SaveScreenshotNamed(std::string("grafica-durante-la-sigla-") + g.nome);
    EXPECT_EQ(gIndiceHistoryMassimo, passi) << "no environment opened";
    for (const auto& f : forms::Application::Get().Forms()) {
        if (f && f->IsLoaded() && f->Visible() && f->Name() != "FrmPrincipale") ADD_FAILURE() << f->Name() << " opened";
    }
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    const std::vector<forms::Form*> schermo = driver.App().ZOrder();
    ASSERT_FALSE(schermo.empty());
    EXPECT_EQ(schermo.back(), &FrmPrincipale::Instance());
    EXPECT_EQ(driver.App().ActiveForm(), &FrmPrincipale::Instance());
    PelleIntera();
    // What the screen shows is what its windows hold: composed again, it stays the same.
    const gfx::Bitmap mostrato = driver.Screen();
    driver.App().InvalidateScreen({0, 0, mostrato.Width(), mostrato.Height()});
    driver.App().PaintNow();
    EXPECT_EQ(testsupport::FirstDifference(driver.Screen(), mostrato), "");
}

INSTANTIATE_TEST_SUITE_P(GraficaDuranteLaSigla, GestoSullaSiglaTest,
                         ::testing::Values(Gesto{"doppio_clic", {0, 180}, false},
                                           Gesto{"coppia_400ms", {0, 400}, false},
                                           Gesto{"clic", {0}, false},
                                           Gesto{"coppia_400ms_pelle_venuta", {0, 400}, true}),
                         [](const ::testing::TestParamInfo<Gesto>& info) { return std::string(info.param.nome); });

TEST_F(GraficaDuranteLaSiglaTest, ClosingTheProgramWhileTheSkinIsReadEndsIt) {
    AvviaFinoAllaSiglaConLaPelleInLettura();
    if (HasFatalFailure()) return;
    display::InputEvent chiudi;
    chiudi.type = display::InputEvent::Type::Quit;
    driver.App().HandleInput(chiudi);
    EXPECT_TRUE(driver.App().QuitRequested());
    EXPECT_FALSE(FrmPrincipale::Instance().IsLoaded());
    EXPECT_FALSE(FrmSiglaIniziale::Instance().IsLoaded());
    EXPECT_TRUE(pelle->LetturaInAttesa()) << "the program ended without waiting for the skin";
}

}  // namespace
}  // namespace vek
