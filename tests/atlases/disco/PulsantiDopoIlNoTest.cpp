// The atlases' buttons whose press asks for another disc, on the sample edition, the
// question answered No in the program's own box: the reader presses the button, lets it go
// while the question is up and presses "No" (at once, or holding it until the box has
// gone). The atlas stays as it was, the button is drawn up, the page keeps the text it showed,
// and the next press on it asks again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BitmapDiff.h"
#include "SessioneCampione.h"
#include "articles/FrmFinestraStruttura.h"
#include "articles/VekTextCtrl.h"
#include "atlases/FrmAtlanteStandard.h"
#include "common/FrmMessaggio.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "controls/ZELMenu2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/FrmAtlanteGeografico.h"
#include "platform/richtext/RichTextEngine.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

using controls::PulsanteZel2001;

constexpr const char* kDomanda =
    "Per visualizzare l'ambiente richiesto è necessario inserire un altro CD e chiudere l'ambiente "
    "visualizzato: \r\n\"";
constexpr const char* kFineDomanda = "\"\r\n\r\nSi desidera proseguire?";
constexpr int kNo = 2;  // the box's second button

// How the reader answers No: a click, or a press held until the box has gone and let go
// over the button that asked, or over what lay under "No" (on the geographic atlas the map,
// whose areas follow a release).
enum class RispostaNo { Click, PressioneTenuta, PressioneTenutaSulNo };

// The geographic atlas from the round menu of disc 5, on the planisphere; the index's row
// "Italia" and "Vai all'elemento selezionato" show the map of Italy, whose article lies on
// disc 4 alone.
void ApriMappaDellItalia(testsupport::HeadlessDriver& driver) {
    controls::ZELMenu2001& menu = *FrmPrincipale::Instance().ZELMnuElementoCentrale();
    const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(menu);
    const auto& voce = menu.Items()[1];  // "Atlante geopolitico"
    driver.Click({centro.x, centro.y - menu.Height() / 15 / 2 + (voce.Inizio + voce.Fine) / 2 / 15});
    driver.AdvanceClock(300);
    ASSERT_TRUE(FrmAtlanteGeografico::Instance().IsInit());
    ASSERT_EQ(FrmAtlanteGeografico::Instance().CodiceImmagineCorrente(), 1) << "the planisphere";
    auto* indice = dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get());
    ASSERT_TRUE(indice && indice->IsLoaded());
    lists::TlistZEL2001& albero = *indice->TlistZEL();
    std::int32_t riga = 0;
    for (std::int32_t i = 1; i <= albero.NumItem() && riga == 0; ++i) {
        if (albero.testo(i) == "Italia") riga = i;
    }
    ASSERT_NE(riga, 0);
    const gfx::Rect r = albero.ScreenRect();
    const int h = albero.AltezzaItem() / 15;
    driver.Click({r.left + 60, r.top + (albero.Albero().RigaDiItem(riga) - albero.PrimaRigaVisibile()) * h + h / 2});
    driver.AdvanceClock(300);
    driver.Click(*indice->PulsanteZelVaiA());
    driver.AdvanceClock(300);
    ASSERT_EQ(FrmAtlanteGeografico::Instance().CodiceImmagineCorrente(), 3) << "the map of Italy";
}
// The windows on the screen, bottom first.
std::vector<std::string> FinestreSulloSchermo() {
    std::vector<std::string> nomi;
    for (const forms::Form* f : forms::Application::Get().ZOrder()) nomi.push_back(f->Name());
    return nomi;
}

PulsanteZel2001& ApriLaVoce() { return *FrmAtlanteGeografico::Instance().PulsanteZel(); }
bool MappaDellItaliaMostrata() {
    FrmAtlanteGeografico& a = FrmAtlanteGeografico::Instance();
    return a.IsLoaded() && a.Visible() && a.CodiceImmagineCorrente() == 3;
}

