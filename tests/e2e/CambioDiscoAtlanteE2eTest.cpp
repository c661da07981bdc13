// A disc change while an atlas is open, the whole program headless on a private copy of the
// sample edition. The art atlas has its pages on disc 3 and their texts on disc 2: opened on
// disc 3 its first page asks for disc 2, and the question offers the atlas itself for
// closing, and the text opens as an article. Then every atlas, opened on its own disc,
// while another disc is asked for.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "ProgrammaSuDisco.h"
#include "HeadlessDriver.h"
#include "articles/CLemma.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "atlases/FrmAtlanteStandard.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/FrmMessaggio.h"
#include "common/MessagePresenter.h"
#include "controls/ToolbarZel2001.h"
#include "controls/ZELMenu2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/FrmAtlanteGeografico.h"
#include "platform/forms/Application.h"
#include "platform/registry/Registry.h"
#include "platform/richtext/RichTextEngine.h"
#include "platform/system/Drives.h"
#include "shell/FrmPrincipale.h"
#include "startup/AvvioProgramma.h"
#include "startup/CCDRom.h"
#include "startup/CambioCD.h"
#include "startup/CfgDatabase.h"
#include "startup/FrmInsCD.h"
#include "startup/IstanzaUnica.h"
#include "shell/ModHistoryZEL.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

constexpr const char* kDomandaAtlante =
    "Per visualizzare l'ambiente richiesto è necessario inserire un altro CD e chiudere l'ambiente "
    "visualizzato: \r\n\"Atlante\"\r\n\r\nSi desidera proseguire?";

class CambioDiscoAtlanteE2eTest : public test::ProgrammaSuDisco {};

// Yes closes the atlas whose page is loading its text: the text is not loaded into the
// view of the closed atlas; the disc comes, and the text opens as an article of its own,
// the one step the way gains.
TEST_F(CambioDiscoAtlanteE2eTest, TheArtAtlasClosedForTheDiscItsTextAsksForAndTheTextOpensAsAnArticle) {
    AvviaSulDisco(3);
    SetAttesaTraScansioni([&] { DriveD(2); });  // the user puts disc 2 in
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    user.Answer(vbYes);
    const int passi = gIndiceHistoryMassimo;
    ClickMenuCentrale(0);  // the art atlas, on disc 3
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("cambio-disco-atlante-arte-chiuso");
    EXPECT_EQ(Messaggi(), std::vector<std::string>{kDomandaAtlante});
    EXPECT_EQ(gNumeroCDCorrente, 2);
    EXPECT_FALSE(Caricata("FrmSfondoAtlanti"));
    EXPECT_FALSE(Caricata("FrmAtlanteStandard")) << "not loaded again after it closed";
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    ASSERT_TRUE(lemma.IsLoaded());
    EXPECT_TRUE(lemma.Visible());
    EXPECT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), "301201000000000") << "the first page's text";
    EXPECT_EQ(CorniceDi(lemma).SottoTipoFinestra(), kFinestraLemma);
    ASSERT_EQ(gIndiceHistoryMassimo, passi + 1);
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].Codice, "301201000000000");
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].NumeroCD, 2);
    // The program goes on: the same road on disc 2 asks nothing.
    ClickMenuCentrale(2);
    driver.AdvanceClock(500);
}

// No keeps the atlas, which was on the screen, titled, when the question came; it asks once
// and its page is left whole, the text pane empty.
TEST_F(CambioDiscoAtlanteE2eTest, NoKeepsTheArtAtlasWholeAndAsksOnce) {
    AvviaSulDisco(3);
    SetMessagePresenter(nullptr);  // the program's own box, answered on the screen
    int domande = 0;
    driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
        auto* box = dynamic_cast<FrmMessaggio*>(&modal);
        ASSERT_NE(box, nullptr);
        ++domande;
        EXPECT_EQ(box->Messaggio(), kDomandaAtlante);
        FrmAtlanteStandard& a = FrmAtlanteStandard::Instance();
        EXPECT_TRUE(a.IsLoaded() && a.Visible());
        EXPECT_EQ(a.Left(), 0) << "the atlas is on the screen";
        EXPECT_EQ(CorniceDi(a).TitoloFinestra(), "Atlante dell'Arte");
        d.App().PaintNow();
        d.SaveScreenshotNamed("cambio-disco-atlante-arte-domanda");
        d.Click(*box->ToolbarZel().Pulsante(2));  // "No"
    });
    ClickMenuCentrale(0);
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("cambio-disco-atlante-arte-no");
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(gNumeroCDCorrente, 3);
    FrmAtlanteStandard& a = FrmAtlanteStandard::Instance();
    ASSERT_TRUE(a.IsLoaded());
    EXPECT_TRUE(a.Visible());
    EXPECT_EQ(a.TlistZEL()->ItemDataNumerico(a.TlistZEL()->ItemCorrente()), 1);
    ASSERT_NE(a.VekText(), nullptr);
    EXPECT_TRUE(a.VekText()->Visible()) << "no hole where the page's text goes";
    EXPECT_EQ(a.VekText()->alltext().Text(), "");
}

