// The environment the reader opens stays on top, the whole program headless on a private
// copy of the sample edition: an article open (found by the quick search), then a maximised
// environment from the round menu over it, then a step inside the environment that shows and
// hides the wait window. When the wait window goes, the article under the environment is not
// raised over it: the environment and its own windows are what the reader sees.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "articles/FrmFinestraStruttura.h"
#include "atlases/FrmAtlanteStandard.h"
#include "common/FrmAttendere.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "maps/FrmAtlanteGeografico.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "timeline/FrmTimeline.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

class AmbienteInCimaTest;

struct Strada {
    const char* nome;
    int disco;
    const char* articolo;  // typed in the quick-search box, on that disc
    int voce;              // of the round menu
    const char* ambiente;  // the maximised window it opens
    void (*passo)(AmbienteInCimaTest& test);  // shows and hides the wait window
};
void PrintTo(const Strada& s, std::ostream* os) { *os << s.nome; }

class AmbienteInCimaTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<Strada> {
public:
    // The geopolitical atlas's index: "Planisfero" (a map with no article), then "Vai
    // all'elemento selezionato".
    static void PlanisferoDallIndice(AmbienteInCimaTest& t) {
        auto* indice = dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get());
        ASSERT_TRUE(indice && indice->IsLoaded());
        t.driver.Click(test::PuntoNellAlbero(*indice->TlistZEL(), "Planisfero"));
        t.driver.AdvanceClock(300);
        t.driver.Click(*indice->PulsanteZelVaiA());
    }
    // The art atlas's first page: its link to the atlas's first page (the one link of the
    // page whose page has its text on this disc).
    static void LinkAllAtlante(AmbienteInCimaTest& t) {
        t.driver.Click(test::PuntoDelTesto(*FrmAtlanteStandard::Instance().VekText(), "atlante dell'arte"));
    }
    // The timeline's "Cambia": another timeline of the list.
    static void AltraLineaDelTempo(AmbienteInCimaTest& t) {
        FrmTimeline& linea = FrmTimeline::Instance();
        t.driver.Click(*linea.ToolbarZel()->Pulsante(1));
        t.driver.AdvanceClock(1000);
        lists::ListaZEL2001& lista = *linea.ListaZEL();
        ASSERT_TRUE(lista.Visible());
        const std::string attuale = linea.FinestraZEL()->TitoloFinestra();
        std::int32_t riga = 0;
        for (std::int32_t i = 1; i <= lista.NumItem() && riga == 0; ++i) {
            if (lista.testo(i) != attuale) riga = i;
        }
        ASSERT_NE(riga, 0);
        const gfx::Rect r = lista.ScreenRect();
        const int h = lista.AltezzaItem() / 15;
        t.driver.Click({r.left + 30, r.top + (riga - 1) * h + h / 2});
    }

protected:
    void CercaEApri(const std::string& titolo) {
        driver.Click(*FrmPrincipale::Instance().TxtRicerca());
        driver.Type(titolo);
        driver.AdvanceClock(1000);
        driver.PressKey(forms::vbKeyReturn);
        driver.AdvanceClock(1000);
        ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
        ASSERT_TRUE(FrmFinestraLemma2002::Instance().Visible());
    }

    // The top-level window of what lies at `p` on the screen.
    static std::string FinestraA(gfx::Point p) {
        forms::Control* c = forms::Application::Get().ControlAt(p);
        forms::Control* radice = c ? c->Root() : nullptr;
        return radice ? radice->Name() : "";
    }
    // Whether `f` is the environment or a window of its own.
    static bool DellAmbiente(const forms::Form* f, const std::string& ambiente) {
        for (; f; f = f->Owner()) {
            if (f->Name() == ambiente) return true;
        }
        return false;
    }

    // The whole screen: the environment and its own windows over everything else, active; no
    // box and no wait window; the article and its media window are there, under it.
    void AmbienteInCima(const std::string& ambiente) {
        forms::Application& app = forms::Application::Get();
        const std::vector<forms::Form*> z = app.ZOrder();
        std::string ordine;
        for (const forms::Form* f : z) ordine += f->Name() + " ";
        bool sopra = true;  // walking down from the top: still among the environment's windows
        for (auto it = z.rbegin(); it != z.rend(); ++it) {
            const bool suo = DellAmbiente(*it, ambiente);
            EXPECT_FALSE(suo && !sopra) << (*it)->Name() << " of the environment lies under another window: "
                                        << ordine;
            sopra = sopra && suo;
        }
        ASSERT_NE(app.ActiveForm(), nullptr);
        EXPECT_TRUE(DellAmbiente(app.ActiveForm(), ambiente)) << "active: " << app.ActiveForm()->Name();
        EXPECT_FALSE(FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded()) << "the wait window went";
        EXPECT_TRUE(FrmFinestraLemma2002::Instance().Visible()) << "the article is still open, under it";
        for (const forms::Form* f : {static_cast<const forms::Form*>(&FrmFinestraLemma2002::Instance()),
                                     static_cast<const forms::Form*>(&FrmFinestraMedia::Instance())}) {
            if (!f->IsLoaded() || !f->Visible()) continue;
            // Where the window lies under the environment's rectangle.
            const gfx::Rect r = f->Bounds().Intersect(app.FindForm(ambiente)->Bounds());
            ASSERT_FALSE(r.IsEmpty()) << f->Name();
            for (const gfx::Point p : {gfx::Point{r.left + 5, r.top + 5}, gfx::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2},
                                       gfx::Point{r.right - 6, r.bottom - 6}}) {
                EXPECT_TRUE(DellAmbiente(app.FindForm(FinestraA(p)), ambiente))
                    << f->Name() << " shows at " << p.x << "," << p.y << ": " << FinestraA(p);
            }
        }
        for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
    }
};

TEST_P(AmbienteInCimaTest, TheEnvironmentStaysOverTheArticleWhenTheWaitWindowGoes) {
    const Strada& s = GetParam();
    AvviaSulDisco(s.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    CercaEApri(s.articolo);
    ClickMenuCentrale(s.voce);
    driver.AdvanceClock(1000);
    forms::Form* ambiente = forms::Application::Get().FindForm(s.ambiente);
    ASSERT_TRUE(ambiente && ambiente->IsLoaded() && ambiente->Visible());
    AmbienteInCima(s.ambiente);

    const std::uint64_t attesa_prima = FrmAttendere::Instance().LoadSerial();
    s.passo(*this);
    driver.AdvanceClock(1000);
    ASSERT_NE(FrmAttendere::Instance().LoadSerial(), attesa_prima) << "the step showed the wait window";
    driver.SaveScreenshotNamed(std::string("ambiente-in-cima-") + s.nome);
    AmbienteInCima(s.ambiente);
}

INSTANTIATE_TEST_SUITE_P(
    AmbienteInCimaTest, AmbienteInCimaTest,
    ::testing::Values(
        Strada{"atlante_geopolitico", 5, "leonardo da vinci", 1, "FrmAtlanteGeografico",
               &AmbienteInCimaTest::PlanisferoDallIndice},
        Strada{"atlante_arte", 3, "impero romano", 0, "FrmAtlanteStandard",
               &AmbienteInCimaTest::LinkAllAtlante},
        Strada{"linea_del_tempo", 3, "impero romano", 2, "FrmTimeline", &AmbienteInCimaTest::AltraLineaDelTempo}),
    [](const ::testing::TestParamInfo<Strada>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
