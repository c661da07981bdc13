// What a container shows around, under and beside the picture boxes it holds, read back from
// the presented screen after the container or its boxes change: no area left stale, none
// painted over by a box that is hidden or draws less than its rectangle.
#include <gtest/gtest.h>

#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

constexpr gfx::Color kWhite = gfx::Rgb(255, 255, 255);
constexpr gfx::Color kRed = gfx::Rgb(255, 0, 0);
constexpr gfx::Color kBlue = gfx::Rgb(0, 0, 255);
constexpr gfx::Color kGreen = gfx::Rgb(0, 160, 0);

// A picture box that paints nothing of its own: what lies under it shows through.
class ScatolaVuota : public PictureBox {
public:
    void PaintEvent(gfx::Dc&) override {}
};

// A control that fills its whole rectangle with its back colour, and says so.
class Piastrella : public Control {
public:
    Piastrella() : Control("Piastrella") {}
    bool PaintsWholeRect() const override { return true; }
    void PaintEvent(gfx::Dc& dc) override { dc.FillRect({0, 0, Bounds().Width(), Bounds().Height()}, BackColor()); }
};

// A red form at the screen's corner, 200 x 150 pixels.
struct CoverFixture : ::testing::Test {
    HeadlessDriver driver;
    std::shared_ptr<Form> form = std::make_shared<Form>("FrmCopertura");
    void SetUp() override {
        form->Load();
        form->SetBounds({0, 0, 200, 150});
        form->SetBackColor(kRed);
        form->Show();
        driver.Pump();
    }
    template <class T>
    std::shared_ptr<T> Box(const char* name, Control& parent, gfx::Rect r, gfx::Color back, int border = 0) {
        auto box = std::make_shared<T>();
        box->SetName(name);
        parent.AddChild(box);
        box->SetBorderStyle(border);
        box->SetBounds(r);
        box->SetBackColor(back);
        return box;
    }
};

TEST_F(CoverFixture, AFormRepaintedBlueShowsBlueWhereNoBoxPaints) {
    struct Case {
        const char* what;
        bool derived;
        bool visible;
        int border;
        gfx::Point at;
        gfx::Color expected;
    };
    const Case cases[] = {
        {"inside a plain box", false, true, 0, {50, 50}, kWhite},
        {"just outside a plain box", false, true, 0, {110, 50}, kBlue},
        {"inside a hidden box", false, false, 0, {50, 50}, kBlue},
        {"inside a box that paints nothing", true, true, 0, {50, 50}, kBlue},
        {"inside a bordered box", false, true, 1, {50, 50}, kWhite},
        {"on a bordered box's outer edge", false, true, 1, {10, 50}, gfx::ResolveColor(vbButtonShadow)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<PictureBox> box =
            c.derived ? std::static_pointer_cast<PictureBox>(Box<ScatolaVuota>("pic", *form, {10, 10, 110, 90}, kWhite, c.border))
                      : Box<PictureBox>("pic", *form, {10, 10, 110, 90}, kWhite, c.border);
        box->SetVisible(c.visible);
        driver.Pump();
        form->SetBackColor(kBlue);
        driver.Pump();
        EXPECT_EQ(driver.PixelAt(c.at.x, c.at.y), c.expected);
        form->RemoveChild(*box);
        form->SetBackColor(kRed);
        driver.Pump();
        EXPECT_EQ(driver.PixelAt(c.at.x, c.at.y), kRed);
    }
}

TEST_F(CoverFixture, AControlThatFillsItsRectangleCoversItsContainersInEveryNesting) {
    // Nested in a plain box, in a derived one, and straight on the form; each time the
    // containers change colour underneath, then the tile hides and moves.
    auto box = Box<PictureBox>("pic", *form, {10, 10, 150, 120}, kWhite, 1);
    auto vuota = Box<ScatolaVuota>("vuota", *form, {160, 10, 200, 60}, kWhite);
    auto tile = [](Control& parent, gfx::Rect r) {
        auto t = std::make_shared<Piastrella>();
        parent.AddChild(t);
        t->SetBounds(r);
        t->SetBackColor(kGreen);
        return t;
    };
    auto in_box = tile(*box, {10, 10, 60, 60});
    tile(*vuota, {5, 5, 25, 25});
    auto on_form = tile(*form, {160, 80, 190, 140});
    driver.Pump();
    box->SetBackColor(kBlue);
    form->SetBackColor(kBlue);
    driver.Pump();
    const struct {
        gfx::Point at;
        gfx::Color expected;
    } shown[] = {
        {{12 + 10, 12 + 10}, kGreen}, {{12 + 59, 12 + 59}, kGreen}, {{12 + 60, 12 + 30}, kBlue},
        {{12 + 9, 12 + 30}, kBlue},   {{165, 15}, kGreen},          {{164, 15}, kBlue},
        {{160, 80}, kGreen},          {{189, 139}, kGreen},         {{159, 100}, kBlue},
        {{190, 100}, kBlue},
    };
    for (const auto& s : shown) EXPECT_EQ(driver.PixelAt(s.at.x, s.at.y), s.expected) << s.at.x << "," << s.at.y;
    in_box->SetVisible(false);
    on_form->SetBounds({100, 130, 130, 150});
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(12 + 30, 12 + 30), kBlue);
    EXPECT_EQ(driver.PixelAt(170, 100), kBlue);
    EXPECT_EQ(driver.PixelAt(110, 135), kGreen);
}