// The art atlas of disc 3 on its first page, whose texts lie also on discs 2 and 5: its
// page toolbar's text button "BIOGRAFIE" (Leonardo, on discs 2 and 5) asks for another disc.
void ApriAtlanteArte(testsupport::HeadlessDriver& driver) {
    ASSERT_EQ(AMBIENTE_ApriAmbiente(kAmbienteAtlanteArte, "0001", true, kNessunAmbiente, nullptr, "", "", ""),
              EsitoApertura::Aperto);
    driver.AdvanceClock(300);
    ASSERT_TRUE(FrmAtlanteStandard::Instance().IsLoaded());
    ASSERT_EQ(FrmAtlanteStandard::Instance().CodiceAtlanteAttuale(), "0001");
}
PulsanteZel2001& Biografie() {
    controls::ToolbarZel2001& t = *FrmAtlanteStandard::Instance().ToolbarZel();
    for (int i = 1; i <= t.NumPulsanti(); ++i) {
        if (t.Pulsante(i)->Caption() == "BIOGRAFIE") return *t.Pulsante(i);
    }
    ADD_FAILURE() << "no BIOGRAFIE button";
    return *t.Pulsante(1);
}
bool PaginaDellArteMostrata() {
    FrmAtlanteStandard& a = FrmAtlanteStandard::Instance();
    return a.IsLoaded() && a.Visible() && a.CodiceAtlanteAttuale() == "0001";
}
const VekTextCtrl* TestoDellArte() { return FrmAtlanteStandard::Instance().VekText(); }

// What the reader reads in a text pane: its text while it is shown.
std::string TestoLetto(const VekTextCtrl& pannello) {
    return pannello.Visible() ? pannello.alltext().Text() : std::string("(nascosto)");
}
// The pane as the screen shows it.
gfx::Bitmap PannelloSulloSchermo(testsupport::HeadlessDriver& driver, const VekTextCtrl& pannello) {
    driver.App().PaintNow();
    const gfx::Rect r = pannello.ScreenRect();
    gfx::Bitmap out(r.Width(), r.Height());
    gfx::Dc(out).BitBlt(0, 0, r.Width(), r.Height(), driver.Screen(), r.left, r.top);
    return out;
}

struct PulsanteCheChiede {
    const char* nome;
    int disco;
    void (*apri)(testsupport::HeadlessDriver&);
    PulsanteZel2001& (*pulsante)();
    bool (*invariato)();  // the atlas as it was before the press
    const VekTextCtrl* (*pannello)();  // the page's text pane, if it has one
    const char* finestra;  // named in the question
    RispostaNo risposta;
};
void PrintTo(const PulsanteCheChiede& p, std::ostream* os) { *os << p.nome; }

class PulsantiDopoIlNoTest : public ::testing::TestWithParam<PulsanteCheChiede> {
protected:
    void SetUp() override {
        copia = test::PreparaCopiaCampione(env, utente, GetParam().disco);
        test::AvviaFinoAllaPrincipale(utente, driver, GetParam().disco);
    }
    void TearDown() override {
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }

    // A press on the button: the question comes with it, the reader lets the mouse button go
    // while it is up and answers No as `risposta` says. A "No" held until the box has gone is
    // let go over the button that asked, or where it was pressed: there the map lies under
    // the box, and the release, whose press went to the box, reaches no area of it. Answers
    // the button's state as the box goes, before any other input.
    std::int32_t PremiERispondiNo(RispostaNo risposta) {
        PulsanteZel2001& pulsante = GetParam().pulsante();
        const gfx::Point punto = testsupport::HeadlessDriver::CenterOf(pulsante);
        gfx::Point no;
        driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
            auto* box = dynamic_cast<FrmMessaggio*>(&modal);
            ASSERT_NE(box, nullptr) << modal.Name();
            domande.push_back(box->Messaggio());
            EXPECT_EQ(pulsante.stato(), 2) << "pressed while it asks";
            d.Release(punto);
            no = d.CenterOf(*box->ToolbarZel().Pulsante(kNo));
            if (risposta == RispostaNo::Click) {
                d.Click(no);
            } else {
                d.Press(no);  // the box goes while "No" is still held
            }
        });
        driver.Press(punto);
        const std::int32_t stato = pulsante.stato();
        driver.AdvanceClock(500);
        if (risposta == RispostaNo::PressioneTenuta) driver.Release(punto);
        if (risposta == RispostaNo::PressioneTenutaSulNo) driver.Release(no);
        driver.AdvanceClock(500);
        return stato;
    }

    testsupport::TestEnvironment env;
    test::UtenteCheIgnora utente;
    testsupport::HeadlessDriver driver;
    sample::SampleCopy copia;
    std::vector<std::string> domande;
};

