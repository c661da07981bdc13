// The seek bar's state and properties: creation values, the Value and Max rules, what
// each property change repaints, and the disc's colours.
#include "media/BarraAvanzamentoZEL2.h"

#include <gtest/gtest.h>

#include <functional>

#include "BarraFixture.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"

namespace vek::media {
namespace {

using test::BarraTest;

TEST_F(BarraTest, AFreshBarHasItsCreationValuesAndDrawsNothing) {
    // Made directly instead of through Nuova(), the bar sits in no container, which is why both
    // paint counters below can still be 0.
    auto b = std::make_shared<BarraAvanzamentoZEL2>();
    EXPECT_EQ(b->TipoControllo(), "BarraAvanzamentoZEL");
    EXPECT_EQ(b->Max(), 32768);
    EXPECT_EQ(b->Value(), 0);
    EXPECT_TRUE(b->AutoRefresh());
    // Colours hold red in the low byte and blue in the third, so the 78 of blue appears as 0x4E at
    // the front.
    EXPECT_EQ(b->BackColor(), 0x4E0000);  // RGB(0, 0, 78)
    EXPECT_EQ(b->ColoreCD(), 0x286FFF);   // RGB(255, 111, 40)
    EXPECT_EQ(BarraAvanzamentoZEL2::ColoreArancio(), 0x286FFF);
    EXPECT_EQ(b->ColoreRigaBarraAvanzamento(), 0);
    EXPECT_EQ(b->ColoreGadgetBarraAvanzamento(), 0);
    EXPECT_EQ(b->ColoreSfondoBarraAvanzamento(), 0);
    EXPECT_EQ(b->ColorePulsanti(), 0);
    EXPECT_EQ(b->PicturePulsanti(), nullptr);
    // The cell size, the Stop tooltip and the 19-pixel button width hold only until
    // InizializzaIconePulsanti: after Barra() they read 10, Pausa and 16.
    EXPECT_EQ(b->LarghezzaCellaInPixel(), 17);
    EXPECT_EQ(b->AltezzaCellaInPixel(), 17);
    EXPECT_FALSE(b->TrascinamentoInCorso());
    EXPECT_EQ(b->OffsetPresaX(), 0);
    EXPECT_EQ(b->PulsantePlay().ToolTip(), "Play");
    EXPECT_EQ(b->PulsantePause().ToolTip(), "Stop");
    EXPECT_EQ(b->PulsantePlay().LarghezzaInPixel(), 19);
    EXPECT_EQ(b->PulsantePlay().AltezzaInPixel(), 16);
    EXPECT_EQ(b->PulsantePause().ColoreTestoHighlight(), 8421440);
    EXPECT_EQ(b->PulsantePlay().stato(), 0);
    EXPECT_EQ(b->PulsantePause().stato(), 0);
    EXPECT_EQ(b->Width(), 4800);
    EXPECT_EQ(b->Height(), 630);
    EXPECT_EQ(b->RepaintCount(), 0);
    EXPECT_EQ(b->TracciaCount(), 0);
    // The knob and the outline as designed, until the first paint.
    EXPECT_EQ(b->ShpGadgetScroll().ShapeKind(), forms::Shape::kCircle);
    EXPECT_EQ(b->ShpGadgetScroll().FillColor(), gfx::Rgb(192, 64, 0));
    EXPECT_EQ(b->ShpGadgetScroll().BorderStyle(), forms::vbBSNone);
    EXPECT_EQ(b->ShpContorno().FillStyle(), forms::vbFSTransparent);
    EXPECT_EQ(b->ShpContorno().Left(), 750);
}

TEST_F(BarraTest, TheFirstResizeInTheContainerPaintsTheBarAndItsTrack) {
    auto b = Nuova();
    // Only a lower bound is checked: the bar must have painted by now, but how many passes the
    // placing takes is left open.
    EXPECT_GE(b->RepaintCount(), 1);
    EXPECT_GE(b->TracciaCount(), 1);
    // The bar takes the Play button's height (16 pixels) and keeps its designed width.
    EXPECT_EQ(b->Height(), 240);
    EXPECT_EQ(b->Width(), 4800);
    // No strip has been set, so Pause still has its creation width of 19 pixels: 19 * 15 = 285
    // twips, which puts its left edge at 4515.
    EXPECT_EQ(b->PulsantePause().Left(), 4800 - 285);
    EXPECT_EQ(b->ShpContorno().Width(), 4800);
    EXPECT_TRUE(b->ShpGadgetScroll().Visible());
}

// Each case starts from Max 100 and Value 1. Max is the only limit on Value: a setter brings Value
// down to Max when it lies above, and there is no lower limit, so -5 stays. With Max -10 the
// starting Value 1 becomes -10 too.
TEST_F(BarraTest, ValueAndMaxFollowTheirRules) {
    struct Case {
        const char* what;
        std::function<void(BarraAvanzamentoZEL2&)> fai;
        std::int32_t max, value;
        // Repaints of the whole case, one for each setter called. SetValue(80) then SetMax(50)
        // changes Value twice but counts 2, because SetMax brings Value down within its own single
        // repaint.
        int repaints;
    } cases[] = {
        {"Value above Max comes down to it", [](auto& b) { b.SetValue(101); }, 100, 100, 1},
        {"a negative Value is kept", [](auto& b) { b.SetValue(-5); }, 100, -5, 1},
        {"Max below Value brings Value down, one repaint",
         [](auto& b) { b.SetValue(80); b.SetMax(50); }, 50, 50, 2},
        {"raising Max leaves Value", [](auto& b) { b.SetValue(80); b.SetMax(500); }, 500, 80, 2},
        {"Max 0 brings a positive Value to 0", [](auto& b) { b.SetValue(80); b.SetMax(0); }, 0, 0, 2},
        {"Max 0 keeps a negative Value", [](auto& b) { b.SetValue(-3); b.SetMax(0); }, 0, -3, 2},
        {"a negative Max", [](auto& b) { b.SetMax(-10); }, -10, -10, 1},
        {"Max 1", [](auto& b) { b.SetMax(1); }, 1, 1, 1},
        {"the extremes", [](auto& b) { b.SetMax(INT32_MIN); b.SetValue(INT32_MAX); }, INT32_MIN, INT32_MIN, 2},
    };
    for (const Case& c : cases) {
        auto b = Barra();
        // Barra() has already painted the bar, so only the difference from this count belongs to
        // the case.
        const int prima = b->RepaintCount();
        c.fai(*b);
        EXPECT_EQ(b->Max(), c.max) << c.what;
        EXPECT_EQ(b->Value(), c.value) << c.what;
        EXPECT_EQ(b->RepaintCount() - prima, c.repaints) << c.what;
        form->RemoveChild(*b);
    }
    // Setting Value or Max from code raises no event, not even when Value is brought down;
    // UserScroll and UserScrollTerminato belong to the mouse.
    EXPECT_TRUE(eventi.empty()) << Eventi();
}

TEST_F(BarraTest, EachPropertyRepaintsAsItShould) {
    struct Case {
        const char* what;
        std::function<void(BarraAvanzamentoZEL2&)> fai;
        // Repaints of the bar, and how many of them also painted the track anew. Only a changed
        // track or line colour costs a track: setting the background to 0, which it already is,
        // gives 1 and 0. PlayAvanzamento gives 0 and 0, as the buttons count their own repaints.
        int repaints, tracce;
    } cases[] = {
        {"ColoreCD", [](auto& b) { b.SetColoreCD(0x0000FF); }, 1, 0},
        {"BackColor", [](auto& b) { b.SetBackColor(0x00FF00); }, 1, 0},
        {"ColoreSfondoBarraAvanzamento (a new track colour)", [](auto& b) { b.SetColoreSfondoBarraAvanzamento(0x804020); }, 1, 1},
        {"ColoreSfondoBarraAvanzamento (the same)", [](auto& b) { b.SetColoreSfondoBarraAvanzamento(0); }, 1, 0},
        {"ColoreRigaBarraAvanzamento", [](auto& b) { b.SetColoreRigaBarraAvanzamento(0xFFFFFF); }, 1, 1},
        {"ColoreGadgetBarraAvanzamento", [](auto& b) { b.SetColoreGadgetBarraAvanzamento(0xFFFFFF); }, 1, 0},
        {"ColorePulsanti", [](auto& b) { b.SetColorePulsanti(0x123456); }, 1, 0},
        {"AutoRefresh", [](auto& b) { b.SetAutoRefresh(true); }, 0, 0},
        {"Value", [](auto& b) { b.SetValue(50); }, 1, 0},
        {"Max", [](auto& b) { b.SetMax(70); }, 1, 0},
        {"Refresh", [](auto& b) { b.Refresh(); }, 1, 0},
        {"PlayAvanzamento", [](auto& b) { b.PlayAvanzamento(); }, 0, 0},
    };
    for (const Case& c : cases) {
        auto b = Barra();
        const int repaints = b->RepaintCount();
        const int tracce = b->TracciaCount();
        c.fai(*b);
        EXPECT_EQ(b->RepaintCount() - repaints, c.repaints) << c.what;
        EXPECT_EQ(b->TracciaCount() - tracce, c.tracce) << c.what;
        // The next bar takes the same place on the form, so this one is removed first.
        form->RemoveChild(*b);
    }
}

// The setters still apply their rules while AutoRefresh is off; what waits is the painting and the
// passing on of colours to the buttons and shapes.
TEST_F(BarraTest, WithAutoRefreshOffChangesAreOnlyStored) {
    auto b = Barra();
    const int repaints = b->RepaintCount();
    const int tracce = b->TracciaCount();
    b->SetAutoRefresh(false);
    b->SetColoreCD(0x0000FF);
    b->SetBackColor(0x00FF00);
    b->SetColoreSfondoBarraAvanzamento(0x804020);
    b->SetColoreRigaBarraAvanzamento(0xFFFFFF);
    b->SetColoreGadgetBarraAvanzamento(0x00FFFF);
    b->SetColorePulsanti(0x123456);
    b->SetMax(500);
    // The order matters: at Max 500 the 600 comes down to 500. Set before SetMax it would have
    // come down to 100 and stayed there, since raising Max leaves Value alone.
    b->SetValue(600);
    b->SetAutoRefresh(true);
    // Switching AutoRefresh back on does not make up for the paints left out; the host has to call
    // Refresh.
    EXPECT_EQ(b->RepaintCount(), repaints);
    EXPECT_EQ(b->TracciaCount(), tracce);
    EXPECT_EQ(b->Max(), 500);
    EXPECT_EQ(b->Value(), 500);
    // The bar already holds 0x123456, but a button gets its colour only when the bar paints, so it
    // still has 0 here.
    EXPECT_EQ(b->PulsantePlay().ColoreSfondo(), 0);
    b->Refresh();
    // One repaint carries all the stored changes together, whatever their number.
    EXPECT_EQ(b->RepaintCount(), repaints + 1);
    EXPECT_EQ(b->PulsantePlay().ColoreSfondo(), 0x123456);
    EXPECT_EQ(b->ShpContorno().BorderColor(), 0x0000FFu);
}

TEST_F(BarraTest, ColoursReadBackAsSet) {
    auto b = Barra();
    // Setters and getters are matched by index, so both lists must keep the same order and length
    // as the loop's 6.
    const std::function<void(double)> setters[] = {
        [&](double c) { b->SetColoreCD(c); },
        [&](double c) { b->SetBackColor(c); },
        [&](double c) { b->SetColoreSfondoBarraAvanzamento(c); },
        [&](double c) { b->SetColoreRigaBarraAvanzamento(c); },
        [&](double c) { b->SetColoreGadgetBarraAvanzamento(c); },
        [&](double c) { b->SetColorePulsanti(c); },
    };
    const std::function<std::int32_t()> getters[] = {
        [&] { return b->ColoreCD(); },
        [&] { return b->BackColor(); },
        [&] { return b->ColoreSfondoBarraAvanzamento(); },
        [&] { return b->ColoreRigaBarraAvanzamento(); },
        [&] { return b->ColoreGadgetBarraAvanzamento(); },
        [&] { return b->ColorePulsanti(); },
    };
    for (int i = 0; i < 6; ++i) {
        // The setters take a double and the getters return a whole number. 16777215 is 0xFFFFFF,
        // the largest 24-bit colour, and the added 0.4 checks that a fraction is dropped and does
        // not shift the colour.
        for (double c : {255.0, 16777215.0, 0.0, 0x286FFF + 0.4}) {
            setters[i](c);
            EXPECT_EQ(getters[i](), static_cast<std::int32_t>(c == 0x286FFF + 0.4 ? 0x286FFF : c)) << i;
        }
    }
}

TEST_F(BarraTest, EnabledIsTheBarsOwnWindow) {
    auto b = Barra();
    EXPECT_TRUE(b->Enabled());
    b->SetEnabled(false);
    EXPECT_FALSE(b->Enabled());
    // A disabled bar takes no drag.
    b->SetValue(50);
    // The drag starts 60 twips, or 4 pixels, inside the 9-pixel knob, so an enabled bar would take
    // it: from the knob's left at 2215 to x 4000 Value would go from 50 to about 93. The empty
    // list shows that the release is not reported either.
    driver.Drag(Punto(*b, b->ShpGadgetScroll().Left() + 60, 120), Punto(*b, 4000, 120));
    EXPECT_EQ(b->Value(), 50);
    EXPECT_TRUE(eventi.empty()) << Eventi();
}

TEST_F(BarraTest, TheDiscsColoursComeThroughTheColourPainter) {
    auto b = Barra();
    TipoColoriCD colori;
    colori.ColorePrincipale = 0x204080;
    colori.ColoreTesto2 = 0xE0E0E0;
    colori.ColoreNeutroFinestre = 0x111111;
    // The main colour goes to the disc, the track and the buttons, and ColoreTesto2 to the knob
    // and the line.
    ImpostaColoriOggettoConColoriCD(*b, colori, false);
    EXPECT_EQ(b->ColoreCD(), 0x204080);
    EXPECT_EQ(b->ColoreSfondoBarraAvanzamento(), 0x204080);
    EXPECT_EQ(b->ColorePulsanti(), 0x204080);
    EXPECT_EQ(b->ColoreGadgetBarraAvanzamento(), 0xE0E0E0);
    EXPECT_EQ(b->ColoreRigaBarraAvanzamento(), 0xE0E0E0);
    // ColoreNeutroFinestre does not reach the bar: BackColor keeps its creation value and not
    // 0x111111.
    EXPECT_EQ(b->BackColor(), 0x4E0000);
    // AutoRefresh has to be on when the painter returns, or later changes by the host would only
    // be stored.
    EXPECT_TRUE(b->AutoRefresh());
    driver.Pump();
    // The track's line shows the new colour at once: it is painted with the line's own setter.
    const gfx::Point riga = Punto(*b, 1000, 120);
    // At x 1000 the point is clear of the knob, which covers 255 to 390 twips at Value 1. Its y of
    // 120 twips is pixel row 8 of 16, where the line runs.
    EXPECT_EQ(driver.PixelAt(riga.x, riga.y), gfx::Color{0xE0E0E0});
    // 60 twips down is pixel row 4, above the line, so the track's own colour shows there.
    const gfx::Point banda = Punto(*b, 1000, 60);
    EXPECT_EQ(driver.PixelAt(banda.x, banda.y), gfx::Color{0x204080});
}

}  // namespace
}  // namespace vek::media
