// Showing an article's media: what the media window is given, which window is used, the
// caption state, the structure window and the text's icons kept in step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "articles/CLemma.h"
#include "articles/FrmFinestraStruttura.h"
#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "shell/Mod2000Oggetti.h"
#include "shell/principale/PrincipaleFixture.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "VociProva.h"

namespace vek {
namespace {

using prova::FinisceCon;
using prova::Titolo;

// A medium of the test article, named after its code.
ArticleStructureEntry Medio(const std::string& codice, const std::string& tipo, const std::string& presenza,
                            std::int32_t bookmark) {
    // The prova:: qualifier is needed: it reaches the six-argument helper, which this function's
    // own name hides. The level is fixed at 2, so the media sit below the level 1 headings.
    return prova::Medio("Medio " + codice, 2, tipo, codice, presenza, bookmark);
}

// Sets up a running program with its main window and an article form whose text view has icons.
// The media window is not part of the fixture's members: it is the program's single instance,
// reached through Media().
class MostraMediaTest : public test::PrincipaleFixture {
protected:
    void SetUp() override {
        Avvia(9);
        MostraPrincipale();
        form = std::make_shared<forms::Form>("FrmArticoloProva");
        form->Move(0, 0, 400 * Tpp(), 300 * Tpp());
        form->Show();
        vista = form->Add<VekTextCtrl>("VekText");
        vista->Move(0, 0, 380 * Tpp(), 280 * Tpp());
        // The space after the last control word belongs to the RTF, so the text starts with A at
        // character 0. The letters then fall on even positions, and icon i at character 2 * i
        // stands on A, B, C or D.
        vista->SetTestoRTF("{\\rtf1\\ansi A B C D E F G H}");
        // Icons 0 to 3 at characters 0, 2, 4 and 6.
        for (std::int32_t i = 0; i < 4; ++i) vista->AddMediaBookmark(2 * i, i);
    }
    static int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

    // Media on several discs and presences, one shown twice; headings between them.
    static std::vector<ArticleStructureEntry> Struttura() {
        // The last number is the icon's number in the text, not the entry's index: 10101 has icons
        // 0 and 3, at characters 0 and 6. Of the six entries four are media.
        return {
            Titolo("Origini", 1),
            Medio("10101", "1", "NNNNNNNN9", 0),
            Titolo("Opere", 1),
            Medio("10107", "3", "1NNNNNNNN", 1),  // not on the current disc
            Medio("50501", "5", "", 2),           // no presence at all
            Medio("10101", "1", "NNNNNNNN9", 3),
        };
    }

    // Asking for the instance does not load the window; the caption test relies on this when it
    // checks that the window is not loaded yet.
    FrmFinestraMedia& Media() { return FrmFinestraMedia::Instance(); }

