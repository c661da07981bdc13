/*
 * Checks which colours ImpostaColoriOggettoConColoriCD copies from a disc's record onto a control,
 * the rule depending on the control's type. Buttons, toolbars, frames, lists and media controls
 * are painted, while labels, pictures, splitters and scroll bars keep their own colours. The tests
 * add a control to the fixture's form, preset what matters, paint it and read the properties back.
 * Repaint counts taken before and after show that a button or list is redrawn once, or not at all
 * when its automatic repaint is off, and that the switch comes back as it was. The last test
 * covers ColoreControllo, which turns record colours into surface colours.
 */
#include "common/ImpostaColoriOggettoConColoriCD.h"

#include "controls/PulsanteZel2001.h"
#include "controls/ScrollbarZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "media/MediaZEL2001.h"
#include "windows/FinestraZEL2001.h"
#include "windows/SplitterZEL2001.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vek {
namespace {

// Apart from the two principal colours, which are equal, the fields all differ, so a property
// filled from the wrong field fails its comparison.
TipoColoriCD Disco() {
    TipoColoriCD c;
    c.ColorePrincipale = RGB(10, 20, 30);
    c.ColorePrincipaleNoFocus = RGB(10, 20, 30);
    c.ColoreSecondario = RGB(200, 100, 50);
    c.ColoreNeutroFinestre = RGB(178, 180, 166);
    c.ColoreSfondo1 = RGB(250, 250, 240);
    c.ColoreSfondo2 = RGB(1, 1, 1);
    c.ColoreTesto1 = RGB(20, 10, 5);
    c.ColoreTesto2 = RGB(255, 255, 255);
    return c;
}

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application has to exist before the form is built and shown. The virtual clock keeps
        // real time out of the tests.
        forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
        form = std::make_shared<forms::Form>("FrmMessaggio");
        form->Load();
        form->Show();
    }
    void TearDown() override { forms::Application::Shutdown(); }

    // The button rule in one place: background, highlight, disabled background and border share
    // the principal colour, while the secondary one marks the pressed background and the
    // highlighted text. The disabled text colour is absent because the painter leaves it alone.
    // Passing a default record checks the all-black case with the same lines.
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
    // Bold starts on, so finding it off afterwards proves that the painter wrote the font.
    p->SetFontBold(true);
    p->SetAutoRefresh(true);
    // Read after the presets, which may repaint too since the switch is on; the difference below
    // then belongs to the painter alone.
    const int repaints = p->RepaintCount();
    ImpostaColoriOggettoConColoriCD(*p, Disco(), false);
    ExpectButtonPainted(*p, Disco());
    EXPECT_EQ(p->ColoreTestoDisabilitato(), RGB(9, 9, 9));  // never set by the painter
    EXPECT_EQ(p->RepaintCount(), repaints + 1);
    EXPECT_TRUE(p->AutoRefresh());
}

TEST_F(PainterTest, AButtonWithoutAutomaticRepaintIsNotRepaintedAndStaysSo) {
    auto p = form->Add<controls::PulsanteZel2001>("PulsanteZel");
    // With the switch off the painter must neither draw nor turn it on when it finishes, while the
    // colours still have to arrive.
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
    // NumPulsanti answers 2, yet the loop runs from 0 to 2 and so checks three buttons:
    // Pulsante(0) exists beside the two added ones and is painted with them.
    for (int i = 0; i <= 2; ++i) ExpectButtonPainted(*toolbar->Pulsante(i), Disco());
    EXPECT_TRUE(toolbar->AutoRefresh());
}

TEST_F(PainterTest, ADiscOfRecordZeroPaintsEverythingBlack) {
    auto p = form->Add<controls::PulsanteZel2001>("PulsanteZel");
    // Relies on record 0 still holding its default values, as the expected side is a freshly built
    // TipoColoriCD.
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
    // The frame's own properties hold record colours and are compared directly, whereas a
    // BackColor is a surface colour, so the expected value passes through ColoreControllo first.
    EXPECT_EQ(f->ToolbarPrincipale().BackColor(), ColoreControllo(c.ColorePrincipale));
}

TEST_F(PainterTest, OtherControlsAreLeftAsTheyAre) {
    auto label = form->Add<forms::Label>("Etichetta");
    auto picture = form->Add<forms::PictureBox>("Immagine");
    label->SetBackColor(gfx::Rgb(1, 2, 3));
    picture->SetBackColor(gfx::Rgb(4, 5, 6));
    // The label is passed with the last argument true and the picture with false, and both must
    // stay untouched. The form is only handed over, to show that the call accepts it.
    ImpostaColoriOggettoConColoriCD(*label, Disco(), true);
    ImpostaColoriOggettoConColoriCD(*picture, Disco(), false);
    ImpostaColoriOggettoConColoriCD(*form, Disco(), false);
    EXPECT_EQ(label->BackColor(), gfx::Rgb(1, 2, 3));
    EXPECT_EQ(picture->BackColor(), gfx::Rgb(4, 5, 6));
}

