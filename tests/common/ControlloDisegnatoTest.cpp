// The colour painter reaches a drawn control only through the drawn-control interface: the
// control's own colour rule, one repaint when its automatic repaint was on, and that switch
// back as it was.
#include "common/ImpostaColoriOggettoConColoriCD.h"

#include "common/ControlloDiProva.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

using Passi = std::vector<std::string>;

// The three colours differ from each other, so a record that arrives with two of these fields
// swapped fails the comparison.
TipoColoriCD Disco() {
    TipoColoriCD c;
    c.ColorePrincipale = RGB(10, 20, 30);
    c.ColoreSecondario = RGB(200, 100, 50);
    c.ColoreTesto2 = RGB(255, 255, 255);
    return c;
}

// Each test gets a fresh headless application on a virtual clock, with one loaded form to hold its
// controls. The application must exist before the form is loaded, and it is shut down after every
// test so that the next one can initialize its own.
class ControlloDisegnatoTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
        form = std::make_shared<forms::Form>("FrmProva");
        form->Load();
    }
    void TearDown() override {
        forms::Application::Shutdown();
    }

    std::shared_ptr<forms::Form> form;
};

// One way of painting: the state of the control before it, and the exact calls the painter must
// then make, in order.
struct CasoPittore {
    const char* nome;
    bool auto_refresh;         // before painting
    bool spegni_auto_refresh;  // the control asks for it off while its colours change
    Passi passi;
};

// A repaint and the final switch on depend only on whether automatic repaint was on at the start.
// The first step depends only on the control's wish, so the second row is switched off although it
// already was, and the third is switched on although it was not turned off.
const CasoPittore kCasiPittore[] = {
    {"automatic repaint on", true, true, {"AutoRefresh off", "colori", "Refresh", "AutoRefresh on"}},
    {"automatic repaint off", false, true, {"AutoRefresh off", "colori"}},
    {"kept on while painting", true, false, {"colori", "Refresh", "AutoRefresh on"}},
    {"kept off while painting", false, false, {"colori"}},
};

TEST_F(ControlloDisegnatoTest, APaintedControlTakesTheRecordWithAtMostOneRepaint) {
    for (const CasoPittore& caso : kCasiPittore) {
        // A new control for each case starts with an empty list of steps, so the comparison sees
        // this painting alone.
        auto controllo = form->Add<test::ControlloDiProva>(
            caso.nome, ControlloDisegnato::RidisegnoCambioCD::SoloColori, caso.spegni_auto_refresh);
        // Set without being recorded, otherwise an extra step would head the list and no case
        // would match.
        controllo->PreparaAutoRefresh(caso.auto_refresh);
        ImpostaColoriOggettoConColoriCD(*controllo, Disco(), true);
        EXPECT_EQ(controllo->passi, caso.passi) << caso.nome;
        EXPECT_EQ(controllo->colori, Disco()) << caso.nome;
        EXPECT_TRUE(controllo->sfondo_colorato) << caso.nome;
        EXPECT_EQ(controllo->AutoRefresh(), caso.auto_refresh) << caso.nome;
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(ControlloDisegnatoTest, ARefusedRepaintIsReportedAndTheAutomaticRepaintStillComesBack) {
    auto controllo = form->Add<test::ControlloDiProva>("Prova");
    // The control throws error 380 from its next Refresh, after that step has been recorded. The
    // painter must catch it, report it under its own name and go on to the last step; if the error
    // left the painter at once, automatic repaint would stay off.
    controllo->rifiuta_refresh = true;
    user.Answer(vbIgnore);
    ImpostaColoriOggettoConColoriCD(*controllo, Disco(), false);
    EXPECT_EQ(controllo->passi, (Passi{"AutoRefresh off", "colori", "Refresh", "AutoRefresh on"}));
    EXPECT_TRUE(controllo->AutoRefresh());
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("Routine: <ImpostaColoriOggettoConColoriCD>"),
              std::string::npos)
        << user.showings[0].richiesta.messaggio;
}

}  // namespace
}  // namespace vek