TEST_F(CoverFixture, AMovedBoxLeavesItsContainersPixelsBehind) {
    form->SetScaleMode(vbPixels);
    form->SetAutoRedraw(true);
    form->Line(0, 0, 199, 149, kGreen, LineKind::FilledBox);
    auto box = Box<PictureBox>("pic", *form, {20, 20, 120, 100}, kWhite);
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(30, 30), kWhite);
    box->SetBounds({80, 60, 180, 140});
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(30, 30), kGreen);
    EXPECT_EQ(driver.PixelAt(79, 59), kGreen);
    EXPECT_EQ(driver.PixelAt(80, 60), kWhite);
    EXPECT_EQ(driver.PixelAt(179, 139), kWhite);
    EXPECT_EQ(driver.PixelAt(180, 140), kGreen);
}

TEST_F(CoverFixture, ABoxLargerThanItsHolderShowsOnlyInsideItAndUncoversItWhenMoved) {
    auto outer = Box<PictureBox>("esterna", *form, {10, 10, 110, 90}, kBlue, 1);
    auto inner = Box<PictureBox>("interna", *outer, {-50, -50, 300, 300}, kWhite);
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(12, 12), kWhite);     // first pixel inside the border
    EXPECT_EQ(driver.PixelAt(107, 87), kWhite);    // last one
    EXPECT_EQ(driver.PixelAt(111, 50), kRed);      // the form beside the holder
    EXPECT_EQ(driver.PixelAt(10, 10), gfx::ResolveColor(vbButtonShadow));
    inner->SetBounds({40, 30, 300, 300});          // the holder's own colour is uncovered
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(12, 12), kBlue);
    EXPECT_EQ(driver.PixelAt(12 + 39, 12 + 29), kBlue);
    EXPECT_EQ(driver.PixelAt(12 + 40, 12 + 30), kWhite);
    EXPECT_EQ(driver.PixelAt(111, 50), kRed);
    inner->SetVisible(false);
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(80, 70), kBlue);
}

TEST_F(CoverFixture, APaintHandlerStillDrawsUnderAndBesideABox) {
    form->SetScaleMode(vbPixels);
    int painted = 0;
    form->Paint = [&] {
        ++painted;
        form->Line(0, 0, 199, 149, kGreen, LineKind::FilledBox);
    };
    auto box = Box<PictureBox>("pic", *form, {20, 20, 120, 100}, kWhite);
    form->Refresh();
    EXPECT_GT(painted, 0);
    EXPECT_EQ(driver.PixelAt(30, 30), kWhite);
    EXPECT_EQ(driver.PixelAt(150, 120), kGreen);
    box->SetVisible(false);
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(30, 30), kGreen);
}

}  // namespace
}  // namespace vek::forms
