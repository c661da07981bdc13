// What outlives a disc question, the whole program headless on a private copy of the sample
// edition. The music atlas (disc 7) opens on a page whose text links "La musica barocca",
// a page whose text lies on disc 2 alone: a click on that link asks for disc 2 and offers
// the atlas for closing. The historical atlas (disc 6) opens, from a link of its first
// map's text, on a map whose text card lies on disc 3; one of the thematic maps' cards (disc
// 5) lies on disc 3. Whatever the question closes, nothing is loaded afterwards into the
// window that asked, nor into what it owned; once the disc the reader agreed to has come,
// the text asked for opens on its own, as an article, and the way records only what was
// shown.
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
#include "platform/forms/Application.h"
#include "platform/richtext/RichTextEngine.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "shell/TipiAmbiente.h"
#include "startup/AvvioProgramma.h"
#include "startup/CCDRom.h"
#include "startup/FrmInsCD.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

constexpr int kDiscoMusica = 7;
constexpr int kDiscoTestoBarocco = 2;
constexpr int kDiscoCarteTematiche = 5;
constexpr int kDiscoSchedaStorica = 3;
constexpr int kVoceAtlanteMusica = 1;   // of disc 7's round menu
constexpr int kVoceCarteTematiche = 2;  // of disc 5's round menu
constexpr const char* kLinkBarocco = "musica barocca";
constexpr const char* kTestoBarocco = "301207000000000";  // the baroque page's text, on disc 2
constexpr std::int32_t kPaginaBarocca = 240;
constexpr int kSottoAmbienteAtlante = 10;
// The historical atlas's disc; the text of its first map, which lies there too, and its link
// to the crusades' map, whose text card lies on disc 3 alone.
constexpr int kDiscoAtlanteDiStoria = 6;
constexpr const char* kTestoPrimaMappa = "301308000000000";
constexpr const char* kLinkCartaDelleCrociate = "carta delle crociate";
constexpr const char* kTestoCartaDelleCrociate = "301305000000000";
constexpr int kDiscoTestoCartaDelleCrociate = 3;

std::string Domanda(const std::string& ambiente) {
    return "Per visualizzare l'ambiente richiesto è necessario inserire un altro CD e chiudere l'ambiente "
           "visualizzato: \r\n\"" + ambiente + "\"\r\n\r\nSi desidera proseguire?";
}

class CambioDiscoVitaTest : public test::ProgrammaSuDisco {
protected:
    void TearDown() override {
        SetAttesaTraScansioni(nullptr);
        ProgrammaSuDisco::TearDown();
    }
    void AvviaSulDisco(int disco) {
        ProgrammaSuDisco::AvviaSulDisco(disco);
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    }
    // While the insert-disc window waits, the user puts in the disc it asks for; the program
    // goes on between two looks at the drive, so the windows the question closed are
    // unloaded.
    void InserisceDuranteLAttesa() {
        SetAttesaTraScansioni([this] {
            forms::Application::Get().DoEvents();
            if (!GmDestCD.empty()) DriveD(GmDestCD.front());
        });
    }
    // The music atlas on its first page, whose text holds the link to the baroque page.
    void ApriAtlanteMusica() {
        AvviaSulDisco(kDiscoMusica);
        ClickMenuCentrale(kVoceAtlanteMusica);
        driver.AdvanceClock(1000);
        FrmAtlanteStandard& a = FrmAtlanteStandard::Instance();
        ASSERT_TRUE(a.IsLoaded() && a.Visible());
        ASSERT_NE(a.VekText()->alltext().Text().find(kLinkBarocco), std::string::npos);
        ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
    }
    // The screen point over the link's text in the atlas's text pane.
    static gfx::Point PuntoDelLink() {
        return test::PuntoDelTesto(*FrmAtlanteStandard::Instance().VekText(), kLinkBarocco);
    }
    // Every link of the page's text named as a page of the same atlas, as a text whose
    // links are of kind 3 has them: the click shows the page within the click itself.
    static void LinkComePagineDellAtlante() {
        CLemma& lemma = *FrmAtlanteStandard::Instance().LemmaAtlante();
        std::vector<ArticleLinkEntry> links = lemma.Links();
        for (ArticleLinkEntry& l : links) l.Tipo = 3;
        lemma.ImpostaTabelle({}, std::move(links));
    }
    // The text asked for is shown on its own, as an article, on the disc it asked for, with
    // nothing of the window that asked left on the screen and no failure reported. The way
    // gained one step since `passi_prima`: that article, not the page or card that asked and
    // was never shown (Back would take the reader to its disc to ask again).
    void TestoApertoComeArticolo(const std::string& ambiente, const std::string& codice, int disco,
                                 int passi_prima) {
        EXPECT_EQ(Messaggi(), std::vector<std::string>{Domanda(ambiente)}) << "the question, and nothing else";
        EXPECT_EQ(gNumeroCDCorrente, disco);
        FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
        ASSERT_TRUE(lemma.IsLoaded());
        EXPECT_TRUE(lemma.Visible());
        EXPECT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), codice);
        EXPECT_FALSE(lemma.VekText()->alltext().Text().empty());
        for (const auto& f : forms::Application::Get().Forms()) {
            if (f && f->IsLoaded() && f->Visible()) {
                EXPECT_TRUE(f->Name() == "FrmPrincipale" || f->Name() == "FrmFinestraLemma2002" ||
                            f->Name() == "FrmFinestraMedia" || f->Name() == "FrmFinestraStruttura")
                    << f->Name() << " is left on the screen";
            }
        }
        ASSERT_EQ(gIndiceHistoryMassimo, passi_prima + 1);
        EXPECT_EQ(gIndiceHistoryCorrente, gIndiceHistoryMassimo);
        const VoceHistory& ultima = gArrayHistory[gIndiceHistoryMassimo];
        EXPECT_EQ(ultima.TipoAmbiente, kAmbienteLemma);
        EXPECT_EQ(ultima.Codice, codice);
        EXPECT_EQ(ultima.NumeroCD, disco);
    }
};

