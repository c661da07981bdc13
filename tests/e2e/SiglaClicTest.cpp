// The intro ended by one click, the whole program headless on a private copy of the sample
// edition: the DVD's video and a CD's Flash animation, a click on the movie while it plays
// ends the intro and the main window shows; and so does a click while the video is still
// read from a drive that holds its reads (the intro then is an empty dark box).
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "LetturaSulDisco.h"
#include "support/Attese.h"
#include "common/CodaUnload.h"
#include "platform/forms/Application.h"
#include "platform/player/detail/LoneThread.h"
#include "shell/ModHistoryZEL.h"
#include "startup/FrmSiglaIniziale.h"

namespace vek {
namespace {


struct Sigla {
    const char* nome;
    int disco;
    bool trattenuta;  // the drive holds the video's reads while the user clicks
};
void PrintTo(const Sigla& s, std::ostream* os) { *os << s.nome; }

class SiglaClicTest : public test::LetturaSulDisco, public ::testing::WithParamInterface<Sigla> {
protected:
    void TearDown() override {
        disco->Lascia();
        EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
        LetturaSulDisco::TearDown();
    }
    // Runs the loop until the intro is on the screen (and, for a held drive, its read waits).
    bool FinoAllaSigla(bool trattenuta) {
        const auto limite = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        while (std::chrono::steady_clock::now() < limite) {
            if (FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
                FrmSiglaIniziale::Instance().Visible() && (!trattenuta || disco->LetturaInAttesa())) {
                return true;
            }
            driver.Backend().WaitForWake(10);
            driver.App().DoEvents();
            driver.AdvanceClock(10);
        }
        return false;
    }

    std::shared_ptr<test::DiscoTrattenuto> disco = std::make_shared<test::DiscoTrattenuto>();
};

TEST_P(SiglaClicTest, OneClickOnTheMovieEndsTheIntro) {
    const Sigla& s = GetParam();
    DriveD(s.disco);
    if (s.trattenuta) {
        driver.SetWaitsForOpens(false);
        disco->Trattieni();
        MotoriSulDisco(disco);
    }
    ASSERT_TRUE(Main("vek2002"));
    ASSERT_TRUE(FinoAllaSigla(s.trattenuta));
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    if (!s.trattenuta) driver.AdvanceClock(500);  // it plays
    driver.SaveScreenshotNamed(std::string("sigla-clic-") + s.nome);
    ASSERT_TRUE(sigla.IsLoaded());
    ASSERT_FALSE(FrmPrincipale::Instance().Visible());

    driver.Click(testsupport::HeadlessDriver::CenterOf(sigla));
    driver.AdvanceClock(100);
    EXPECT_FALSE(sigla.IsLoaded()) << "one click ends the intro";
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(SiglaClicTest, SiglaClicTest,
                         ::testing::Values(Sigla{"video_dvd", 9, false}, Sigla{"flash_cd", 1, false},
                                           Sigla{"video_letta", 9, true}),
                         [](const ::testing::TestParamInfo<Sigla>& info) { return std::string(info.param.nome); });

// The click that ends the intro ends it and nothing more: the main window that comes up
// under the pointer takes no part of it, whatever of its round menu lies under the screen's
// centre (on disc 4 the band "Antologia della poesia"). Each disc, its medium read at once or
// slowly (each read of the drive takes its time, the intro played a while).
struct SiglaSulDisco {
    int disco;
    int ritardo_ms;  // of each read of the drive; 0: the disc's own pace
};
void PrintTo(const SiglaSulDisco& s, std::ostream* os) { *os << "cd" << s.disco << "_" << s.ritardo_ms << "ms"; }

class ClicCheChiudeLaSiglaTest : public test::LetturaSulDisco, public ::testing::WithParamInterface<SiglaSulDisco> {
protected:
    void TearDown() override {
        disco->Lascia();
        EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
        LetturaSulDisco::TearDown();
    }
    std::shared_ptr<test::DiscoTrattenuto> disco = std::make_shared<test::DiscoTrattenuto>();
};

TEST_P(ClicCheChiudeLaSiglaTest, TheClickThatEndsTheIntroOpensNothingUnderIt) {
    const SiglaSulDisco& s = GetParam();
    DriveD(s.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    disco->ritardo_ms = s.ritardo_ms;
    MotoriSulDisco(disco);
    ASSERT_TRUE(Main("vek2002"));
    // Up to the intro on the screen, then it plays a while.
    for (int i = 0; i < 1000 && !(FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
                                  FrmSiglaIniziale::Instance().Visible());
         ++i) {
        driver.AdvanceClock(10);
    }
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    ASSERT_TRUE(sigla.IsLoaded() && sigla.Visible()) << "the intro plays";
    driver.AdvanceClock(2000);
    ASSERT_TRUE(sigla.IsLoaded()) << "the intro still plays";
    ASSERT_FALSE(FrmPrincipale::Instance().Visible());
    const int passi = gIndiceHistoryMassimo;

    // A reader's click: the button held down a moment, as a hand does.
    const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(sigla);
    driver.Press(centro);
    driver.AdvanceClock(120);
    driver.Release(centro);
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("sigla-chiusa-cd" + std::to_string(s.disco) + "-" + std::to_string(s.ritardo_ms));
    EXPECT_FALSE(sigla.IsLoaded()) << "one click ends the intro";
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    EXPECT_EQ(gIndiceHistoryMassimo, passi) << "no environment opened";
    for (const auto& f : forms::Application::Get().Forms()) {
        if (f && f->IsLoaded() && f->Visible()) {
            EXPECT_TRUE(f->Name() == "FrmPrincipale" || f->Name() == "FrmVintoOPerso") << f->Name() << " opened";
        }
    }
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(SiglaClicTest, ClicCheChiudeLaSiglaTest,
                         ::testing::Values(SiglaSulDisco{4, 0}, SiglaSulDisco{4, 20}, SiglaSulDisco{1, 0},
                                           SiglaSulDisco{2, 0}, SiglaSulDisco{3, 0}, SiglaSulDisco{5, 0},
                                           SiglaSulDisco{6, 0}, SiglaSulDisco{7, 0}, SiglaSulDisco{9, 0},
                                           SiglaSulDisco{9, 20}),
                         [](const ::testing::TestParamInfo<SiglaSulDisco>& info) {
                             return "cd" + std::to_string(info.param.disco) +
                                    (info.param.ritardo_ms ? "_lento" : "_veloce");
                         });

}  // namespace
}  // namespace vek
