// Pictures by bare file name, and the conversion of a picture into a bitmap file.
#include "startup/BitmapDaFile.h"

#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "platform/forms/PictureBox.h"
#include "platform/gfx/Gfx.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

// Checks finding a picture by its bare file name and turning a picture into a bitmap file. SetUp
// builds an installation on drive C and disc 3 on drive D, then sets the globals for the program
// folder and the current disc, and the paths the tests expect follow from these. A failed lookup
// shows in the messages gathered in user.showings, a conversion in the returned path and in the
// file left on disk.
class BitmapDaFileTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        std::filesystem::create_directories(dir / "Install" / "ZLemmi");
        MakeDisc("CD3", 3);
        std::filesystem::create_directories(dir / "CD3" / "Dati" / "Bmp");
        gfx::SaveBmp(gfx::Bitmap(5, 4, gfx::Rgb(0, 0, 255)), (dir / "CD3" / "Dati" / "Bmp" / "3_icone10x10.bmp").string());
        WriteSettings("C=Install,fixed\nD=CD3,cdrom\n", "");
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 3;
        form = std::make_shared<forms::Form>("FrmProva");
        form->Load();
    }

    testsupport::HeadlessDriver driver;
    std::shared_ptr<forms::Form> form;
};

TEST_F(BitmapDaFileTest, ASkinStripLoadsAndAMissingOneIsSaidWithItsPathAndEmptiesTheBox) {
    auto pic = form->Add<forms::PictureBox>("PicPulsanti");
    ApriBitmap(*pic, "3_icone10x10.bmp");
    ASSERT_TRUE(pic->GetPicture());
    EXPECT_EQ(pic->GetPicture()->Width(), 5);
    EXPECT_TRUE(user.showings.empty());
    // The message shows this name being looked for in the Menu Principale subfolder, while the
    // strip loaded above lies directly in Dati\Bmp.
    ApriBitmap(*pic, "3_Icone15x15.bmp");
    EXPECT_FALSE(pic->GetPicture());
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].box, ScriptedMessagePresenter::Showing::Box::Sistema);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Non trovato file <D:\\Dati\\Bmp\\Menu Principale\\3_Icone15x15.bmp>");
}

TEST_F(BitmapDaFileTest, ANameNoRuleKnowsIsSaidWithAnEmptyPath) {
    EXPECT_FALSE(RitornaBitmapDaFile("senza_regola"));
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Non trovato file <>");
}

TEST_F(BitmapDaFileTest, BitmapPathsPassAndMissingFilesGiveNothing) {
    const struct {
        const char* percorso;
        const char* atteso;
    } casi[] = {
        {"D:\\Dati\\Media\\Formule\\manca.BMP", "D:\\Dati\\Media\\Formule\\manca.BMP"},
        {"D:\\x.bmp", "D:\\x.bmp"},
        {"D:\\x.Bmp", "D:\\x.Bmp"},
        {"D:\\manca.jpg", ""},
    };
    // The bitmap extension is matched in any case and the path comes back as given, though none of
    // these files exists. The missing JPEG gives an empty string, and no message is shown.
    for (const auto& c : casi) EXPECT_EQ(DaJpgABmp(c.percorso), c.atteso) << c.percorso;
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(BitmapDaFileTest, AJpegBecomesTheOneBitmapFileOfTheProgramFolder) {
    gfx::SaveJpeg(gfx::Bitmap(8, 8, gfx::Rgb(255, 255, 255)), (dir / "CD3" / "uno.jpg").string());
    // The two pictures differ in size, so finding 16 by 6 at the end proves that the second
    // conversion replaced the first under the same name.
    gfx::SaveJpeg(gfx::Bitmap(16, 6, gfx::Rgb(0, 0, 0)), (dir / "CD3" / "due.jpg").string());
    EXPECT_EQ(DaJpgABmp("D:\\uno.jpg"), "C:\\ZLemmi\\tmp.bmp");
    EXPECT_EQ(DaJpgABmp("D:\\due.jpg"), "C:\\ZLemmi\\tmp.bmp");
    const gfx::Bitmap scritta = gfx::LoadPicture((dir / "Install" / "ZLemmi" / "tmp.bmp").string());
    EXPECT_EQ(scritta.Width(), 16) << "only the second picture is left";
    EXPECT_EQ(scritta.Height(), 6);
}

}  // namespace
}  // namespace vek
