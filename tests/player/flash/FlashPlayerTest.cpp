// The Flash engine as a control: loading and its ready state, frames on the clock,
// go-tos, frame actions, looping, buttons under the pointer, morphs, fills, sprites,
// clips and scaling, read back as screen pixels.
#include <gtest/gtest.h>

#include "player/flash/FlashFixture.h"
#include "player/flash/SwfWriter.h"

namespace vek::player::test {
namespace {

// Plays small movies, built in memory byte by byte, inside a Flash control and checks what ends up
// on the screen. A test writes its movie with SwfWriter, loads it through the fixture, then moves
// the driver's clock or pointer and samples single pixels with At, comparing them to Screen of the
// expected colour. The movies run at 10 frames per second, so 100 ms on the clock is one frame.
constexpr std::uint32_t kBack = 0xFFF0F0F0;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Ten frames at 10 per second; a red 20-pixel square moves 20 pixels right each frame.
std::vector<std::uint8_t> Walker(int frames = 10, bool compressed = false) {
    // The stage is the control's own size, 400 by 300, so movie coordinates can be used directly
    // as sampling points.
    SwfWriter w(400, 300, 10);
    w.Background(kBack);
    w.RectShape(1, {0, 100, 20, 120}, kRed);
    w.Place(1, 1);
    w.ShowFrame();
    // Starts at 1 because the ShowFrame after Place already made frame 0, so `frames` counts that
    // one too.
    for (int f = 1; f < frames; ++f) {
        // The offset is measured from the shape's own place, not from the last move: on frame 5 it
        // is 100, so the square spans x 100 to 120 and SquareAt samples its middle at 110.
        w.Move(1, 20 * f, 0);
        w.ShowFrame();
    }
    return w.Bytes(compressed);
}

// Whether the walker's square stands on frame `f`'s place.
bool SquareAt(FlashFixture& t, int f) { return t.At(20 * f + 10, 110) == Screen(kRed); }

using FlashPlayerTest = FlashFixture;

TEST_F(FlashPlayerTest, EveryLoadAttemptEndsAndPostsReadyStateFour) {
    std::vector<std::size_t> ready_at_end;  // the ready states come before each end
    // Records how many ready states had arrived when the load ended, which is how the order of the
    // two is checked.
    flash->OpenEnded = [&] { ready_at_end.push_back(ready_states.size()); };
    flash->SetMovie(Write("good.swf", Walker()));
    EXPECT_TRUE(flash->Opening());
    EXPECT_EQ(flash->TotalFrames(), 0) << "nothing loaded while the file is read";
    PumpUntil(driver, [&] { return !ready_at_end.empty(); });
    EXPECT_FALSE(flash->Opening());
    EXPECT_EQ(flash->TotalFrames(), 10) << "the movie is there when its end is told";
    // The ready state is posted, so it arrives after the end has been told; this pump lets it in
    // before the next load begins.
    driver.Pump();
    // The data breaks off inside the header, after the signature, the version and two bytes of the
    // length.
    LoadFile(Write("bad.swf", {'F', 'W', 'S', 6, 1, 2}));
    LoadFile((dir.Path() / "missing.swf").string());
    EXPECT_EQ(ready_states, (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(ready_at_end, (std::vector<std::size_t>{0, 1, 2})) << "each end told before its ready state";
    // The good movie had ten frames, so zero shows that a failed load does not leave the earlier
    // movie in place.
    EXPECT_EQ(flash->TotalFrames(), 0);
    EXPECT_EQ(flash->FrameNum(), 0);
}

TEST_F(FlashPlayerTest, FramesAdvanceAtTheHeadersRate) {
    Load(Walker());
    ASSERT_EQ(flash->TotalFrames(), 10);
    EXPECT_TRUE(SquareAt(*this, 0));
    // One millisecond short of a frame; the next single millisecond completes it, so the clock's
    // parts must add up.
    driver.AdvanceClock(99);
    EXPECT_EQ(flash->FrameNum(), 0);
    driver.AdvanceClock(1);
    EXPECT_EQ(flash->FrameNum(), 1);
    driver.AdvanceClock(400);
    EXPECT_EQ(flash->FrameNum(), 5);
    EXPECT_TRUE(SquareAt(*this, 5));
    EXPECT_FALSE(SquareAt(*this, 0));
}

TEST_F(FlashPlayerTest, LoopingWrapsAndNotLoopingHaltsOnTheLastFrame) {
    Load(Walker());
    // Ten steps: nine reach frame 9 and the tenth wraps to frame 0.
    driver.AdvanceClock(1000);
    EXPECT_EQ(flash->FrameNum(), 0) << "looping is on by default";
    flash->SetLoop(false);
    driver.AdvanceClock(2000);
    EXPECT_EQ(flash->FrameNum(), 9);
    EXPECT_FALSE(flash->Playing());
    EXPECT_TRUE(SquareAt(*this, 9));
}

TEST_F(FlashPlayerTest, HaltsAndGoTos) {
    Load(Walker());
    flash->Stop();
    driver.AdvanceClock(500);
    EXPECT_EQ(flash->FrameNum(), 0);
    struct Case {
        // Frames count from 0 to 9, so 10 and 500 are held to 9 and -4 to 0.
        int asked, shown;
    } cases[] = {{3, 3}, {9, 9}, {10, 9}, {500, 9}, {-4, 0}};
    for (const auto& c : cases) {
        flash->GotoFrame(c.asked);
        EXPECT_EQ(flash->FrameNum(), c.shown) << c.asked;
        EXPECT_TRUE(SquareAt(*this, c.shown)) << c.asked;
        flash->SetFrameNum(c.asked);
        EXPECT_EQ(flash->FrameNum(), c.shown) << c.asked;
    }
    flash->GotoFrame(4);
    driver.AdvanceClock(500);
    EXPECT_EQ(flash->FrameNum(), 4) << "a go-to keeps a halted movie halted";
    flash->Play();
    driver.AdvanceClock(200);
    EXPECT_EQ(flash->FrameNum(), 6);
    flash->StopPlay();
    driver.AdvanceClock(200);
    EXPECT_EQ(flash->FrameNum(), 6);
}

TEST_F(FlashPlayerTest, FrameActionsStopAndJumpToLabels) {
    SwfWriter w(400, 300, 10);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 50, 50}, kRed);
    // Written before the first ShowFrame, the label names frame 0.
    w.Label("inizio");
    w.Place(1, 1);
    w.ShowFrame();
    w.ShowFrame();
    w.Actions(SwfWriter::Stop());
    w.ShowFrame();  // frame 2 stops
    w.ShowFrame();
    w.Actions(SwfWriter::GotoLabel("inizio"));
    w.ShowFrame();  // frame 4 jumps back to the label
    w.ShowFrame();
    Load(w.Bytes());
    // Enough time for ten steps, but the movie halts after two.
    driver.AdvanceClock(1000);
    EXPECT_EQ(flash->FrameNum(), 2);
    EXPECT_FALSE(flash->Playing());
    // Playing on from frame 2 must not run that frame's stop again, or frame 3 would never be
    // reached.
    flash->Play();
    driver.AdvanceClock(100);
    EXPECT_EQ(flash->FrameNum(), 3);
    // Frame 4's jump runs in the same step that enters it, so the clock's next stop shows frame 0
    // and not 4.
    driver.AdvanceClock(100);
    EXPECT_EQ(flash->FrameNum(), 0) << "frame 4's go-to leads to the label";
    EXPECT_FALSE(flash->Playing()) << "and stops there, as gotoAndStop";
    EXPECT_EQ(At(25, 25), Screen(kRed)) << "the first frame's display list again";
    driver.AdvanceClock(200);
    EXPECT_EQ(flash->FrameNum(), 0);
}

TEST_F(FlashPlayerTest, ButtonStatesFollowThePointerAndItsReleaseRunsItsActions) {
    SwfWriter w(400, 300, 10);
    w.Background(kBack);
    w.RectShape(1, {100, 100, 200, 200}, kRed);
    w.RectShape(2, {100, 100, 200, 200}, kGreen);
    w.RectShape(3, {100, 100, 200, 200}, kBlue);
    // Shape 1 shows while the pointer is away, 2 while it is over the button and 3 while it is
    // pressed.
    w.Button(4, 1, 2, 3, 1, SwfWriter::GotoFrame(2));
    w.Place(1, 4);
    // Holds the movie on frame 0, so that a later frame can only come from the button's action.
    w.Actions(SwfWriter::Stop());
    w.ShowFrame();
    w.ShowFrame();
    w.ShowFrame();
    Load(w.Bytes());
    driver.MoveTo({10, 10});
    EXPECT_EQ(At(150, 150), Screen(kRed));
    driver.MoveTo({150, 150});
    EXPECT_EQ(At(150, 150), Screen(kGreen));
    driver.Press({150, 150});
    EXPECT_EQ(At(150, 150), Screen(kBlue));
    EXPECT_EQ(flash->FrameNum(), 0);
    driver.Release({150, 150});
    // Frame 2 places nothing itself; the button stays from frame 0 and still follows the pointer.
    EXPECT_EQ(At(150, 150), Screen(kGreen));
    EXPECT_EQ(flash->FrameNum(), 2);
    driver.MoveTo({300, 250});
    EXPECT_EQ(At(150, 150), Screen(kRed));
}

TEST_F(FlashPlayerTest, PressReleasedAwayFromTheButtonRunsNothing) {
    SwfWriter w(400, 300, 10);
    w.RectShape(1, {100, 100, 200, 200}, kRed);
    // One shape serves for all states, as only the frame number matters here; frame 1 exists, so a
    // go-to that ran would show.
    w.Button(4, 1, 1, 1, 1, SwfWriter::GotoFrame(1));
    w.Place(1, 4);
    w.Actions(SwfWriter::Stop());
    w.ShowFrame();
    w.ShowFrame();
    Load(w.Bytes());
    driver.Press({150, 150});
    driver.MoveTo({300, 250});
    driver.Release({300, 250});
    EXPECT_EQ(flash->FrameNum(), 0);
}

TEST_F(FlashPlayerTest, MorphAtHalfIsHalfWayInPlaceAndColour) {
    SwfWriter w(400, 300, 10);
    w.Background(kBack);
    w.MorphRect(1, {0, 0, 100, 100}, kRed, {200, 100, 300, 200}, kBlue);
    // At ratio 0.5 each edge is the mean of its two ends: left (0 + 200) / 2 = 100, right (100 +
    // 300) / 2 = 200, top 50, bottom 150.
    w.Place(1, 1, 0, 0, 0.5);
    w.ShowFrame();
    Load(w.Bytes());
    const gfx::Color mid = At(150, 100);
    EXPECT_NEAR(gfx::RedOf(mid), 128, 2);
    EXPECT_NEAR(gfx::GreenOf(mid), 0, 2);
    EXPECT_NEAR(gfx::BlueOf(mid), 128, 2);
    EXPECT_EQ(At(105, 55), mid) << "the half-way box runs from (100, 50) to (200, 150)";
    // This point lies only in the starting box and the next only in the final one, so neither end
    // shape may be drawn.
    EXPECT_EQ(At(50, 25), Screen(kBack));
    EXPECT_EQ(At(250, 175), Screen(kBack));
    EXPECT_EQ(At(95, 100), Screen(kBack));
    EXPECT_EQ(At(205, 100), Screen(kBack));
}

TEST_F(FlashPlayerTest, GradientAndBitmapFills) {
    std::vector<std::uint32_t> pixels(10 * 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) pixels[static_cast<std::size_t>(y * 10 + x)] = x < 5 ? kGreen : kBlue;
    }
    SwfWriter w(400, 300, 10);
    w.Background(kBack);
    // The box is 256 pixels wide from black to white, so the red value at a point is close to its
    // x.
    w.GradientRectShape(1, {0, 0, 256, 50}, 0xFF000000, 0xFFFFFFFF);
    w.LosslessBitmap(2, 10, 10, pixels, false);
    w.BitmapRectShape(3, {50, 100, 60, 110}, 2);
    w.LosslessBitmap(4, 10, 10, std::vector<std::uint32_t>(100, 0x80FF0000), true);
    w.BitmapRectShape(5, {100, 100, 110, 110}, 4);
    w.Place(1, 1);
    w.Place(2, 3);
    w.Place(3, 5);
    w.ShowFrame();
    Load(w.Bytes());
    EXPECT_LT(gfx::RedOf(At(3, 25)), 12);
    EXPECT_GT(gfx::RedOf(At(252, 25)), 243);
    EXPECT_NEAR(gfx::RedOf(At(128, 25)), 128, 6);
    // The bitmap starts at its box's corner, x 50, so 52 falls in column 2, which is green, and 57
    // in column 7, which is blue.
    EXPECT_EQ(At(52, 105), Screen(kGreen));
    EXPECT_EQ(At(57, 105), Screen(kBlue));
    const gfx::Color half = At(105, 105);  // half-transparent red over the background
    // Alpha 0x80 is about one half: red gives (255 + 240) / 2 = 247 and green 240 / 2 = 120, with
    // room for rounding.
    EXPECT_NEAR(gfx::RedOf(half), (0xFF + 0xF0) / 2, 3);
    EXPECT_NEAR(gfx::GreenOf(half), 0xF0 / 2, 3);
}

TEST_F(FlashPlayerTest, SpritesPlayTheirOwnFrames) {
    SwfWriter w(400, 300, 10);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 20, 20}, kRed);
    w.Sprite(2, 1, 4, 50);
    // The main timeline places the sprite once and never moves it, so any movement seen comes from
    // the sprite's own frames.
    w.Place(1, 2, 0, 200);
    for (int f = 0; f < 4; ++f) w.ShowFrame();
    Load(w.Bytes());
    EXPECT_EQ(At(10, 210), Screen(kRed));
    driver.AdvanceClock(200);
    EXPECT_EQ(At(10, 210), Screen(kBack));
    // Two frames at 50 pixels each put the square at x 100 to 120.
    EXPECT_EQ(At(110, 210), Screen(kRed));
}