// The ways the atlas goes while its text asks for disc 2: the answer Yes closes it, or the
// user closes it while the question is up, or while the disc is awaited.
enum class Chiusura { DallaDomanda, DuranteLaDomanda, DuranteLAttesa };

struct Percorso {
    const char* nome;
    bool tipo3;  // the link shows the page within the click, else by the main window's link road
    Chiusura chiusura;
};

class CambioDiscoVitaAtlanteTest : public CambioDiscoVitaTest, public ::testing::WithParamInterface<Percorso> {};

TEST_P(CambioDiscoVitaAtlanteTest, ALinkToATextOnAnotherDiscOpensItAsAnArticleNotInTheClosedAtlas) {
    const Percorso& p = GetParam();
    ApriAtlanteMusica();
    if (p.tipo3) LinkComePagineDellAtlante();
    user.Answer(vbYes);
    switch (p.chiusura) {
        case Chiusura::DallaDomanda:
            InserisceDuranteLAttesa();
            break;
        case Chiusura::DuranteLaDomanda:
            user.WhileShown([] { FrmSfondoAtlanti::Instance().Unload(); });
            InserisceDuranteLAttesa();
            break;
        case Chiusura::DuranteLAttesa:
            SetAttesaTraScansioni([this] {
                if (FrmSfondoAtlanti::Instance().IsLoaded()) FrmSfondoAtlanti::Instance().Unload();
                DriveD(kDiscoTestoBarocco);
            });
            break;
    }
    const int passi = gIndiceHistoryMassimo;
    driver.Click(PuntoDelLink());
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed(std::string("cambio-disco-vita-") + p.nome);
    EXPECT_FALSE(Caricata("FrmSfondoAtlanti"));
    EXPECT_FALSE(Caricata("FrmAtlanteStandard")) << "not loaded again for the page that asked";
    TestoApertoComeArticolo("Atlante", kTestoBarocco, kDiscoTestoBarocco, passi);
}

INSTANTIATE_TEST_SUITE_P(CambioDiscoVitaTest, CambioDiscoVitaAtlanteTest,
                         ::testing::Values(Percorso{"link-si", false, Chiusura::DallaDomanda},
                                           Percorso{"link-chiuso-durante-domanda", false, Chiusura::DuranteLaDomanda},
                                           Percorso{"link-chiuso-durante-attesa", false, Chiusura::DuranteLAttesa},
                                           Percorso{"tipo3-si", true, Chiusura::DallaDomanda},
                                           Percorso{"tipo3-chiuso-durante-domanda", true, Chiusura::DuranteLaDomanda},
                                           Percorso{"tipo3-chiuso-durante-attesa", true, Chiusura::DuranteLAttesa}),
                         [](const ::testing::TestParamInfo<Percorso>& info) {
                             std::string nome = info.param.nome;
                             for (char& c : nome) {
                                 if (c == '-') c = '_';
                             }
                             return nome;
                         });

