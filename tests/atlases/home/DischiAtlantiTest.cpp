// The sample edition's discs agree with the environments' disc rules: every disc an atlas
// home page may be opened on holds that page's pictures, and the atlases' databases lie on
// the discs of their atlases' environments.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EdizioneCampione.h"
#include "TestEnvironment.h"
#include "atlases/PagineHomeAtlanti.h"
#include "sample/SampleEdition.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "shell/ModAmbienti.h"
#include "startup/CCDRom.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// Checks the sample discs as plain folders: a test takes an environment type, asks the disc rule
// which discs it may use, and looks for the files under each of those discs' folders. No window is
// opened and no disc is changed. TearDown puts back the drives and the default registry, which
// live outside the fixture and would otherwise carry over into the next test.
class DischiAtlantiTest : public ::testing::Test {
protected:
    void TearDown() override {
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
    // The discs the environment's rule names; "any disc" is every disc.
    static std::vector<std::int32_t> Dischi(std::int32_t tipo) {
        // The list must hold at least one entry, since front() is read at once. The "any disc"
        // mark counts only in first place, and is then replaced by discs 1 to 9.
        std::vector<std::int32_t> dischi = AMBIENTE_DaTipoAmbienteACD(tipo, -99);
        if (dischi.front() == kQualsiasiCD) dischi = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        return dischi;
    }
    fs::path Disco(std::int32_t n) const { return copia.root / "CdImages" / ("CD" + std::to_string(n)); }

    // Must stay above copia, whose initializer uses env: members are built in the order they are
    // declared.
    testsupport::TestEnvironment env;
    sample::SampleCopy copia = testsupport::CopiaEdizioneCampione(env);
};

TEST_F(DischiAtlantiTest, EveryDiscOfAHomePageHoldsItsPictures) {
    const std::pair<std::int32_t, const char*> kCartelle[] = {
        {4, "Dati/Laboratorio"},          {5, "Dati/Atlanti/Geografico"}, {7, "Dati/Atlanti/Musica"},
        {9, "Dati/Atlanti/Storico"},      {12, "Dati/Atlanti/Arte"},      {14, "Dati/Atlanti/CorpoUmano"},
        {16, "Dati/Antologie/Poesia"},    {18, "Dati/Antologie/Teatro"},  {20, "Dati/Codici"},
    };
    int pagine_jpg = 0;
    for (const auto& [tipo, cartella] : kCartelle) {
        // Needs a page for each type in the table, as the pointer is read without a check.
        const std::string prefisso = PaginaHomeDi(tipo)->prefisso;
        for (std::int32_t n : Dischi(tipo)) {
            const fs::path dir = Disco(n) / cartella;
            // Each disc decides for itself: where it has the .jpg home picture, its side strip
            // must be a .jpg too.
            const bool jpg = fs::exists(dir / NomeHomeJpg(prefisso));
            // Passes 9 whatever the disc, to get the page's own logo name, such as
            // AMus_LogoColor.bmp. With 7 the name would be 7_LogoColor.bmp, which is not a picture
            // of the page's folder.
            const ImmaginiHome i = NomiImmaginiHome(prefisso, jpg, 9);
            for (const std::string& nome : {i.menu_normale, i.menu_evidenziato, i.home, i.striscia, i.logo}) {
                EXPECT_TRUE(fs::exists(dir / nome)) << (dir / nome);
            }
            // Counted on disc 9 alone, so a page that lies on several discs counts once.
            if (n == 9 && jpg) ++pagine_jpg;
        }
    }
    EXPECT_EQ(pagine_jpg, 1) << "one page has its pictures as .jpg";
}

TEST_F(DischiAtlantiTest, TheAtlasDatabasesLieOnTheirEnvironmentsDiscs) {
    // These are the types the menu items open, not the home pages' own: page 5 leads to 6, 9 to 10
    // and 14 to 15.
    const struct {
        std::int32_t tipo;
        const char* file;
    } casi[] = {
        {6, "Dati/Atlanti/Geografico/AGeo.mdb"},
        {10, "Dati/Atlanti/Storico/ASto.mdb"},
        {11, "Dati/Atlanti/CarteTematiche/ctem.mdb"},
        {15, "Dati/Atlanti/CorpoUmano/ACOR.mdb"},
    };
    for (const auto& c : casi) {
        for (std::int32_t n : Dischi(c.tipo)) EXPECT_TRUE(fs::exists(Disco(n) / c.file)) << n << " " << c.file;
    }
}

}  // namespace
}  // namespace vek
