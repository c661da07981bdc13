// The article-loading notice's picture: read as every picture of the program is (shared
// bitmaps from the installation folder), the window taking its size, and a missing one
// offering to leave.
#include "common/frmSplashPerAvviso.h"

#include "HeadlessDriver.h"
#include "platform/gfx/Gfx.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>


namespace vek {
namespace {

namespace fs = std::filesystem;

class FrmSplashPerAvvisoFiguraTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        // C: the installation, D: the drive holding disc 3.
        test::WriteText(dir / "CD3" / "Ico" / "VEK2002_3.ICO", "");
        fs::create_directories(dir / "Install");
        test::WriteText(dir / "mounts", "");
        test::WriteText(env.SettingsFile(), "[Drives]\nC=Install,fixed\nD=CD3,cdrom\n[Settings]\n");
        registry::ResetDefault();
        system::SetDrives(std::make_unique<system::DriveMap>(registry::Default(), dir / "mounts"));
        gBaseDir = "C:\\";
        gDirBmpComuni = "\\Dati\\Bmp\\Comuni\\";
        gNumeroCDCorrente = 3;
    }
    void TearDown() override {
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }
    void Figura(const fs::path& file, int w, int h) {
        fs::create_directories(file.parent_path());
        gfx::SaveBmp(gfx::Bitmap(w, h, gfx::Rgb(30, 60, 90)), file.string());
    }
    frmSplashPerAvviso& Avviso() { return frmSplashPerAvviso::Instance(); }

    testsupport::HeadlessDriver driver;
    // The settings file's folder: the drive table's folders are relative to it.
    const fs::path dir = env.SettingsFile().parent_path();
};

TEST_F(FrmSplashPerAvvisoFiguraTest, TheWindowTakesThePicturesSize) {
    Figura(dir / "CD3" / "Dati" / "Avviso.bmp", 400, 260);
    Figura(dir / "Install" / "Dati" / "Bmp" / "Comuni" / "Avviso.bmp", 380, 250);
    struct Caso {
        const char* percorso;
        int w, h;  // pixels
    } casi[] = {
        {"D:\\Dati\\Avviso.bmp", 400, 260},
        // A shared bitmap comes from the installation folder whatever drive its path names.
        {"E:\\Dati\\Bmp\\Comuni\\Avviso.bmp", 380, 250},
    };
    for (const Caso& c : casi) {
        Avviso().pBitmap = c.percorso;
        Avviso().Load();
        EXPECT_EQ(Avviso().Width(), c.w * 15) << c.percorso;
        EXPECT_EQ(Avviso().Height(), c.h * 15) << c.percorso;
        EXPECT_EQ(Avviso().picSplash().Left(), 0);
        EXPECT_EQ(Avviso().picSplash().Top(), 0);
        Avviso().Unload();
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FrmSplashPerAvvisoFiguraTest, AMissingPictureOffersToLeaveAndNoKeepsTheNotice) {
    auto altra = std::make_shared<forms::Form>("FrmAltra");
    altra->SetName("FrmAltra");
    altra->Show();
    user.Answer(vbNo);
    Avviso().pBitmap = "D:\\Dati\\Manca.bmp";
    Avviso().Load();
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Non trovo il file D:\\Dati\\Manca.bmp\r\nEsco dal programma?");
    EXPECT_TRUE(Avviso().IsLoaded());
    EXPECT_EQ(Avviso().picSplash().GetPicture(), nullptr);
    EXPECT_EQ(Avviso().Width(), 4680) << "the designed size stays";
    EXPECT_FALSE(altra->Enabled()) << "the notice still keeps the user away";
    Avviso().Unload();
    EXPECT_TRUE(altra->Enabled());
}

}  // namespace
}  // namespace vek