// The baroque text once opened and the reader gone Back to the atlas, whose disc comes
// again: the baroque page taken again, from the tree or from the page's text, asks for
// disc 2 once more and opens the text as an article, which the way records as its step
// after the atlas. Back from the next article shows that text again, on disc 2.
enum class Ripresa { DallAlbero, DalTesto };
std::ostream& operator<<(std::ostream& out, Ripresa r) { return out << (r == Ripresa::DallAlbero ? "tree" : "text"); }

class CambioDiscoVitaRipresaTest : public CambioDiscoVitaTest, public ::testing::WithParamInterface<Ripresa> {};

TEST_P(CambioDiscoVitaRipresaTest, TheTextTakenAgainAfterBackIsAStepOfTheWay) {
    ApriAtlanteMusica();
    InserisceDuranteLAttesa();
    user.Answer(vbYes);
    driver.Click(PuntoDelLink());
    driver.AdvanceClock(1000);
    ASSERT_EQ(gNumeroCDCorrente, kDiscoTestoBarocco);
    ASSERT_EQ(FrmFinestraLemma2002::Instance().DatiLemmaCorrente().CodiceCorrente(), kTestoBarocco);

    driver.Click(*FrmPrincipale::Instance().LblPulsantiMenu(1));  // Back, to the atlas on disc 7
    driver.AdvanceClock(1000);
    ASSERT_EQ(gNumeroCDCorrente, kDiscoMusica);
    ASSERT_TRUE(Caricata("FrmAtlanteStandard"));
    const int atlante = gIndiceHistoryCorrente;
    ASSERT_EQ(gArrayHistory[atlante].Prefisso, "AMUS");

    user.showings.clear();
    user.Answer(vbYes);
    if (GetParam() == Ripresa::DallAlbero) {
        driver.Click(test::PuntoNellAlbero(*FrmAtlanteStandard::Instance().TlistZEL(), "La musica barocca"));
    } else {
        driver.Click(PuntoDelLink());
    }
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed(GetParam() == Ripresa::DallAlbero ? "cambio-disco-vita-ripresa-albero"
                                                                 : "cambio-disco-vita-ripresa-testo");
    TestoApertoComeArticolo("Atlante", kTestoBarocco, kDiscoTestoBarocco, atlante);

    // The next article, then Back: the baroque text again, asking for no disc.
    ASSERT_EQ(AMBIENTE_ApriAmbiente(kAmbienteLemma, "301201000000000", true, kNessunAmbiente, nullptr, "", "L", ""),
              EsitoApertura::Aperto);
    driver.AdvanceClock(1000);
    ASSERT_EQ(gIndiceHistoryCorrente, atlante + 2);
    user.showings.clear();
    driver.Click(*FrmPrincipale::Instance().LblPulsantiMenu(1));
    driver.AdvanceClock(1000);
    EXPECT_EQ(gNumeroCDCorrente, kDiscoTestoBarocco);
    EXPECT_EQ(gIndiceHistoryCorrente, atlante + 1);
    EXPECT_EQ(FrmFinestraLemma2002::Instance().DatiLemmaCorrente().CodiceCorrente(), kTestoBarocco);
    EXPECT_TRUE(user.showings.empty());
}

INSTANTIATE_TEST_SUITE_P(CambioDiscoVitaTest, CambioDiscoVitaRipresaTest,
                         ::testing::Values(Ripresa::DallAlbero, Ripresa::DalTesto),
                         [](const ::testing::TestParamInfo<Ripresa>& info) {
                             return std::string(info.param == Ripresa::DallAlbero ? "albero" : "testo");
                         });

