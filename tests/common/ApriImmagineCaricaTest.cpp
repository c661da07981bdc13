// The picture opener: where the file comes from, what a missing file leads to and which
// targets take a picture.
#include "common/ModGrafica.h"

#include "ApriImmagineFixture.h"
#include "common/MessagePresenter.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "startup/CambioCD.h"
#include "startup/CfgSettings.h"
#include "startup/EsciDalProgramma.h"
#include "startup/StartupGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vek {
namespace {

namespace fs = std::filesystem;

// A one-pixel 24-bit bitmap file.
std::string BitmapUnPixel() {
    const unsigned char b[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                               40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,
                               0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0, 255, 0};  // one red pixel and its padding
    // The length is passed because the array holds zero bytes, and a string built from the pointer
    // alone would end at the first of them.
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

class ApriImmagineCaricaTest : public test::ApriImmagineFixture {
protected:
    static bool HaFigura(const forms::PictureBox& p) { return p.GetPicture() != nullptr; }
};

TEST_F(ApriImmagineCaricaTest, PicturesLoadFromTheDiscOrTheInstallationFolder) {
    // Each picture is written in one place only, so a successful load also proves which folder was
    // searched: the disc's for the 3_ file, the installation's for the shared folder and for the
    // 0_ file.
    test::WriteText(dir / "CD3" / "Dati" / "Bmp" / "3_figura.bmp", BitmapUnPixel());
    test::WriteText(dir / "Install" / "Dati" / "Bmp" / "Comuni" / "Logo.bmp", BitmapUnPixel());
    test::WriteText(dir / "Install" / "Dati" / "Bmp" / "0_fondo.bmp", BitmapUnPixel());
    // Only D: is the disc's drive in the fixture. The E: path also differs in case from the folder
    // on disk, and Q: is in no drive table, yet both load because they are redirected to the
    // installation.
    const char* percorsi[] = {
        "D:\\Dati\\Bmp\\3_figura.bmp",
        "E:\\DATI\\bmp\\comuni\\Logo.bmp",  // never looked for on the disc
        "Q:\\Dati\\Bmp\\0_fondo.bmp",
    };
    for (const char* percorso : percorsi) {
        // A new box for each path, so a picture left by the turn before cannot pass for this
        // one's.
        auto p = form->Add<forms::PictureBox>("picSplash");
        EXPECT_TRUE(ApriImmagine(*p, percorso));
        // An assertion rather than an expectation, because the next line dereferences the picture.
        ASSERT_TRUE(HaFigura(*p)) << percorso;
        EXPECT_EQ(p->GetPicture()->Width(), 1);
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(ApriImmagineCaricaTest, PictureBoxesWindowsAndImagesTakeThePictureOtherControlsAMessage) {
    test::WriteText(dir / "CD3" / "Figura.bmp", BitmapUnPixel());
    const std::string percorso = "D:\\Figura.bmp";
    auto picture = form->Add<forms::PictureBox>("picFigura");
    auto image = form->Add<forms::Image>("imgFigura");
    auto label = form->Add<forms::Label>("lblFigura");
    EXPECT_TRUE(ApriImmagine(*picture, percorso));
    EXPECT_TRUE(ApriImmagine(*image, percorso));
    EXPECT_TRUE(ApriImmagine(*form, percorso));
    EXPECT_TRUE(picture->GetPicture());
    EXPECT_TRUE(image->GetPicture());
    EXPECT_TRUE(form->GetPicture());
    forms::Picture sola;
    EXPECT_TRUE(ApriImmagine(percorso, sola));
    EXPECT_TRUE(sola);  // no target: the picture itself
    // Checked before the label is tried, so the single message counted below can only come from
    // the label.
    EXPECT_TRUE(user.showings.empty());

    // The result is true even though a label takes no picture: it tells the caller to go on, not
    // that something was loaded.
    EXPECT_TRUE(ApriImmagine(*label, percorso));
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Tipo di controllo immagine non supportato");
    EXPECT_EQ(user.showings[0].richiesta.titolo, "Rozuvodazire Quendar Moravent 2002 - Sub ApriImmagine");
    EXPECT_EQ(user.showings[0].richiesta.tipo_msg_box, vbCritical);
}

TEST_F(ApriImmagineCaricaTest, AMissingPictureOffersToLeaveAndNoKeepsTheTarget) {
    struct Caso {
        const char* percorso;
        const char* cercato;  // the file named in the message
    } casi[] = {
        {"D:\\Dati\\Manca.bmp", "D:\\Dati\\Manca.bmp"},                                  // disc in its drive
        {"D:\\Dati\\Bmp\\Comuni\\Manca.bmp", "C:\\.\\Dati\\Bmp\\Comuni\\Manca.bmp"},  // installation
    };
    for (const Caso& c : casi) {
        // The recorded messages are cleared each turn so that the count of one and index 0 below
        // refer to this path alone.
        user.showings.clear();
        user.Answer(vbNo);
        auto p = form->Add<forms::PictureBox>("picSplash");
        // Answering No returns true with the box left empty, so a caller that needs the picture
        // must look at the target and not at the result.
        EXPECT_TRUE(ApriImmagine(*p, c.percorso));
        EXPECT_FALSE(HaFigura(*p));
        ASSERT_EQ(user.showings.size(), 1u) << c.percorso;
        EXPECT_EQ(user.showings[0].richiesta.messaggio,
                  std::string("Non trovo il file ") + c.cercato + "\r\nEsco dal programma?");
        EXPECT_EQ(user.showings[0].richiesta.titolo, "Rozuvodazire Quendar Moravent 2002");
        EXPECT_EQ(user.showings[0].richiesta.tipo_msg_box, vbYesNo | vbInformation);
    }
}

TEST_F(ApriImmagineCaricaTest, YesToLeavingEndsTheProgram) {
    // The block runs in a child process, so ending the program does not end the test run. Should
    // the call return instead, the child would not leave with kCodiceUscitaImmediata and the test
    // would fail.
    EXPECT_EXIT(
        {
            user.Answer(vbYes);
            forms::Picture nessuna;
            EXPECT_TRUE(ApriImmagine("D:\\Dati\\Manca.bmp", nessuna));
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
}

TEST_F(ApriImmagineCaricaTest, TheCurrentDiscOutOfItsDriveDoesNotAskForeverButOffersToLeave) {
    // Drive D: now points to an empty folder while disc 3 remains the current one. This test sets
    // no insert-disc request of its own; what it expects is a single question about leaving.
    Unita(false);
    user.Answer(vbNo);
    forms::Picture nessuna;
    EXPECT_TRUE(ApriImmagine("D:\\Dati\\Bmp\\3_figura.bmp", nessuna));
    EXPECT_FALSE(nessuna);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio,
              "Non trovo il file D:\\Dati\\Bmp\\3_figura.bmp\r\nEsco dal programma?");
    // The failed search must leave the current disc number as the fixture set it.
    EXPECT_EQ(gNumeroCDCorrente, 3);
}

TEST_F(ApriImmagineCaricaTest, APictureThatAppearsWhileTheBoxIsUpIsStillNotLoadedAfterNo) {
    // The file is written while the message is up, after the search has failed but before No is
    // returned. The opener does not search again after that answer, so the box stays empty.
    user.WhileShown([&] { test::WriteText(dir / "CD3" / "Tardi.bmp", BitmapUnPixel()); });
    user.Answer(vbNo);
    auto p = form->Add<forms::PictureBox>("picSplash");
    EXPECT_TRUE(ApriImmagine(*p, "D:\\Tardi.bmp"));
    EXPECT_FALSE(HaFigura(*p));
    // The next call finds it.
    EXPECT_TRUE(ApriImmagine(*p, "D:\\Tardi.bmp"));
    // The same box and path now succeed, so the earlier failure was not remembered.
    EXPECT_TRUE(HaFigura(*p));
}

TEST_F(ApriImmagineCaricaTest, AnUnreadablePictureGoesThroughTheFailureProtocol) {
    // The file exists but its bytes are no picture, so this takes the path of a failed load and
    // not the one that asks about a missing file.
    test::WriteText(dir / "CD3" / "Rotta.bmp", "non una figura");
    user.Answer(vbIgnore);
    auto p = form->Add<forms::PictureBox>("picSplash");
    // With Ignore as the answer the call still returns true and leaves the target without a
    // picture.
    EXPECT_TRUE(ApriImmagine(*p, "D:\\Rotta.bmp"));
    EXPECT_FALSE(HaFigura(*p));
    // Only the first message is examined, and only for the routine's name, so the rest of its
    // wording may change without breaking this test.
    ASSERT_FALSE(user.showings.empty());
    EXPECT_EQ(user.showings[0].box, ScriptedMessagePresenter::Showing::Box::Messaggio);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("ApriImmagine"), std::string::npos)
        << user.showings[0].richiesta.messaggio;
}

}  // namespace
}  // namespace vek
