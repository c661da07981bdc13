// What a form paints when a control's Refresh paints part of what waits and the next pump
// paints the rest: each pixel painted once, nothing left stale, and a screen equal to the
// one a repaint of the whole form gives.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BitmapDiff.h"
#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

constexpr gfx::Color kWhite = gfx::Rgb(255, 255, 255);
constexpr gfx::Color kRed = gfx::Rgb(255, 0, 0);
constexpr gfx::Color kBlue = gfx::Rgb(0, 0, 255);
constexpr gfx::Color kGreen = gfx::Rgb(0, 160, 0);

// A picture box that counts its paints and notes the part of the window each may touch.
class CountedBox : public PictureBox {
public:
    // Raised by the first showing too, so tests set it back to 0 after their setup pump or setters
    // and count from there.
    int paints = 0;
    std::vector<gfx::Rect> clips;
    // Counts before handing on to the base class, which does the drawing. A paint whose dc has no
    // clip raises paints but adds nothing to clips, so the two can differ.
    void PaintEvent(gfx::Dc& dc) override {
        ++paints;
        if (auto clip = dc.Clip()) clips.push_back(*clip);
        PictureBox::PaintEvent(dc);
    }
};

// Overlapping rectangles count twice, so a total that matches the expected area also depends on
// the list holding no overlaps.
long long Area(const std::vector<gfx::Rect>& rects) {
    long long a = 0;
    for (const gfx::Rect& r : rects) a += static_cast<long long>(r.Width()) * r.Height();
    return a;
}

using testsupport::FirstDifference;

// A red 200 x 150 form at the screen's corner.
struct PendingFixture : ::testing::Test {
    // Declared before form, so it is built first and destroyed last: the fixture lets go of its
    // form while the driver still exists.
    HeadlessDriver driver{{320, 240}};
    std::shared_ptr<Form> form = std::make_shared<Form>("FrmAttesa");
    void SetUp() override {
        form->Load();
        form->SetBounds({0, 0, 200, 150});
        form->SetBackColor(kRed);
        form->Show();
        // Paints the first showing, so that a test starts from a form already on the screen.
        driver.Pump();
    }
    std::shared_ptr<CountedBox> Box(const char* name, gfx::Rect r, gfx::Color back) {
        auto box = std::make_shared<CountedBox>();
        box->SetName(name);
        form->AddChild(box);
        // With no border the back colour reaches the box's edge, which lets tests read a corner
        // pixel as the box's colour.
        box->SetBorderStyle(0);
        box->SetBounds(r);
        box->SetBackColor(back);
        return box;
    }
    // The screen a repaint of the whole form presents.
    gfx::Bitmap Repainted() {
        // This replaces what is on the screen and paints the controls again, so callers copy the
        // screen and check their paint counts before calling it.
        form->Invalidate();
        driver.Pump();
        return driver.Screen();
    }
};