// The question, on the screen over the atlas, answered No: the atlas stays whole on disc 7
// with its page, the pane empty where the baroque text would go, and it asked once.
TEST_F(CambioDiscoVitaTest, NoKeepsTheAtlasOnItsPageAndItsTextPaneEmpty) {
    ApriAtlanteMusica();
    SetMessagePresenter(nullptr);  // the program's own box, answered on the screen
    int domande = 0;
    driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
        auto* box = dynamic_cast<FrmMessaggio*>(&modal);
        ASSERT_NE(box, nullptr);
        ++domande;
        EXPECT_EQ(box->Messaggio(), Domanda("Atlante"));
        EXPECT_TRUE(FrmAtlanteStandard::Instance().Visible()) << "asked over the atlas";
        d.App().PaintNow();
        d.SaveScreenshotNamed("cambio-disco-vita-domanda-sull-atlante");
        d.Click(*box->ToolbarZel().Pulsante(2));  // "No"
    });
    driver.Click(PuntoDelLink());
    driver.AdvanceClock(1000);
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(gNumeroCDCorrente, kDiscoMusica);
    FrmAtlanteStandard& a = FrmAtlanteStandard::Instance();
    ASSERT_TRUE(a.IsLoaded());
    EXPECT_EQ(a.TlistZEL()->ItemDataNumerico(a.TlistZEL()->ItemCorrente()), kPaginaBarocca);
    EXPECT_TRUE(a.VekText()->Visible());
    EXPECT_EQ(a.VekText()->alltext().Text(), "");
}

// The historical atlas opens, from the link of its first map's text, on a map whose text
// card lies on disc 3: the opener asks, and Yes closes the atlas before the card is opened.
// The card is not opened for the closed atlas at all, whichever way the atlas went: its text
// opens as an article of its own.
class CambioDiscoVitaSchedaTest : public CambioDiscoVitaTest, public ::testing::WithParamInterface<Chiusura> {};

TEST_P(CambioDiscoVitaSchedaTest, TheTextCardOfTheAtlasTheQuestionClosedOpensAsAnArticle) {
    AvviaSulDisco(kDiscoAtlanteDiStoria);
    ApriArticoloSulDisco(kTestoPrimaMappa);
    user.Answer(vbYes);
    if (GetParam() == Chiusura::DuranteLaDomanda) {
        user.WhileShown([] { FrmAtlanteStorico::Instance().Unload(); });
    }
    InserisceDuranteLAttesa();
    const int passi = gIndiceHistoryMassimo;
    ClickSulLinkDellArticolo(kLinkCartaDelleCrociate);
    driver.AdvanceClock(1000);
    EXPECT_FALSE(Caricata("FrmAtlanteStorico"));
    ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    EXPECT_EQ(CorniceDi(FrmFinestraLemma2002::Instance()).SottoTipoFinestra(), kFinestraLemma)
        << "an article of its own, not the closed atlas's card";
    TestoApertoComeArticolo("Atlante Storico", kTestoCartaDelleCrociate, kDiscoTestoCartaDelleCrociate, passi);
}

INSTANTIATE_TEST_SUITE_P(CambioDiscoVitaTest, CambioDiscoVitaSchedaTest,
                         ::testing::Values(Chiusura::DallaDomanda, Chiusura::DuranteLaDomanda));

// The card's own load asks (its code names a chapter, which the opener's catalogue look-up
// does not find, so the article opening asks): the card window is open for the atlas when
// the question closes the atlas; it is not loaded again as the atlas's card, and the text
// opens as an article of its own.
TEST_F(CambioDiscoVitaTest, TheCardsOwnQuestionOpensItsTextAsAnArticleNotAsTheClosedAtlasCard) {
    AvviaSulDisco(kDiscoCarteTematiche);
    ClickMenuCentrale(kVoceCarteTematiche);  // its first map's card lies on its disc
    driver.AdvanceClock(1000);
    FrmAtlanteStorico& atlante = FrmAtlanteStorico::Instance();
    ASSERT_TRUE(atlante.IsLoaded());
    ASSERT_EQ(gNumeroCDCorrente, kDiscoCarteTematiche);
    ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;

    user.Answer(vbYes);
    InserisceDuranteLAttesa();
    const int passi = gIndiceHistoryMassimo;
    // The window the card was for has gone: its caller is told to return at once.
    EXPECT_EQ(AMBIENTE_ApriAmbiente(kAmbienteSchedaAtlante, "301301001000000", true, kSottoAmbienteAtlante, &atlante,
                                    "", "L", ""),
              EsitoApertura::Interrotto);
    driver.AdvanceClock(1000);
    EXPECT_FALSE(Caricata("FrmAtlanteStorico"));
    ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    EXPECT_EQ(CorniceDi(FrmFinestraLemma2002::Instance()).SottoTipoFinestra(), kFinestraLemma)
        << "an article of its own, not the closed atlas's card";
    TestoApertoComeArticolo("Atlante Storico", "301301000000000", kDiscoSchedaStorica, passi);
}

}  // namespace
}  // namespace vek