// Each atlas, opened from the round menu of its own disc, while another disc is asked for:
// the question names it, Yes closes it with the windows it opened, and the disc changes.
struct AtlanteSulDisco {
    int disco;
    int voce;  // of the round menu
    const char* finestra;
    const char* nome;  // in the question
    int altro_disco;
};
std::ostream& operator<<(std::ostream& out, const AtlanteSulDisco& a) {
    return out << a.finestra << " on disc " << a.disco;
}

class CambioDiscoConAtlanteApertoTest : public CambioDiscoAtlanteE2eTest,
                                        public ::testing::WithParamInterface<AtlanteSulDisco> {};

TEST_P(CambioDiscoConAtlanteApertoTest, YesClosesTheAtlasAndItsIndex) {
    const AtlanteSulDisco& p = GetParam();
    AvviaSulDisco(p.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    ClickMenuCentrale(p.voce);
    driver.AdvanceClock(1000);
    ASSERT_TRUE(Caricata(p.finestra));
    user.showings.clear();

    DriveD(p.altro_disco);
    user.Answer(vbYes);
    EXPECT_TRUE(CambioCDGlobale({p.altro_disco}, true));
    driver.AdvanceClock(500);
    driver.SaveScreenshotNamed(std::string("cambio-disco-con-") + p.finestra);
    EXPECT_EQ(gNumeroCDCorrente, p.altro_disco);
    EXPECT_FALSE(Caricata(p.finestra));
    EXPECT_FALSE(gFrmStrutturaAtlanti && gFrmStrutturaAtlanti->IsLoaded()) << "the atlas's index went with it";
    EXPECT_EQ(Messaggi(), std::vector<std::string>{
                              "Per visualizzare l'ambiente richiesto è necessario inserire un altro CD e chiudere "
                              "l'ambiente visualizzato: \r\n\"" + std::string(p.nome) + "\"\r\n\r\nSi desidera proseguire?"});
}

INSTANTIATE_TEST_SUITE_P(CambioDiscoAtlanteE2eTest, CambioDiscoConAtlanteApertoTest,
                         ::testing::Values(AtlanteSulDisco{5, 1, "FrmAtlanteGeografico", "Atlante Geopolitico", 2},
                                           AtlanteSulDisco{5, 2, "FrmAtlanteStorico", "Atlante Storico", 2},
                                           AtlanteSulDisco{6, 0, "FrmAtlanteStorico", "Atlante Storico", 2},
                                           AtlanteSulDisco{7, 1, "FrmAtlanteStandard", "Atlante", 2},
                                           AtlanteSulDisco{1, 1, "FrmSfondoAtlanti", "Atlante", 2}));


// The thematic maps and the historical atlas open on their discs with a map whose text card
// lies on another disc: Yes to the question closes the atlas while it is opening, and the
// disc comes; nothing is left of the atlas (its index, the text card as its card, the card's
// media) and no failure is reported. The card's text opens as an article of its own.
class AtlanteCheChiedeUnAltroDiscoTest : public CambioDiscoAtlanteE2eTest,
                                         public ::testing::WithParamInterface<AtlanteSulDisco> {};

TEST_P(AtlanteCheChiedeUnAltroDiscoTest, YesWhileItOpensClosesItAndAllItOpened) {
    const AtlanteSulDisco& p = GetParam();
    AvviaSulDisco(p.disco);
    SetAttesaTraScansioni([&] {
        if (!GmDestCD.empty()) DriveD(GmDestCD.front());  // the user puts the disc asked for in
    });
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    user.Answer(vbYes);
    ClickMenuCentrale(p.voce);
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed(std::string("cambio-disco-aprendo-atlante-storico-cd") + std::to_string(p.disco));
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"Per visualizzare l'ambiente richiesto è necessario inserire un "
                                                   "altro CD e chiudere l'ambiente visualizzato: \r\n\"Atlante "
                                                   "Storico\"\r\n\r\nSi desidera proseguire?"})
        << "the question, and no failure reported";
    EXPECT_NE(gNumeroCDCorrente, p.disco);
    for (const auto& f : forms::Application::Get().Forms()) {
        if (f && f->IsLoaded() && f->Visible()) {
            EXPECT_TRUE(f->Name() == "FrmPrincipale" || f->Name() == "FrmFinestraLemma2002" ||
                        f->Name() == "FrmFinestraMedia" || f->Name() == "FrmFinestraStruttura")
                << f->Name() << ": nothing of the atlas is left on the screen";
        }
    }
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    ASSERT_TRUE(lemma.IsLoaded());
    EXPECT_TRUE(lemma.Visible());
    EXPECT_EQ(CorniceDi(lemma).SottoTipoFinestra(), kFinestraLemma) << "an article, not the atlas's card";
    EXPECT_FALSE(lemma.DatiLemmaCorrente().CodiceCorrente().empty());
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].NumeroCD, gNumeroCDCorrente) << "no step left on the old disc";
}

INSTANTIATE_TEST_SUITE_P(CambioDiscoAtlanteE2eTest, AtlanteCheChiedeUnAltroDiscoTest,
                         ::testing::Values(AtlanteSulDisco{5, 2, "FrmAtlanteStorico", "Atlante Storico", 0},
                                           AtlanteSulDisco{6, 0, "FrmAtlanteStorico", "Atlante Storico", 0}));

}  // namespace
}  // namespace vek
