// The window on top keeps the keys, the whole program headless on a private copy of the
// sample edition: an article found by the quick search, an environment from the round menu
// over it, then Back and Forward on the main window's bar. Forward brings the environment
// back over the article under the wait window; when the wait window goes, the environment
// (or its own window over it) is on top and active, and the keys the reader types reach it,
// not the main window lying under everything. The library is no step of the way: Back and
// Forward take none, and leave the keys with it all the same. With the pointer resting on a
// button of the top window's bar, its tooltip up, and Back and Forward tapped without a move (a
// touch screen), the tooltip is never the window that takes the keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "TastiInCima.h"
#include "common/FrmAttendere.h"
#include "common/FrmTooltip.h"
#include "controls/ToolbarZel2001.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModHistoryZEL.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

constexpr int kIndietro = 1;  // the main window's bar: back
constexpr int kAvanti = 2;    // and forward

struct Ritorno {
    const char* nome;
    int disco;
    const char* articolo;  // typed in the quick-search box, on that disc
    int voce;              // of the round menu
    const char* ambiente;  // the window it opens
    std::vector<std::string> schermo;  // after Forward, bottom first
    const char* attiva;                // and the active window
    bool passo = true;  // the environment is a step of the way (the library is not: no step to take)
    bool suggerimento = false;  // the environment's tooltip up as Back and Forward are tapped
};
void PrintTo(const Ritorno& r, std::ostream* os) { *os << r.nome; }

class TastiInCimaTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<Ritorno> {
protected:
    void Premi(int pulsante) {
        const forms::Control& sulla_barra = *FrmPrincipale::Instance().LblPulsantiMenu(pulsante);
        if (!GetParam().suggerimento) {
            driver.Click(sulla_barra);
        } else {
            SuggerimentoInCima();
            const gfx::Point p = testsupport::HeadlessDriver::CenterOf(sulla_barra);
            for (const auto tipo : {display::InputEvent::Type::MouseDown, display::InputEvent::Type::MouseUp}) {
                display::InputEvent e;
                e.type = tipo;
                e.pos = p;
                e.button = forms::vbLeftButton;
                driver.Backend().Inject(e);
            }
            driver.Pump();
        }
        driver.AdvanceClock(1000);
    }

    // The pointer rests on the last button of the topmost frame's bar that lies uncovered: its
    // tooltip shows.
    void SuggerimentoInCima() {
        forms::Application& app = forms::Application::Get();
        const std::vector<forms::Form*> z = app.ZOrder();
        for (auto it = z.rbegin(); it != z.rend(); ++it) {
            try {
                controls::ToolbarZel2001& barra = CorniceDi(**it).ToolbarPrincipale();
                const gfx::Point p = testsupport::HeadlessDriver::CenterOf(*barra.Pulsante(barra.NumPulsanti()));
                forms::Control* sotto = app.ControlAt(p);
                if (sotto == nullptr || sotto->Root() != *it) continue;
                driver.MoveTo(p);
                driver.AdvanceClock(100);
                break;
            } catch (const VbError&) {
            }
        }
        ASSERT_TRUE(FrmTooltip::Instance().IsLoaded() && FrmTooltip::Instance().Visible()) << "the tooltip shows";
    }

    // The active window is not the main window, and only windows of its own lie over it.
    static void NessunaSotto(const char* dopo) {
        test::SoloLeSueSopra(dopo);
        const forms::Form* attiva = forms::Application::Get().ActiveForm();
        if (attiva) {
            EXPECT_NE(attiva->Name(), "FrmPrincipale") << dopo;
        }
    }

    test::SpiaDeiTasti spia;
};

TEST_P(TastiInCimaTest, AfterBackAndForwardTheWindowOnTopIsActiveAndTakesTheKeys) {
    const Ritorno& r = GetParam();
    AvviaSulDisco(r.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    user.Answer(vbNo);
    driver.Click(*FrmPrincipale::Instance().TxtRicerca());
    driver.Type(r.articolo);
    driver.AdvanceClock(1000);
    driver.PressKey(forms::vbKeyReturn);
    driver.AdvanceClock(1000);
    ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    ClickMenuCentrale(r.voce);
    driver.AdvanceClock(1000);
    ASSERT_TRUE(Caricata(r.ambiente));
    const std::int16_t passo = gIndiceHistoryCorrente;

    Premi(kIndietro);
    ASSERT_EQ(gIndiceHistoryCorrente, r.passo ? passo - 1 : passo);
    NessunaSotto("Back");
    const std::uint64_t attesa_prima = FrmAttendere::Instance().LoadSerial();
    Premi(kAvanti);
    ASSERT_EQ(gIndiceHistoryCorrente, passo);
    if (r.passo) {
        ASSERT_NE(FrmAttendere::Instance().LoadSerial(), attesa_prima) << "Forward showed the wait window";
    }
    driver.SaveScreenshotNamed(std::string("tasti-in-cima-") + r.nome);

    EXPECT_FALSE(FrmAttendere::Instance().IsLoaded()) << "the wait window went";
    std::vector<std::string> schermo = test::SulloSchermo();
    std::erase(schermo, "FrmTooltip");  // wherever the tooltip lies now
    EXPECT_EQ(schermo, r.schermo);
    NessunaSotto("Forward");
    forms::Form* attiva = forms::Application::Get().ActiveForm();
    ASSERT_NE(attiva, nullptr);
    EXPECT_EQ(attiva->Name(), r.attiva);
    spia.Metti();
    driver.Type("ab");
    EXPECT_EQ(spia.Tasti(), (std::vector<std::string>{r.attiva, r.attiva})) << "the keys reach it";
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(
    TastiInCimaTest, TastiInCimaTest,
    ::testing::Values(
        Ritorno{"atlante_geopolitico", 5, "leonardo da vinci", 1, "FrmAtlanteGeografico",
                {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmAtlanteGeografico",
                 "FrmFinestraStruttura"},
                "FrmFinestraStruttura"},
        Ritorno{"linea_del_tempo", 3, "impero romano", 2, "FrmTimeline",
                {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmTimeline"}, "FrmTimeline"},
        Ritorno{"mediateche", 3, "impero romano", 1, "FrmMediateche",
                {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmMediateche"}, "FrmMediateche",
                false},
        Ritorno{"atlante_storico", 6, "ecosistema", 0, "FrmAtlanteStorico",
                {"FrmPrincipale", "FrmAtlanteStorico", "FrmFinestraStruttura", "FrmFinestraLemma2002",
                 "FrmFinestraMedia"},
                "FrmFinestraLemma2002"},
        Ritorno{"atlante_arte", 3, "impero romano", 0, "FrmAtlanteStandard",
                {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmAtlanteStandard"},
                "FrmAtlanteStandard"},
        Ritorno{"atlante_geopolitico_col_suggerimento", 5, "leonardo da vinci", 1, "FrmAtlanteGeografico",
                {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmAtlanteGeografico",
                 "FrmFinestraStruttura"},
                "FrmFinestraStruttura", true, true},
        Ritorno{"linea_del_tempo_col_suggerimento", 3, "impero romano", 2, "FrmTimeline",
                {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmTimeline"}, "FrmTimeline", true,
                true}),
    [](const ::testing::TestParamInfo<Ritorno>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
