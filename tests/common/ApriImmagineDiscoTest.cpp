// The picture opener when the current disc is out of its drive: the insert-disc window asks
// for it, the picture loads once the disc is back, and giving up ends the program.
#include "common/ModGrafica.h"

#include "common/MessagePresenter.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/gfx/Gfx.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "startup/CambioCD.h"
#include "startup/CfgSettings.h"
#include "startup/EsciDalProgramma.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vek {
namespace {

namespace fs = std::filesystem;

class ApriImmagineDiscoTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        fs::create_directories(dir / "Install");
        fs::create_directories(dir / "Vuoto");
        test::WriteText(dir / "CD3" / "Ico" / "VEK2002_3.ICO", "");
        fs::create_directories(dir / "CD3" / "Dati" / "Bmp");
        gfx::SaveBmp(gfx::Bitmap(4, 3, gfx::Rgb(255, 0, 0)), (dir / "CD3" / "Dati" / "Bmp" / "3_figura.bmp").string());
        Unita("Vuoto");
        gBaseDir = "C:\\";
        gDirBmpComuni = "\\Dati\\Bmp\\Comuni\\";
        gNumeroCDCorrente = 3;
        forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
        form = std::make_shared<forms::Form>("FrmAvviso");
        form->Load();
    }
    void TearDown() override {
        form.reset();
        forms::Application::Shutdown();
        SetRichiestaInserimentoCD({});
        system::SetDrives(nullptr);
        registry::ResetDefault();
        gNumeroCDCorrente = 0;
    }
    // Drive C: is the installation; D: holds `cartella`.
    void Unita(const std::string& cartella) {
        test::WriteText(dir / "registry.ini", "[Drives]\nC=Install,fixed\nD=" + cartella + ",cdrom\n[Settings]\n");
        ::setenv("VEK2002_REGISTRY", (dir / "registry.ini").c_str(), 1);
        registry::ResetDefault();
        system::SetDrives(std::make_unique<system::DriveMap>(registry::Default(), dir / "mounts"));
    }

    test::TempDir dir;
    std::shared_ptr<forms::Form> form;
};

TEST_F(ApriImmagineDiscoTest, TheCurrentDiscIsAskedForAndThePictureLoadsOnceItIsBack) {
    std::vector<std::vector<std::int32_t>> richieste;
    SetRichiestaInserimentoCD([&](const std::vector<std::int32_t>& cd) {
        richieste.push_back(cd);
        Unita("CD3");  // the user puts the disc back while the window waits
    });
    auto p = form->Add<forms::PictureBox>("picFigura");
    ApriImmagine(*p, "D:\\Dati\\Bmp\\3_figura.bmp");
    EXPECT_EQ(richieste, (std::vector<std::vector<std::int32_t>>{{3}}));
    ASSERT_TRUE(p->GetPicture());
    EXPECT_EQ(p->GetPicture()->Width(), 4);
    EXPECT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
}

TEST_F(ApriImmagineDiscoTest, GivingUpTheRequestEndsTheProgram) {
    EXPECT_EXIT(
        {
            SetRichiestaInserimentoCD([](const std::vector<std::int32_t>&) {});
            ApriImmagine("D:\\Dati\\Bmp\\3_figura.bmp");
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
}

}  // namespace
}  // namespace vek
