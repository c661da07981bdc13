// The designer preamble of a content window: what it is given reaches the form and the frame,
// what it is not given stays as the form and the frame have it, and a size alone leaves the
// form where it stands.
#include "windows/PreamboloFinestra.h"

#include <gtest/gtest.h>

#include "FinestreFixture.h"

namespace vek::test {
namespace {

// Checks how a window preamble is applied to a form and to the frame created on it. The form below
// only stores the preamble when constructed. Its Design step sets a known starting rectangle,
// applies the preamble and keeps the returned frame. The fixture loads the form before returning
// it, so each test reads a finished state. The tests pass a full, an empty and a size-only
// preamble, and compare the getters with the given or starting values.
class FrmProva : public forms::Form {
public:
    explicit FrmProva(PreamboloFinestra p) : forms::Form("FrmProva"), m_preambolo(std::move(p)) {
        SetName("FrmProva");
    }
    // Assigned in Design, so it is null until the form has been loaded.
    std::shared_ptr<FinestraZEL2001> finestra;

protected:
    void Design() override {
        // Where the window layer left it before the designer ran (whole pixels, 15 twips).
        Move(1200, 900, 3000, 1995);
        // Must follow Move: the rectangle set there is what the preamble keeps or overrides, and
        // the last two tests expect its values back.
        finestra = ApplicaPreamboloFinestra(*this, m_preambolo);
    }

private:
    PreamboloFinestra m_preambolo;
};

class PreamboloFinestraTest : public FinestreTest {
protected:
    std::shared_ptr<FrmProva> Carica(PreamboloFinestra p) {
        auto f = std::make_shared<FrmProva>(std::move(p));
        // The tests depend on Load running Design; without this call finestra would still be null
        // when they dereference it.
        f->Load();
        return f;
    }
};

TEST_F(PreamboloFinestraTest, EverySettingGivenReachesTheFormAndTheFrame) {
    const gfx::Color colore = gfx::Rgb(10, 20, 30);
    auto f = Carica({.control_box = false,
                     .key_preview = true,
                     .caption = "Prova",
                     .back_color = gfx::Rgb(1, 2, 3),
                     .enabled = true,
                     .form = RettangoloForm{150, 300, 7005, 4995},
                     .cornice = RettangoloTwips{60, 90, 6000, 4005},
                     .tipo = 4,
                     .sottotipo = 7,
                     .titolo = "PROVA",
                     .titolo_bacchettone = "",
                     .colore_testo_bacchettone = colore});
    EXPECT_EQ(f->BorderStyle(), 0);
    EXPECT_FALSE(f->ShowInTaskbar());
    EXPECT_FALSE(f->ControlBox());
    EXPECT_TRUE(f->KeyPreview());
    EXPECT_EQ(f->Caption(), "Prova");
    EXPECT_EQ(f->BackColor(), gfx::Rgb(1, 2, 3));
    EXPECT_TRUE(f->Enabled());
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // arguments at the commas inside the braces.
    EXPECT_EQ((RettangoloTwips{f->Left(), f->Top(), f->Width(), f->Height()}), (RettangoloTwips{150, 300, 7005, 4995}));

    FinestraZEL2001& z = *f->finestra;
    EXPECT_EQ(z.Name(), "FinestraZEL");
    EXPECT_EQ(z.Parent(), f.get());
    EXPECT_EQ((RettangoloTwips{z.Left(), z.Top(), z.Width(), z.Height()}), (RettangoloTwips{60, 90, 6000, 4005}));
    EXPECT_EQ(z.TipoFinestra(), 4);
    EXPECT_EQ(z.SottoTipoFinestra(), 7);
    EXPECT_EQ(z.TitoloFinestra(), "PROVA");
    // An empty title counts as given: it replaces the frame's default of one space, which the next
    // test checks.
    EXPECT_EQ(z.TitoloBacchettone(), "");
    EXPECT_FALSE(z.LblBarraSottotitolo().Visible());
    // The single text colour is expected in both the focus and the no-focus getter.
    EXPECT_EQ(z.ColoreTestoBacchettoneFocus(), ArrotondaPari(colore));
    EXPECT_EQ(z.ColoreTestoBacchettoneNoFocus(), ArrotondaPari(colore));
}

TEST_F(PreamboloFinestraTest, WhatIsNotGivenStaysAsTheFormAndTheFrameHaveIt) {
    auto f = Carica({});
    // Border style and taskbar flag have the same expected values as in the full test, although
    // neither preamble mentions them.
    EXPECT_EQ(f->BorderStyle(), 0);
    EXPECT_FALSE(f->ShowInTaskbar());
    EXPECT_TRUE(f->ControlBox());
    EXPECT_FALSE(f->KeyPreview());
    EXPECT_EQ(f->Caption(), "");
    EXPECT_EQ((RettangoloTwips{f->Left(), f->Top(), f->Width(), f->Height()}), (RettangoloTwips{1200, 900, 3000, 1995}));

    // The frame's own defaults.
    FinestraZEL2001& z = *f->finestra;
    EXPECT_EQ(z.TitoloFinestra(), FinestraZEL2001::kTitoloPredefinito);
    EXPECT_EQ(z.TitoloBacchettone(), " ");
    EXPECT_EQ(z.TipoFinestra(), 0);
    EXPECT_EQ(z.SottoTipoFinestra(), 0);
}

TEST_F(PreamboloFinestraTest, ASizeAloneLeavesTheFormWhereItStands) {
    // Left and top are not named here, so 1200 and 900 must survive while the size changes from
    // 3000 x 1995 to 4680 x 3195.
    auto f = Carica({.form = RettangoloForm{.width = 4680, .height = 3195}});
    EXPECT_EQ((RettangoloTwips{f->Left(), f->Top(), f->Width(), f->Height()}), (RettangoloTwips{1200, 900, 4680, 3195}));
}

}  // namespace
}  // namespace vek::test
