/*
 * Checks the etched frame that DisegnaBordoControllo draws inside a picture box, by reading single
 * pixels back. The fixture builds a borderless white box of 100 by 50 pixels on a shown form. The
 * first two tests read the box's own image, while the last one reads the screen after another
 * window has covered the form. Coordinates are in pixels and are turned into twips where the box's
 * drawing methods need them.
 */
#include "common/ModGrafica.h"

#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

// Colours are packed as red + green * 256 + blue * 65536, the form in which Point answers. Light
// grey is thus 221 * 65793 = 14540253.
constexpr std::int32_t kLight = 221 + 221 * 256 + 221 * 65536;
constexpr std::int32_t kDark = 85 + 85 * 256 + 85 * 65536;
constexpr std::int32_t kBack = 255 + 255 * 256 + 255 * 65536;

class ModGraficaTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
        form = std::make_shared<forms::Form>("FrmAttendere");
        form->Load();
        picture = form->Add<forms::PictureBox>("Pic");
        // Without a border the client area is the whole 100 by 50 pixels, so the last column is 99
        // and the last row 49. The coordinates in the tests depend on this.
        picture->SetBorderStyle(0);
        picture->SetBackColor(gfx::Rgb(255, 255, 255));
        picture->SetBounds({10, 10, 110, 60});  // 100 x 50 pixels
        form->Show();
    }
    void TearDown() override { forms::Application::Shutdown(); }

    // The colour of a pixel of the picture box.
    std::int32_t At(int x, int y) { return picture->Point(x * 15.0, y * 15.0); }

    std::shared_ptr<forms::Form> form;
    std::shared_ptr<forms::PictureBox> picture;
};

TEST_F(ModGraficaTest, DrawsAnEtchedFrameAlongTheClientEdges) {
    DisegnaBordoControllo(*picture, true);
    EXPECT_TRUE(picture->AutoRedraw());
    const struct {
        int x, y;
        std::int32_t colour;
    } cases[] = {
        {50, 0, kLight},   // top, outer
        {0, 25, kLight},   // left, outer
        {50, 1, kDark},    // top, inner
        {1, 25, kDark},    // left, inner
        {50, 49, kDark},   // bottom, outer: the last row
        {99, 25, kDark},   // right, outer: the last column
        {50, 48, kLight},  // bottom, inner
        {98, 25, kLight},  // right, inner
        {50, 25, kBack},   // inside, untouched
        {2, 2, kBack},
        {97, 47, kBack},
    };
    // The two tones swap sides: light outside and dark inside at the top and left, dark outside
    // and light inside at the bottom and right. The points at 2,2 and 97,47 show that the frame is
    // exactly two pixels thick.
    for (const auto& c : cases) EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(ModGraficaTest, ClearingFirstRemovesEarlierDrawing) {
    picture->SetAutoRedraw(true);
    picture->PSet(50 * 15, 25 * 15, gfx::Rgb(255, 0, 0));
    DisegnaBordoControllo(*picture, false);
    // Pure red packs to 255, since green and blue add nothing. Passing false draws the frame and
    // leaves the earlier dot, while true wipes it first.
    EXPECT_EQ(At(50, 25), 255);
    DisegnaBordoControllo(*picture, true);
    EXPECT_EQ(At(50, 25), kBack);
    EXPECT_EQ(At(99, 25), kDark);
}

TEST_F(ModGraficaTest, TheFrameIsOnTheScreenAndSurvivesBeingCovered) {
    DisegnaBordoControllo(*picture, true);
    // The cover has the form's own bounds and is painted before it goes, so the frame's pixels on
    // the screen are really overwritten. The second paint must bring them back without another
    // call to the drawing function.
    auto cover = std::make_shared<forms::Form>("Cover");
    cover->Load();
    cover->SetBounds(form->ScreenRect());
    cover->Show();
    forms::Application::Get().PaintNow();
    cover->Unload();
    forms::Application::Get().PaintNow();
    // The screen bitmap uses screen coordinates, so the box's origin is added to each client
    // position.
    const gfx::Point origin = picture->ScreenOrigin();
    const gfx::Bitmap& screen = forms::Application::Get().ScreenBitmap();
    EXPECT_EQ(screen.GetPixel(origin.x + 99, origin.y + 25), gfx::Rgb(85, 85, 85));
    EXPECT_EQ(screen.GetPixel(origin.x + 98, origin.y + 25), gfx::Rgb(221, 221, 221));
    EXPECT_EQ(screen.GetPixel(origin.x + 50, origin.y + 0), gfx::Rgb(221, 221, 221));
    EXPECT_EQ(screen.GetPixel(origin.x + 50, origin.y + 1), gfx::Rgb(85, 85, 85));
    EXPECT_EQ(screen.GetPixel(origin.x + 50, origin.y + 25), gfx::Rgb(255, 255, 255));
}

}  // namespace
}  // namespace vek