// The flat list and the tree list share one rule; every row is what the list shows after
// painting with the disc's record.
struct RegolaLista {
    const char* proprieta;
    // The list travels as an untyped pointer so that one table can serve both list classes; albero
    // tells the reader which class to cast back to.
    std::int32_t (*letto)(const void* lista, bool albero);
    // Points at a field of the record rather than holding a value, so the same row works for
    // Disco() and for an empty record. The fields are doubles, hence the cast to 32 bits when
    // comparing.
    double TipoColoriCD::*atteso;
};

// The cast is not checked at run time: L must be the class the pointer really came from, which the
// albero flag has to guarantee.
template <class L>
std::int32_t Leggi(const void* lista, std::int32_t (L::*getter)() const) {
    return (static_cast<const L*>(lista)->*getter)();
}

// Builds a lambda without captures, which converts to the plain function pointer of RegolaLista.
// Both branches are compiled for each row, so a getter named here must exist in both list classes,
// be const and return a 32-bit integer.
#define VEK_LETTURA(getter)                                                                    \
    [](const void* l, bool albero) {                                                         \
        return albero ? Leggi<lists::TlistZEL2001>(l, &lists::TlistZEL2001::getter)           \
                      : Leggi<lists::ListaZEL2001>(l, &lists::ListaZEL2001::getter);           \
    }

// Highlighting changes neither background nor text colour; a pressed row takes ColoreTesto2 behind
// ColoreSecondario. These seven colours and the three bold flags make up the ten properties the
// painter sets on a list.
const RegolaLista kRegoleLista[] = {
    {"ColoreSfondo", VEK_LETTURA(ColoreSfondo), &TipoColoriCD::ColoreSfondo1},
    {"ColoreSfondoHighlight", VEK_LETTURA(ColoreSfondoHighlight), &TipoColoriCD::ColoreSfondo1},
    {"ColoreSfondoPremuto", VEK_LETTURA(ColoreSfondoPremuto), &TipoColoriCD::ColoreTesto2},
    {"ColoreTesto", VEK_LETTURA(ColoreTesto), &TipoColoriCD::ColoreTesto1},
    {"ColoreTestoHighlight", VEK_LETTURA(ColoreTestoHighlight), &TipoColoriCD::ColoreTesto1},
    {"ColoreTestoPremuto", VEK_LETTURA(ColoreTestoPremuto), &TipoColoriCD::ColoreSecondario},
    {"ColoreEvidenziazioneHighLight", VEK_LETTURA(ColoreEvidenziazioneHighLight), &TipoColoriCD::ColoreSecondario},
};
#undef VEK_LETTURA

// albero must agree with L, because the rows cast the list's address according to it. The property
// name is printed on failure, as the loop would otherwise not tell which row was wrong.
template <class L>
void ExpectListPainted(const L& lista, const TipoColoriCD& c, bool albero) {
    for (const RegolaLista& r : kRegoleLista) {
        EXPECT_EQ(r.letto(&lista, albero), static_cast<std::int32_t>(c.*r.atteso)) << r.proprieta;
    }
    EXPECT_FALSE(lista.FontBoldSuTesto());
    EXPECT_TRUE(lista.FontBoldSuTestoHighlight());
    EXPECT_TRUE(lista.FontBoldSuTestoPremuto());
}

// A list draws only once it has its strip of row buttons.
template <class L>
void DaiStriscia(forms::Form& form, L& lista) {
    auto striscia = form.Add<forms::PictureBox>("PicPulsanti");
    striscia->SetVisible(false);
    lista.SetPictureBoxContenentePulsanti(striscia);
    lista.SetAltezzaPulsantiInPixel(17);
    lista.SetLarghezzaPulsantiInPixel(17);
}

// Runs the rule twice on lists of the same class: first with automatic repaint on and the disc's
// colours, then with it off and record 0. The flag picks the control names and is passed on to the
// table's readers, so it has to be true exactly for the tree list.
template <class L>
void PaintAList(forms::Form& form, bool albero) {
    auto lista = form.Add<L>(albero ? "TlistZEL" : "ListaZEL");
    lista->Move(0, 0, 2400, 1200);
    lista->SetAutoRefresh(false);
    DaiStriscia(form, *lista);
    // The three bold flags start as the opposite of what the rule sets, so each must really be
    // written for the check to pass.
    lista->SetFontBoldSuTesto(true);
    lista->SetFontBoldSuTestoHighlight(false);
    lista->SetFontBoldSuTestoPremuto(false);
    lista->Refresh();  // the first drawing lays the list out (and may draw twice)
    lista->SetAutoRefresh(true);
    // Counted after the layout drawing and after the switch is back on, so neither enters the
    // difference.
    const int repaints = lista->RepaintCount();
    ImpostaColoriOggettoConColoriCD(*lista, Disco(), false);
    ExpectListPainted(*lista, Disco(), albero);
    EXPECT_EQ(lista->RepaintCount(), repaints + 1);  // ten properties, one repaint
    EXPECT_TRUE(lista->AutoRefresh());

    // A list built without automatic repaint is painted, not repainted, and stays so.
    auto ferma = form.Add<L>(albero ? "TlistZEL2" : "ListaZEL2");
    ferma->SetAutoRefresh(false);
    DaiStriscia(form, *ferma);
    const int ferma_repaints = ferma->RepaintCount();
    ImpostaColoriOggettoConColoriCD(*ferma, gColoriCD[0], false);
    ExpectListPainted(*ferma, TipoColoriCD{}, albero);
    EXPECT_EQ(ferma->RepaintCount(), ferma_repaints);
    EXPECT_FALSE(ferma->AutoRefresh());
}

