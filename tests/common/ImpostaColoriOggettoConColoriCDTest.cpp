#include "common/ImpostaColoriOggettoConColoriCD.h"

#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "windows/FinestraZEL2001.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

TipoColoriCD Disco() {
    TipoColoriCD c;
    c.ColorePrincipale = RGB(10, 20, 30);
    c.ColorePrincipaleNoFocus = RGB(10, 20, 30);
    c.ColoreSecondario = RGB(200, 100, 50);
    c.ColoreNeutroFinestre = RGB(178, 180, 166);
    c.ColoreSfondo1 = RGB(250, 250, 240);
    c.ColoreSfondo2 = RGB(1, 1, 1);
    c.ColoreTesto1 = RGB(0, 0, 0);
    c.ColoreTesto2 = RGB(255, 255, 255);
    return c;
}

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
        form = std::make_shared<forms::Form>("FrmMessaggio");
        form->Load();
        form->Show();
    }
    void TearDown() override { forms::Application::Shutdown(); }

    void ExpectButtonPainted(const controls::PulsanteZel2001& p, const TipoColoriCD& c) {
        EXPECT_EQ(p.ColoreSfondo(), c.ColorePrincipale);
        EXPECT_EQ(p.ColoreSfondoHighlight(), c.ColorePrincipale);
        EXPECT_EQ(p.ColoreSfondoPremuto(), c.ColoreSecondario);
        EXPECT_EQ(p.ColoreSfondoDisabilitato(), c.ColorePrincipale);
        EXPECT_EQ(p.ColoreTesto(), c.ColoreTesto2);
        EXPECT_EQ(p.ColoreTestoHighlight(), c.ColoreSecondario);
        EXPECT_EQ(p.ColoreTestoPremuto(), c.ColoreTesto2);
        EXPECT_EQ(p.ColoreBordo(), c.ColorePrincipale);
        EXPECT_EQ(p.Font().name, "VEK");
        EXPECT_FALSE(p.Font().bold);
        EXPECT_EQ(p.FontSize(), 10);
    }

    std::shared_ptr<forms::Form> form;
};

TEST_F(PainterTest, AButtonTakesTheDiscsColoursAndFontWithOneRepaint) {
    auto p = form->Add<controls::PulsanteZel2001>("PulsanteZel");
    p->SetColoreTestoDisabilitato(RGB(9, 9, 9));
    p->SetFontBold(true);
    p->SetAutoRefresh(true);
    const int repaints = p->RepaintCount();
    ImpostaColoriOggettoConColoriCD(*p, Disco(), false);
    ExpectButtonPainted(*p, Disco());
    EXPECT_EQ(p->ColoreTestoDisabilitato(), RGB(9, 9, 9));  // never set by the painter
    EXPECT_EQ(p->RepaintCount(), repaints + 1);
    EXPECT_TRUE(p->AutoRefresh());
}

TEST_F(PainterTest, AButtonWithoutAutomaticRepaintIsNotRepaintedAndStaysSo) {
    auto p = form->Add<controls::PulsanteZel2001>("PulsanteZel");
    p->SetAutoRefresh(false);
    const int repaints = p->RepaintCount();
    ImpostaColoriOggettoConColoriCD(*p, Disco(), false);
    ExpectButtonPainted(*p, Disco());
    EXPECT_EQ(p->RepaintCount(), repaints);
    EXPECT_FALSE(p->AutoRefresh());
}

TEST_F(PainterTest, AToolbarTakesThePrincipalColourAndPaintsEveryButton) {
    auto toolbar = form->Add<controls::ToolbarZel2001>("ToolbarZel");
    toolbar->SetAutoRefresh(false);
    toolbar->AddButton(0, 2, 0, 1, "");
    toolbar->AddButton(0, 2, 0, 2, "");
    toolbar->SetAutoRefresh(true);
    ImpostaColoriOggettoConColoriCD(*toolbar, Disco(), false);
    EXPECT_EQ(toolbar->BackColor(), gfx::Rgb(10, 20, 30));
    ASSERT_EQ(toolbar->NumPulsanti(), 2);
    for (int i = 0; i <= 2; ++i) ExpectButtonPainted(*toolbar->Pulsante(i), Disco());
    EXPECT_TRUE(toolbar->AutoRefresh());
}

TEST_F(PainterTest, ADiscOfRecordZeroPaintsEverythingBlack) {
    auto p = form->Add<controls::PulsanteZel2001>("PulsanteZel");
    ImpostaColoriOggettoConColoriCD(*p, gColoriCD[0], false);
    ExpectButtonPainted(*p, TipoColoriCD{});
}

TEST_F(PainterTest, AFrameTakesTheFrameRuleAndItsTitleBarToolbarIsPainted) {
    auto f = form->Add<FinestraZEL2001>("FinestraZEL");
    const TipoColoriCD c = Disco();
    ImpostaColoriOggettoConColoriCD(*f, c, false);
    EXPECT_EQ(f->ColoreTestoBacchettoneFocus(), c.ColoreTesto2);
    EXPECT_EQ(f->ColoreTestoBacchettoneNoFocus(), c.ColoreTesto2);
    EXPECT_EQ(f->ColoreTestataFocus(), c.ColorePrincipale);
    EXPECT_EQ(f->ColoreTestataNoFocus(), c.ColorePrincipaleNoFocus);
    EXPECT_EQ(f->ColoreSfondo(), c.ColoreNeutroFinestre);
    EXPECT_EQ(f->ToolbarPrincipale().BackColor(), ColoreControllo(c.ColorePrincipale));
}

TEST_F(PainterTest, OtherControlsAreLeftAsTheyAre) {
    auto label = form->Add<forms::Label>("Etichetta");
    auto picture = form->Add<forms::PictureBox>("Immagine");
    label->SetBackColor(gfx::Rgb(1, 2, 3));
    picture->SetBackColor(gfx::Rgb(4, 5, 6));
    ImpostaColoriOggettoConColoriCD(*label, Disco(), true);
    ImpostaColoriOggettoConColoriCD(*picture, Disco(), false);
    ImpostaColoriOggettoConColoriCD(*form, Disco(), false);
    EXPECT_EQ(label->BackColor(), gfx::Rgb(1, 2, 3));
    EXPECT_EQ(picture->BackColor(), gfx::Rgb(4, 5, 6));
}

TEST(ColoreControlloTest, RecordColoursBecomeSurfaceColours) {
    EXPECT_EQ(ColoreControllo(RGB(255, 0, 0)), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(ColoreControllo(RGB(0, 0, 78)), gfx::Rgb(0, 0, 78));
    EXPECT_EQ(ColoreControllo(-2147483643.0), 0x80000005u);  // a system colour keeps its high bit
}

}  // namespace
}  // namespace vek
