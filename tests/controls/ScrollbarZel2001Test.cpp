// The scroll bar: value arithmetic, layout, arrows with auto-repeat, track and thumb.
#include "controls/ScrollbarZel2001.h"

#include <gtest/gtest.h>

#include "ControlsFixture.h"

namespace vek::controls {
namespace {

using test::ControlsTest;

// Tests that need a usable bar take it from Bar() and read the values it raised from scrolls.
// Those about defaults or single writes place an untouched control instead, since Bar() changes
// orientation, range and size.
class ScrollbarTest : public ControlsTest {
protected:
    // A vertical bar 16 pixels wide and 200 high at (100, 20), range 0..100.
    std::shared_ptr<ScrollbarZel2001> Bar(int orientamento = 1) {
        auto s = Place(std::make_shared<ScrollbarZel2001>(), "ScrollbarZelV", 100, 20);
        s->SetAutoRefresh(false);
        s->SetOrientamento(orientamento);
        // The last two arguments pick the pair of arrow pictures from the strip: 1 and 2 for a
        // vertical bar, 3 and 4 for a horizontal one.
        s->InizializzaIconePulsanti(strip, 10, 10, orientamento == 1 ? 1 : 3, orientamento == 1 ? 2 : 4);
        // Move takes twips, 15 to the pixel here, so 16 by 200 pixels become 240 by 3000.
        s->Move(s->Left(), s->Top(), orientamento == 1 ? 16 * 15 : 200 * 15, orientamento == 1 ? 200 * 15 : 16 * 15);
        s->SetMax(100);
        s->SetLargeChange(10);
        s->SetAutoRefresh(true);
        s->Refresh();
        // Attached after the range is set, so scrolls holds nothing from the setup.
        s->UserScroll = [this](std::int32_t v) { scrolls.push_back(v); };
        Settle();
        return s;
    }

