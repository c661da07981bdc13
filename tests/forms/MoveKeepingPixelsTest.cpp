// A box moved inside a container it covers, keeping the pixels already painted: the
// presented screen must be the one a repaint of the whole form gives, whether the move
// shifted the painted pixels or fell back to painting everything it touched.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "BitmapDiff.h"
#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

constexpr gfx::Color kRed = gfx::Rgb(255, 0, 0);
constexpr gfx::Color kGreen = gfx::Rgb(0, 160, 0);

// Every pixel differs from its neighbours, so a shift by a wrong amount shows.
gfx::Bitmap Pattern(int w, int h, int seed) {
    gfx::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, gfx::Rgb((x + seed) % 256, (y * 3) % 256, (x * 7 + y * 5 + seed) % 256));
    return b;
}

// A plain picture box that notes the part of the window each paint may touch.
class NotedBox : public PictureBox {
public:
    std::optional<gfx::Rect> painted;
    void PaintEvent(gfx::Dc& dc) override {
        if (auto clip = dc.Clip()) painted = painted ? painted->Union(*clip) : *clip;
        PictureBox::PaintEvent(dc);
    }
};

using testsupport::FirstDifference;

struct MoveFixture : ::testing::Test {
    HeadlessDriver driver{{400, 300}};
    std::shared_ptr<Form> form = std::make_shared<Form>("FrmSpostamento");
    std::shared_ptr<PictureBox> container;
    std::shared_ptr<NotedBox> map;

    void Build(int border, gfx::Rect container_at) {
        form->Load();
        form->SetBounds({0, 0, 300, 200});
        form->SetBackColor(kRed);
        form->Show();
        container = form->Add<PictureBox>("Contenitore");
        container->SetBorderStyle(border);
        container->SetBackColor(kGreen);
        container->SetBounds(container_at);
        map = std::make_shared<NotedBox>();
        map->SetName("Mappa");
        container->AddChild(map);
        map->SetBorderStyle(0);
        map->SetPicture(MakePicture(Pattern(400, 300, 0)));
        map->SetBounds({-50, -40, 350, 260});
        driver.Pump();
    }
    // The screen a repaint of the whole form presents.
    gfx::Bitmap Repainted() {
        form->Invalidate();
        driver.Pump();
        return driver.Screen();
    }
};

TEST_F(MoveFixture, TheScreenAfterAMoveIsTheWholeRepaint) {
    struct Case {
        const char* what;
        int border;
        gfx::Rect container_at;
        std::function<void(MoveFixture&)> before;  // run just before the move
        gfx::Point by;
        // The part of the window the box then paints; none: all it shows.
        std::optional<gfx::Rect> strip;
    };
    const Case cases[] = {
        {"left by four", 0, {20, 30, 170, 130}, nullptr, {-4, 0}, gfx::Rect{166, 30, 170, 130}},
        {"right by four", 0, {20, 30, 170, 130}, nullptr, {4, 0}, gfx::Rect{20, 30, 24, 130}},
        {"up by three in a bordered box", 1, {20, 30, 170, 130}, nullptr, {0, -3}, gfx::Rect{22, 125, 168, 128}},
        {"down by three in a bordered box", 1, {20, 30, 170, 130}, nullptr, {0, 3}, gfx::Rect{22, 32, 168, 35}},
        {"a container partly off the form", 0, {-30, 150, 120, 250}, nullptr, {-6, 0}, gfx::Rect{114, 150, 120, 200}},
        {"diagonally", 0, {20, 30, 170, 130}, nullptr, {5, 5}, std::nullopt},
        {"farther than the container is wide", 0, {20, 30, 170, 130}, nullptr, {-200, 0}, std::nullopt},
        {"uncovering the container", 0, {20, 30, 170, 130}, nullptr, {60, 0}, std::nullopt},
        {"with a box over it", 0, {20, 30, 170, 130},
         [](MoveFixture& f) {
             auto over = f.form->Add<PictureBox>("Sopra");
             over->SetBackColor(gfx::Rgb(0, 0, 255));
             over->SetBounds({100, 100, 140, 180});
             f.driver.Pump();
         },
         {-4, 0}, std::nullopt},
        {"with a new picture not yet painted", 0, {20, 30, 170, 130},
         [](MoveFixture& f) { f.map->SetPicture(MakePicture(Pattern(400, 300, 99))); }, {-4, 0}, std::nullopt},
        {"after a move not yet painted", 0, {20, 30, 170, 130},
         [](MoveFixture& f) { f.map->MoveKeepingPixels((f.map->Bounds().left - 4) * 15); }, {-4, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.border, c.container_at);
        if (c.before) c.before(*this);
        map->painted.reset();
        const gfx::Rect at = map->Bounds();
        map->MoveKeepingPixels((at.left + c.by.x) * 15, (at.top + c.by.y) * 15);
        driver.Pump();
        EXPECT_EQ(map->Bounds(), at.Offset(c.by.x, c.by.y));
        if (c.strip) {
            ASSERT_TRUE(map->painted.has_value());
            EXPECT_EQ(*map->painted, *c.strip);
        }
        const gfx::Bitmap moved = driver.Screen();
        EXPECT_EQ(FirstDifference(moved, Repainted()), "");
        form->Unload();
    }
}

TEST_F(MoveFixture, MovesInARowEachShowTheWholeRepaint) {
    Build(0, {20, 30, 170, 130});
    const gfx::Point steps[] = {{-4, 0}, {4, 0}, {-7, 0}, {0, -2}, {0, 5}, {-1, 0}, {3, 3}, {-3, 0}};
    for (const gfx::Point& by : steps) {
        map->MoveKeepingPixels((map->Bounds().left + by.x) * 15, (map->Bounds().top + by.y) * 15);
        driver.Pump();
        const gfx::Bitmap moved = driver.Screen();
        EXPECT_EQ(FirstDifference(moved, Repainted()), "") << by.x << ", " << by.y;
    }
}

}  // namespace
}  // namespace vek::forms
