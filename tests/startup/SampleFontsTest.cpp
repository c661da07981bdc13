// The private fonts of the sample edition's discs.
#include "StartupFixture.h"
#include "EdizioneCampione.h"
#include "TestEnvironment.h"
#include "platform/gfx/Gfx.h"
#include "sample/SampleEdition.h"
#include "startup/FontPrivati.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// Checks that CFG_InstallFonts registers the fonts of the disc in D: from where they lie and
// reports how many. The disc is a folder of a private copy of the sample edition.
class SampleFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        copy = testsupport::CopiaEdizioneCampione(env);
    }
    void TearDown() override {
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
    testsupport::TestEnvironment env;
    sample::SampleCopy copy;
};

TEST_F(SampleFontsTest, EveryFontOfTheDiscIsRegisteredAndNothingIsCopied) {
    std::string cartella = "D:";
    // The expected number is counted from the disc's folder, so it follows the sample's contents.
    // Each entry counts, whatever its kind.
    const int attesi = static_cast<int>(std::distance(
        fs::directory_iterator(copy.root / "CdImages" / "CD9" / "Setup" / "Fonts"), {}));
    cartella += "\\Setup\\Fonts";
    EXPECT_EQ(CFG_InstallFonts(cartella), attesi);
    // The folder is passed by reference and comes back with a closing backslash.
    EXPECT_EQ(cartella, "D:\\Setup\\Fonts\\");
    EXPECT_FALSE(fs::exists(copy.root / "WINDOWS" / "FONTS" / "ZELAA.TTF"));
}

TEST_F(SampleFontsTest, MissingFolderRegistersNothing) {
    EXPECT_EQ(CFG_InstallFonts(std::string("D:\\Setup\\Nessuna\\")), 0);
}

}  // namespace
}  // namespace vek