TEST_P(PulsantiDopoIlNoTest, AfterNoTheButtonIsUpAndTheNextPressAsksAgain) {
    const PulsanteCheChiede& p = GetParam();
    p.apri(driver);
    ASSERT_TRUE(p.invariato());
    SetMessagePresenter(nullptr);  // the program's own box, answered on the screen
    const std::string domanda = std::string(kDomanda) + p.finestra + kFineDomanda;
    std::string testo;
    gfx::Bitmap pannello;
    if (p.pannello) {
        testo = TestoLetto(*p.pannello());
        ASSERT_GT(testo.size(), 100u) << "the page shows its text: " << testo;
        pannello = PannelloSulloSchermo(driver, *p.pannello());
    }
    // The page's text as it was, in the pane and on the screen.
    const auto testo_invariato = [&](const char* quando) {
        if (!p.pannello) return;
        ASSERT_NE(p.pannello(), nullptr);
        EXPECT_EQ(TestoLetto(*p.pannello()), testo) << quando;
        EXPECT_EQ(testsupport::FirstDifference(PannelloSulloSchermo(driver, *p.pannello()), pannello), "") << quando;
    };
    const std::vector<std::string> finestre = FinestreSulloSchermo();

    EXPECT_NE(PremiERispondiNo(p.risposta), 2) << "the button is drawn up once the box has gone";
    ASSERT_EQ(domande, std::vector<std::string>{domanda});
    EXPECT_EQ(driver.App().ModalDepth(), 0) << "no box waits";
    EXPECT_EQ(FinestreSulloSchermo(), finestre) << "the screen is as it was";
    EXPECT_EQ(gNumeroCDCorrente, p.disco);
    EXPECT_TRUE(p.invariato()) << "No keeps the atlas as it was";
    EXPECT_NE(p.pulsante().stato(), 2) << "the button is drawn up";
    testo_invariato("after No the page keeps its text");
    driver.App().PaintNow();
    driver.SaveScreenshotNamed(std::string("pulsante-dopo-il-no-") + p.nome);

    EXPECT_NE(PremiERispondiNo(RispostaNo::Click), 2);
    EXPECT_EQ(domande, (std::vector<std::string>{domanda, domanda})) << "the next press asks again";
    EXPECT_EQ(gNumeroCDCorrente, p.disco);
    EXPECT_TRUE(p.invariato());
    EXPECT_NE(p.pulsante().stato(), 2);
    testo_invariato("after the second No");
}

INSTANTIATE_TEST_SUITE_P(
    Atlanti, PulsantiDopoIlNoTest,
    ::testing::Values(
        PulsanteCheChiede{"apri_la_voce", 5, ApriMappaDellItalia, ApriLaVoce, MappaDellItaliaMostrata,
                          nullptr, "Atlante Geopolitico", RispostaNo::Click},
        PulsanteCheChiede{"apri_la_voce_no_tenuto", 5, ApriMappaDellItalia, ApriLaVoce, MappaDellItaliaMostrata,
                          nullptr, "Atlante Geopolitico", RispostaNo::PressioneTenuta},
        PulsanteCheChiede{"apri_la_voce_no_tenuto_sulla_mappa", 5, ApriMappaDellItalia, ApriLaVoce,
                          MappaDellItaliaMostrata, nullptr, "Atlante Geopolitico", RispostaNo::PressioneTenutaSulNo},
        PulsanteCheChiede{"testo_atlante_arte", 3, ApriAtlanteArte, Biografie, PaginaDellArteMostrata,
                          TestoDellArte, "Atlante", RispostaNo::Click},
        PulsanteCheChiede{"testo_atlante_arte_no_tenuto", 3, ApriAtlanteArte, Biografie, PaginaDellArteMostrata,
                          TestoDellArte, "Atlante", RispostaNo::PressioneTenuta}),
    [](const ::testing::TestParamInfo<PulsanteCheChiede>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
