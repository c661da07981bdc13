// The main window's skin read from a drive that tells other sizes than its files', the whole
// program headless on a private copy of the sample edition, disc 4, started without the intro
// (so the window reads its skin itself): a drive that tells a tebibyte for each picture of a
// megabyte or less gives the skin whole, in memory fit for what the files hold; a picture whose
// size truly is past memory (a sparse file of a tebibyte) is a read error, told as every read
// error is, never as an error nobody foresaw.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "PelleFinestraPrincipale.h"
#include "ProgrammaSuDisco.h"
#include "common/ErrorReporter.h"
#include "platform/base/VbError.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "support/PiccoMemoria.h"
#include "support/ReadCalls.h"
#include "support/TempDir.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kTebibyte = std::uintmax_t{1} << 40;

class DimensioneDettaDalDiscoTest : public test::ProgrammaSuDisco {
protected:
    fs::path Bmp() const { return copy.root / "CdImages" / "CD4" / "Dati" / "Bmp"; }
};

TEST_F(DimensioneDettaDalDiscoTest, ADriveThatTellsATebibyteForEachPictureGivesTheSkinWhole) {
    // Far below a buffer of the size told, and far above what the start holds of a skin of a
    // few megabytes read on the word of that size.
    constexpr long kPiccoMassimoKb = 512 * 1024;
    DriveD(4);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    test::ReadCalls letture({copy.root, sample::SharedSampleEdition(VEK_BINARY_DIR)});
    letture.TellSizeWhere([](const std::string& percorso) { return percorso.find("/Dati/Bmp/") != std::string::npos; },
                          static_cast<std::int64_t>(kTebibyte));
    test::AzzeraPiccoMemoria();
    const long prima = test::PiccoMemoriaKb();
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
    const long picco = test::PiccoMemoriaKb() - prima;
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
    test::PelleComeISuoiFile(Bmp());
    EXPECT_LE(picco, kPiccoMassimoKb) << "kB more held at once";
}

TEST_F(DimensioneDettaDalDiscoTest, APictureLargerThanMemoryIsAReadErrorToldAsTheOthersAre) {
    DriveD(4);
    const fs::path bmp = testsupport::CartellaPropria(copy, fs::path("CdImages") / "CD4" / "Dati" / "Bmp");
    fs::remove(bmp / "4_CentraleN.bmp");
    test::WriteSparse(bmp / "4_CentraleN.bmp", kTebibyte);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    // The reader goes on past each failure, as "Ignora" does.
    for (int i = 0; i < 8; ++i) user.Answer(kRispostaContinua);
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
    int errori_di_lettura = 0;
    for (const std::string& m : Messaggi()) {
        EXPECT_EQ(m.find("Errore imprevisto"), std::string::npos) << m;
        if (m.find("<" + std::to_string(vberr::kDeviceIoError) + ">") != std::string::npos &&
            m.find("4_CentraleN.bmp (file troppo grande)") != std::string::npos) {
            ++errori_di_lettura;
        }
    }
    EXPECT_EQ(errori_di_lettura, 1) << "the picture's read error, told once";
    // The rest of the skin is there.
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    EXPECT_TRUE(FrmPrincipale::Instance().PicBarraMenu(0)->GetPicture());
}

}  // namespace
}  // namespace vek
