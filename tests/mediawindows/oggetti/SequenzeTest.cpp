// Media sequences: a list of codes handed to a media window (or the window hidden when
// there is none), and one medium of a sequence shown in the window given, with the sound
// preview under a sound without a picture of its own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModOggetti.h"
#include "platform/forms/Constants.h"
#include "shell/FrmPrincipale.h"
#include "shell/Mod2000Oggetti.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek::test {
namespace {

class SequenzeTest : public MediaFixture {
protected:
    void SetUp() override { Avvia(9); }
    // A media window of sub-type `sotto_tipo`, as a host opens it.
    static std::shared_ptr<FrmFinestraMedia> Finestra(std::int32_t sotto_tipo, bool mostra = true) {
        auto finestra = std::make_shared<FrmFinestraMedia>();
        forms::Form* proprietaria = nullptr;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(ApriFinestra(*finestra, 7, -1, proprietaria, nullptr, sotto_tipo, mostra, -1, -1, -1, -1));
        return finestra;
    }
};

TEST_F(SequenzeTest, NoCodesHideTheWindowAndForgetItsButton) {
    auto host = std::make_shared<forms::Form>("FrmOspite");
    host->Show();
    auto pulsante = host->Add<controls::PulsanteZel2001>("PulsanteMedia");
    // No list at all and an empty list are two different inputs that must end the same way.
    const std::optional<std::vector<std::string>> casi[] = {std::nullopt, std::vector<std::string>{}};
    for (const auto& codici : casi) {
        auto finestra = Finestra(21);
        // The button is linked and confirmed first, so the null pointer found afterwards is the
        // work of the call and not the initial state.
        finestra->SetPulsanteCollegato(pulsante.get());
        ASSERT_EQ(finestra->PulsanteCollegato(), pulsante.get());
        ASSERT_TRUE(OGGETTI_MostraOggetti(codici, *finestra));
        EXPECT_FALSE(finestra->Visible());
        EXPECT_TRUE(finestra->IsLoaded()) << "hidden, not unloaded";
        EXPECT_EQ(finestra->PulsanteCollegato(), nullptr);
    }
    // The counterpart: with codes to show, the window keeps the whole list in the order given.
    auto finestra = Finestra(21);
    const std::vector<std::string> tre{"10101", "10102", "10103"};
    ASSERT_TRUE(OGGETTI_MostraOggetti(tre, *finestra));
    EXPECT_EQ(finestra->ArrayDiMedia(), tre);
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(SequenzeTest, EachMediumOfASequenceGetsItsTypeAndFiles) {
    // Of the sounds without a picture, only type 51, that is '3', gets the sound preview as its
    // second file; 57 ('9') and 66 ('B') get none. A picture that is named but missing, as for
    // 70710, is replaced by the preview even for type 57.
    const struct {
        const char* codice;
        std::int32_t tipo;
        const char* file1;
        const char* file2;
    } casi[] = {
        {"80810", 51, "\\Audio\\80810.MP3", "\\Bmp\\0_PreviewAudio.bmp"},  // the sound over its preview
        // Sounds of the two other sound types without a picture of their own.
        {"70711", 57, "\\Audio\\70711.MP3", ""},
        {"70712", 66, "\\Audio\\70712.MP3", ""},
        {"10107", 51, "\\Audio\\10107.MP3", "\\Immagini\\101\\10197.JPG"},
        {"70704", 66, "\\Audio\\70704.MP3", "\\Immagini\\707\\70794.BMP"},
        {"70710", 57, "\\Audio\\70710.MP3", "\\Bmp\\0_PreviewAudio.bmp"},  // its picture is missing
        {"70709", 50, "\\Bmp\\0_PreviewAudio.bmp", "\\Immagini\\707\\70799.JPG"},
        {"10108", 50, "\\Bmp\\0_PreviewImmagini.bmp", ""},
        {"40420", 50, "\\Bmp\\0_PreviewTabelleClimatiche.bmp", ""},
        {"50509", 53, "\\Filmati\\50509.AVI", ""},
    };
    auto finestra = Finestra(8);
    auto lista = std::make_shared<forms::Control>("ListaZEL");
    // The list and the play setting are given values the sequence must not touch. In the shared
    // window, showing by code leaves no linked list and AutoPlay on, so a mix-up of the two roads
    // would show here.
    finestra->SetOggettoListaCollegato(lista.get());
    finestra->MediaZEL()->SetAutoPlay(false);
    for (const auto& c : casi) {
        ASSERT_EQ(OGGETTI_MostraOggetto("M", c.codice, *finestra), EsitoMostraMedia::Mostrato);
        const MediaZEL2001& media = *finestra->MediaZEL();
        EXPECT_EQ(media.TipoMediaAttivo(), c.tipo) << c.codice;
        EXPECT_TRUE(FinisceCon(media.NomeFile1(), c.file1)) << c.codice << ": " << media.NomeFile1();
        // 70711 and 70712 come after a medium with a second file in the same window, so the empty
        // name also proves that the old one is removed.
        if (*c.file2 == '\0') {
            EXPECT_EQ(media.NomeFile2(), "") << c.codice;
        } else {
            EXPECT_TRUE(FinisceCon(media.NomeFile2(), c.file2)) << c.codice << ": " << media.NomeFile2();
        }
        EXPECT_EQ(finestra->CodiceDelMediaCorrente(), c.codice);
        // Compared with the catalogue's own answer for the same key, so the title must change with
        // each medium.
        EXPECT_EQ(finestra->FinestraZEL()->TitoloBacchettone(), RitornaNomeOggettoDaPrefissoECodice("M", c.codice));
        EXPECT_TRUE(finestra->Visible());
        // A sequence leaves the linked list and the player's own play setting alone.
        EXPECT_EQ(finestra->OggettoListaCollegato(), lista.get()) << c.codice;
        EXPECT_FALSE(media.AutoPlay()) << c.codice;
        EXPECT_TRUE(media.AutoRefresh()) << c.codice;
    }
    EXPECT_EQ(utente.MousePointer(), forms::vbDefault);
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(SequenzeTest, AnUnknownCodeKeepsTheMediumShown) {
    auto finestra = Finestra(21);
    ASSERT_EQ(OGGETTI_MostraOggetto("M", "10101", *finestra), EsitoMostraMedia::Mostrato);
    const std::string file = finestra->MediaZEL()->NomeFile1();
    // Showing the first medium may change the pointer, so the count starts only now; the failed
    // lookups must then leave it at zero.
    utente.cambi_puntatore = 0;
    EXPECT_EQ(OGGETTI_MostraOggetto("M", "99999", *finestra), EsitoMostraMedia::NonTrovato);
    // The prefix given is the key's.
    EXPECT_EQ(OGGETTI_MostraOggetto("X", "10101", *finestra), EsitoMostraMedia::NonTrovato);
    EXPECT_EQ(finestra->MediaZEL()->NomeFile1(), file);
    EXPECT_EQ(finestra->CodiceDelMediaCorrente(), "10101");
    EXPECT_EQ(utente.cambi_puntatore, 0);
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(SequenzeTest, ARowWithoutTypeIsReportedOnceAndKeepsTheMediumShown) {
    // An empty type and a Null one, as two separate rows: either must be refused before anything
    // in the window is changed.
    AggiungiMedio("99103", "", "", "Tipo vuoto");
    AggiungiMedioSenzaTipo("99104");
    auto finestra = Finestra(21);
    // A good medium goes first, so there is a file, a code and a visible window that the refusals
    // could spoil.
    ASSERT_EQ(OGGETTI_MostraOggetto("M", "10101", *finestra), EsitoMostraMedia::Mostrato);
    const std::string file = finestra->MediaZEL()->NomeFile1();
    for (const char* codice : {"99103", "99104"}) {
        SCOPED_TRACE(codice);
        // Messages and pointer changes are counted for each row on its own, and the answer has to
        // be ready before the call raises its message.
        utente.showings.clear();
        utente.cambi_puntatore = 0;
        utente.Answer(vbIgnore);
        EXPECT_EQ(OGGETTI_MostraOggetto("M", codice, *finestra), EsitoMostraMedia::Rifiutato);
        ASSERT_EQ(utente.showings.size(), 1u);
        EXPECT_NE(utente.showings[0].richiesta.messaggio.find("OGGETTI_MostraOggetto"), std::string::npos)
            << utente.showings[0].richiesta.messaggio;
        EXPECT_EQ(finestra->MediaZEL()->NomeFile1(), file);
        EXPECT_EQ(finestra->CodiceDelMediaCorrente(), "10101");
        // Here a refusal leaves the window open with its medium, whereas the shared window is
        // unloaded in the same situation.
        EXPECT_TRUE(finestra->Visible());
        EXPECT_EQ(utente.cambi_puntatore, 0);
    }
    // An unknown code is still told apart from a refused one after two reported failures.
    EXPECT_EQ(OGGETTI_MostraOggetto("M", "99999", *finestra), EsitoMostraMedia::NonTrovato);
}

TEST_F(SequenzeTest, AWindowNotLoadedOpensAsTheStandaloneMediaWindow) {
    // The window exists but is not loaded; the call has to load it, with type and sub-type 7 and
    // the stored media position, before it can show the medium.
    auto finestra = std::make_shared<FrmFinestraMedia>();
    ASSERT_EQ(OGGETTI_MostraOggetto("M", "10102", *finestra), EsitoMostraMedia::Mostrato);
    ASSERT_TRUE(finestra->IsLoaded());
    EXPECT_TRUE(finestra->Visible());
    EXPECT_EQ(finestra->FinestraZEL()->TipoFinestra(), 7);
    EXPECT_EQ(finestra->FinestraZEL()->SottoTipoFinestra(), 7);
    EXPECT_EQ(finestra->Left(), gPosizioneFinestraMedia.Left);
    EXPECT_EQ(finestra->Top(), gPosizioneFinestraMedia.Top);
    EXPECT_EQ(finestra->Width(), gPosizioneFinestraMedia.Width);
    EXPECT_TRUE(FinisceCon(finestra->MediaZEL()->NomeFile1(), "\\Immagini\\101\\10102.JPG"));
    EXPECT_NE(finestra->VekTextDida()->alltext().Text().find("Ritratto immaginario del poeta"), std::string::npos);
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(SequenzeTest, AFlashAnimationInAStandaloneWindowTakesTheUprightShape) {
    // Sub-type 7 is the standalone window. It is opened without being shown and then given a wide
    // shape, so the upright one must come from the medium.
    auto finestra = Finestra(7, false);
    finestra->Move(600, 900, 6000, 2000);
    const std::int32_t minimo = finestra->FinestraZEL()->DimensioneOrizzontaleMinimaInPixel();
    ASSERT_EQ(OGGETTI_MostraOggetto("M", "50501", *finestra), EsitoMostraMedia::Mostrato);
    // With a minimum below 2308 the window becomes 2308 wide and 2308 * 13 / 10 = 3000 high; a
    // larger minimum replaces 2308 in both figures, which keeps the proportion.
    EXPECT_NEAR(finestra->Width(), std::max(2308, minimo), 15);
    EXPECT_NEAR(finestra->Height(), std::max(2308, minimo) * 13 / 10, 15);
    EXPECT_TRUE(FinisceCon(finestra->MediaZEL()->NomeFile1(), "\\Animazioni\\50501.SWF"));
    // In the libraries' window only the bar changes.
    auto libreria = Finestra(8);
    libreria->Move(600, 900, 6000, 2010);
    // Taken after the move, so the comparison holds even if the window did not accept the exact
    // size.
    const std::int32_t w = libreria->Width();
    const std::int32_t h = libreria->Height();
    ASSERT_EQ(OGGETTI_MostraOggetto("M", "50501", *libreria), EsitoMostraMedia::Mostrato);
    EXPECT_EQ(libreria->Width(), w);
    EXPECT_EQ(libreria->Height(), h);
    // The progress bar is on here after a Flash animation, while the shared standalone window ends
    // up with it off for the same code.
    EXPECT_TRUE(libreria->MediaZEL()->MostraBarraAvanzamento());
}

}  // namespace
}  // namespace vek::test
