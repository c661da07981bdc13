// Showing a medium given by explicit data in the shared media window, as the human-body
// atlas shows its panoramas: the window kept for that atlas and reopened for any other use,
// the same file never reloaded, the caption left alone in the atlas's window, previews.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MediaFixture.h"
#include "articles/VekTextCtrl.h"
#include "common/FrmAttendere.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModMedia.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "shell/FrmPrincipale.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek::test {
namespace {

class MostraOggettoTest : public MediaFixture {
protected:
    // The DVD keeps a panorama in its media folders.
    void SetUp() override { Avvia(9); }
    static FrmFinestraMedia& Finestra() { return FrmFinestraMedia::Instance(); }
    static MediaZEL2001& Media() { return *Finestra().MediaZEL(); }
    // Converts pixels to the twips that window positions use: at 15 twips to the pixel, 100 * Px()
    // is 1500.
    static int Px() { return forms::Application::Get().TwipsPerPixel(); }
    // Button 1 of the main toolbar belongs to the caption; its state tells the tests whether the
    // window treats the medium as having one.
    static controls::PulsanteZel2001* PulsanteDidascalia() {
        return Finestra().FinestraZEL()->ToolbarPrincipale().Pulsante(1);
    }
    // The default sub-type 13 is the atlas's window; a test passes another one to get the ordinary
    // treatment. A failed ASSERT_TRUE in here leaves only this helper, not the test that called
    // it.
    static void MostraPanorama(const std::string& file, const std::string& titolo, const std::string& didascalia,
                               forms::Control* lista = nullptr, std::int32_t sotto_tipo = 13) {
        // The position and size asked for are the same on each call, so a window found elsewhere
        // afterwards was not opened anew.
        ASSERT_TRUE(Media_MostraOggetto("Q", file, "", titolo, didascalia, lista, &FrmPrincipale::Instance(),
                                        sotto_tipo, 100 * Px(), 120 * Px(), 400 * Px(), 360 * Px()));
    }
    // HasInstance is asked first, so Instance() is not called when there is no wait window at all.
    static bool AttesaChiusa() { return !FrmAttendere::HasInstance() || !FrmAttendere::Instance().IsLoaded(); }
};

TEST_F(MostraOggettoTest, TheSamePanoramaTwiceIsNotReloaded) {
    auto lista = std::make_shared<forms::Control>("TlistZEL");
    MostraPanorama("CONPUNTI.MOV", "Il cuore", "Le cavità del cuore", lista.get());
    FrmFinestraMedia& finestra = Finestra();
    ASSERT_TRUE(finestra.IsLoaded());
    EXPECT_TRUE(finestra.Visible());
    EXPECT_EQ(finestra.FinestraZEL()->TipoFinestra(), 7);
    EXPECT_EQ(finestra.FinestraZEL()->SottoTipoFinestra(), 13);
    EXPECT_EQ(finestra.Left(), 100 * Px());
    EXPECT_EQ(finestra.Width(), 400 * Px());
    EXPECT_TRUE(FinisceCon(Media().NomeFile1(), "\\Dati\\Media\\Qtvr\\CONPUNTI.MOV")) << Media().NomeFile1();
    // 81 is the code of 'Q', the type passed in as a character.
    EXPECT_EQ(Media().TipoMediaAttivo(), 81);
    EXPECT_EQ(Media().NomeFile2(), "");
    EXPECT_EQ(finestra.FinestraZEL()->TitoloBacchettone(), "Il cuore");
    EXPECT_EQ(finestra.OggettoListaCollegato(), lista.get());
    // The atlas's window keeps its caption as it is.
    EXPECT_EQ(finestra.VekTextDida()->alltext().Text().find("cavità"), std::string::npos);
    const std::int32_t stato = PulsanteDidascalia()->stato();
    EXPECT_EQ(utente.MousePointer(), forms::vbDefault);
    EXPECT_TRUE(AttesaChiusa());

    // Moved away from the place the helper asks for: if the second call closed and reopened the
    // window, it would be back at 100 pixels from the left instead of 200.
    finestra.Move(200 * Px(), 220 * Px(), 300 * Px(), 260 * Px());
    // A mark left in the second file name. The helper passes an empty second file, so a reload
    // would wipe the mark out.
    ASSERT_TRUE(Media().SetNomeFile2("non ricaricato"));
    // Only the file name is the same. The new title, the new caption and the null list must all be
    // passed over, which the checks below confirm one by one.
    MostraPanorama("CONPUNTI.MOV", "Un altro titolo", "Un'altra didascalia", nullptr);
    EXPECT_EQ(finestra.FinestraZEL()->TitoloBacchettone(), "Il cuore");
    EXPECT_EQ(Media().NomeFile2(), "non ricaricato");
    EXPECT_EQ(finestra.OggettoListaCollegato(), lista.get());
    EXPECT_EQ(finestra.Left(), 200 * Px()) << "the open window was reused where it stands";
    EXPECT_EQ(PulsanteDidascalia()->stato(), stato);
    EXPECT_EQ(utente.MousePointer(), forms::vbDefault);
    EXPECT_TRUE(AttesaChiusa());
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(MostraOggettoTest, TheStandaloneWindowIsClosedAndReopenedForThePanorama) {
    forms::Form* proprietaria = nullptr;
    EXPECT_TRUE(ApriFinestra(Finestra(), 7, -1, proprietaria, nullptr, 7, false, -1, -1, -1, -1));
    // Puts a picture in the standalone window first, so the panorama has to replace both the
    // window's sub-type and its content.
    ASSERT_EQ(Media_MostraOggettoPerCodice("M", "10101", nullptr, true), EsitoMostraMedia::Mostrato);
    MostraPanorama("CONPUNTI.MOV", "Il cuore", "");
    FrmFinestraMedia& finestra = Finestra();
    // The sub-type goes from 7 to 13 and the position is the one asked for, which together show a
    // reopened window and not a reused one.
    EXPECT_EQ(finestra.FinestraZEL()->SottoTipoFinestra(), 13);
    EXPECT_EQ(finestra.Left(), 100 * Px());
    EXPECT_EQ(finestra.Top(), 120 * Px());
    EXPECT_EQ(finestra.Height(), 360 * Px());
    EXPECT_TRUE(FinisceCon(Media().NomeFile1(), "CONPUNTI.MOV"));
    EXPECT_EQ(Media().TipoMediaAttivo(), 81);
}

TEST_F(MostraOggettoTest, OtherUsesSetTheCaptionAndItsButton) {
    // stato is 3 without a caption and 2 with one. The last row gives the caption as RTF, where
    // \'e0 is the letter à, so the control must hold the plain words and not the markup.
    const struct {
        const char* didascalia;
        std::int32_t stato;
        const char* testo;  // expected in the caption control; "" for none
    } casi[] = {
        {"", 3, ""},
        {"Una sezione del cuore", 2, "Una sezione del cuore"},
        {"{\\rtf1\\ansi Testo gi\\'e0 ricco}", 2, "Testo già ricco"},
    };
    for (const auto& c : casi) {
        // Sub-type 11 with the same file on each pass: outside the atlas's window a repeated file
        // does not keep the new caption from being set.
        MostraPanorama("CONPUNTI.MOV", "Il cuore", c.didascalia, nullptr, 11);
        FrmFinestraMedia& finestra = Finestra();
        ASSERT_TRUE(finestra.IsLoaded()) << c.didascalia;
        EXPECT_EQ(finestra.FinestraZEL()->SottoTipoFinestra(), 11);
        EXPECT_EQ(PulsanteDidascalia()->stato(), c.stato) << c.didascalia;
        // Searching for an empty string would succeed in any text, so the row without a caption is
        // checked by its button alone.
        if (*c.testo != '\0') {
            EXPECT_NE(finestra.VekTextDida()->alltext().Text().find(c.testo), std::string::npos)
                << finestra.VekTextDida()->alltext().Text();
            EXPECT_TRUE(finestra.AbilitazioneDidascalia());
        }
    }
}

TEST_F(MostraOggettoTest, AMissingFileIsShownByItsPreview) {
    ASSERT_TRUE(
        Media_MostraOggetto("81", "MANCANTE.MOV", "MANCANTE.JPG", "Perduto", "", nullptr, nullptr, 13, -1, -1, -1, -1));
    // The type went in as the decimal "81" and is 50 afterwards, because a preview is shown as a
    // picture.
    EXPECT_EQ(Media().TipoMediaAttivo(), 50);
    EXPECT_TRUE(FinisceCon(Media().NomeFile1(), "\\Bmp\\0_PreviewVisiteVirtuali.bmp")) << Media().NomeFile1();
    // Once the preview stands in for the main file, the second is looked for as a picture.
    EXPECT_TRUE(FinisceCon(Media().NomeFile2(), "\\Bmp\\0_PreviewImmagini.bmp")) << Media().NomeFile2();
    EXPECT_TRUE(utente.showings.empty());
}

}  // namespace
}  // namespace vek::test