TEST_F(PendingFixture, ARefreshedControlIsNotPaintedAgainByTheNextPump) {
    struct Case {
        const char* what;
        gfx::Rect at;
    };
    const Case cases[] = {
        {"in the middle", {50, 40, 150, 110}},
        {"at the top left corner", {0, 0, 60, 50}},
        {"at the bottom right corner", {140, 100, 200, 150}},
        {"a band across the form", {0, 50, 200, 90}},
        {"a column down the form", {80, 0, 120, 150}},
        {"over the whole form", {0, 0, 200, 150}},
        {"partly off the form", {150, 120, 260, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = Box("Scatola", c.at, kWhite);
        driver.Pump();
        // Makes the whole form wait, with the box inside it. The Refresh below must then take the
        // box's part out of what waits and leave the rest.
        form->SetBackColor(kBlue);
        box->SetBackColor(kGreen);
        box->paints = 0;
        box->Refresh();
        // Only the part inside the form counts. The last case, {150, 120, 260, 200}, is cut to
        // {150, 120, 200, 150}: 50 x 30 = 1500 pixels, leaving 28500 of 30000 waiting.
        const gfx::Rect shown = c.at.Intersect({0, 0, 200, 150});
        EXPECT_EQ(box->paints, 1);
        EXPECT_EQ(driver.PixelAt(shown.left, shown.top), kGreen);
        for (const gfx::Rect& r : form->Dirty()) EXPECT_TRUE(r.Intersect(shown).IsEmpty()) << "the painted box still waits";
        // Together with the loop above this pins down the remainder: no rectangle touches the box,
        // and the areas add up to the form less the box. For the middle case that is 30000 - 7000
        // = 23000; for the box over the whole form, 0.
        EXPECT_EQ(Area(form->Dirty()), 200LL * 150 - Area({shown})) << "the rest of the form no longer waits";
        driver.Pump();
        EXPECT_EQ(box->paints, 1) << "the pump painted the refreshed box again";
        EXPECT_TRUE(form->Dirty().empty());
        const gfx::Bitmap screen = driver.Screen();
        EXPECT_EQ(FirstDifference(screen, Repainted()), "");
        // The form is shared by all the cases, so the box and the colour are put back before the
        // next one.
        form->RemoveChild(*box);
        form->SetBackColor(kRed);
        driver.Pump();
    }
}

TEST_F(PendingFixture, ControlsWaitingApartLeaveTheOneBetweenThemAlone) {
    auto left = Box("Sinistra", {0, 0, 40, 40}, kWhite);
    auto middle = Box("Mezzo", {80, 55, 120, 95}, kWhite);
    auto right = Box("Destra", {160, 110, 200, 150}, kWhite);
    driver.Pump();
    left->paints = middle->paints = right->paints = 0;
    left->SetBackColor(kGreen);
    right->SetBackColor(kBlue);
    // The rectangle around both corners would be the whole form, middle box included, so the two
    // must stay separate for the middle one to go unpainted.
    EXPECT_EQ(form->Dirty().size(), 2u);
    driver.Pump();
    EXPECT_EQ(left->paints, 1);
    EXPECT_EQ(right->paints, 1);
    EXPECT_EQ(middle->paints, 0) << "a control between two waiting ones was painted";
    EXPECT_EQ(driver.PixelAt(10, 10), kGreen);
    EXPECT_EQ(driver.PixelAt(190, 140), kBlue);
    const gfx::Bitmap screen = driver.Screen();
    EXPECT_EQ(FirstDifference(screen, Repainted()), "");
}

TEST_F(PendingFixture, OverlappingChangesArePaintedOnceAsTheirBox) {
    auto a = Box("Prima", {20, 20, 80, 80}, kWhite);
    auto b = Box("Seconda", {60, 60, 120, 120}, kWhite);
    driver.Pump();
    a->paints = b->paints = 0;
    // The setup pump has already noted a clip; without this the single clip checked below would
    // not be the only one.
    a->clips.clear();
    a->SetBackColor(kGreen);
    b->SetBackColor(kBlue);
    ASSERT_EQ(form->Dirty().size(), 1u);
    // The smallest rectangle around both: left and top from the first box (20), right and bottom
    // from the second (120).
    EXPECT_EQ(form->Dirty()[0], (gfx::Rect{20, 20, 120, 120}));
    driver.Pump();
    EXPECT_EQ(a->paints, 1);
    EXPECT_EQ(b->paints, 1);
    ASSERT_EQ(a->clips.size(), 1u);
    EXPECT_EQ(a->clips[0], (gfx::Rect{20, 20, 80, 80}));
    // This point lies in both boxes, and the one added later is on top.
    EXPECT_EQ(driver.PixelAt(70, 70), kBlue);
    EXPECT_EQ(driver.PixelAt(30, 30), kGreen);
}

TEST_F(PendingFixture, PastTheBoundWaitingControlsArePaintedAsOneBox) {
    std::vector<std::shared_ptr<CountedBox>> boxes;
    // The boxes run down a diagonal without touching, so they merge because of their number and
    // not because they overlap. The last, i = 8, starts at (160, 120) and ends at (170, 130),
    // which gives the far corner expected below.
    for (int i = 0; i < 9; ++i) boxes.push_back(Box("Piccola", gfx::Rect::FromXYWH(i * 20, i * 15, 10, 10), kWhite));
    driver.Pump();
    for (auto& box : boxes) {
        box->paints = 0;
        box->SetBackColor(kGreen);
    }
    ASSERT_EQ(form->Dirty().size(), 1u);
    EXPECT_EQ(form->Dirty()[0], (gfx::Rect{0, 0, 170, 130}));
    driver.Pump();
    for (auto& box : boxes) EXPECT_EQ(box->paints, 1);
    EXPECT_EQ(driver.PixelAt(165, 125), kGreen);
    const gfx::Bitmap screen = driver.Screen();
    EXPECT_EQ(FirstDifference(screen, Repainted()), "");
}

TEST_F(PendingFixture, AfterAResizeTheWholeFormWaitsAndIsPaintedOnce) {
    auto box = Box("Scatola", {50, 40, 150, 110}, kWhite);
    driver.Pump();
    form->SetBounds({0, 0, 260, 190});
    ASSERT_EQ(form->Dirty().size(), 1u);
    EXPECT_EQ(form->Dirty()[0], (gfx::Rect{0, 0, 260, 190}));
    box->paints = 0;
    box->Refresh();
    EXPECT_EQ(box->paints, 1);
    // 49400 pixels less the box's 7000 leaves 42400.
    EXPECT_EQ(Area(form->Dirty()), 260LL * 190 - 100 * 70);
    driver.Pump();
    EXPECT_EQ(box->paints, 1);
    // Outside the old 200 x 150, so red here shows that the added area was painted.
    EXPECT_EQ(driver.PixelAt(255, 185), kRed);
    EXPECT_EQ(driver.PixelAt(60, 50), kWhite);
    const gfx::Bitmap screen = driver.Screen();
    EXPECT_EQ(FirstDifference(screen, Repainted()), "");
}

TEST_F(PendingFixture, RefreshOfAControlNotShownPaintsNothing) {
    struct Case {
        const char* what;
        bool hide_box;
        bool hide_holder;
    };
    const Case cases[] = {
        {"a hidden control", true, false},
        {"a control in a hidden container", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto holder = Box("Contenitore", {20, 20, 180, 130}, kWhite);
        auto box = std::make_shared<CountedBox>();
        holder->AddChild(box);
        box->SetBorderStyle(0);
        // Relative to the holder, which starts at (20, 20): in the form the box covers {30, 30,
        // 80, 80}.
        box->SetBounds({10, 10, 60, 60});
        box->SetBackColor(kGreen);
        driver.Pump();
        if (c.hide_box) box->SetVisible(false);
        if (c.hide_holder) holder->SetVisible(false);
        driver.Pump();
        // Leaves something waiting, clear of the holder, so that a Refresh which wrongly painted
        // or dropped waiting areas would show up in the comparison of Dirty.
        form->Invalidate({0, 0, 10, 10});
        const std::vector<gfx::Rect> waiting = form->Dirty();
        const gfx::Bitmap screen = driver.Screen();
        box->paints = 0;
        box->Refresh();
        EXPECT_EQ(box->paints, 0);
        EXPECT_EQ(form->Dirty(), waiting);
        EXPECT_EQ(FirstDifference(driver.Screen(), screen), "");
        form->RemoveChild(*holder);
        driver.Pump();
    }
}

TEST_F(PendingFixture, RefreshesBetweenChangesLeaveNothingStale) {
    struct Case {
        const char* what;
        std::function<void(PendingFixture&, CountedBox&, CountedBox&)> steps;
    };
    const Case cases[] = {
        {"a form change, then a box refreshed",
         [](PendingFixture& f, CountedBox& a, CountedBox&) {
             f.form->SetBackColor(kBlue);
             a.SetBackColor(kGreen);
             a.Refresh();
         }},
        {"a box refreshed, then the one over it changed",
         [](PendingFixture&, CountedBox& a, CountedBox& b) {
             a.SetBackColor(kGreen);
             a.Refresh();
             b.SetBackColor(kRed);
         }},
        {"a band waiting, a box refreshed in it, then moved across the painted hole",
         [](PendingFixture& f, CountedBox& a, CountedBox&) {
             // The band contains the whole first box, so its refresh leaves a 60 x 60 hole. The
             // move then uncovers part of that hole and lands on another part, x from 90 to 100,
             // so areas already painted must wait again.
             f.form->Invalidate({0, 30, 200, 120});
             a.Refresh();
             a.SetBounds({90, 50, 150, 100});
         }},
        {"two refreshes, then the form drawn on and refreshed",
         [](PendingFixture& f, CountedBox& a, CountedBox& b) {
             f.form->SetBackColor(kWhite);
             a.Refresh();
             b.Refresh();
             // Makes the 30 x 30 square below a matter of pixels.
             f.form->SetScaleMode(vbPixels);
             f.form->Line(0, 0, 30, 30, kBlue, LineKind::FilledBox);
             f.form->Refresh();
         }},
        {"a box hidden after its refresh",
         [](PendingFixture& f, CountedBox& a, CountedBox&) {
             f.form->SetBackColor(kBlue);
             a.Refresh();
             // The refresh has just painted this area, yet it must wait again so that the blue
             // form, and the second box where they overlap, show there.
             a.SetVisible(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = Box("Prima", {40, 40, 100, 100}, kWhite);
        // Added second, so it lies over the first box where they meet, {80, 70, 100, 100}.
        auto b = Box("Seconda", {80, 70, 160, 130}, kGreen);
        driver.Pump();
        c.steps(*this, *a, *b);
        driver.Pump();
        EXPECT_TRUE(form->Dirty().empty());
        const gfx::Bitmap screen = driver.Screen();
        EXPECT_EQ(FirstDifference(screen, Repainted()), "");
        form->RemoveChild(*a);
        form->RemoveChild(*b);
        form->SetBackColor(kRed);
        // Removes the square one case draws on the form, which would otherwise stay for the next.
        form->Cls();
        driver.Pump();
    }
}

}  // namespace
}  // namespace vek::forms