TEST_F(FlashPlayerTest, ClipLayersMaskTheDepthsTheyCover) {
    SwfWriter w(400, 300, 10);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 100, 100}, kGreen);
    w.RectShape(2, {0, 0, 400, 300}, kRed);
    w.RectShape(3, {300, 0, 400, 100}, kBlue);
    // The last argument makes depth 1 a clip reaching up to depth 2, so it masks the red shape
    // there but not the blue one at depth 3.
    w.Place(1, 1, 0, 0, std::nullopt, 2);
    w.Place(2, 2);
    w.Place(3, 3);
    w.ShowFrame();
    Load(w.Bytes());
    EXPECT_EQ(At(50, 50), Screen(kRed)) << "inside the clip";
    EXPECT_EQ(At(200, 200), Screen(kBack)) << "outside the clip, and the clip shape is not drawn";
    EXPECT_EQ(At(350, 50), Screen(kBlue)) << "depth 3 lies above the clip's reach";
}

TEST_F(FlashPlayerTest, StageScaledToFitWithItsAspectKept) {
    // The scale is the smaller of 400 / 200 and 300 / 100, so 2: the stage fills 400 by 200 and
    // leaves bands of 50 pixels above and below, with red from y 50 to 250.
    SwfWriter w(200, 100, 10);  // twice as wide as high, in a 400x300 control
    w.Background(kBack);
    w.RectShape(1, {0, 0, 200, 100}, kRed);
    w.Place(1, 1);
    w.ShowFrame();
    Load(w.Bytes());
    EXPECT_EQ(At(200, 40), Screen(kBack));
    EXPECT_EQ(At(200, 55), Screen(kRed));
    EXPECT_EQ(At(2, 150), Screen(kRed));
    EXPECT_EQ(At(397, 245), Screen(kRed));
    EXPECT_EQ(At(200, 260), Screen(kBack));
}

