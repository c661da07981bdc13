// The picture opener when the current disc is out of its drive: the insert-disc window asks
// for it, the picture loads once the disc is back, giving up ends the program, and the
// program's end begun meanwhile stops the caller.
#include "common/ModGrafica.h"

#include "ApriImmagineFixture.h"
#include "common/MessagePresenter.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/gfx/Gfx.h"
#include "startup/CambioCD.h"
#include "startup/CfgSettings.h"
#include "startup/EsciDalProgramma.h"
#include "startup/StartupGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vek {
namespace {

namespace fs = std::filesystem;

// Disc 3 is out of its drive at the start.
class ApriImmagineDiscoTest : public test::ApriImmagineFixture {
protected:
    void SetUp() override {
        fs::create_directories(dir / "CD3" / "Dati" / "Bmp");
        gfx::SaveBmp(gfx::Bitmap(4, 3, gfx::Rgb(255, 0, 0)), (dir / "CD3" / "Dati" / "Bmp" / "3_figura.bmp").string());
        ApriImmagineFixture::SetUp();
        Unita(false);
    }
};

TEST_F(ApriImmagineDiscoTest, TheCurrentDiscIsAskedForAndThePictureLoadsOnceItIsBack) {
    std::vector<std::vector<std::int32_t>> richieste;
    SetRichiestaInserimentoCD([&](const std::vector<std::int32_t>& cd) {
        richieste.push_back(cd);
        Unita(true);  // the user puts the disc back while the window waits
        return true;
    });
    auto p = form->Add<forms::PictureBox>("picFigura");
    EXPECT_TRUE(ApriImmagine(*p, "D:\\Dati\\Bmp\\3_figura.bmp"));
    EXPECT_EQ(richieste, (std::vector<std::vector<std::int32_t>>{{3}}));
    ASSERT_TRUE(p->GetPicture());
    EXPECT_EQ(p->GetPicture()->Width(), 4);
    EXPECT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
}

TEST_F(ApriImmagineDiscoTest, GivingUpTheRequestEndsTheProgram) {
    EXPECT_EXIT(
        {
            SetRichiestaInserimentoCD([](const std::vector<std::int32_t>&) { return true; });
            forms::Picture nessuna;
            EXPECT_TRUE(ApriImmagine("D:\\Dati\\Bmp\\3_figura.bmp", nessuna));
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
}

// The program's end begins while the disc is asked for: nothing is loaded, nothing is
// offered, and the caller is told to stop rather than the program being ended here.
TEST_F(ApriImmagineDiscoTest, TheProgramsEndDuringTheRequestStopsTheCaller) {
    SetRichiestaInserimentoCD([](const std::vector<std::int32_t>&) {
        forms::Application::Get().Quit();
        return false;
    });
    auto p = form->Add<forms::PictureBox>("picFigura");
    EXPECT_FALSE(ApriImmagine(*p, "D:\\Dati\\Bmp\\3_figura.bmp"));
    EXPECT_FALSE(p->GetPicture());
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek
