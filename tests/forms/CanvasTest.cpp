// Drawing on forms and picture boxes, read back from the presented screen: the old pixel
// rules, the persistent image, the Paint event, Refresh presenting at once, and the
// screen-wide overlay and redraw lock.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

constexpr gfx::Color kWhite = gfx::Rgb(255, 255, 255);
constexpr gfx::Color kRed = gfx::Rgb(255, 0, 0);
constexpr gfx::Color kBlue = gfx::Rgb(0, 0, 255);

// A form at the screen's corner holding one borderless white picture box at (10, 10),
// 100 x 80 pixels, in pixel units.
struct CanvasFixture : ::testing::Test {
    HeadlessDriver driver;
    std::shared_ptr<Form> form = std::make_shared<Form>("FrmDisegno");
    std::shared_ptr<PictureBox> pic;
    void SetUp() override {
        form->Load();
        form->SetBounds({0, 0, 200, 150});
        pic = form->Add<PictureBox>("pic");
        pic->SetBorderStyle(0);
        pic->SetBounds({10, 10, 110, 90});
        pic->SetBackColor(kWhite);
        pic->SetScaleMode(vbPixels);
        pic->SetAutoRedraw(true);
        form->Show();
        driver.Pump();
    }
    gfx::Color At(int x, int y) { return driver.PixelAt(10 + x, 10 + y); }
};

TEST_F(CanvasFixture, LineLeavesOutItsEndPoint) {
    pic->Line(0, 0, 10, 0, kRed);
    pic->Line(5, 5, 5, 15, kBlue);
    driver.Pump();
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(9, 0), kRed);
    EXPECT_EQ(At(10, 0), kWhite);
    EXPECT_EQ(At(5, 14), kBlue);
    EXPECT_EQ(At(5, 15), kWhite);
    EXPECT_EQ(pic->CurrentX(), 5);
    EXPECT_EQ(pic->CurrentY(), 15);
}

TEST_F(CanvasFixture, BoxCornersAreInclusiveAndFilledBoxFills) {
    pic->Line(20, 20, 30, 30, kBlue, LineKind::Box);
    pic->Line(50, 20, 40, 30, kRed, LineKind::FilledBox);  // corners in any order
    driver.Pump();
    for (auto [x, y] : {std::pair{20, 20}, {30, 20}, {20, 30}, {30, 30}}) EXPECT_EQ(At(x, y), kBlue) << x << "," << y;
    EXPECT_EQ(At(31, 30), kWhite);
    EXPECT_EQ(At(25, 25), kWhite);  // FillStyle transparent by default
    EXPECT_EQ(At(40, 20), kRed);
    EXPECT_EQ(At(50, 30), kRed);
    EXPECT_EQ(At(45, 25), kRed);
    EXPECT_EQ(At(51, 25), kWhite);
    pic->SetFillStyle(vbFSSolid);
    pic->SetFillColor(kRed);
    pic->Line(60, 20, 70, 30, kBlue, LineKind::Box);
    driver.Pump();
    EXPECT_EQ(At(65, 25), kRed);
    EXPECT_EQ(At(60, 25), kBlue);
}

TEST_F(CanvasFixture, PointAnswersTheColourOrMinusOneOutside) {
    pic->PSet(3, 4, kRed);
    EXPECT_EQ(pic->Point(3, 4), static_cast<std::int32_t>(kRed));
    EXPECT_EQ(pic->Point(4, 4), static_cast<std::int32_t>(kWhite));
    EXPECT_EQ(pic->Point(-1, 0), -1);
    EXPECT_EQ(pic->Point(100, 0), -1);
    EXPECT_EQ(pic->Point(0, 80), -1);
}

TEST_F(CanvasFixture, UnitsFollowScaleMode) {
    pic->SetScaleMode(vbTwips);
    EXPECT_EQ(pic->ScaleWidth(), 100 * 15);
    pic->Line(0, 0, 150, 0, kRed);  // ten pixels
    driver.Pump();
    EXPECT_EQ(At(9, 0), kRed);
    EXPECT_EQ(At(10, 0), kWhite);
    pic->SetScaleWidth(10);  // user scale: ten units across
    pic->SetScaleHeight(8);
    pic->PSet(5, 4, kBlue);
    driver.Pump();
    EXPECT_EQ(At(50, 40), kBlue);
}

TEST_F(CanvasFixture, PrintedTextHasOnlyForeColourPixelsAndMovesCurrentY) {
    pic->SetForeColor(kBlue);
    pic->SetCurrentX(2);
    pic->SetCurrentY(2);
    double line = pic->TextHeight("Ag");
    ASSERT_GT(line, 0);
    pic->Print("Vek");
    EXPECT_EQ(pic->CurrentX(), 0);
    EXPECT_EQ(pic->CurrentY(), 2 + line);
    driver.Pump();
    int fore = 0, other = 0;
    for (int y = 0; y < 2 + static_cast<int>(line); ++y) {
        for (int x = 0; x < 40; ++x) {
            gfx::Color c = At(x, y);
            if (c == kBlue) ++fore;
            else if (c != kWhite) ++other;
        }
    }
    EXPECT_GT(fore, 10);
    EXPECT_EQ(other, 0);  // no antialiasing
    // Without a line end the next print continues on the same line.
    pic->SetCurrentX(0);
    pic->Print("ab", false);
    EXPECT_EQ(pic->CurrentX(), pic->TextWidth("ab"));
}

TEST_F(CanvasFixture, OpaqueTextFillsItsCellWithTheBackColour) {
    pic->Line(0, 0, 60, 30, kRed, LineKind::FilledBox);
    pic->SetForeColor(kBlue);
    pic->SetFontTransparent(false);
    pic->SetCurrentX(0);
    pic->SetCurrentY(0);
    pic->Print("ii");
    driver.Pump();
    int white = 0;
    for (int x = 0; x < static_cast<int>(pic->TextWidth("ii")); ++x) white += At(x, 1) == kWhite;
    EXPECT_GT(white, 0);  // the red under the text cell was covered
}

TEST_F(CanvasFixture, PaintPictureCopiesACellOrStretches) {
    // A strip of two 4x4 cells: red then blue.
    gfx::Bitmap strip(8, 4, kRed);
    for (int y = 0; y < 4; ++y) {
        for (int x = 4; x < 8; ++x) strip.SetPixel(x, y, kBlue);
    }
    Picture picture = MakePicture(strip);
    pic->PaintPicture(picture, 10, 10, 4, 4, 4, 0, 4, 4);  // the second cell
    pic->PaintPicture(picture, 30, 10, 16, 8);              // the whole strip, doubled
    driver.Pump();
    EXPECT_EQ(At(10, 10), kBlue);
    EXPECT_EQ(At(13, 13), kBlue);
    EXPECT_EQ(At(14, 10), kWhite);
    EXPECT_EQ(At(30, 10), kRed);
    EXPECT_EQ(At(37, 17), kRed);
    EXPECT_EQ(At(38, 10), kBlue);
    EXPECT_EQ(At(45, 17), kBlue);
    EXPECT_EQ(At(46, 10), kWhite);
    EXPECT_THROW(pic->PaintPicture(Picture{}, 0, 0), VbError);
}

TEST_F(CanvasFixture, ClsClearsToBackColourAndPicture) {
    pic->Line(0, 0, 99, 79, kRed, LineKind::FilledBox);
    pic->SetCurrentX(50);
    pic->Cls();
    driver.Pump();
    EXPECT_EQ(At(50, 50), kWhite);
    EXPECT_EQ(pic->CurrentX(), 0);
    pic->SetPicture(MakePicture(gfx::Bitmap(10, 10, kBlue)));
    pic->Line(0, 0, 99, 79, kRed, LineKind::FilledBox);
    pic->Cls();
    driver.Pump();
    EXPECT_EQ(At(5, 5), kBlue);
    EXPECT_EQ(At(50, 50), kWhite);
}

TEST_F(CanvasFixture, ThePersistentImageComesBackAfterBeingCovered) {
    pic->Line(0, 0, 99, 79, kRed, LineKind::FilledBox);
    driver.Pump();
    auto cover = std::make_shared<Form>("Cover");
    cover->Load();
    cover->SetBounds({0, 0, 150, 150});
    cover->SetBackColor(kBlue);
    cover->Show();
    driver.Pump();
    EXPECT_EQ(At(20, 20), kBlue);
    cover->Hide();
    driver.Pump();
    EXPECT_EQ(At(20, 20), kRed);
}

TEST_F(CanvasFixture, WithoutAutoRedrawThePaintEventRedraws) {
    pic->SetAutoRedraw(false);
    int paints = 0;
    pic->Paint = [&] {
        ++paints;
        pic->Line(0, 0, 20, 20, kRed, LineKind::FilledBox);
    };
    pic->Refresh();
    EXPECT_GE(paints, 1);
    EXPECT_EQ(At(10, 10), kRed);
    // Drawing outside the Paint event goes to the window and is lost at the next repaint.
    pic->Line(50, 50, 60, 60, kBlue, LineKind::FilledBox);
    driver.Pump();
    EXPECT_EQ(At(55, 55), kBlue);
    EXPECT_EQ(pic->Point(55, 55), static_cast<std::int32_t>(kBlue));
    pic->Refresh();
    EXPECT_EQ(At(55, 55), kWhite);
    EXPECT_EQ(At(10, 10), kRed);
}

TEST_F(CanvasFixture, RefreshPresentsAtOnceWithoutAPump) {
    int presents = driver.Backend().PresentCount();
    pic->Line(0, 0, 99, 79, kRed, LineKind::FilledBox);
    EXPECT_EQ(At(20, 20), kWhite);  // not shown yet: nothing pumped
    pic->Refresh();
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_GT(driver.Backend().PresentCount(), presents);
}

TEST_F(CanvasFixture, RefreshPaintsItsOwnControlAndLeavesTheRestForTheNextPaint) {
    auto other = form->Add<PictureBox>("altra");
    other->SetBorderStyle(0);
    other->SetBounds({130, 10, 190, 90});
    other->SetBackColor(kWhite);
    other->SetScaleMode(vbPixels);
    other->SetAutoRedraw(false);
    driver.Pump();
    int other_paints = 0;
    other->Paint = [&] {
        ++other_paints;
        other->Line(0, 0, 50, 50, kBlue, LineKind::FilledBox);
    };
    other->Invalidate();
    pic->Line(0, 0, 99, 79, kRed, LineKind::FilledBox);
    pic->Refresh();
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_EQ(other_paints, 0) << "a waiting control was painted by another's Refresh";
    EXPECT_EQ(driver.PixelAt(140, 20), kWhite);
    driver.Pump();
    EXPECT_EQ(other_paints, 1);
    EXPECT_EQ(driver.PixelAt(140, 20), kBlue);
    EXPECT_EQ(At(20, 20), kRed);
}

TEST_F(CanvasFixture, ABorderedPictureBoxDrawsInsideItsBorder) {
    pic->SetBorderStyle(1);
    pic->Cls();
    EXPECT_EQ(pic->ScaleWidth(), 96);
    pic->PSet(0, 0, kRed);
    driver.Pump();
    EXPECT_EQ(At(2, 2), kRed);
    EXPECT_NE(At(0, 0), kWhite);  // the 3D border
}

TEST_F(CanvasFixture, LockedWindowShowsNothingNewUntilUnlocked) {
    win::LockWindowUpdate(form->hWnd());
    pic->Line(0, 0, 99, 79, kRed, LineKind::FilledBox);
    driver.Pump();
    EXPECT_EQ(At(20, 20), kWhite);
    win::LockWindowUpdate(0);
    driver.Pump();
    EXPECT_EQ(At(20, 20), kRed);
}

TEST_F(CanvasFixture, DottedOutlineOverEverythingGoesAwayWhenDrawnTwice) {
    gfx::Rect outline{5, 5, 50, 40};
    gfx::Color before = driver.PixelAt(5, 5);
    win::DrawFocusRect(outline);
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(5, 5), before ^ 0xFFFFFFu);
    EXPECT_EQ(driver.PixelAt(6, 5), before);  // dotted: every other pixel
    EXPECT_EQ(driver.App().FocusRects().size(), 1u);
    win::DrawFocusRect(outline);
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(5, 5), before);
    EXPECT_TRUE(driver.App().FocusRects().empty());
}

TEST_F(CanvasFixture, AnAutoSizedBoxKeepsAllOfALargerPictureInItsPersistentImage) {
    pic->SetAutoSize(true);
    gfx::Bitmap grande(150, 120, kRed);
    pic->SetPicture(MakePicture(grande));
    EXPECT_EQ(pic->ClientSize().cx, 150);
    EXPECT_EQ(pic->ClientSize().cy, 120);
    Picture image = pic->Image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixel(149, 119), kRed);  // beyond the box's old 100 x 80
}

TEST_F(CanvasFixture, ImageIsASnapshotOfTheDrawing) {
    pic->PSet(1, 1, kRed);
    Picture image = pic->Image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixel(1, 1), kRed);
    pic->PSet(1, 1, kBlue);
    EXPECT_EQ(image->GetPixel(1, 1), kRed);
}

// Sizes passed through between two drawings: the image keeps what every one of them kept,
// the rest comes back in the back colour.
TEST_F(CanvasFixture, ResizesBetweenDrawingsKeepWhatEverySizeKept) {
    struct Caso {
        const char* nome;
        std::vector<gfx::Size> misure;  // client sizes in turn, from 100 x 80
        gfx::Color a_90_70;             // the drawn pixel at (90, 70) afterwards
    };
    const Caso casi[] = {
        {"smaller then back", {{50, 40}, {100, 80}}, kWhite},
        {"larger then back", {{300, 200}, {100, 80}}, kRed},
        {"narrower only", {{80, 80}, {100, 80}}, kWhite},
        {"larger", {{120, 90}}, kRed},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        pic->SetBounds({10, 10, 110, 90});
        pic->Cls();
        pic->PSet(90, 70, kRed);
        pic->PSet(5, 5, kBlue);
        for (gfx::Size m : c.misure) pic->SetBounds(gfx::Rect::FromXYWH(10, 10, m.cx, m.cy));
        EXPECT_EQ(static_cast<gfx::Color>(pic->Point(90, 70)), c.a_90_70);
        EXPECT_EQ(static_cast<gfx::Color>(pic->Point(5, 5)), kBlue);
        EXPECT_EQ(pic->ImageBitmap().Width(), c.misure.back().cx);
    }
}

TEST_F(CanvasFixture, ASnapshotKeepsItsSizeWhenTheBoxGrowsAndIsDrawnOn) {
    pic->PSet(1, 1, kRed);
    Picture prima = pic->Image();
    pic->SetBounds({10, 10, 160, 110});
    pic->PSet(120, 90, kBlue);
    Picture dopo = pic->Image();
    EXPECT_EQ(prima->Width(), 100);
    EXPECT_EQ(prima->GetPixel(1, 1), kRed);
    EXPECT_EQ(dopo->Width(), 150);
    EXPECT_EQ(dopo->GetPixel(1, 1), kRed);
    EXPECT_EQ(dopo->GetPixel(120, 90), kBlue);
    driver.Pump();
    EXPECT_EQ(At(120, 90), kBlue);
}

TEST_F(CanvasFixture, ClsLeavesASnapshotTakenBeforeItAsItWas) {
    pic->PSet(3, 3, kRed);
    Picture prima = pic->Image();
    pic->Cls();
    EXPECT_EQ(prima->GetPixel(3, 3), kRed);
    EXPECT_EQ(static_cast<gfx::Color>(pic->Point(3, 3)), kWhite);
    pic->PSet(4, 4, kBlue);
    pic->Cls();  // nothing holds the image now: cleared where it is
    EXPECT_EQ(static_cast<gfx::Color>(pic->Point(4, 4)), kWhite);
    driver.Pump();
    EXPECT_EQ(At(4, 4), kWhite);
}

