// Opening timelines again and again over a long session: each opening connects its strips to
// the installation's database anew while the program's own connection stays open, and gives
// every descriptor back when the next opening closes them.
#include <gtest/gtest.h>

#include <filesystem>

#include "LineeDiProva.h"
#include "SessioneCampione.h"
#include "support/ProgramFixture.h"
#include "timeline/FrmTimeline.h"

namespace vek::test {
namespace {

std::size_t DescrittoriAperti() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& d : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

TEST(DescrittoriTimeline, ReopeningTimelinesKeepsTheOpenDescriptorsLevel) {
    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnora utente;
    sample::SampleCopy copia = PreparaCopiaCampione(programma.env, utente, 9);
    AvviaFinoAllaPrincipale(utente, driver, 9);
    InstallaLineeDiProva(copia.root / "Bmp");
    FrmTimeline& f = FrmTimeline::Instance();
    auto apri = [&](std::int32_t sotto_tipo, std::int32_t confronto) {
        f.Init(1, sotto_tipo, confronto, 0);
        f.Show();
        driver.Pump();
        ASSERT_TRUE(f.IsInit());
    };
    apri(35, 30);
    apri(30, 35);
    const std::size_t livello = DescrittoriAperti();
    for (int volta = 0; volta < 4; ++volta) {
        apri(35, 30);
        apri(30, 35);
        EXPECT_EQ(DescrittoriAperti(), livello) << volta;
    }
    ScaricaFinestre();
    RipristinaProgramma();
}

}  // namespace
}  // namespace vek::test