TEST_F(PainterTest, AFlatListTakesTheListRuleWithOneRepaint) { PaintAList<lists::ListaZEL2001>(*form, false); }

TEST_F(PainterTest, ATreeListTakesTheListRuleWithOneRepaint) { PaintAList<lists::TlistZEL2001>(*form, true); }

TEST_F(PainterTest, ASplitterKeepsItsOwnColours) {
    auto s = form->Add<SplitterZEL2001>("SplitterZEL");
    // A colour found nowhere in Disco() makes any overwriting visible.
    s->SetSplitterBackColor(RGB(7, 8, 9));
    ImpostaColoriOggettoConColoriCD(*s, Disco(), false);
    EXPECT_EQ(s->SplitterBackColor(), static_cast<std::int32_t>(RGB(7, 8, 9)));
}

TEST_F(PainterTest, AScrollBarKeepsItsArrowAndTrackColoursAndItsRepaintSwitch) {
    // Both states of the switch are tried, since a painter that forced one value would pass if
    // only that value were tested.
    for (bool auto_refresh : {true, false}) {
        auto b = form->Add<controls::ScrollbarZel2001>(auto_refresh ? "Scroll1" : "Scroll2");
        b->SetBackColorPulsante(RGB(1, 2, 3));
        b->SetBackColorBarra(RGB(4, 5, 6));
        b->SetAutoRefresh(auto_refresh);
        ImpostaColoriOggettoConColoriCD(*b, Disco(), false);
        EXPECT_EQ(b->BackColorPulsante(), static_cast<std::int32_t>(RGB(1, 2, 3)));
        EXPECT_EQ(b->BackColorBarra(), static_cast<std::int32_t>(RGB(4, 5, 6)));
        EXPECT_EQ(b->AutoRefresh(), auto_refresh);
    }
}

TEST_F(PainterTest, AMediaControlTakesTheMediaRuleAndKeepsItsAutoPlayAndRepaintSwitch) {
    for (bool auto_play : {true, false}) {
        for (bool auto_refresh : {true, false}) {
            // The two flags become digits in the name, so true and false give MediaZEL10 and the
            // four controls on the form have distinct names.
            auto m = form->Add<MediaZEL2001>("MediaZEL" + std::to_string(auto_play) + std::to_string(auto_refresh));
            m->SetAutoPlay(auto_play);
            m->SetAutoRefresh(auto_refresh);
            ImpostaColoriOggettoConColoriCD(*m, Disco(), false);
            const TipoColoriCD c = Disco();
            // The colours are compared as surface colours, so each expected record field is
            // converted first. The progress bar has the principal colour as background, with its
            // line and gadget in ColoreTesto2.
            EXPECT_EQ(m->ColoreCD(), ColoreControllo(c.ColorePrincipale));
            EXPECT_EQ(m->BackColor(), ColoreControllo(c.ColoreNeutroFinestre));
            EXPECT_EQ(m->ColoreSfondoBarraAvanzamento(), ColoreControllo(c.ColorePrincipale));
            EXPECT_EQ(m->ColoreGadgetBarraAvanzamento(), ColoreControllo(c.ColoreTesto2));
            EXPECT_EQ(m->ColorePulsanti(), ColoreControllo(c.ColorePrincipale));
            EXPECT_EQ(m->ColoreRigaBarraAvanzamento(), ColoreControllo(c.ColoreTesto2));
            EXPECT_EQ(m->AutoPlay(), auto_play);
            EXPECT_EQ(m->AutoRefresh(), auto_refresh);
        }
    }
}

TEST(ColoreControlloTest, RecordColoursBecomeSurfaceColours) {
    EXPECT_EQ(ColoreControllo(RGB(255, 0, 0)), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(ColoreControllo(RGB(0, 0, 78)), gfx::Rgb(0, 0, 78));
    // Records store colours as doubles, so a system colour arrives negative: -2147483643 plus 2^32
    // is 2147483653, which is 0x80000005.
    EXPECT_EQ(ColoreControllo(-2147483643.0), 0x80000005u);  // a system colour keeps its high bit
}

}  // namespace
}  // namespace vek
