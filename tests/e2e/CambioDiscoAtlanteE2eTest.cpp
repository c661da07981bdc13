// A disc change while an atlas is open, the whole program headless on a private copy of the
// sample edition. The art atlas has its pages on disc 3 and the texts of all but its first
// page on disc 2: the first page's text, "Rinascimento", lies also on disc 3 and links the
// page "L'affresco", whose text lies on disc 2 alone. Followed from the article on disc 3,
// that link opens the atlas on its page, which asks for disc 2; the question offers the
// atlas itself for closing, and the text opens as an article. Then every atlas, opened on
// its own disc, while another disc is asked for; and the historical atlas and the thematic
// maps opening on a map whose text card lies on another disc.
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
#include "articles/FrmFinestraStruttura.h"
#include "articles/VekTextCtrl.h"
#include "atlases/FrmAtlanteStandard.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/FrmMessaggio.h"
#include "common/MessagePresenter.h"
#include "controls/ToolbarZel2001.h"
#include "controls/ZELMenu2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "maps/FrmAtlanteGeografico.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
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

// The art atlas's first page's text, on discs 2 and 3, and its link to the page whose text
// lies on disc 2 alone.
constexpr const char* kTestoPrimaPagina = "301201000000000";
constexpr const char* kLinkAffresco = "affresco";
constexpr const char* kTestoAffresco = "301202000000000";
constexpr std::int32_t kPaginaAffresco = 2;

class CambioDiscoAtlanteE2eTest : public test::ProgrammaSuDisco {};

// Yes closes the atlas whose page is loading its text: the text is not loaded into the
// view of the closed atlas; the disc comes, and the text opens as an article of its own.
TEST_F(CambioDiscoAtlanteE2eTest, TheArtAtlasClosedForTheDiscItsTextAsksForAndTheTextOpensAsAnArticle) {
    AvviaSulDisco(3);
    ApriArticoloSulDisco(kTestoPrimaPagina);
    SetAttesaTraScansioni([&] { DriveD(2); });  // the user puts disc 2 in
    user.Answer(vbYes);
    const int passi = gIndiceHistoryMassimo;
    ClickSulLinkDellArticolo(kLinkAffresco);  // the art atlas, on disc 3, on the fresco's page
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("cambio-disco-atlante-arte-chiuso");
    EXPECT_EQ(Messaggi(), std::vector<std::string>{kDomandaAtlante});
    EXPECT_EQ(gNumeroCDCorrente, 2);
    EXPECT_FALSE(Caricata("FrmSfondoAtlanti"));
    EXPECT_FALSE(Caricata("FrmAtlanteStandard")) << "not loaded again after it closed";
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    ASSERT_TRUE(lemma.IsLoaded());
    EXPECT_TRUE(lemma.Visible());
    EXPECT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), kTestoAffresco) << "the page's text";
    EXPECT_EQ(CorniceDi(lemma).SottoTipoFinestra(), kFinestraLemma);
    // The way gains the atlas's first page, which its opening showed on the way to the page
    // asked for, and the text; the page that asked was never shown and is no step.
    ASSERT_EQ(gIndiceHistoryMassimo, passi + 2);
    EXPECT_EQ(gArrayHistory[passi + 1].Prefisso, "AART");
    EXPECT_EQ(gArrayHistory[passi + 1].Codice, "0001");
    EXPECT_EQ(gArrayHistory[passi + 1].NumeroCD, 3);
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].Codice, kTestoAffresco);
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].NumeroCD, 2);
    // The program goes on: the same road on disc 2 asks nothing.
    ClickMenuCentrale(2);
    driver.AdvanceClock(500);
}

