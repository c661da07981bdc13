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

}  // namespace
}  // namespace vek
