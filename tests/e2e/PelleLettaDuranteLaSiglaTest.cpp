// The main window's skin read while the intro plays, the whole program headless on a private
// copy of the sample edition, every read call on the edition's files seen as the system sees
// it: once the intro is on the screen, the UI thread reads none of the disc's pictures, not
// even as the main window paints itself at the intro's end. On a drive that answers each call
// late, such a read keeps the program from reading its input all that time.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "startup/FrmSiglaIniziale.h"
#include "support/ReadCalls.h"

namespace vek {
namespace {

// The longest the intro may take to come up on the screen, program time.
constexpr int kSiglaEntroMs = 3000;
constexpr int kSiglaSuonaMs = 500;

bool SiglaSulloSchermo() {
    return FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
           FrmSiglaIniziale::Instance().Visible();
}

class PelleLettaDuranteLaSiglaTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<int> {};

TEST_P(PelleLettaDuranteLaSiglaTest, OnceTheIntroIsUpTheUiThreadReadsNoPictureOfTheDisc) {
    const int n = GetParam();
    DriveD(n);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    const std::thread::id ui = std::this_thread::get_id();
    std::atomic<bool> sigla_su{false};
    std::mutex mutex;
    std::vector<std::string> lette_sul_loop;
    test::ReadCalls letture({copy.root, sample::SharedSampleEdition(VEK_BINARY_DIR)});
    letture.BeforeEach([&](const std::string& percorso) {
        if (!sigla_su || std::this_thread::get_id() != ui) return;
        if (percorso.find("/Dati/Bmp/") == std::string::npos) return;
        std::lock_guard lock(mutex);
        lette_sul_loop.push_back(percorso);
    });

    ASSERT_TRUE(Main("vek2002"));
    for (int ms = 0; ms < kSiglaEntroMs && !SiglaSulloSchermo(); ms += 10) driver.AdvanceClock(10);
    ASSERT_TRUE(SiglaSulloSchermo());
    sigla_su = true;
    driver.AdvanceClock(kSiglaSuonaMs);
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    ASSERT_TRUE(sigla.IsLoaded()) << "the intro still plays";
    driver.Click(testsupport::HeadlessDriver::CenterOf(sigla));
    driver.AdvanceClock(1000);
    ASSERT_FALSE(sigla.IsLoaded()) << "the click ended the intro";
    ASSERT_TRUE(FrmPrincipale::Instance().Visible());

    std::lock_guard lock(mutex);
    for (const std::string& percorso : lette_sul_loop) ADD_FAILURE() << percorso << " read on the UI thread";
}

INSTANTIATE_TEST_SUITE_P(PelleLettaDuranteLaSigla, PelleLettaDuranteLaSiglaTest, ::testing::Values(4, 1, 9),
                         [](const ::testing::TestParamInfo<int>& info) { return "cd" + std::to_string(info.param); });

}  // namespace
}  // namespace vek