// No keeps the atlas, which was on the screen, titled, when the question came; it asks once
// and its page is left whole, the text pane empty.
TEST_F(CambioDiscoAtlanteE2eTest, NoKeepsTheArtAtlasWholeAndAsksOnce) {
    AvviaSulDisco(3);
    ApriArticoloSulDisco(kTestoPrimaPagina);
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
    ClickSulLinkDellArticolo(kLinkAffresco);
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("cambio-disco-atlante-arte-no");
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(gNumeroCDCorrente, 3);
    FrmAtlanteStandard& a = FrmAtlanteStandard::Instance();
    ASSERT_TRUE(a.IsLoaded());
    EXPECT_TRUE(a.Visible());
    EXPECT_EQ(a.TlistZEL()->ItemDataNumerico(a.TlistZEL()->ItemCorrente()), kPaginaAffresco);
    ASSERT_NE(a.VekText(), nullptr);
    EXPECT_TRUE(a.VekText()->Visible()) << "no hole where the page's text goes";
    EXPECT_EQ(a.VekText()->alltext().Text(), "");
}

// The historical atlas on disc 6 opens on Venice; its text's link to the crusades' map, whose
// text card lies on disc 3 alone, asks for that disc. No keeps the atlas on the page it
// showed, whole: the map, its text and title, the index's row and the way are Venice's.
struct PaginaAtlanteStorico {
    std::string carta, titolo_atlante, titolo_testo, testo, testo_visto, pagina_indice;
    double riga_indice = 0;
    std::vector<gfx::Color> carta_vista;
    int passi = 0;
};

PaginaAtlanteStorico PaginaMostrata(const testsupport::HeadlessDriver& driver) {
    PaginaAtlanteStorico p;
    FrmAtlanteStorico& atlante = FrmAtlanteStorico::Instance();
    p.carta = atlante.CodiceImmagineCorrente();
    p.titolo_atlante = CorniceDi(atlante).TitoloFinestra();
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    if (lemma.IsLoaded()) {
        p.titolo_testo = CorniceDi(lemma).TitoloFinestra();
        p.testo = lemma.DatiLemmaCorrente().CodiceCorrente();
        p.testo_visto = lemma.VekText()->alltext().Text();
    }
    if (auto* indice = dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get());
        indice && indice->IsLoaded() && indice->TlistZEL()) {
        lists::TlistZEL2001& albero = *indice->TlistZEL();
        p.riga_indice = albero.ItemDataNumerico(albero.ItemCorrente());
        p.pagina_indice = CorniceDi(*indice).TitoloFinestra();
    }
    // The map as it stands on the screen.
    const gfx::Rect r = atlante.OCXCartaInterattiva()->ScreenRect();
    for (int y = r.top; y < r.bottom; y += 7) {
        for (int x = r.left; x < r.right; x += 7) p.carta_vista.push_back(driver.PixelAt(x, y));
    }
    p.passi = gIndiceHistoryMassimo;
    return p;
}

TEST_F(CambioDiscoAtlanteE2eTest, NoToTheDiscOfAHistoricalMapsTextKeepsThePageItShowedWhole) {
    AvviaSulDisco(6);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    ClickMenuCentrale(0);  // "Atlante storico"
    driver.AdvanceClock(1000);
    ASSERT_TRUE(Caricata("FrmAtlanteStorico"));
    ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    ASSERT_EQ(FrmFinestraLemma2002::Instance().DatiLemmaCorrente().CodiceCorrente(), "301308000000000");
    ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
    const PaginaAtlanteStorico prima = PaginaMostrata(driver);
    driver.SaveScreenshotNamed("atlante-storico-venezia");

    user.Answer(vbNo);
    ClickSulLinkDellArticolo("carta delle crociate");
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("atlante-storico-crociate-no");
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"Per visualizzare l'ambiente richiesto è necessario inserire un "
                                                   "altro CD e chiudere l'ambiente visualizzato: \r\n\"Atlante "
                                                   "Storico\"\r\n\r\nSi desidera proseguire?"});
    EXPECT_EQ(gNumeroCDCorrente, 6);
    ASSERT_TRUE(Caricata("FrmAtlanteStorico"));
    ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    const PaginaAtlanteStorico dopo = PaginaMostrata(driver);
    EXPECT_EQ(dopo.carta, prima.carta);
    EXPECT_EQ(dopo.titolo_atlante, prima.titolo_atlante);
    EXPECT_EQ(dopo.titolo_testo, prima.titolo_testo) << "the text window is titled after the text it shows";
    EXPECT_EQ(dopo.testo, prima.testo);
    EXPECT_EQ(dopo.testo_visto, prima.testo_visto);
    EXPECT_EQ(dopo.riga_indice, prima.riga_indice) << "the index lights the map shown";
    EXPECT_EQ(dopo.pagina_indice, prima.pagina_indice);
    EXPECT_TRUE(dopo.carta_vista == prima.carta_vista) << "the map on the screen is the one it showed";
    EXPECT_EQ(dopo.passi, prima.passi) << "a map never shown is no step of the way";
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
    EXPECT_EQ(CambioCDGlobale({p.altro_disco}, true), EsitoCambioCD::Pronto);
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