    std::shared_ptr<forms::PictureBox> strip = test::MakeStrip(4, 4, 10, 10);
    std::vector<std::int32_t> scrolls;
};

TEST_F(ScrollbarTest, ANewBarHasTheDefaults) {
    auto s = Place(std::make_shared<ScrollbarZel2001>(), "S", 10, 10);
    EXPECT_EQ(s->Min(), 0);
    EXPECT_EQ(s->Max(), 32768);
    EXPECT_EQ(s->Value(), 0);
    EXPECT_EQ(s->SmallChange(), 1);
    EXPECT_EQ(s->LargeChange(), 10);
    EXPECT_EQ(s->Orientamento(), 0);
    EXPECT_TRUE(s->AutoRefresh());
    EXPECT_EQ(s->BackColorPulsante(), 11990779);
    EXPECT_EQ(s->BackColorBarra(), 16777215);
    EXPECT_EQ(s->TipoControllo(), "ScrollbarZEL");
    EXPECT_EQ(s->PicturePulsanti(), nullptr);
    EXPECT_EQ(ScrollbarZel2001::ColoreBluMoravent(), 0x4E0000);
}

// The bar's drawing covers every pixel of it, so its container leaves that rectangle to it:
// nothing that lay there before the bar came shows through.
TEST_F(ScrollbarTest, NothingThatLayUnderTheBarShowsThroughIt) {
    constexpr gfx::Color kRosso = gfx::Rgb(255, 0, 0);
    auto sotto = Place(std::make_shared<forms::PictureBox>(), "Sotto", 100, 20);
    sotto->SetBorderStyle(0);
    sotto->SetBackColor(kRosso);
    sotto->Move(sotto->Left(), sotto->Top(), 16 * 15, 200 * 15);
    Settle();
    // Proves that the red really reached the screen, in the middle of the area the bar will take.
    // Without it the scan below could pass with nothing ever drawn there.
    ASSERT_EQ(driver.PixelAt(108, 120), kRosso);
    sotto->SetVisible(false);
    auto s = Bar();
    ASSERT_TRUE(s->PaintsWholeRect());
    const gfx::Rect r = s->ScreenRect();
    for (int y = r.top; y < r.bottom; ++y) {
        // The right and bottom edges are exclusive. ASSERT ends the test at the first red pixel
        // instead of reporting up to 3200 of them.
        for (int x = r.left; x < r.right; ++x) ASSERT_NE(driver.PixelAt(x, y), kRosso) << x << "," << y;
    }
}

TEST_F(ScrollbarTest, WritesKeepTheRangeValid) {
    struct Step {
        const char* what;
        std::int32_t v;
    };
    // Each row gives the writes in order, then the expected Min, Max, Value, LargeChange and
    // SmallChange. A bound written past the other pushes it: Max 50 then Min 100 ends as 100..101
    // with Value 100. At INT32_MAX there is no room above, so Min settles one lower. LargeChange
    // is held to Max, even when Max falls later (10 becomes 5), while a SmallChange cut to 11
    // under Max 10 stays 11 when Max drops to 5.
    struct Case {
        std::vector<Step> steps;
        std::int32_t min, max, value, large, small;
    } cases[] = {
        {{{"Value", 40000}}, 0, 32768, 32768, 10, 1},
        {{{"Value", -5}}, 0, 32768, 0, 10, 1},
        {{{"Max", 0}}, 0, 1, 0, 1, 1},
        {{{"Max", 50}, {"Min", 100}}, 100, 101, 100, 10, 1},
        {{{"LargeChange", 0}}, 0, 32768, 0, 1, 1},
        {{{"Min", 100}, {"Max", 150}, {"LargeChange", 200}}, 100, 150, 100, 150, 1},
        {{{"Max", 10}, {"SmallChange", 100}, {"Max", 5}}, 0, 5, 0, 5, 11},
        {{{"SmallChange", 0}}, 0, 32768, 0, 10, 1},
        // Ranges at the ends of 32 bits keep their order and do not overflow.
        {{{"Max", INT32_MAX}, {"Min", INT32_MAX}}, INT32_MAX - 1, INT32_MAX, INT32_MAX - 1, 10, 1},
        {{{"Min", INT32_MIN}, {"Max", INT32_MAX}, {"SmallChange", INT32_MAX}}, INT32_MIN, INT32_MAX, 0, 10, INT32_MAX},
    };
    for (const Case& c : cases) {
        auto s = Place(std::make_shared<ScrollbarZel2001>(), "S", 10, 10);
        for (const Step& st : c.steps) {
            const std::string w = st.what;
            if (w == "Value") s->SetValue(st.v);
            if (w == "Min") s->SetMin(st.v);
            if (w == "Max") s->SetMax(st.v);
            if (w == "LargeChange") s->SetLargeChange(st.v);
            if (w == "SmallChange") s->SetSmallChange(st.v);
        }
        EXPECT_EQ(s->Min(), c.min) << c.steps[0].what;
        EXPECT_EQ(s->Max(), c.max) << c.steps[0].what;
        EXPECT_EQ(s->Value(), c.value) << c.steps[0].what;
        EXPECT_EQ(s->LargeChange(), c.large) << c.steps[0].what;
        EXPECT_EQ(s->SmallChange(), c.small) << c.steps[0].what;
        // The next case places its bar at the same spot under the same name, so this one has to go
        // first.
        form->RemoveChild(*s);
    }
    EXPECT_TRUE(scrolls.empty());
}

TEST_F(ScrollbarTest, WithAutoRefreshOffWritesDoNotLayOut) {
    auto s = Bar();
    // Bar() has already laid the control out, so the counts are compared with this starting
    // figure.
    const int before = s->LayoutCount();
    s->SetAutoRefresh(false);
    s->SetValue(50);
    s->SetMin(1);
    s->SetMax(90);
    s->SetLargeChange(5);
    s->SetOrientamento(1);
    s->SetColoreCD(0x0000FF);
    s->SetAutoRefresh(true);
    // Turning automatic refresh back on does not catch up on the skipped layouts; that takes the
    // explicit Refresh. From then on a single write, such as SetValue(60), lays out once by
    // itself.
    EXPECT_EQ(s->LayoutCount(), before);
    s->Refresh();
    EXPECT_EQ(s->LayoutCount(), before + 1);
    s->SetValue(60);
    EXPECT_EQ(s->LayoutCount(), before + 2);
}

// CalcolaGeometria works on plain numbers in twips, so no form or fixture is needed.
TEST(ScrollbarGeometry, TheThumbFollowsRangeValueAndOrientation) {
    const gfx::Rect none{};
    // Creation range (0..32768, LargeChange 10): the thumb is at its 15-pixel minimum.
    GeometriaScrollbar g = CalcolaGeometria(1, 240, 3000, 240, 240, 10, 0, 32768, 0, 15, 15, none);
    EXPECT_TRUE(g.cursore_visibile);
    // The track starts below the 240 twip back arrow. A share of 10 in 32768 would be under one
    // twip of it, so the minimum of 15 pixels, 225 twips, applies.
    EXPECT_EQ(g.cursore, gfx::Rect::FromXYWH(0, 240, 240, 225));
    // Range 0..100, LargeChange 10, track 2520 twips: 229 twips; at the end it touches the
    // forward arrow.
    g = CalcolaGeometria(1, 240, 3000, 240, 240, 10, 0, 100, 100, 15, 15, none);
    // The track is 3000 less two arrows of 240, and 2520 * 10 / (100 + 10) gives 229 once the
    // fraction is dropped.
    EXPECT_EQ(g.cursore.Height(), 229);
    EXPECT_EQ(g.cursore.bottom, 3000 - 240);
    EXPECT_EQ(g.avanti, (gfx::Point{0, 2760}));
    // A vertical bar is as wide as its arrows and at least two arrows high.
    g = CalcolaGeometria(1, 900, 100, 240, 240, 10, 0, 100, 0, 15, 15, none);
    EXPECT_EQ(g.larghezza, 240);
    EXPECT_EQ(g.altezza, 480);
    EXPECT_FALSE(g.cursore_visibile);  // shorter than two arrows and 15 pixels
    // Horizontal: one pixel in from the top and past the back arrow.
    g = CalcolaGeometria(0, 3000, 999, 240, 240, 10, 0, 100, 0, 15, 15, none);
    EXPECT_EQ(g.altezza, 240);
    // The track is again 2520 long, hence the same 229. The one pixel inset takes 15 twips off the
    // thickness, 240 to 225.
    EXPECT_EQ(g.cursore, gfx::Rect::FromXYWH(15 + 240, 15, 229, 225));
    EXPECT_EQ(g.avanti, (gfx::Point{2760, 0}));
}

TEST_F(ScrollbarTest, TheLayoutFitsTheBarToItsArrows) {
    auto s = Bar();
    EXPECT_EQ(s->Bounds().Width(), 16);
    EXPECT_EQ(s->PulsanteScrollIndietro().Bounds().Width(), 16);
    // Top is in twips while Bounds is in pixels: the forward arrow starts at pixel 184, which is
    // 2760 twips.
    EXPECT_EQ(s->PulsanteScrollAvanti().Top(), (200 - 16) * 15);
    EXPECT_TRUE(s->ShpGadgetScroll().Visible());
    s->SetOrientamento(0);  // laid out again for the new orientation
    EXPECT_EQ(s->Bounds().Height(), 16);
    EXPECT_EQ(s->PulsanteScrollAvanti().Top(), 0);
}

TEST_F(ScrollbarTest, AHeldArrowStepsAtOnceAfter500AndEvery50Ms) {
    auto s = Bar();
    s->SetMax(1000);
    driver.Press(Centre(s->PulsanteScrollAvanti()));
    EXPECT_EQ(s->Value(), 1);
    EXPECT_EQ(s->PulsanteScrollAvanti().stato(), 2);
    // Stopping one millisecond short and then adding it pins the first repeat to exactly 500 ms.
    driver.AdvanceClock(499);
    EXPECT_EQ(s->Value(), 1);
    driver.AdvanceClock(1);
    EXPECT_EQ(s->Value(), 2);
    driver.AdvanceClock(500);  // 1000 ms held: 1 + 1 + 10 steps
    EXPECT_EQ(s->Value(), 12);
    EXPECT_EQ(scrolls.size(), 12u);
    driver.Release(Centre(s->PulsanteScrollAvanti()));
    EXPECT_EQ(s->PulsanteScrollAvanti().stato(), 0);
    driver.AdvanceClock(1000);
    EXPECT_EQ(s->Value(), 12);
    EXPECT_EQ(scrolls.size(), 12u);  // the release raises nothing
}

TEST_F(ScrollbarTest, SteppingStopsAtTheBoundsAndRaisesOnceThere) {
    struct Case {
        std::int32_t value, small;
        bool forward;
        std::int32_t end;
    } cases[] = {{95, 10, true, 100}, {5, 10, false, 0}};
    for (const Case& c : cases) {
        auto s = Bar();
        s->SetValue(c.value);
        s->SetSmallChange(c.small);
        // Drops what the previous case left in the shared list, along with anything the two writes
        // above raised.
        scrolls.clear();
        PulsanteZel2001& arrow = c.forward ? s->PulsanteScrollAvanti() : s->PulsanteScrollIndietro();
        driver.Press(Centre(arrow));
        driver.AdvanceClock(2000);
        driver.Release(Centre(arrow));
        EXPECT_EQ(s->Value(), c.end);
        // 95 + 10 is cut to 100 and 5 - 10 to 0. The arrow stays held for two seconds, yet the
        // repeats that find the value already at the bound raise nothing.
        EXPECT_EQ(scrolls, (std::vector<std::int32_t>{c.end}));
        form->RemoveChild(*s);
    }
}

TEST_F(ScrollbarTest, ADisabledArrowOrAnotherMouseButtonDoesNotScroll) {
    auto s = Bar();
    // In mid range a step either way would show.
    s->SetValue(50);
    s->PulsanteScrollAvanti().Setstato(3);
    driver.Press(Centre(s->PulsanteScrollAvanti()));
    driver.AdvanceClock(1000);
    driver.Release(Centre(s->PulsanteScrollAvanti()));
    driver.Click(Centre(s->PulsanteScrollIndietro()), forms::vbRightButton);
    EXPECT_EQ(s->Value(), 50);
    EXPECT_TRUE(scrolls.empty());
    EXPECT_EQ(s->PulsanteScrollAvanti().stato(), 3);
}

TEST_F(ScrollbarTest, TheArrowUnderThePointerIsHighlighted) {
    auto s = Bar();
    driver.MoveTo(Centre(s->PulsanteScrollIndietro()));
    EXPECT_EQ(s->PulsanteScrollIndietro().stato(), 1);
    driver.MoveTo({400, 400});
    EXPECT_EQ(s->PulsanteScrollIndietro().stato(), 0);
}

TEST_F(ScrollbarTest, APressOnTheTrackPagesTowardThePointerUntilReleased) {
    auto s = Bar();
    const gfx::Rect r = s->ScreenRect();
    // The forward arrow takes the last 16 pixels, so 20 up from the bottom is on the track, with
    // the thumb at the top for value 0.
    const gfx::Point below{r.left + 8, r.bottom - 20};
    driver.Press(below);
    EXPECT_EQ(s->Value(), 9);  // LargeChange - 1
    driver.AdvanceClock(600);  // steps at 500, 550 and 600 ms
    // One page of 9 at the press and three more by 600 ms make 36.
    EXPECT_EQ(s->Value(), 36);
    driver.Release(below);
    EXPECT_EQ(scrolls.back(), 36);  // the release tells the final value
    const std::size_t n = scrolls.size();
    driver.AdvanceClock(500);
    EXPECT_EQ(scrolls.size(), n);
}

TEST_F(ScrollbarTest, DraggingTheThumbMapsItsTravelOntoTheRange) {
    auto s = Bar();
    // The thumb's bounds are relative to the bar, but the driver needs screen positions.
    const gfx::Rect thumb = s->ShpGadgetScroll().Bounds().Offset(s->ScreenRect().left, s->ScreenRect().top);
    const gfx::Point grip{thumb.left + 8, thumb.top + 5};
    driver.Press(grip);
    EXPECT_TRUE(s->TrascinamentoInCorso());
    EXPECT_TRUE(scrolls.empty());  // the press itself changes nothing
    // The bar is 200 pixels high, so 2000 overshoots it and the value has to stop at Max.
    driver.MoveTo({grip.x, grip.y + 2000});  // past the end
    EXPECT_EQ(s->Value(), 100);
    driver.MoveTo({grip.x, grip.y + 2000});  // no change, no event
    const std::size_t n = scrolls.size();
    EXPECT_EQ(scrolls.back(), 100);
    driver.MoveTo({grip.x, grip.y - 2000});
    EXPECT_EQ(s->Value(), 0);
    driver.Release({grip.x, grip.y - 2000});
    EXPECT_FALSE(s->TrascinamentoInCorso());
    // The release reports 0 again although the value did not change, unlike the release of an
    // arrow, which raises nothing.
    EXPECT_EQ(scrolls.size(), n + 2);  // the move back to 0 and the release
    EXPECT_EQ(scrolls.back(), 0);
}

TEST_F(ScrollbarTest, TheProgramRunsOnWhileAnArrowIsHeld) {
    auto s = Bar();
    s->SetMax(1000);
    int painted = 0;
    // Replaces the recorder set by Bar(), so the steps are counted here and scrolls stays empty.
    s->UserScroll = [&](std::int32_t) { ++painted; };
    auto other = form->Add<forms::Timer>("Altro");
    int ticks = 0;
    other->Tick = [&] { ++ticks; };
    other->SetInterval(100);
    driver.Press(Centre(s->PulsanteScrollAvanti()));
    driver.AdvanceClock(1000);
    // Both timers share the simulated clock: the 100 ms one ticks ten times in the second, while
    // the arrow steps at the press, at 500 ms and ten times more, making 12. Neither holds the
    // other up.
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(painted, 12);
    driver.Release(Centre(s->PulsanteScrollAvanti()));
}

}  // namespace
}  // namespace vek::controls