    std::shared_ptr<forms::Form> form;
    std::shared_ptr<VekTextCtrl> vista;
    CLemma lemma;
};

// Place 0 of the media list is an empty string and the media follow from 1, in article order.
// Headings are left out, the repeated 10101 is kept, and media from another disc or without a
// presence stay in.
TEST_F(MostraMediaTest, EmptyCodeShowsTheFirstMediumAndHandsOverEveryMediumWhateverItsDisc) {
    lemma.ImpostaTabelle(Struttura(), {});
    ASSERT_TRUE(lemma.MostraMedia(*vista, "", nullptr));
    FrmFinestraMedia& media = Media();
    EXPECT_EQ(media.ArrayDiMedia(), (std::vector<std::string>{"", "10101", "10107", "50501", "10101"}));
    EXPECT_EQ(media.IndiceArrayDeiMedia(), 4) << "the code stands twice: the window keeps the later place";
    EXPECT_EQ(media.CodiceDelMediaCorrente(), "10101");
    EXPECT_TRUE(media.Visible());
    // The owner is the form that holds the text view passed in, so the media window belongs to the
    // article it was opened from.
    EXPECT_EQ(media.Owner(), form.get());
    const MediaZEL2001& controllo = *media.MediaZEL();
    // Types are handed over as character codes: "1" becomes 49, and the blank that replaces an
    // empty sub-type is 32. The rows of the next test follow the same rule, with "3" as 51, "4" as
    // 52 and "5" as 53.
    EXPECT_EQ(controllo.TipoMediaAttivo(), 49);
    EXPECT_EQ(controllo.SottoTipoMediaAttivo(), 32) << "an empty sub-type is a blank";
    EXPECT_TRUE(FinisceCon(controllo.NomeFile1(), "\\Dati\\Media\\Immagini\\101\\10101.JPG")) << controllo.NomeFile1();
    EXPECT_EQ(controllo.NomeFile2(), "");
    EXPECT_TRUE(controllo.AutoRefresh());
    ASSERT_NE(controllo.CartaInterattivaZEL(), nullptr);
    // Without this the picture would not have arrived yet and the check after it would fail.
    driver->Pump();  // the picture is read off the interface thread
    EXPECT_EQ(controllo.CartaInterattivaZEL()->NomeFileImmagineCorrenteNonTrasparente(), controllo.NomeFile1())
        << "the control was refreshed with the file";
    EXPECT_EQ(media.FinestraZEL()->TitoloBacchettone(), RitornaNomeOggettoDaPrefissoECodice("M", "10101"));
    EXPECT_NE(media.VekTextDida()->alltext().Text().find("Una pagina miniata di un codice trecentesco del poema"),
              std::string::npos);
    EXPECT_FALSE(media.PulsanteLink()->Visible()) << "a media window of type 7 has no Link button";
    EXPECT_EQ(media.OggettoListaCollegato(), nullptr);
    EXPECT_EQ(media.PulsanteCollegato(), nullptr);
    EXPECT_EQ(Presenter().MousePointer(), forms::vbDefault);
    // Both icons of the medium were marked in turn; the last one stays red.
    EXPECT_EQ(vista->IconaSegnata(), 6);
    EXPECT_TRUE(user.showings.empty());
}

// Code 40407 is not in the article's structure and is shown all the same, so the medium's data
// does not depend on the article's list. Only type 5 with sub-type 2 counts as Flash; a video with
// the same sub-type keeps the ordinary layout.
TEST_F(MostraMediaTest, EachMediumGetsItsTypeFilesAndLayout) {
    lemma.ImpostaTabelle(Struttura(), {});
    ASSERT_TRUE(lemma.MostraMedia(*vista, "10101", nullptr));
    // The frame's minimum width, read as twips, decides the animations' width here.
    ASSERT_EQ(Media().FinestraZEL()->DimensioneOrizzontaleMinimaInPixel(), 4500);
    struct Riga {
        const char* codice;
        std::int32_t tipo, sotto_tipo;
        const char* file1;
        const char* file2;
        bool flash;
    } const righe[] = {
        {"10107", 51, 32, "\\Audio\\10107.MP3", "\\Immagini\\101\\10197.JPG", false},
        {"40407", 52, 50, "\\Filmati\\40407.MOV", "", false},  // sub-type 2 of a video is no Flash
        {"50501", 53, 50, "\\Animazioni\\50501.SWF", "", true},
    };
    for (const Riga& r : righe) {
        FrmFinestraMedia& media = Media();
        // Puts the window back to a known size before each medium, so that one row's layout cannot
        // pass for the next one's. At 15 twips a pixel these numbers are whole pixels, which
        // allows the exact comparison below.
        media.Move(300, 600, 4500, 1995);
        ASSERT_TRUE(lemma.MostraMedia(*vista, r.codice, nullptr));
        const MediaZEL2001& controllo = *media.MediaZEL();
        EXPECT_EQ(media.CodiceDelMediaCorrente(), r.codice);
        EXPECT_EQ(controllo.TipoMediaAttivo(), r.tipo) << r.codice;
        EXPECT_EQ(controllo.SottoTipoMediaAttivo(), r.sotto_tipo) << r.codice;
        EXPECT_TRUE(FinisceCon(controllo.NomeFile1(), r.file1)) << controllo.NomeFile1();
        // An empty ending would match any path, so the absence of a second file needs its own
        // exact comparison.
        if (*r.file2 == '\0') {
            EXPECT_EQ(controllo.NomeFile2(), "") << r.codice;
        } else {
            EXPECT_TRUE(FinisceCon(controllo.NomeFile2(), r.file2)) << controllo.NomeFile2();
        }
        if (r.flash) {
            // The upright shape of the animations: 4500 / 1.3 is below the minimum 4500.
            EXPECT_EQ(media.Width(), 4500);
            // The height follows from the width: 4500 * 1.3 = 5850, with one pixel of tolerance
            // for rounding.
            EXPECT_NEAR(media.Height(), 5850, 15);
            EXPECT_FALSE(controllo.MostraBarraAvanzamento());
        } else {
            EXPECT_EQ(media.Width(), 4500) << r.codice;
            EXPECT_EQ(media.Height(), 1995) << r.codice;
        }
    }
    // The media list is the article's, whatever medium is shown.
    EXPECT_EQ(Media().ArrayDiMedia().size(), 5u);
    EXPECT_TRUE(user.showings.empty());
}

// The media window is shared between articles, so an article without media has to hide what the
// previous one left open. The call still returns true: having nothing to show is not a failure.
TEST_F(MostraMediaTest, AnArticleWithoutMediaHidesTheWindowAndForgetsItsButton) {
    lemma.ImpostaTabelle(Struttura(), {});
    ASSERT_TRUE(lemma.MostraMedia(*vista, "", nullptr));
    FrmFinestraMedia& media = Media();
    ASSERT_TRUE(media.Visible());
    auto bottone = form->Add<controls::PulsanteZel2001>("PulsanteProva");
    // A linked button is set by hand so that its removal can be seen; the form keeps the button
    // itself alive.
    media.SetPulsanteCollegato(bottone.get());
    CLemma senza_media;
    senza_media.ImpostaTabelle({Titolo("Solo testo", 1), Titolo("Ancora", 2)}, {});
    ASSERT_TRUE(senza_media.MostraMedia(*vista, "", nullptr));
    EXPECT_FALSE(media.Visible());
    // Hidden but not unloaded, which is why the list and the code checked below are still there.
    EXPECT_TRUE(media.IsLoaded());
    EXPECT_EQ(media.PulsanteCollegato(), nullptr);
    // Nothing else changes: the list and the medium shown stay.
    EXPECT_EQ(media.ArrayDiMedia().size(), 5u);
    EXPECT_EQ(media.CodiceDelMediaCorrente(), "10101");
}

// The code stands in the article but has no row in the media table. Marking the icon and selecting
// the structure row work from the article's own data, so they happen even though no medium can be
// loaded.
TEST_F(MostraMediaTest, ACodeNotInTheMediaTableShowsNothingButStillMarksItsIcons) {
    auto struttura = Struttura();
    struttura.push_back(Medio("99999", "1", "NNNNNNNN9", 2));
    lemma.ImpostaTabelle(struttura, {});
    // The structure window beside the article, in the mode that selects media.
    FrmFinestraStruttura& struttura_finestra = FrmFinestraStruttura::Instance();
    struttura_finestra.Load();
    // Sub-type 2 is the mode in which MostraMedia moves the selection here; with 5, as the next
    // test shows, it would leave the tree alone.
    struttura_finestra.FinestraZEL()->SetSottoTipoFinestra(2);
    lists::TlistZEL2001& albero = *struttura_finestra.TlistZEL();
    albero.AggiungiDatoItem(1, 0, true, 0, "Origini", 0, "", 0, "");
    // The last argument is the code that the row is found by.
    albero.AggiungiDatoItem(1, 0, true, 0, "Ignoto", 2, "", 2, "99999");

    ASSERT_TRUE(lemma.MostraMedia(*vista, "99999", nullptr));
    FrmFinestraMedia& media = Media();
    EXPECT_TRUE(media.IsLoaded()) << "the media window is made ready";
    EXPECT_FALSE(media.Visible());
    EXPECT_EQ(media.ArrayDiMedia().size(), 6u);
    // No medium was shown earlier in this test, so empty values mean that the failed lookup wrote
    // nothing to the window.
    EXPECT_EQ(media.CodiceDelMediaCorrente(), "");
    EXPECT_EQ(media.MediaZEL()->NomeFile1(), "");
    // The added entry uses icon 2, which stands at character 4.
    EXPECT_EQ(vista->IconaSegnata(), 4);
    EXPECT_EQ(albero.ItemCorrente(), 2);
    EXPECT_TRUE(user.showings.empty()) << "no message of its own";
}

// The order of the two rows matters. Mode 5 comes first, while nothing is selected yet; after mode
// 2 the row would already be current, and a wrong selection in mode 5 would go unseen.
TEST_F(MostraMediaTest, StructureWindowSelectsTheMediumOnlyInItsMediaMode) {
    lemma.ImpostaTabelle(Struttura(), {});
    FrmFinestraStruttura& finestra = FrmFinestraStruttura::Instance();
    finestra.Load();
    lists::TlistZEL2001& albero = *finestra.TlistZEL();
    albero.AggiungiDatoItem(1, 0, true, 0, "Origini", 0, "", 0, "");
    albero.AggiungiDatoItem(1, 0, true, 0, "Lettura", 1, "", 1, "10107");
    const std::int32_t nessuno = albero.ItemCorrente();
    struct Riga {
        std::int32_t sottotipo;
        std::int32_t corrente;
    } const righe[] = {{5, nessuno}, {2, 2}};  // 5: as the opener puts it beside an article
    for (const Riga& r : righe) {
        finestra.FinestraZEL()->SetSottoTipoFinestra(r.sottotipo);
        ASSERT_TRUE(lemma.MostraMedia(*vista, "10107", nullptr));
        EXPECT_EQ(albero.ItemCorrente(), r.corrente) << r.sottotipo;
    }
}

TEST_F(MostraMediaTest, CaptionStateIsTheMediaWindowsOwn) {
    lemma.ImpostaTabelle(Struttura(), {});
    // The caption button decides only when the window is being opened, so the test must start with
    // it not loaded. Once it is loaded, the state kept in the window decides.
    ASSERT_FALSE(IsFinestraLoaded(&Media()));
    ASSERT_TRUE(lemma.MostraMedia(*vista, "10101", nullptr));
    FrmFinestraMedia& media = Media();
    // Opened at the media window's own rectangle.
    EXPECT_NEAR(media.Left(), gPosizioneFinestraMedia.Left, 15);
    EXPECT_NEAR(media.Top(), gPosizioneFinestraMedia.Top, 15);
    EXPECT_NEAR(media.Width(), gPosizioneFinestraMedia.Width, 15);
    EXPECT_NEAR(media.Height(), gPosizioneFinestraMedia.Height, 15);
    controls::PulsanteZel2001& didascalia = *media.FinestraZEL()->ToolbarPrincipale().Pulsante(1);
    // Opened now: the caption button as the window was configured decides.
    EXPECT_EQ(media.AbilitazioneDidascalia(), didascalia.stato() == 2);
    EXPECT_TRUE(media.AbilitazioneDidascalia());
    EXPECT_TRUE(media.VekTextDida()->Visible());
    // The reader switched the caption off: the next medium keeps it off.
    media.SetAbilitazioneDidascalia(false);
    ASSERT_TRUE(lemma.MostraMedia(*vista, "10107", nullptr));
    EXPECT_FALSE(media.AbilitazioneDidascalia());
    EXPECT_FALSE(media.VekTextDida()->Visible());
    EXPECT_EQ(didascalia.stato(), 0);
}

// The third argument chooses the window that receives the medium; with nullptr it is the default
// instance. An embedded window gets its list, code and file, but not the steps that belong to
// opening it: owner, showing and caption state.
TEST_F(MostraMediaTest, ThePathsWindowsOwnMediaWindowIsFilledButNotShownByIt) {
    lemma.ImpostaTabelle(Struttura(), {});
    FrmFinestraPercorsi& percorsi = FrmFinestraPercorsi::Instance();
    ASSERT_TRUE(percorsi.ApriFrmSottoFinestraMedia());
    FrmFinestraMedia& incorporata = *percorsi.FrmSottoFinestraMedia();
    ASSERT_NE(&incorporata, &Media());
    ASSERT_EQ(incorporata.FinestraZEL()->SottoTipoFinestra(), 21);
    // Off is the telling value: opening the default window turned the caption on in the test
    // above, so an unwanted reset would show.
    incorporata.SetAbilitazioneDidascalia(false);
    ASSERT_TRUE(lemma.MostraMedia(*vista, "10107", &incorporata));
    EXPECT_EQ(incorporata.CodiceDelMediaCorrente(), "10107");
    EXPECT_EQ(incorporata.MediaZEL()->TipoMediaAttivo(), 51);
    EXPECT_EQ(incorporata.ArrayDiMedia().size(), 5u);
    EXPECT_FALSE(incorporata.AbilitazioneDidascalia()) << "its caption state is left alone";
    EXPECT_NE(incorporata.Owner(), form.get()) << "not shown modeless over the article";
    // The default media window is made ready, hidden, and given nothing.
    EXPECT_TRUE(Media().IsLoaded());
    EXPECT_FALSE(Media().Visible());
    // Not even the empty string at place 0 is there, so the list was never handed to this window.
    EXPECT_TRUE(Media().ArrayDiMedia().empty());
    EXPECT_EQ(Media().CodiceDelMediaCorrente(), "");
}

}  // namespace
}  // namespace vek