// The thematic maps and the historical atlas open on their discs on a map whose text card
// lies on another disc: the historical atlas from the link of its first map's text (which
// lies on its disc too), the thematic maps, which no article links, as the way's Back
// reopens them on a map. Yes to the question closes the atlas while it is opening, and the
// disc comes; nothing is left of the atlas (its index, the text card as its card, the card's
// media) and no failure is reported. The card's text opens as an article of its own.
struct MappaSuUnAltroDisco {
    const char* nome;
    int disco;
    const char* articolo;  // on that disc, with the link; nullptr: the map reopened as Back does
    const char* link;
    const char* mappa;  // the thematic map reopened
    const char* testo;  // the map's text card
    int disco_testo;    // the one disc that holds it
};
void PrintTo(const MappaSuUnAltroDisco& m, std::ostream* os) { *os << m.nome; }

class AtlanteCheChiedeUnAltroDiscoTest : public CambioDiscoAtlanteE2eTest,
                                         public ::testing::WithParamInterface<MappaSuUnAltroDisco> {};

TEST_P(AtlanteCheChiedeUnAltroDiscoTest, YesWhileItOpensClosesItAndAllItOpened) {
    const MappaSuUnAltroDisco& p = GetParam();
    AvviaSulDisco(p.disco);
    if (p.articolo) ApriArticoloSulDisco(p.articolo);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    SetAttesaTraScansioni([&] {
        if (!GmDestCD.empty()) DriveD(GmDestCD.front());  // the user puts the disc asked for in
    });
    user.Answer(vbYes);
    if (p.articolo) {
        ClickSulLinkDellArticolo(p.link);
    } else {
        // The change closes the atlas while it opens: the opener's caller is told to stop.
        EXPECT_EQ(AMBIENTE_ApriAmbiente(kAmbienteCarteTematiche, p.mappa, false, kNessunAmbiente, nullptr, "", "CTEM",
                                        ""),
                  EsitoApertura::Interrotto);
    }
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed(std::string("cambio-disco-aprendo-atlante-storico-cd") + std::to_string(p.disco));
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"Per visualizzare l'ambiente richiesto è necessario inserire un "
                                                   "altro CD e chiudere l'ambiente visualizzato: \r\n\"Atlante "
                                                   "Storico\"\r\n\r\nSi desidera proseguire?"})
        << "the question, and no failure reported";
    EXPECT_EQ(gNumeroCDCorrente, p.disco_testo);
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
    EXPECT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), p.testo);
    EXPECT_FALSE(lemma.VekText()->alltext().Text().empty());
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].NumeroCD, gNumeroCDCorrente) << "no step left on the old disc";
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].Codice, p.testo);
}

INSTANTIATE_TEST_SUITE_P(
    CambioDiscoAtlanteE2eTest, AtlanteCheChiedeUnAltroDiscoTest,
    ::testing::Values(
        // The thematic maps' map of the rivers, whose text is "Po".
        MappaSuUnAltroDisco{"carte_tematiche", 5, nullptr, nullptr, "2", "301403000000000", 4},
        // "Repubblica di Venezia", the historical atlas's first map's text: the crusades' map.
        MappaSuUnAltroDisco{"atlante_storico", 6, "301308000000000", "carta delle crociate", nullptr,
                            "301305000000000", 3}),
    [](const ::testing::TestParamInfo<MappaSuUnAltroDisco>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
