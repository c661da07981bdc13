// The control-placing tool on a test form: the listing, the arrows' steps and the lines
// they write, dragging by the frame, and the size it keeps, in pixels, twips and another
// scale, at 15 and 12 twips per pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "platform/forms/ControlArray.h"
#include "support/ProgramFixture.h"
#include "update/OCXPosizionaControlli.h"

namespace vek {
namespace {

using testsupport::HeadlessDriver;

// The point comes in by value, so the caller's point stays as it was and can serve as both ends of
// a drag.
gfx::Point Sposta(gfx::Point p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

// A window to lay out: a label, a two-button control array, a timer, a picture box with a
// text box inside it, and the tool.
class FormDiProva : public forms::Form {
public:
    // The scale is only stored here; Design applies it before it places a control.
    explicit FormDiProva(int scala) : forms::Form("FormDiProva"), m_scala(scala) {}
    // These pointers share ownership with the form's own tree, so a test that wants a control
    // really gone must reset its pointer here as well as remove the child.
    std::shared_ptr<forms::Label> etichetta;
    forms::ControlArray<forms::CommandButton> pulsanti;
    std::shared_ptr<forms::Timer> timer;
    std::shared_ptr<forms::PictureBox> riquadro;
    std::shared_ptr<forms::TextBox> testo;
    std::shared_ptr<OCXPosizionaControlli> strumento;

protected:
    // SetBounds works in pixels whatever the scale: "Dentro" is placed at 10, 10 under a form in
    // twips and still reads Top 10 once its box counts in pixels. The order of the additions
    // matters too, since the listing test expects the same order.
    void Design() override {
        SetScaleMode(m_scala);
        SetBounds({0, 0, 700, 500});
        etichetta = Add<forms::Label>("Etichetta");
        etichetta->SetBounds({300, 20, 380, 40});
        etichetta->SetCaption("Etichetta");
        pulsanti.Design(*this, "Pulsante");
        pulsanti[0].SetBounds({300, 60, 380, 85});
        pulsanti[0].SetCaption("Primo");
        // Element 1 is loaded at run time, and in Visual Basic such an element starts out hidden,
        // hence the explicit SetVisible below.
        pulsanti.Load(1)->SetBounds({300, 100, 380, 125});
        pulsanti[1].SetCaption("Secondo");
        pulsanti[1].SetVisible(true);
        // The timer gets no bounds: it is the control that can be listed but has no position to
        // change.
        timer = Add<forms::Timer>("Orologio");
        riquadro = Add<forms::PictureBox>("Riquadro");
        riquadro->SetBounds({300, 200, 500, 300});
        // Added to the picture box and not to the form, so its Left and Top count from the box, in
        // the box's scale.
        testo = riquadro->Add<forms::TextBox>("Dentro");
        testo->SetBounds({10, 10, 110, 31});
        strumento = std::make_shared<OCXPosizionaControlli>();
        strumento->SetName("Strumento");
        AddChild(strumento);
        // These bounds are 150 by 160 pixels, deliberately not the tool's own size: the size tests
        // expect 147 by 153 at 15 twips per pixel, so the tool has to correct them.
        strumento->SetBounds({10, 10, 160, 170});
    }

private:
    int m_scala;
};

class StrumentoTest : public test::ProgramFixture {
protected:
    // The twips per pixel must be set before the form exists, because the sizes worked out while
    // it is built and shown depend on them. Every test calls this first; until then the form and
    // the driver are null.
    void Apri(int scala, int twips_per_pixel = 15) {
        driver = std::make_unique<HeadlessDriver>();
        driver->App().SetTwipsPerPixel(twips_per_pixel);
        form = std::make_shared<FormDiProva>(scala);
        form->Show();
        driver->Pump();
    }
    OCXPosizionaControlli& S() { return *form->strumento; }
    // Chooses the first entry whose text matches exactly, by index and without the mouse. A
    // missing entry marks the test as failed but does not stop it, and the earlier choice stays.
    void Scegli(const std::string& voce) {
        forms::ComboBox& cbo = S().CboSceltaOggetto();
        for (int i = 0; i < cbo.ListCount(); ++i) {
            if (cbo.List(i) == voce) {
                cbo.SetListIndex(i);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << voce;
    }
    // The index follows the captions: 0 up, 1 right, 2 down, 3 left. The click goes through the
    // driver at the arrow's present centre, so the arrow must be on screen.
    void Freccia(int i) { driver->Click(HeadlessDriver::CenterOf(S().CmdSposta(i))); }
    std::vector<std::string> Voci() {
        std::vector<std::string> out;
        for (int i = 0; i < S().CboSceltaOggetto().ListCount(); ++i) out.push_back(S().CboSceltaOggetto().List(i));
        return out;
    }

    // Declared before the form so that it is destroyed after it, as members go in reverse order.
    std::unique_ptr<HeadlessDriver> driver;
    std::shared_ptr<FormDiProva> form;
};

TEST_F(StrumentoTest, TheToolIsLaidOutAsDesigned) {
    Apri(forms::vbTwips);
    EXPECT_EQ(S().TipoControllo(), "PosizionaControlliZEL");
    // The same property is read again by its name, the way late-bound callers reach it.
    EXPECT_EQ(forms::CStr(S().GetMember("TipoControllo")), "PosizionaControlliZEL");
    EXPECT_EQ(S().Frame1().Caption(), "Posizionamento controlli");
    EXPECT_EQ(S().CmdLeggiOggetti().Caption(), "Inizializza elenco oggetti");
    const std::vector<std::string> frecce = {"Up", "Right", "Dn", "Left"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(S().CmdSposta(i).Caption(), frecce[i]);
    // In twips: 1290 / 15 = 86 pixels from the left of its container.
    EXPECT_EQ(S().CmdSposta(1).Left(), 1290);
    // The text before anything is written. Later tests compare with it to show that an arrow wrote
    // nothing.
    EXPECT_EQ(S().TxtPosiz().Text(), "Text1");
    EXPECT_TRUE(S().TxtPosiz().MultiLine());
    driver->Click(HeadlessDriver::CenterOf(S().CmdLeggiOggetti()));
    Scegli("Pulsante (1)");
    Freccia(1);
    driver->Pump();
    driver->SaveScreenshotNamed("strumento-posiziona-controlli");
}

// An array element is listed with its index in brackets after a space, the text box follows the
// picture box that holds it, and the tool lists itself last.
TEST_F(StrumentoTest, ListingNamesEveryControlOfTheFormInItsOrder) {
    Apri(forms::vbTwips);
    driver->Click(HeadlessDriver::CenterOf(S().CmdLeggiOggetti()));
    EXPECT_EQ(Voci(), (std::vector<std::string>{"Etichetta", "Pulsante (0)", "Pulsante (1)", "Orologio", "Riquadro",
                                                 "Dentro", "Strumento"}));
}

TEST_F(StrumentoTest, ListingAgainReplacesTheEntries) {
    Apri(forms::vbTwips);
    S().LeggiElencoOggetti();
    // The second listing goes through the call by name, so both ways in are covered. Entries that
    // piled up would make 14 instead of 7.
    S().CallMethod("LeggiElencoOggetti");
    EXPECT_EQ(S().CboSceltaOggetto().ListCount(), 7);
    Scegli("Riquadro");
    const int prima = form->riquadro->Left();
    Freccia(1);
    // One pixel is 15 twips here. A stale link between entries and controls would move something
    // else and leave the box where it was.
    EXPECT_EQ(form->riquadro->Left(), prima + 15) << "every entry moves its own control";
}

TEST_F(StrumentoTest, AnyNumberOfControlsCanBeListed) {
    Apri(forms::vbPixels);
    for (int i = 0; i < 120; ++i) {
        form->Add<forms::Label>("Extra" + std::to_string(i))->SetBounds({600, i, 610, i + 1});
    }
    S().LeggiElencoOggetti();
    // The 7 designed controls plus the 120 labels.
    ASSERT_EQ(S().CboSceltaOggetto().ListCount(), 127);
    // Entries 0 to 6 are the designed controls, so entry 120 is Extra113. Its top starts at 113
    // and one step down makes it 114.
    S().CboSceltaOggetto().SetListIndex(120);
    Freccia(2);
    EXPECT_EQ(S().TxtPosiz().Text(), "Extra113.Top = 114\r\nExtra113.Left = 600");
    EXPECT_TRUE(user.showings.empty());
}

// Listing fills the combo box without choosing an entry, so the arrows have no control to act on
// and must leave both the text and the label alone.
TEST_F(StrumentoTest, AnArrowBeforeAnyChoiceChangesNothing) {
    Apri(forms::vbTwips);
    S().LeggiElencoOggetti();
    const int left = form->etichetta->Left();
    for (int i = 0; i < 4; ++i) Freccia(i);
    EXPECT_EQ(S().TxtPosiz().Text(), "Text1");
    EXPECT_EQ(form->etichetta->Left(), left);
}

struct CasoPasso {
    const char* nome;
    int scala;
    int twips_per_pixel;
    int passo;  // in the form's units
};

class StrumentoPassoTest : public StrumentoTest, public ::testing::WithParamInterface<CasoPasso> {};

// The expected position is carried along in t and l rather than read back, so an error in one step
// shows in the following ones too. The written lines say "Pulsante(1)", without the space that the
// list entry has.
TEST_P(StrumentoPassoTest, EachArrowMovesTheControlOnePixelAndWritesItsLines) {
    const CasoPasso& c = GetParam();
    Apri(c.scala, c.twips_per_pixel);
    S().LeggiElencoOggetti();
    Scegli("Pulsante (1)");
    forms::CommandButton& p = form->pulsanti[1];
    const int top = p.Top(), left = p.Left();
    struct Passo {
        int freccia, d_top, d_left;
    };
    int t = top, l = left;
    // Down comes twice so that the end differs from the start. At 15 twips the top goes 1500,
    // 1485, 1485, 1500, 1515, 1515 while the left goes from 4500 to 4515 and back.
    for (Passo s : {Passo{0, -1, 0}, Passo{1, 0, 1}, Passo{2, 1, 0}, Passo{2, 1, 0}, Passo{3, 0, -1}}) {
        Freccia(s.freccia);
        t += s.d_top * c.passo;
        l += s.d_left * c.passo;
        EXPECT_EQ(p.Top(), t) << "arrow " << s.freccia;
        EXPECT_EQ(p.Left(), l) << "arrow " << s.freccia;
        EXPECT_EQ(S().TxtPosiz().Text(),
                  "Pulsante(1).Top = " + std::to_string(t) + "\r\nPulsante(1).Left = " + std::to_string(l));
    }
}

// Only the pixel scale steps by 1. The others step by the twips per pixel, and the "Points" row
// shows that this number is used as it is, without conversion: 15 units.
INSTANTIATE_TEST_SUITE_P(
    Scale, StrumentoPassoTest,
    ::testing::Values(CasoPasso{"Pixels", forms::vbPixels, 15, 1}, CasoPasso{"PixelsAt12", forms::vbPixels, 12, 1},
                      CasoPasso{"Twips", forms::vbTwips, 15, 15}, CasoPasso{"TwipsAt12", forms::vbTwips, 12, 12},
                      CasoPasso{"Points", 2, 15, 15}),
    [](const ::testing::TestParamInfo<CasoPasso>& info) { return std::string(info.param.nome); });

struct CasoMisura {
    const char* nome;
    int scala;
    int twips_per_pixel;
    int larghezza, altezza;  // in the form's units
    int trascinamento;       // what a drag of 4 pixels moves, in the form's units
};

class StrumentoMisuraTest : public StrumentoTest, public ::testing::WithParamInterface<CasoMisura> {};

// The shrink comes before the drag, so the drag also runs on a tool that has just restored its
// size.
TEST_P(StrumentoMisuraTest, TheToolKeepsItsSizeAndFollowsADragOfItsFrame) {
    const CasoMisura& c = GetParam();
    Apri(c.scala, c.twips_per_pixel);
    EXPECT_EQ(S().Width(), c.larghezza);
    EXPECT_EQ(S().Height(), c.altezza);
    S().Move(S().Left(), S().Top(), c.larghezza / 2, c.altezza / 2);
    EXPECT_EQ(S().Width(), c.larghezza) << "a resize is undone";
    const int left = S().Left(), top = S().Top();
    // A point 60 pixels along and 3 below the frame's corner, meant to land on the frame itself
    // and not on a control inside it.
    const gfx::Point presa = Sposta(S().Frame1().ScreenOrigin(), 60, 3);
    driver->Drag(presa, Sposta(presa, 4, 4), 4);
    EXPECT_EQ(S().Left(), left + c.trascinamento);
    EXPECT_EQ(S().Top(), top + c.trascinamento);
    EXPECT_FALSE(S().Trascinamento());
}

// The size starts from 2205 by 2295 twips. At 15 that is exactly 147 by 153 pixels. At 12 it is
// 183.75 by 191.25, which the pixel scale cuts to 183 by 191, while in twips the width becomes 184
// * 12 = 2208 and the height 191 * 12 = 2292. The drag of 4 pixels gives 4 * 15 = 60 or 4 * 12 =
// 48 twips.
INSTANTIATE_TEST_SUITE_P(
    Scale, StrumentoMisuraTest,
    ::testing::Values(CasoMisura{"PixelsAt15", forms::vbPixels, 15, 147, 153, 4},
                      CasoMisura{"PixelsAt12", forms::vbPixels, 12, 183, 191, 4},
                      CasoMisura{"TwipsAt15", forms::vbTwips, 15, 2205, 2295, 60},
                      // At 12 twips a pixel the size lands on whole pixels: 184 x 191.
                      CasoMisura{"TwipsAt12", forms::vbTwips, 12, 2208, 2292, 48},
                      // Points: the size in the form's units, the drag by the raw pixels.
                      CasoMisura{"Points", 2, 15, 2205, 2295, 4}),
    [](const ::testing::TestParamInfo<CasoMisura>& info) { return std::string(info.param.nome); });

TEST_F(StrumentoTest, ARightButtonNeitherStartsNorEndsADrag) {
    Apri(forms::vbPixels);
    const gfx::Point presa = Sposta(S().Frame1().ScreenOrigin(), 60, 3);
    const int left = S().Left();
    driver->Drag(presa, Sposta(presa, 10, 0), 2, forms::vbRightButton);
    EXPECT_EQ(S().Left(), left);
    EXPECT_FALSE(S().Trascinamento());
    // A left press alone starts the drag, with no movement needed; only the left release further
    // down ends it.
    driver->Press(presa);
    ASSERT_TRUE(S().Trascinamento());
    driver->Release(presa, forms::vbRightButton);
    EXPECT_TRUE(S().Trascinamento()) << "a right-button release leaves the drag on";
    driver->Release(presa);
    EXPECT_FALSE(S().Trascinamento());
}

TEST_F(StrumentoTest, AControlWithoutAPlaceIsListedButNeverMoved) {
    Apri(forms::vbTwips);
    S().LeggiElencoOggetti();
    Scegli("Orologio");
    Freccia(0);
    EXPECT_EQ(S().TxtPosiz().Text(), "Text1");
    Scegli("Etichetta");
    form->etichetta.reset();
    // The form's own pointer is dropped first, so this removal does not leave the label alive
    // through it. The combo box still holds the entry, and the arrow must cope with an entry whose
    // control is gone.
    form->RemoveChild(*form->FindControl("Etichetta"));
    Freccia(0);
    EXPECT_EQ(S().TxtPosiz().Text(), "Text1") << "a control gone since the listing";
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(StrumentoTest, AControlInsideAnotherMovesInItsContainersUnits) {
    Apri(forms::vbTwips);
    // The box now counts in pixels while the form stays in twips, so the two scales differ. The
    // step of 15 is subtracted from a Left of 10 and gives -5.
    form->riquadro->SetScaleMode(forms::vbPixels);
    S().LeggiElencoOggetti();
    Scegli("Dentro");
    Freccia(3);
    // The step is the form's, taken in the picture box's own units.
    EXPECT_EQ(S().TxtPosiz().Text(), "Dentro.Top = 10\r\nDentro.Left = -5");
}

}  // namespace
}  // namespace vek