// What a clear leaves is its own colour at its own size, whatever comes before the image is
// next shown or read: a new back colour, or sizes that kept less of it.
TEST_F(CanvasFixture, AClearLeavesItsColourAtItsSizeWhateverComesBeforeTheImageIsUsed) {
    struct Caso {
        const char* nome;
        std::vector<gfx::Size> misure;  // client sizes after the clear, from 100 x 80
        gfx::Color a_5_5, a_90_70;
        std::optional<gfx::Color> a_110_85;
    };
    const Caso casi[] = {
        {"nothing", {}, kWhite, kWhite, std::nullopt},
        {"larger", {{120, 90}}, kWhite, kWhite, kBlue},
        {"smaller then back", {{50, 40}, {100, 80}}, kWhite, kBlue, std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        pic->SetBounds({10, 10, 110, 90});
        pic->SetBackColor(kWhite);
        pic->PSet(5, 5, kRed);
        pic->PSet(90, 70, kRed);
        pic->Cls();
        pic->SetBackColor(kBlue);  // the cleared image stays white
        for (gfx::Size m : c.misure) pic->SetBounds(gfx::Rect::FromXYWH(10, 10, m.cx, m.cy));
        driver.Pump();
        EXPECT_EQ(At(5, 5), c.a_5_5);
        EXPECT_EQ(At(90, 70), c.a_90_70);
        if (c.a_110_85) {
            EXPECT_EQ(At(110, 85), *c.a_110_85);
        }
        EXPECT_EQ(static_cast<gfx::Color>(pic->Point(5, 5)), c.a_5_5);
        EXPECT_EQ(static_cast<gfx::Color>(pic->Point(90, 70)), c.a_90_70);
        pic->SetBackColor(kWhite);
    }
}

// A new picture on an auto-sized box replaces what was drawn, whatever sizes came between.
TEST_F(CanvasFixture, ANewPictureReplacesTheDrawingAfterResizes) {
    pic->SetAutoSize(true);
    pic->PSet(1, 1, kBlue);
    pic->SetPicture(MakePicture(gfx::Bitmap(60, 50, kRed)));
    pic->SetPicture(MakePicture(gfx::Bitmap(130, 40, kRed)));
    pic->SetBounds({10, 10, 210, 90});
    EXPECT_EQ(static_cast<gfx::Color>(pic->Point(1, 1)), kRed);
    EXPECT_EQ(static_cast<gfx::Color>(pic->Point(129, 39)), kRed);
    EXPECT_EQ(static_cast<gfx::Color>(pic->Point(150, 39)), kWhite);
    EXPECT_EQ(static_cast<gfx::Color>(pic->Point(1, 60)), kWhite);
}

// A small form of every simple control, matched pixel by pixel where the look is fixed
// (colours and edges, not glyph shapes), and saved as PNG.
TEST(ScreenshotTest, SmallFormMatchesExpectedPixels) {
    HeadlessDriver driver({320, 240});
    auto form = std::make_shared<Form>("FrmCampione");
    form->Load();
    form->SetBounds({20, 10, 180, 130});
    form->SetBackColor(vbButtonFace);
    auto shape = form->Add<Shape>("shpBanda");
    shape->SetBounds({0, 0, 160, 20});
    shape->SetFillStyle(vbFSSolid);
    shape->SetFillColor(gfx::Rgb(0, 128, 0));
    shape->SetBorderStyle(vbBSNone);
    auto line = form->Add<LineControl>("linSotto");
    line->SetPoints(0, 25 * 15, 160 * 15, 25 * 15);
    line->SetBorderColor(kRed);
    auto label = form->Add<Label>("lblTitolo");
    label->SetBounds({10, 40, 150, 60});
    label->SetBackColor(kWhite);
    label->SetForeColor(kBlue);
    label->SetCaption("Vek");
    auto image = form->Add<Image>("imgIcona");
    image->SetPicture(MakePicture(gfx::Bitmap(8, 8, kBlue)));
    image->Move(10 * 15, 80 * 15);
    form->Show();
    driver.Pump();
    driver.SaveScreenshotNamed("forms_small_form");

    struct Expect {
        int x, y;
        gfx::Color color;
    };
    const Expect expected[] = {
        {19, 9, gfx::Rgb(0, 0, 0)},                // the desktop
        {20, 10, gfx::Rgb(0, 128, 0)},             // the shape's band
        {179, 29, gfx::Rgb(0, 128, 0)},
        {20, 35, kRed},                            // the line control
        {179, 35, kRed},
        {20, 36, gfx::ResolveColor(vbButtonFace)}, // the form's system colour
        {30, 50, kWhite},                          // the opaque label's background
        {169, 69, kWhite},
        {30, 90, kBlue},                           // the image
        {37, 97, kBlue},
        {38, 98, gfx::ResolveColor(vbButtonFace)},
        {180, 130, gfx::Rgb(0, 0, 0)},
    };
    for (const Expect& e : expected) EXPECT_EQ(driver.PixelAt(e.x, e.y), e.color) << e.x << "," << e.y;
    int text = 0;
    for (int y = 50; y < 70; ++y) {
        for (int x = 30; x < 80; ++x) text += driver.PixelAt(x, y) == kBlue;
    }
    EXPECT_GT(text, 10);  // the caption is there, in the fore colour
}

}  // namespace
}  // namespace vek::forms