TEST_F(FlashPlayerTest, CompressedMoviesPlayAsPlainOnes) {
    const auto packed = Walker(6, true);
    // Stops here if the movie was not packed, since the rest would then pass without testing
    // decompression.
    ASSERT_EQ(packed[0], 'C');
    Load(packed);
    EXPECT_EQ(flash->TotalFrames(), 6);
    flash->GotoFrame(3);
    EXPECT_TRUE(SquareAt(*this, 3));
}

TEST_F(FlashPlayerTest, EmptyNameUnloads) {
    // Differs from the movie's own background, so the pixel read after unloading shows which of
    // the two is drawn.
    flash->SetBackColor(gfx::Rgb(1, 2, 3));
    Load(Walker());
    EXPECT_TRUE(SquareAt(*this, 0));
    ready_states.clear();
    flash->SetMovie("");
    driver.AdvanceClock(300);
    EXPECT_EQ(flash->TotalFrames(), 0);
    EXPECT_EQ(flash->FrameNum(), 0);
    EXPECT_FALSE(flash->Playing());
    EXPECT_EQ(flash->Movie(), "");
    EXPECT_EQ(At(10, 110), gfx::Rgb(1, 2, 3));
    // With no movie loaded, playing and going to a frame must leave the frame number at 0.
    flash->Play();
    flash->GotoFrame(3);
    EXPECT_EQ(flash->FrameNum(), 0);
}

TEST_F(FlashPlayerTest, MembersByName) {
    flash->SetMember("Movie", Write("m.swf", Walker()));
    // Setting the movie by name also loads it in the background, and the frame count is 0 until
    // that ends.
    PumpUntil(driver, [&] { return !flash->Opening(); });
    EXPECT_EQ(forms::CLng(flash->GetMember("TotalFrames")), 10);
    flash->CallMethod("GotoFrame", {std::int64_t{4}});
    EXPECT_EQ(forms::CLng(flash->GetMember("FrameNum")), 4);
    flash->CallMethod("Stop");
    EXPECT_FALSE(forms::CBool(flash->GetMember("Playing")));
}

}  // namespace
}  // namespace vek::player::test
