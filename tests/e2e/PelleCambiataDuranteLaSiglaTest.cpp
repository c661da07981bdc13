// The main window's skin read ahead while the intro plays, the whole program headless on a
// private copy of the sample edition whose disc 4 has pictures of its own: a skin file
// replaced at its path while the intro plays (another file renamed over it, or the file
// written again in place, as a disc changed under the same folder) is read again when the
// main window loads it, and the window shows the new picture, not the one read ahead.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "PelleFinestraPrincipale.h"
#include "ProgrammaSuDisco.h"
#include "controls/ZELMenu2001.h"
#include "platform/gfx/Gfx.h"
#include "shell/FrmPrincipale.h"
#include "startup/FrmSiglaIniziale.h"
#include "startup/GraficaAnticipata.h"
#include "startup/ModGloMoravent.h"
#include "support/FileAssestato.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// The longest the intro may take to come up on the screen, program time.
constexpr int kSiglaEntroMs = 3000;
constexpr const char* kFileCambiato = "4_CentraleN.bmp";

bool SiglaSulloSchermo() {
    return FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
           FrmSiglaIniziale::Instance().Visible();
}

// How the file at the path is replaced by one holding `nuova`.
struct Sostituzione {
    const char* nome;
    void (*sostituisci)(const fs::path& file, const gfx::Bitmap& nuova);
};
void PrintTo(const Sostituzione& s, std::ostream* os) { *os << s.nome; }

class PelleCambiataDuranteLaSiglaTest : public test::ProgrammaSuDisco,
                                        public ::testing::WithParamInterface<Sostituzione> {};

TEST_P(PelleCambiataDuranteLaSiglaTest, TheMainWindowShowsTheFileThereWhenItLoads) {
    DriveD(4);
    const fs::path bmp = testsupport::CartellaPropria(copy, fs::path("CdImages") / "CD4" / "Dati" / "Bmp");
    const fs::path file = bmp / kFileCambiato;
    // The file one of the copy's own, so that it can be written in place.
    const fs::path condiviso = fs::read_symlink(file);
    fs::remove(file);
    fs::copy_file(condiviso, file);
    ASSERT_TRUE(test::AttendiFileAssestato(file));
    // The new picture: each pixel another colour than the old one's.
    gfx::Bitmap nuova = gfx::LoadPicture(file.string());
    for (int y = 0; y < nuova.Height(); ++y) {
        for (int x = 0; x < nuova.Width(); ++x) nuova.Row(y)[x] ^= 0x00FFFFFFu;
    }
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});

    ASSERT_TRUE(Main("vek2002"));
    for (int ms = 0; ms < kSiglaEntroMs && !SiglaSulloSchermo(); ms += 10) driver.AdvanceClock(10);
    ASSERT_TRUE(SiglaSulloSchermo());
    // Each step waits for the reads under way: the skin has been read ahead, the old picture.
    driver.Pump();
    const std::string percorso = RitornaPathNameCompletoDaNomeFile(kFileCambiato);
    ASSERT_TRUE(GraficaAnticipata::Corrente() && GraficaAnticipata::Corrente()->Prendi(percorso))
        << "the skin was read ahead";

    GetParam().sostituisci(file, nuova);
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    driver.Click(testsupport::HeadlessDriver::CenterOf(sigla));
    driver.AdvanceClock(1000);
    ASSERT_FALSE(sigla.IsLoaded()) << "the click ended the intro";
    ASSERT_TRUE(FrmPrincipale::Instance().Visible());
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();

    test::PelleComeISuoiFile(bmp);
    // And the screen shows it: the round menu's picture at the menu's place.
    driver.SaveScreenshotNamed(std::string("pelle-cambiata-durante-la-sigla-") + GetParam().nome);
    const controls::ZELMenu2001& menu = *FrmPrincipale::Instance().ZELMnuElementoCentrale();
    const gfx::Rect r = menu.ScreenRect();
    const gfx::Bitmap schermo = driver.Screen();
    const int x = nuova.Width() / 2, y = nuova.Height() / 2;
    EXPECT_EQ(schermo.Row(r.top + y)[r.left + x] & 0x00FFFFFFu, nuova.Row(y)[x] & 0x00FFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(
    PelleCambiata, PelleCambiataDuranteLaSiglaTest,
    ::testing::Values(Sostituzione{"rinominato_sopra",
                                   [](const fs::path& file, const gfx::Bitmap& nuova) {
                                       const fs::path accanto = file.string() + ".nuovo";
                                       gfx::SaveBmp(nuova, accanto.string());
                                       fs::rename(accanto, file);
                                   }},
                      Sostituzione{"riscritto_sul_posto",
                                   [](const fs::path& file, const gfx::Bitmap& nuova) {
                                       gfx::SaveBmp(nuova, file.string());
                                   }}),
    [](const ::testing::TestParamInfo<Sostituzione>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
