// Showing a medium by its code in the shared media window: what the window and its media
// control are given, an unknown code that changes nothing, a refused disc, a missing
// catalogue row, the Flash layout and the previews of missing files.
#include <gtest/gtest.h>

#include <string>

#include "MediaFixture.h"
#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModMedia.h"
#include "platform/forms/Constants.h"
#include "shell/FrmPrincipale.h"
#include "shell/ListaCollegamenti.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "shell/Mod2000Oggetti.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek::test {
namespace {

// The window under test is one shared instance, so what one call leaves in it is still there for
// the next call of the same test.
class MostraPerCodiceTest : public MediaFixture {
protected:
    static FrmFinestraMedia& Finestra() { return FrmFinestraMedia::Instance(); }
    static MediaZEL2001& Media() { return *Finestra().MediaZEL(); }
    // The shared window as the environment opener leaves it before the medium is shown.
    static void ApriComeAmbiente() {
        // The window is opened without an owner. The showing call sets it afterwards, which the
        // first test checks with the main window.
        forms::Form* proprietaria = nullptr;
        // The first 7 is the window type and the second the sub-type, read back as TipoFinestra
        // and SottoTipoFinestra. The false opens the window without showing it, so a test that
        // finds it visible knows that the showing call did it.
        EXPECT_TRUE(ApriFinestra(Finestra(), 7, -1, proprietaria, nullptr, 7, false, gPosizioneFinestraMedia.Left,
                                 gPosizioneFinestraMedia.Top, gPosizioneFinestraMedia.Width,
                                 gPosizioneFinestraMedia.Height));
    }
    // Through the environment's road: the step of the reader's way follows the result.
    static bool VaiA(const std::string& codice) {
        return AMBIENTE_AmbienteVaiA(2, codice, true, -99, nullptr, "", "M", "") == EsitoPosizionamento::Posizionato;
    }
};

TEST_F(MostraPerCodiceTest, APictureIsShownWithItsCaptionTitleAndLink) {
    Avvia(9);
    ApriComeAmbiente();
    FrmPrincipale& principale = FrmPrincipale::Instance();
    ASSERT_EQ(Media_MostraOggettoPerCodice("M", "10101", &principale, true), EsitoMostraMedia::Mostrato);
    FrmFinestraMedia& finestra = Finestra();
    EXPECT_TRUE(finestra.Visible());
    EXPECT_EQ(finestra.Owner(), &principale);
    const MediaZEL2001& media = Media();
    // The control holds types as character codes, so 49 is type '1', and 32 below is the blank put
    // in place of an empty sub-type.
    EXPECT_EQ(media.TipoMediaAttivo(), 49);
    EXPECT_EQ(media.SottoTipoMediaAttivo(), 32) << "an empty sub-type is a blank";
    EXPECT_TRUE(FinisceCon(media.NomeFile1(), "\\Dati\\Media\\Immagini\\101\\10101.JPG")) << media.NomeFile1();
    EXPECT_EQ(media.NomeFile2(), "");
    EXPECT_TRUE(media.AutoRefresh());
    EXPECT_TRUE(media.AutoPlay());
    EXPECT_TRUE(media.MostraBarraAvanzamento());
    // The title is compared with what the catalogue lookup answers, so the check follows the
    // sample's data instead of repeating it.
    EXPECT_EQ(finestra.FinestraZEL()->TitoloBacchettone(), RitornaNomeOggettoDaPrefissoECodice("M", "10101"));
    EXPECT_NE(finestra.VekTextDida()->alltext().Text().find("Una pagina miniata di un codice trecentesco del poema"),
              std::string::npos);
    EXPECT_EQ(finestra.IndiceArrayDeiMedia(), 1);
    EXPECT_EQ(finestra.CodiceDelMediaCorrente(), "10101");
    EXPECT_EQ(finestra.OggettoListaCollegato(), nullptr);
    EXPECT_TRUE(finestra.AbilitazioneDidascalia());
    // Guards the sample itself: if nothing were linked to this picture, the check of the Link
    // button after it would fail for the wrong reason.
    ASSERT_TRUE(IsListaCollegamentiUtile("M", "10101", 0)) << "an article shows it";
    EXPECT_TRUE(finestra.PulsanteLink()->Visible());
    EXPECT_EQ(utente.MousePointer(), forms::vbDefault);
    EXPECT_TRUE(utente.showings.empty());

    // The caption flag is the caller's; a medium nothing relates to has no Link.
    AggiungiMedio("99101", "1", "", "");
    AggiungiOggetto("M", "99101", "Senza relazioni", "NNNNNNNN9");
    // The same window is reused with the caption flag turned off, so both the flag and the Link
    // button have to change from the state the first picture left.
    ASSERT_EQ(Media_MostraOggettoPerCodice("M", "99101", nullptr, false), EsitoMostraMedia::Mostrato);
    EXPECT_FALSE(finestra.AbilitazioneDidascalia());
    EXPECT_FALSE(finestra.PulsanteLink()->Visible());
    EXPECT_EQ(finestra.CodiceDelMediaCorrente(), "99101");
    EXPECT_EQ(finestra.FinestraZEL()->TitoloBacchettone(), "Senza relazioni");
}

TEST_F(MostraPerCodiceTest, AWindowNotYetLoadedIsSetUpAsTheStandaloneWindowByItsFirstUse) {
    Avvia(9);
    // Asking for the instance must not load the window; if it were loaded here, the setup checked
    // below could come from somewhere else.
    ASSERT_FALSE(Finestra().IsLoaded());
    // ApriComeAmbiente is left out on purpose: the showing call has to open the window itself,
    // with type and sub-type 7 and the stored position.
    ASSERT_EQ(Media_MostraOggettoPerCodice("M", "10101", nullptr, true), EsitoMostraMedia::Mostrato);
    ASSERT_TRUE(Finestra().IsLoaded());
    EXPECT_TRUE(Finestra().Visible());
    EXPECT_EQ(Finestra().FinestraZEL()->TipoFinestra(), 7);
    EXPECT_EQ(Finestra().FinestraZEL()->SottoTipoFinestra(), 7);
    EXPECT_EQ(Finestra().Left(), gPosizioneFinestraMedia.Left);
    EXPECT_TRUE(FinisceCon(Media().NomeFile1(), "\\10101.JPG")) << Media().NomeFile1();
    EXPECT_TRUE(Finestra().PulsanteLink()->Visible());
    EXPECT_EQ(utente.MousePointer(), forms::vbDefault);
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(MostraPerCodiceTest, AnUnknownCodeTouchesNothingAndIsNoStep) {
    Avvia(9);
    ApriComeAmbiente();
    ASSERT_TRUE(VaiA("10101"));
    // Avvia empties the history, so the one step counted here is that of 10101 and serves as the
    // baseline for the later check.
    ASSERT_EQ(gIndiceHistoryMassimo, 1);
    const std::string file = Media().NomeFile1();
    utente.SetMousePointer(forms::vbArrow);
    // Reset after the pointer is set, not before, because SetMousePointer is itself counted.
    utente.cambi_puntatore = 0;
    // The caption flag is passed as false while the shown medium has it on; finding it still on
    // below proves that the call returned before it wrote to the window.
    EXPECT_EQ(Media_MostraOggettoPerCodice("M", "99999", nullptr, false), EsitoMostraMedia::NonTrovato);
    // The environment's road still answers true here, so only the unchanged history tells that no
    // step was made.
    EXPECT_TRUE(VaiA("99999"));
    EXPECT_EQ(utente.cambi_puntatore, 0) << "the pointer never changed";
    EXPECT_EQ(gIndiceHistoryMassimo, 1) << "no step for a medium that does not exist";
    EXPECT_EQ(Media().NomeFile1(), file);
    EXPECT_EQ(Finestra().CodiceDelMediaCorrente(), "10101");
    EXPECT_TRUE(Finestra().AbilitazioneDidascalia());
    EXPECT_TRUE(Finestra().Visible());
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(MostraPerCodiceTest, ARefusedDiscUnloadsTheWindowAndIsNoStep) {
    Avvia(1);
    ApriComeAmbiente();
    // On disc 1: shown (its file is missing there: the preview stands in).
    ASSERT_TRUE(VaiA("10108"));
    ASSERT_TRUE(Finestra().IsLoaded());
    ASSERT_EQ(gIndiceHistoryMassimo, 1);
    // On disc 8 only: the change is asked for and refused.
    RispostaCambioCD(false);
    EXPECT_EQ(Media_MostraOggettoPerCodice("M", "80809", nullptr, true), EsitoMostraMedia::Rifiutato);
    EXPECT_EQ(richieste_cambio_cd, 1);
    EXPECT_FALSE(Finestra().IsLoaded());
    EXPECT_EQ(utente.MousePointer(), forms::vbDefault);
    // The refusal unloaded the window, so it is opened again to give the environment's road the
    // same starting point.
    ApriComeAmbiente();
    EXPECT_TRUE(VaiA("80809"));
    // The question is put again for the second attempt: an earlier refusal is not remembered.
    EXPECT_EQ(richieste_cambio_cd, 2);
    EXPECT_FALSE(Finestra().IsLoaded());
    // The one step is still that of 10108; neither refused attempt added another.
    EXPECT_EQ(gIndiceHistoryMassimo, 1);
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(MostraPerCodiceTest, AMissingCatalogueRowIsReportedAndShowsNothing) {
    Avvia(9);
    ApriComeAmbiente();
    // Only the media row is added. The code is therefore found, and the call fails later, when it
    // needs the catalogue row for the same code.
    AggiungiMedio("99102", "1", "", "Fuori catalogo");
    // The answer has to be scripted before the call, since the message is raised and answered
    // inside it.
    utente.Answer(vbIgnore);
    EXPECT_EQ(Media_MostraOggettoPerCodice("M", "99102", nullptr, true), EsitoMostraMedia::Rifiutato);
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_NE(utente.showings[0].richiesta.messaggio.find("Media_MostraOggettoPerCodice"), std::string::npos)
        << utente.showings[0].richiesta.messaggio;
    EXPECT_NE(utente.showings[0].richiesta.messaggio.find("3021"), std::string::npos);
    // An error ends like a refused disc: the window is unloaded and the pointer is back to its
    // default.
    EXPECT_FALSE(Finestra().IsLoaded());
    EXPECT_EQ(utente.MousePointer(), forms::vbDefault);
}

TEST_F(MostraPerCodiceTest, ARowWithoutTypeIsReportedOnceAndRefused) {
    Avvia(9);
    AggiungiMedio("99103", "", "", "Tipo vuoto");
    AggiungiMedioSenzaTipo("99104");
    // The first code has an empty string as its type and the second a Null; both must take the
    // same path.
    for (const char* codice : {"99103", "99104"}) {
        SCOPED_TRACE(codice);
        // With the catalogue row in place, the missing type is the only ground left for the
        // refusal.
        AggiungiOggetto("M", codice, "Senza tipo", "NNNNNNNN9");
        ApriComeAmbiente();
        ASSERT_TRUE(VaiA("10101"));
        // Taken on each pass, after 10101 has been shown, so steps made by an earlier pass do not
        // disturb the comparison.
        const int passi = gIndiceHistoryMassimo;
        // Cleared on each pass so that the counts below start from zero: one message after the
        // direct call, two after the environment's road.
        utente.showings.clear();
        utente.Answer(vbIgnore);
        EXPECT_EQ(Media_MostraOggettoPerCodice("M", codice, nullptr, true), EsitoMostraMedia::Rifiutato);
        ASSERT_EQ(utente.showings.size(), 1u);
        EXPECT_NE(utente.showings[0].richiesta.messaggio.find("Media_MostraOggettoPerCodice"), std::string::npos)
            << utente.showings[0].richiesta.messaggio;
        EXPECT_FALSE(Finestra().IsLoaded()) << "refused as a disc that was not brought";
        EXPECT_EQ(utente.MousePointer(), forms::vbDefault);
        // Through the environment's road: no step of the reader's way either.
        ApriComeAmbiente();
        utente.Answer(vbIgnore);
        // The result is ignored because it can be true for a medium that was not shown; the
        // history and the message count are what is checked.
        VaiA(codice);
        EXPECT_EQ(gIndiceHistoryMassimo, passi);
        EXPECT_EQ(utente.showings.size(), 2u);
    }
}

TEST_F(MostraPerCodiceTest, MissingFilesAreShownByTheirPreviews) {
    Avvia(9);
    ApriComeAmbiente();
    // tipo is the type left after the fallback, as a character code. When the main file is missing
    // it becomes 50, that is '2', whatever the row's type was; when only the second file is
    // missing, as for 70710, it stays 57, that is '9'.
    const struct {
        const char* codice;
        std::int32_t tipo, sotto_tipo;
        const char* file1;
        const char* file2;
    } casi[] = {
        {"10108", 50, 32, "\\Bmp\\0_PreviewImmagini.bmp", ""},
        // The sound's file is missing: its picture is looked for as a picture's.
        {"70709", 50, 32, "\\Bmp\\0_PreviewAudio.bmp", "\\Immagini\\707\\70799.JPG"},
        // The supporting picture is missing: the sound keeps its type.
        {"70710", 57, 32, "\\Audio\\70710.MP3", "\\Bmp\\0_PreviewAudio.bmp"},
        // A sound without a picture of its own has none.
        {"80810", 51, 32, "\\Audio\\80810.MP3", ""},
        {"40420", 50, 32, "\\Bmp\\0_PreviewTabelleClimatiche.bmp", ""},
        {"40421", 50, 32, "\\Bmp\\0_PreviewTabelleEconomiche.bmp", ""},
        {"80809", 56, 32, "\\Immagini\\808\\80809.JPG", ""},
        {"50509", 53, 32, "\\Filmati\\50509.AVI", ""},
        // A virtual visit is found where the panoramas lie.
        {"50510", 81, 32, "\\Qtvr\\50510.MOV", ""},
    };
    // The cases share one window and their order matters: 80810 has no second file and follows
    // 70710, which has one, so a second file left over from the medium before would be caught.
    for (const auto& c : casi) {
        ASSERT_EQ(Media_MostraOggettoPerCodice("M", c.codice, nullptr, true), EsitoMostraMedia::Mostrato) << c.codice;
        const MediaZEL2001& media = Media();
        EXPECT_EQ(media.TipoMediaAttivo(), c.tipo) << c.codice;
        EXPECT_EQ(media.SottoTipoMediaAttivo(), c.sotto_tipo) << c.codice;
        EXPECT_TRUE(FinisceCon(media.NomeFile1(), c.file1)) << c.codice << ": " << media.NomeFile1();
        // An empty expected name needs its own comparison, because FinisceCon accepts any text
        // when the ending is empty.
        if (*c.file2 == '\0') {
            EXPECT_EQ(media.NomeFile2(), "") << c.codice;
        } else {
            EXPECT_TRUE(FinisceCon(media.NomeFile2(), c.file2)) << c.codice << ": " << media.NomeFile2();
        }
    }
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(MostraPerCodiceTest, OnlyAFlashAnimationReshapesTheWindow) {
    Avvia(9);
    ApriComeAmbiente();
    FrmFinestraMedia& finestra = Finestra();
    // The minimum is read from the window's frame rather than written here, since the expected
    // Flash size depends on whichever is larger, it or 2308.
    const std::int32_t minimo = finestra.FinestraZEL()->DimensioneOrizzontaleMinimaInPixel();
    const struct {
        const char* codice;
        bool flash;
    } casi[] = {{"50509", false}, {"40407", false}, {"50501", true}};
    for (const auto& c : casi) {
        // The size is set again before each case, so a change can only come from the medium shown
        // after it.
        finestra.Move(600, 900, 6000, 2000);
        // Read back after the move instead of assuming 6000 and 2000, in case the window adjusts
        // what it was asked for.
        const std::int32_t w = finestra.Width();
        const std::int32_t h = finestra.Height();
        ASSERT_EQ(Media_MostraOggettoPerCodice("M", c.codice, nullptr, true), EsitoMostraMedia::Mostrato) << c.codice;
        if (c.flash) {
            // The upright shape: the frame's minimum width wins over 3000 / 1.3.
            EXPECT_NEAR(finestra.Width(), std::max(2308, minimo), 15) << c.codice;
            EXPECT_NEAR(finestra.Height(), std::max(2308, minimo) * 13 / 10, 15) << c.codice;
            EXPECT_FALSE(Media().MostraBarraAvanzamento()) << c.codice;
        } else {
            EXPECT_EQ(finestra.Width(), w) << c.codice;
            EXPECT_EQ(finestra.Height(), h) << c.codice;
            EXPECT_TRUE(Media().MostraBarraAvanzamento()) << c.codice;
        }
    }
}

}  // namespace
}  // namespace vek::test
