// The windows bound to the old disc before a disc change, and what a change tells the
// windows and the update check.
#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/QX_Flood.h"
#include "controls/PulsanteZel2001.h"
#include "platform/forms/Form.h"
#include "startup/CambioCD.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

class Finestra : public forms::Form {
public:
    explicit Finestra(const std::string& nome) : forms::Form(nome) { SetName(nome); }
};

class ChiusuraTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        PreparaInstallazione();
        SetControlloAggiornamentiDopoCambio([this] { ++controlli_aggiornamento; });
        MakeDisc("CD4", 4);
        WriteSettings("C=Install,fixed\nD=CD4,cdrom\n", "");
        gNumeroCDCorrente = 2;
    }
    void TearDown() override {
        SetRichiestaInserimentoCD({});
        SetControlloAggiornamentiDopoCambio({});
        StartupFixture::TearDown();
    }
    std::shared_ptr<Finestra> Apri(const std::string& nome) {
        auto f = std::make_shared<Finestra>(nome);
        f->Show();
        return f;
    }

    // The closing questions asked (this fixture's discs have no article index and no wait
    // window picture, which the change says too).
    std::vector<RichiestaMessaggio> Domande() const {
        std::vector<RichiestaMessaggio> domande;
        for (const auto& s : user.showings) {
            if (s.richiesta.titolo == "Attenzione!") domande.push_back(s.richiesta);
        }
        return domande;
    }

    testsupport::HeadlessDriver driver;
    int controlli_aggiornamento = 0;
};

TEST_F(ChiusuraTest, QuestionNamesTheWindowAndNoCancelsTheChange) {
    auto timeline = Apri("FrmTimeline");
    auto storico = Apri("FrmAtlanteStorico");
    user.Answer(vbNo);
    EXPECT_EQ(CambioCDGlobale({4}, true), EsitoCambioCD::Rifiutato);
    ASSERT_EQ(user.showings.size(), 1u) << "the windows after a No are not asked about";
    const RichiestaMessaggio& domanda = user.showings[0].richiesta;
    EXPECT_EQ(domanda.titolo, "Attenzione!");
    EXPECT_EQ(domanda.tipo_msg_box, 4);
    EXPECT_EQ(domanda.messaggio,
              "Per visualizzare l'ambiente richiesto è necessario inserire un altro CD e chiudere l'ambiente "
              "visualizzato: \r\n\"Linee del Tempo\"\r\n\r\nSi desidera proseguire?");
    EXPECT_EQ(user.showings[0].pointer_while_shown, vbDefault);
    EXPECT_EQ(gNumeroCDCorrente, 2);
    EXPECT_FALSE(IsFinestraInCodaDiUnloadPerSP4(*timeline));
    EXPECT_FALSE(IsFinestraInCodaDiUnloadPerSP4(*storico));
}

TEST_F(ChiusuraTest, YesQueuesEachWindowInOrderAndTheChangeGoesOn) {
    auto storico = Apri("FrmAtlanteStorico");
    auto geografico = Apri("FrmAtlanteGeografico");
    auto sfondo = Apri("FrmSfondoAtlanti");
    auto timeline = Apri("FrmTimeline");
    for (int i = 0; i < 4; ++i) user.Answer(vbYes);
    EXPECT_EQ(CambioCDGlobale({4}, true), EsitoCambioCD::Pronto);
    const auto domande = Domande();
    ASSERT_EQ(domande.size(), 4u);
    const char* nomi[] = {"Linee del Tempo", "Atlante", "Atlante Geopolitico", "Atlante Storico"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(domande[i].messaggio.find(std::string("\"") + nomi[i] + "\""), std::string::npos)
            << i;
    }
    for (auto* f : {timeline.get(), sfondo.get(), geografico.get(), storico.get()}) {
        EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(*f)) << f->Name();
    }
    EXPECT_EQ(gNumeroCDCorrente, 4);
}

TEST_F(ChiusuraTest, AWindowAlreadyQueuedIsNotAskedAbout) {
    auto timeline = Apri("FrmTimeline");
    UnloadFormPerBacoSP4(*timeline);
    EXPECT_EQ(CambioCDGlobale({4}, true), EsitoCambioCD::Pronto);
    EXPECT_TRUE(Domande().empty());
}

TEST_F(ChiusuraTest, TheUpdateCheckFollowsOnlyAChangeThatNeededTheInsertDiscWindow) {
    EXPECT_EQ(CambioCDGlobale({4}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(controlli_aggiornamento, 0) << "disc 4 was already in a drive";
    MakeDisc("CD6", 6);
    SetRichiestaInserimentoCD([&](const std::vector<std::int32_t>&) {
        WriteSettings("C=Install,fixed\nD=CD6,cdrom\n", "");
        return true;
    });
    EXPECT_EQ(CambioCDGlobale({6}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(gNumeroCDCorrente, 6);
    EXPECT_EQ(controlli_aggiornamento, 1);
    gCDSuHD = true;
    EXPECT_EQ(CambioCDGlobale({3}, true), EsitoCambioCD::Pronto);
    gCDSuHD = false;
    EXPECT_EQ(gNumeroCDCorrente, 3);
    EXPECT_EQ(controlli_aggiornamento, 1) << "no check in the hard-disk mode";
}

TEST_F(ChiusuraTest, ARequestNamingNoDiscIsRefused) {
    EXPECT_EQ(CambioCDGlobale({}, true), EsitoCambioCD::Rifiutato);
    EXPECT_EQ(CambioCdDaStringaCD("NNNNNNNNN"), EsitoCambioCD::Rifiutato);
    EXPECT_EQ(gNumeroCDCorrente, 2);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(ChiusuraTest, AButtonOfAWindowWithoutCambioCDTakesTheNewDiscsColours) {
    gColoriCD[2].ColorePrincipale = RGB(10, 20, 30);
    gColoriCD[4].ColorePrincipale = RGB(200, 100, 50);
    auto f = Apri("FrmSenzaCambioCD");
    auto pulsante = f->Add<controls::PulsanteZel2001>("Pulsante");
    auto riferimento = f->Add<controls::PulsanteZel2001>("Riferimento");
    ImpostaColoriOggettoConColoriCD(*pulsante, gColoriCD[2], false);
    ImpostaColoriOggettoConColoriCD(*riferimento, gColoriCD[4], false);
    ASSERT_NE(pulsante->ColoreSfondo(), riferimento->ColoreSfondo());
    EXPECT_EQ(CambioCDGlobale({4}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(pulsante->ColoreSfondo(), riferimento->ColoreSfondo());
    EXPECT_EQ(pulsante->ColoreSfondoDisabilitato(), riferimento->ColoreSfondoDisabilitato());
}

TEST_F(ChiusuraTest, OtherKindsOfControlKeepTheirColours) {
    gColoriCD[4].ColoreNeutroFinestre = RGB(200, 100, 50);
    auto f = Apri("FrmSenzaCambioCD");
    auto barra = f->Add<QX_Flood>("Avanzamento");
    barra->SetColoreSfondo(gfx::Rgb(1, 2, 3));
    EXPECT_EQ(CambioCDGlobale({4}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(barra->ColoreSfondo(), gfx::Rgb(1, 2, 3));
}

}  // namespace
}  // namespace vek
