// The video engine on the sample edition's AVI files and QuickTime movie: sizes,
// lengths, the frame due after clock steps, Signals, the end, seeks, size modes,
// closing, failures at open, and two runs giving the same frames and events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player/OpenWait.h"
#include "BitmapDiff.h"
#include "player/video/VideoFixture.h"
#include "platform/base/VbError.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "platform/player/video/detail/AvVideoFile.h"

namespace vek::player::test {
namespace {

using VideoPlayerTest = VideoFixture;

struct SampleClip {
    const char* file;
    int width;
    int height;
    std::int64_t length_ms;
};

// Each clip is opened twice in one player: first at natural size, where the bounds keep the corner
// (10, 20) and take the clip's size (640 by 480 gives 10, 20 to 650, 500), then in fill mode,
// where the 100 by 100 rectangle must survive the open. The close in between must bring the length
// back to 0.
TEST_F(VideoPlayerTest, SampleVideosOpenWithTheirSizesAndLengths) {
    const SampleClip clips[] = {
        {"9_Sigla.avi", 640, 480, 3100},
        {"30302.AVI", 320, 240, 3100},
        {"40407.MOV", 320, 240, 3000},
    };
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip.file);
        // Set anew for each clip, because the natural size mode changes the bounds as a file
        // opens.
        video->SetBounds({10, 20, 110, 120});
        video->SetSizeMode(VideoPlayer::kNaturalSize);
        video->SetEngine(1);  // told apart by content whatever this says
        Open(SampleVideo(clip.file));
        EXPECT_EQ(video->VideoWidth(), clip.width);
        EXPECT_EQ(video->VideoHeight(), clip.height);
        EXPECT_EQ(video->Length(), clip.length_ms);
        EXPECT_EQ(video->Position(), 0);
        EXPECT_EQ(video->Bounds(), gfx::Rect::FromXYWH(10, 20, clip.width, clip.height));  // its own size
        video->SetCommand(VideoPlayer::kClose);
        EXPECT_EQ(video->Length(), 0);
        video->SetSizeMode(VideoPlayer::kFillRectangle);
        video->SetBounds({10, 20, 110, 120});
        Open(SampleVideo(clip.file));
        EXPECT_EQ(video->Bounds(), (gfx::Rect{10, 20, 110, 120}));  // the rectangle it was given
        video->SetCommand(VideoPlayer::kClose);
    }
}

TEST_F(VideoPlayerTest, ClockStepsShowTheFrameDueAndSignalEveryHundredMilliseconds) {
    Open(SampleVideo("30302.AVI"));
    EXPECT_TRUE(IsRed(At(20, 218)));  // the first frame is up before playing
    video->SetCommand(VideoPlayer::kPlay);
    // The steps add up to 2000 ms, with stops at 1000, 1250, 1580 and 2000. Uneven steps show that
    // the frame follows the position and not the number of clock steps.
    for (std::int64_t step : {1000, 250, 330, 420}) {
        const std::int64_t before = video->Position();
        driver.AdvanceClock(step);
        const std::int64_t pos = before + step;
        ASSERT_EQ(video->Position(), pos);
        // The sample picture has a red box that moves with time, so finding it where BoxLeftAt
        // puts it tells which frame is on the screen. The second argument is the picture's width,
        // and the probe at 20 pixels in and row 218 falls inside the box.
        const int box = BoxLeftAt(pos, 320);
        EXPECT_TRUE(IsRed(At(box + 20, 218))) << "at " << pos << " the box is at " << box;
        // A point in the same row that must lie off the box. The remainder keeps it from 20 to
        // 299, inside the 320 pixel picture: a box at 100 gives 280, and a box at 200 wraps round
        // to 100, still 120 pixels from the probe in the box.
        const int away = (box + 160) % 280 + 20;
        EXPECT_FALSE(IsRed(At(away, 218))) << "at " << pos;
    }
    // One Signal for each 100 ms of video, even when a single clock step covers many of them: the
    // first step of 1000 must give ten. The stop at 1250 must not shift the ones after it, so 1300
    // follows 1200.
    EXPECT_EQ(signals, (std::vector<std::int64_t>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200,
                                                  1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000}));
    driver.SaveScreenshotNamed("player_video_playing");
}

// Follows one video through pause, end, rewind and a second end. The Signals gather in one list
// over the whole test and are not cleared, so the counts of the value 3000 are running totals: 1
// after the first end, 2 after the second.
TEST_F(VideoPlayerTest, PlaysToItsEndOnceWithThePositionEqualToTheLength) {
    Open(SampleVideo("40407.MOV"));
    video->SetCommand(VideoPlayer::kPlay);
    driver.AdvanceClock(1250);
    video->SetCommand(VideoPlayer::kPause);
    const std::size_t at_pause = signals.size();
    driver.AdvanceClock(700);  // held: no time passes for the video, no Signal
    EXPECT_EQ(video->Position(), 1250);
    EXPECT_EQ(signals.size(), at_pause);
    video->SetCommand(VideoPlayer::kPlay);
    // Far more than the 1750 ms left after the pause at 1250, so the position has to stop at the
    // length and not run on to 6250.
    driver.AdvanceClock(5000);
    EXPECT_EQ(video->Position(), 3000);
    EXPECT_EQ(video->Length(), 3000);
    EXPECT_FALSE(video->Playing());
    ASSERT_FALSE(signals.empty());
    EXPECT_EQ(signals.back(), 3000);
    EXPECT_EQ(std::count(signals.begin(), signals.end(), 3000), 1);  // once at the end
    // The loop leaves out the last gap, since the Signal at the end comes when the video ends and
    // may follow the one before it by less than 100 ms. Writing the bound as i + 1 < size avoids a
    // subtraction from an unsigned size.
    for (std::size_t i = 1; i + 1 < signals.size(); ++i) EXPECT_GE(signals[i] - signals[i - 1], 100);
    const std::size_t at_end = signals.size();
    driver.AdvanceClock(2000);
    // Time passing after the end must add no Signal, so the end is not reported again while the
    // player stands there.
    EXPECT_EQ(signals.size(), at_end);

    // Back to the start from the end, then a second end.
    video->SetCommand(VideoPlayer::kRewind);
    EXPECT_EQ(video->Position(), 0);
    EXPECT_TRUE(IsRed(At(20, 218)));
    video->SetCommand(VideoPlayer::kPlay);
    driver.AdvanceClock(3500);
    EXPECT_EQ(video->Position(), 3000);
    EXPECT_EQ(std::count(signals.begin(), signals.end(), 3000), 2);
}

TEST_F(VideoPlayerTest, SeeksShowTheFrameThereAndKeepTheStateOfPlaying) {
    Open(SampleVideo("30302.AVI"));
    video->SetCommand(VideoPlayer::kPause);
    struct Case {
        std::int64_t target;
        std::int64_t position;
    };
    // The targets go back as well as forward, and past both ends: -40 is held at 0 and 99999 at
    // the length of 3100.
    for (const Case c : {Case{2000, 2000}, Case{450, 450}, Case{2999, 2999}, Case{-40, 0}, Case{99999, 3100}}) {
        video->SetSeekTarget(c.target);
        video->SetCommand(VideoPlayer::kSeek);
        EXPECT_EQ(video->Position(), c.position);
        // At the position 3100 the picture shown is still the one from 3000, so the expected box
        // is taken there.
        const int box = BoxLeftAt(std::min<std::int64_t>(c.position, 3000), 320);
        EXPECT_TRUE(IsRed(At(box + 20, 218))) << "sought to " << c.target;
    }
    // Held: the clock moves, the video does not.
    video->SetSeekTarget(1500);
    video->SetCommand(VideoPlayer::kSeek);
    driver.AdvanceClock(600);
    EXPECT_EQ(video->Position(), 1500);
    EXPECT_FALSE(video->Playing());
    // Playing: it plays on from there.
    video->SetCommand(VideoPlayer::kPlay);
    // Playing from 1500 for 200 ms reaches 1700. The seek then goes back to 500 without stopping
    // the video, and 300 ms more must give 800.
    driver.AdvanceClock(200);
    video->SetSeekTarget(500);
    video->SetCommand(VideoPlayer::kSeek);
    EXPECT_TRUE(video->Playing());
    driver.AdvanceClock(300);
    EXPECT_EQ(video->Position(), 800);
    EXPECT_TRUE(IsRed(At(BoxLeftAt(800, 320) + 20, 218)));
}

TEST_F(VideoPlayerTest, FillModeScalesThePictureToTheRectangleSmoothly) {
    video->SetBounds({0, 0, 640, 480});
    Open(SampleVideo("30302.AVI"));
    video->SetSeekTarget(1000);
    video->SetCommand(VideoPlayer::kSeek);
    // The 320 by 240 picture fills 640 by 480, so all coordinates double: the probe at 20 and 218
    // becomes 40 and 436. The second probe, 200 pixels further right, must miss the box.
    const int box = BoxLeftAt(1000, 320) * 2;  // twice the size
    EXPECT_TRUE(IsRed(At(box + 40, 436)));
    EXPECT_FALSE(IsRed(At(box + 40 + 200, 436)));
    // Resized while held: the same frame fills the new rectangle.
    video->SetBounds({0, 0, 160, 120});
    // Half size now: 20 becomes 10 and 218 becomes 109. No seek or clock step comes between, so
    // the picture has to be scaled again from the held frame.
    EXPECT_TRUE(IsRed(At(BoxLeftAt(1000, 320) / 2 + 10, 109)));
    driver.SaveScreenshotNamed("player_video_scaled");
}

TEST_F(VideoPlayerTest, EachNewFrameFillsTheRectangleAfresh) {
    // Held frames of one size one after another, a resize, and again: each shows its own
    // box where it stands, and nothing of the frame before.
    struct Step {
        gfx::Rect bounds;
        std::int64_t seek;
    };
    const Step steps[] = {
        {{0, 0, 640, 480}, 1000}, {{0, 0, 640, 480}, 2000}, {{0, 0, 640, 480}, 500},
        {{0, 0, 480, 360}, 500},  {{0, 0, 480, 360}, 2500}, {{0, 0, 640, 480}, 1500},
    };
    Open(SampleVideo("30302.AVI"));
    std::optional<int> box_before;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.seek);
        video->SetBounds(s.bounds);
        video->SetSeekTarget(s.seek);
        video->SetCommand(VideoPlayer::kSeek);
        // The scale from the 320 pixel picture to the rectangle: 2 for a width of 640 and 1.5 for
        // 480, which puts the probed row at 436 or 327.
        const double k = s.bounds.Width() / 320.0;
        const int y = static_cast<int>(218 * k);
        const int box = static_cast<int>(BoxLeftAt(s.seek, 320) * k);
        EXPECT_TRUE(IsRed(At(box + static_cast<int>(20 * k), y)));
        if (box_before && std::abs(*box_before - box) > 60 * k) {
            EXPECT_FALSE(IsRed(At(static_cast<int>(*box_before * k) + static_cast<int>(20 * k), y)));
        }
        box_before = BoxLeftAt(s.seek, 320);
    }
}

// A frame as a comparable value: its time and a checksum of its pixels.
std::string Fingerprint(const std::optional<detail::VideoFrame>& f) {
    if (!f) return "none";
    std::uint64_t sum = 1469598103934665603ull;
    for (int y = 0; y < f->picture->Height(); ++y) {
        for (int x = 0; x < f->picture->Width(); ++x) sum = (sum ^ f->picture->GetPixel(x, y)) * 1099511628211ull;
    }
    return std::to_string(f->pts_ms) + ":" + std::to_string(sum);
}

// Two readers of the same file are compared over six frames. One uses NextFrame alone; the other
// takes the first frame with TakeDecodedFrame and then goes on with NextFrame. Equal lists mean
// that the handover neither skips a frame nor gives one twice.
TEST(VideoFileTest, TheFirstFrameDecodedAtTheOpenIsHandedOverOnceThenDecodingGoesOn) {
    for (const char* name : {"30302.AVI", "40407.MOV", "9_Sigla.avi"}) {
        SCOPED_TRACE(name);
        // What the decoder gives alone, and what it gives after the handover: the same frames.
        auto plain = detail::AvVideoFile::Open(SampleVideo(name));
        std::vector<std::string> expected;
        for (int i = 0; i < 6; ++i) expected.push_back(Fingerprint(plain->NextFrame()));
        auto file = detail::AvVideoFile::Open(SampleVideo(name));
        auto first = file->TakeDecodedFrame();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->pts_ms, 0);
        EXPECT_EQ(first->picture->Width(), file->Info().width);
        EXPECT_EQ(first->picture->Height(), file->Info().height);
        // The handover works once: a second call has to come back empty and not repeat the frame.
        EXPECT_FALSE(file->TakeDecodedFrame());
        std::vector<std::string> seen{Fingerprint(first)};
        for (int i = 1; i < 6; ++i) seen.push_back(Fingerprint(file->NextFrame()));
        EXPECT_EQ(seen, expected);
        // After a seek the frames come from the decoder again, the one at the target first.
        file->Seek(0);
        EXPECT_FALSE(file->TakeDecodedFrame());
        EXPECT_EQ(Fingerprint(file->NextFrame()), expected.front());
    }
}

// Looks for state carried from one open video to the next. The 640 by 480 clip is opened first,
// fourth and last, with 320 by 240 clips in between, and each later opening must give the same
// eleven frames as the first.
TEST(VideoFileTest, VideosOpenedOneAfterAnotherGiveTheirOwnFramesWhateverTheirSizes) {
    // Each video's first frames, then again after the others (of other sizes) were open.
    const char* order[] = {"9_Sigla.avi", "30302.AVI", "40407.MOV", "9_Sigla.avi", "30302.AVI", "9_Sigla.avi"};
    std::map<std::string, std::vector<std::string>> first_seen;
    for (const char* name : order) {
        SCOPED_TRACE(name);
        auto file = detail::AvVideoFile::Open(SampleVideo(name));
        std::vector<std::string> frames{Fingerprint(file->TakeDecodedFrame())};
        for (int i = 0; i < 10; ++i) frames.push_back(Fingerprint(file->NextFrame()));
        // When the name is already in the map, emplace leaves the stored list alone and returns
        // fresh as false, so every later opening is compared with the very first one. The list is
        // passed as a copy, which keeps frames usable below.
        auto [it, fresh] = first_seen.emplace(name, frames);
        if (!fresh) {
            EXPECT_EQ(frames, it->second);
        }
    }
    // These two clips have the same size, so different lists show that the fingerprints do depend
    // on the picture and the comparison above means something.
    EXPECT_NE(first_seen["30302.AVI"], first_seen["40407.MOV"]);
}

// How far two pictures of one size differ: the mean over channels, and the share of
// pixels with a channel more than `far` apart.
struct Difference {
    double mean = 0;
    double far_share = 0;
};
// Both pictures must have the same size and at least one pixel: the loops run over the size of the
// first, and the sums are divided by its pixel count. Only the three low bytes of a colour are
// compared; the top byte is ignored. A pixel counts as far when its worst channel differs by more
// than the limit, so with 48 a difference of exactly 48 does not count, and with 0 any difference
// does.
Difference Compare(const gfx::Bitmap& a, const gfx::Bitmap& b, int far) {
    double total = 0;
    int far_pixels = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const gfx::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            int most = 0;
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
                total += d;
                most = std::max(most, d);
            }
            if (most > far) ++far_pixels;
        }
    }
    const double pixels = static_cast<double>(a.Width()) * a.Height();
    // The sum of differences covers three channels per pixel, hence the division by three times
    // the pixels. The far pixels are counted once each, so their share is over the pixels alone.
    return {total / (3 * pixels), far_pixels / pixels};
}

// Scales one frame by two routes, from its decoded form and from its finished picture, and allows
// small rounding differences but no visible ones. The cases cover enlarging, shrinking and a
// change of proportions (640 by 480 to 320 by 200).
TEST(VideoFileTest, AFrameScaledFromItsDecodedPictureLooksAsItsPictureScaled) {
    struct Case {
        const char* file;
        int width;
        int height;
    };
    for (const Case c : {Case{"9_Sigla.avi", 1024, 768}, Case{"30302.AVI", 640, 480}, Case{"40407.MOV", 200, 150},
                         Case{"9_Sigla.avi", 320, 200}}) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.width));
        auto file = detail::AvVideoFile::Open(SampleVideo(c.file));
        file->Seek(1500);  // the red box, and the picture around it
        auto frame = file->NextFrame();
        ASSERT_TRUE(frame);
        ASSERT_TRUE(frame->decoded);
        detail::AvScaler scaler;
        gfx::Bitmap direct(c.width, c.height), from_picture(c.width, c.height);
        scaler.Scale(*frame, direct);
        scaler.Scale(*frame->picture, from_picture);
        const Difference d = Compare(direct, from_picture, 48);
        // The limits are a mean of under 2 levels out of 255 and fewer than one pixel in 200 far
        // off. At 640 by 480 that is fewer than 1536 of 307200 pixels.
        EXPECT_LT(d.mean, 2.0);
        EXPECT_LT(d.far_share, 0.005);
        // A frame that holds only its picture is scaled from that.
        gfx::Bitmap picture_only(c.width, c.height);
        scaler.Scale(detail::VideoFrame{frame->pts_ms, frame->picture, nullptr}, picture_only);
        // Here both sides start from the same picture, so no tolerance is given: a single
        // differing pixel fails.
        EXPECT_EQ(Compare(picture_only, from_picture, 0).far_share, 0.0);
    }
}

// The result of the one-thread scaler is the reference for two, three and the default number of
// threads. The scalers live across all cases on purpose, so that each has to cope with a new
// source and target size after earlier use.
TEST(VideoFileTest, ADecodedFrameScaledOnSeveralThreadsHasTheSamePixelsAsOnOne) {
    struct Case {
        const char* file;
        int width;
        int height;
    };
    // Up and down, sizes the slices do not divide evenly, a single row, and the same
    // scalers again after a size change (their contexts made anew).
    const Case cases[] = {{"9_Sigla.avi", 1024, 768}, {"9_Sigla.avi", 1023, 767}, {"30302.AVI", 641, 479},
                          {"40407.MOV", 200, 150},    {"9_Sigla.avi", 97, 3},     {"30302.AVI", 320, 1},
                          {"9_Sigla.avi", 1024, 768}};
    detail::AvScaler one(1);
    detail::AvScaler two(2), three(3), usual;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        auto file = detail::AvVideoFile::Open(SampleVideo(c.file));
        file->Seek(1500);
        auto frame = file->NextFrame();
        ASSERT_TRUE(frame);
        ASSERT_TRUE(frame->decoded);
        gfx::Bitmap expected(c.width, c.height, gfx::Rgb(1, 2, 3));
        one.Scale(*frame, expected);
        for (detail::AvScaler* scaler : {&two, &three, &usual}) {
            gfx::Bitmap got(c.width, c.height, gfx::Rgb(1, 2, 3));
            scaler->Scale(*frame, got);
            EXPECT_EQ(testsupport::FirstDifference(got, expected), "");
            // A second frame through the same context.
            gfx::Bitmap again(c.width, c.height);
            scaler->Scale(*frame, again);
            EXPECT_EQ(testsupport::FirstDifference(again, expected), "");
        }
    }
}

TEST(VideoFileTest, AFrameScaledOntoARectangleOfALargerPictureFillsItAloneWithTheSamePixels) {
    struct Case {
        const char* what;
        const char* file;
        bool decoded;  // from the decoded planes, else from the 32-bit picture only
        int threads;
        gfx::Rect into;
    };
    // Widths of 500 and 1020 are ones the scaler writes past the end of each row.
    const int kSliced = detail::AvScaler::kDefaultThreads;
    const Case cases[] = {
        {"an odd width at an odd place, sliced", "9_Sigla.avi", true, kSliced, {13, 7, 13 + 501, 7 + 377}},
        {"a width of 500, sliced", "30302.AVI", true, kSliced, {30, 20, 530, 395}},
        {"a width of 500, one thread", "30302.AVI", true, 1, {30, 20, 530, 395}},
        {"a width of 1020 reaching the right edge", "30302.AVI", true, kSliced, {20, 3, 1040, 400}},
        {"a width of whole groups", "9_Sigla.avi", true, kSliced, {16, 20, 16 + 512, 20 + 300}},
        {"the whole picture", "9_Sigla.avi", true, kSliced, {0, 0, 1040, 420}},
        {"picture only, width 500, at the far corner", "30302.AVI", false, 1, {1040 - 500, 420 - 200, 1040, 420}},
        {"one row", "9_Sigla.avi", true, kSliced, {20, 419, 1020, 420}},
    };
    const gfx::Color kMarker = gfx::Rgb(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = detail::AvVideoFile::Open(SampleVideo(c.file));
        file->Seek(1000);
        const auto decoded = file->NextFrame();
        ASSERT_TRUE(decoded && decoded->decoded);
        // Rebuilt by hand so that a case can leave out the decoded planes; a null there makes the
        // scaler work from the picture.
        const detail::VideoFrame frame{decoded->pts_ms, decoded->picture, c.decoded ? decoded->decoded : nullptr};
        // The reference is scaled by one thread into a bitmap of exactly the rectangle's size,
        // without any surroundings that could be overwritten.
        gfx::Bitmap expected(c.into.Width(), c.into.Height(), kMarker);
        detail::AvScaler(1).Scale(frame, expected);
        // The marker fills the whole target first. Any pixel outside the rectangle that no longer
        // has this colour was written by the scaler, which shows up rows running past their right
        // edge.
        gfx::Bitmap target(1040, 420, kMarker);
        detail::AvScaler(c.threads).Scale(frame, target, c.into);
        gfx::Bitmap inside(c.into.Width(), c.into.Height());
        for (int y = 0; y < inside.Height(); ++y)
            for (int x = 0; x < inside.Width(); ++x) inside.SetPixel(x, y, target.GetPixel(c.into.left + x, c.into.top + y));
        EXPECT_EQ(testsupport::FirstDifference(inside, expected), "");
        int touched_outside = 0;
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x)
                if (!c.into.Contains({x, y}) && target.GetPixel(x, y) != kMarker) ++touched_outside;
        EXPECT_EQ(touched_outside, 0);
    }
    // A rectangle reaching out of the picture is refused whole.
    auto file = detail::AvVideoFile::Open(SampleVideo("30302.AVI"));
    const auto decoded = file->NextFrame();
    ASSERT_TRUE(decoded);
    gfx::Bitmap small(100, 100, kMarker);
    detail::AvScaler().Scale(*decoded, small, {50, 50, 150, 150});
    // The point (60, 60) lies in both the rectangle and the picture, so it would have changed if
    // the scaler had drawn just the part that fits.
    EXPECT_EQ(small.GetPixel(60, 60), kMarker);
}

TEST_F(VideoPlayerTest, AScaledFramePaintedAgainInPartOrWholeLooksTheSame) {
    // Away from the form's corner, so the frame lies inside the form's picture at an offset,
    // and 500 pixels wide, a width the scaler writes past the end of each row.
    video->SetBounds({30, 20, 30 + 500, 20 + 375});
    Open(SampleVideo("30302.AVI"));
    video->SetSeekTarget(1000);
    video->SetCommand(VideoPlayer::kSeek);
    driver.Pump();
    // A copy, not a reference, because it has to outlast the later repaints that it is compared
    // with.
    const gfx::Bitmap first = driver.Screen();
    // The 320 pixel picture is 500 wide here, so picture coordinates are multiplied by 500 / 320
    // and moved by the frame's corner. Row 218 becomes 340, and with the 20 on top the probe is at
    // 360.
    EXPECT_TRUE(IsRed(first.GetPixel(30 + (BoxLeftAt(1000, 320) + 20) * 500 / 320, 20 + 218 * 500 / 320)));
    // Column 530 is the first one right of the frame, and column 600 is well clear of it. Any
    // pixel written past a row's end would make them differ.
    for (int y = 20; y < 20 + 375; ++y) ASSERT_EQ(first.GetPixel(530, y), first.GetPixel(600, y)) << y;  // the form
    // A part inside the frame, touching none of its edges. Painting it again must use the same
    // scaling as the whole, or a seam would appear.
    video->Invalidate({100, 100, 260, 200});
    driver.Pump();
    EXPECT_EQ(testsupport::FirstDifference(driver.Screen(), first), "");
    video->Invalidate();
    driver.Pump();
    EXPECT_EQ(testsupport::FirstDifference(driver.Screen(), first), "");
}

TEST_F(VideoPlayerTest, AnOpenReadsTheFileAgainUnlessItIsTheUntouchedOneJustClosed) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "video-reopen";
    std::filesystem::create_directories(dir);
    const std::string copy = (dir / "filmato.avi").string();
    const std::string avi = SampleVideo("30302.AVI"), mov = SampleVideo("40407.MOV");
    auto put = [&](const std::string& from) {
        std::filesystem::copy_file(from, copy, std::filesystem::copy_options::overwrite_existing);
        // Copying a file can carry over its permissions, so a read-only sample would give a copy
        // that the next put could not overwrite. Write permission is therefore added each time.
        std::filesystem::permissions(copy, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    };
    put(avi);
    int reads = 0;
    // The player gets an open function that counts its calls before passing them on, so an open
    // that fails is counted as well. An open served without reading the file leaves the count
    // alone.
    auto counted = detail::MakeVideoPlayerOver([&](const std::string& path, detail::StopFlag) {
        ++reads;
        return detail::AvVideoFile::Open(path);
    });
    form->AddChild(counted);
    counted->SetBounds({0, 0, 320, 240});
    enum class Between { Nothing, Play, Seek, Rewrite, Other, Remove };
    struct Case {
        Between between;  // after the first open, or after its close
        bool closed;      // closed before the second open (else opened again at once)
        int reads;        // files read by the two opens
        std::int64_t length;
    };
    // An untouched video costs one read for two opens, closed or not. Playing, seeking or
    // rewriting costs a second one, and after a rewrite the length must be the new file's 3000.
    // Opening another video in between makes three: the copy, the other and the copy again. With
    // the file removed the second read is tried and fails.
    for (const Case c : {Case{Between::Nothing, true, 1, 3100}, Case{Between::Nothing, false, 1, 3100},
                         Case{Between::Play, true, 2, 3100}, Case{Between::Seek, false, 2, 3100},
                         Case{Between::Rewrite, true, 2, 3000}, Case{Between::Other, true, 3, 3100},
                         Case{Between::Remove, true, 2, 0}}) {
        // Gives each case its own number, for example 7 for Rewrite closed (3 * 2 + 1).
        SCOPED_TRACE(static_cast<int>(c.between) * 2 + c.closed);
        // Restores the AVI after a case that rewrote or removed the copy. The count starts from 0
        // after it, so a case answers for its own reads alone.
        put(avi);
        reads = 0;
        counted->SetFileName(copy);
        OpenCommand(driver, *counted);
        if (c.between == Between::Play) counted->SetCommand(VideoPlayer::kPlay);
        if (c.between == Between::Seek) counted->SetCommand(VideoPlayer::kSeek);
        driver.AdvanceClock(200);
        if (c.closed) counted->SetCommand(VideoPlayer::kClose);
        if (c.between == Between::Rewrite) put(mov);  // another video under the same name
        if (c.between == Between::Remove) std::filesystem::remove(copy);
        if (c.between == Between::Other) {
            counted->SetFileName(mov);
            OpenCommand(driver, *counted);
            EXPECT_EQ(counted->Length(), 3000);
            counted->SetFileName(copy);
        }
        int error = 0;
        try {
            OpenCommand(driver, *counted);
        } catch (const VbError& e) {
            error = e.number;
        }
        EXPECT_EQ(error, c.between == Between::Remove ? 53 : 0);
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(counted->Length(), c.length);
        EXPECT_EQ(counted->Position(), 0);
        if (c.length > 0) {
            EXPECT_TRUE(IsRed(At(20, 218)));  // its first frame
        }
        counted->SetCommand(VideoPlayer::kClose);
    }
}

TEST_F(VideoPlayerTest, ClosingClearsTheLengthAndKeepsTheLastPicture) {
    video->SetBackColor(gfx::Rgb(0, 0, 78));
    Open(SampleVideo("30302.AVI"));
    video->SetCommand(VideoPlayer::kPlay);
    driver.AdvanceClock(500);
    video->SetCommand(VideoPlayer::kStop);
    EXPECT_EQ(video->Position(), 500);
    const gfx::Color shown = At(160, 120);
    // Without this the later check would prove nothing: a player that cleared its area to the back
    // colour at the close would show the same colour too.
    ASSERT_NE(shown, gfx::Rgb(0, 0, 78));
    video->SetCommand(VideoPlayer::kClose);
    EXPECT_EQ(video->Length(), 0);
    EXPECT_EQ(video->Position(), 0);
    // The picture the video stood on stays until the next open (a window that stopped the
    // video shows it as it was).
    EXPECT_EQ(At(160, 120), shown);
    const std::size_t before = signals.size();
    video->SetCommand(VideoPlayer::kPlay);  // nothing open: nothing happens
    driver.AdvanceClock(500);
    EXPECT_EQ(signals.size(), before);
}

TEST_F(VideoPlayerTest, AFileThatFailsToOpenCostsOneErrorThenCommandsDoNothing) {
    struct Case {
        std::string path;
        int error;
    };
    const std::filesystem::path mdb = SampleDiscs() / "CD9";
    // A missing file, a path that goes through a file as if it were a folder, and an empty name
    // all give error 53. A file that exists but is no video gives 321.
    for (const Case& c : {Case{(mdb / "nessuno.avi").string(), 53},
                          Case{SampleVideo("30302.AVI") + "/dentro.avi", 53},
                          Case{"", 53},
                          Case{(SampleDiscs() / "CD1" / "Dati" / "1_Sigla.swf").string(), 321}}) {
        SCOPED_TRACE(c.path);
        int errors = 0;
        video->SetFileName(c.path);
        try {
            OpenCommand(driver, *video);
        } catch (const VbError& e) {
            ++errors;
            EXPECT_EQ(e.number, c.error);
        }
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(video->Length(), 0);
        // These run outside the try block, so a command that raised an error of its own after the
        // failed open would fail the test. The clock step after them must move no position and
        // raise no Signal.
        for (int command : {7, 6, 14, 13, 11, 7}) video->SetCommand(command);
        driver.AdvanceClock(400);
        EXPECT_EQ(video->Position(), 0);
        EXPECT_TRUE(signals.empty());
    }
}

TEST_F(VideoPlayerTest, PlaysOnWhenMovedToAnotherContainer) {
    auto other = std::make_shared<forms::Form>("FrmAltro");
    other->Load();
    other->SetBounds({0, 0, 640, 480});
    other->Show();
    Open(SampleVideo("30302.AVI"));
    video->SetCommand(VideoPlayer::kPlay);
    driver.AdvanceClock(1000);
    video->SetContainer(*other);
    video->SetBounds({100, 100, 260, 220});
    // With the 1000 ms played before the move this makes 4000, more than the length, so the video
    // has to reach its end in the new container and its last Signal must still arrive.
    driver.AdvanceClock(3000);
    EXPECT_EQ(video->Position(), 3100);
    EXPECT_EQ(signals.back(), 3100);
}

TEST_F(VideoPlayerTest, TheOptionsTheHostSetsAreAccepted) {
    Open(SampleVideo("30302.AVI"));
    video->SetOption(72, true);
    video->SetOption(78, true);
    video->SetOption(76, std::int64_t{1});
    EXPECT_TRUE(forms::CBool(video->Option(72)));
    EXPECT_EQ(forms::CLng(video->Option(76)), 1);
    // By name as well, as the members are reached late-bound.
    video->SetMember("Command", std::int64_t{7});
    // Position 300 after this step shows that the command set by name really started the video and
    // was not merely stored.
    driver.AdvanceClock(300);
    EXPECT_EQ(forms::CLng(video->GetMember("Position")), 300);
    EXPECT_EQ(forms::CLng(video->GetMember("Length")), 3100);
}

// What one run sees: the position, a checksum of the screen and the Signals so far.
std::vector<std::string> RunOnce(VideoFixture& f, const std::string& file) {
    std::vector<std::string> seen;
    f.Open(file);
    f.video->SetCommand(VideoPlayer::kPlay);
    for (int i = 0; i < 36; ++i) {
        f.driver.AdvanceClock(i % 3 == 0 ? 70 : 110);
        f.driver.Pump();
        std::uint64_t sum = 1469598103934665603ull;
        const gfx::Bitmap& screen = f.driver.Screen();
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) sum = (sum ^ (screen.GetPixel(x, y) & 0xFFFFFF)) * 1099511628211ull;
        }
        seen.push_back(std::to_string(f.video->Position()) + ":" + std::to_string(sum) + ":" +
                       std::to_string(f.signals.size()));
    }
    // Leaves the player closed and the Signals empty, so that the next run counts from nothing and
    // can be compared line by line.
    f.video->SetCommand(VideoPlayer::kClose);
    f.signals.clear();
    return seen;
}

TEST_F(VideoPlayerTest, TwoRunsOnTheVirtualClockGiveTheSameFramesAndEvents) {
    for (const char* file : {"30302.AVI", "40407.MOV"}) {
        SCOPED_TRACE(file);
        const auto first = RunOnce(*this, SampleVideo(file));
        const auto second = RunOnce(*this, SampleVideo(file));
        EXPECT_EQ(first, second);
        // Guards against two runs that agree only because nothing ever moved.
        EXPECT_NE(first.front(), first.back());
    }
}

TEST_F(VideoPlayerTest, AVideoClosedAsItOpenedPlaysTheSameWhenOpenedAgain) {
    // The host's ways of opening a file before it plays it: each then plays as a first open does.
    enum class Before { Nothing, OpenClose, OpenOpen, OpenCloseTwice, OpenSeekClose, OpenPlayClose };
    const std::string file = SampleVideo("30302.AVI");
    // The reference is taken before any of the variations, from a plain open and play.
    const auto fresh = RunOnce(*this, file);
    for (Before before : {Before::OpenClose, Before::OpenOpen, Before::OpenCloseTwice, Before::OpenSeekClose,
                          Before::OpenPlayClose, Before::Nothing}) {
        SCOPED_TRACE(static_cast<int>(before));
        // OpenCloseTwice goes round twice, Nothing not at all, and the others once. OpenOpen skips
        // the close below, so the run opens the file over the one still open.
        const int rounds = before == Before::OpenCloseTwice ? 2 : before == Before::Nothing ? 0 : 1;
        for (int i = 0; i < rounds; ++i) {
            video->SetSizeMode(VideoPlayer::kNaturalSize);
            Open(file);
            if (before == Before::OpenSeekClose) {
                video->SetSeekTarget(2000);
                video->SetCommand(VideoPlayer::kSeek);
            }
            if (before == Before::OpenPlayClose) {
                video->SetCommand(VideoPlayer::kPlay);
                driver.AdvanceClock(300);
            }
            if (before != Before::OpenOpen) video->SetCommand(VideoPlayer::kClose);
            // The opens above ran at natural size. The mode and rectangle are put back because the
            // run's checksums are taken over this area.
            video->SetSizeMode(VideoPlayer::kFillRectangle);
            video->SetBounds({0, 0, 320, 240});
        }
        // OpenPlayClose has raised Signals by now, and their number is part of each recorded line.
        signals.clear();
        EXPECT_EQ(RunOnce(*this, file), fresh);
    }
}

// A clock the test moves by hand, as a sound stream counting the samples played would.
struct HandClock : MediaClock {
    std::int64_t* now;
    std::int64_t held = 0;
    std::int64_t origin = 0;
    bool running = false;
    explicit HandClock(std::int64_t* source) : now(source) {}
    std::int64_t PositionMs() const override { return running ? held + (*now - origin) : held; }
    void Start(std::int64_t position_ms) override {
        held = position_ms;
        origin = *now;
        running = true;
    }
    void Hold(std::int64_t position_ms) override {
        held = position_ms;
        running = false;
    }
    bool Running() const override { return running; }
};

TEST_F(VideoPlayerTest, ThePositionComesFromTheMediaClockItIsGiven) {
    std::int64_t sound_ms = 0;
    auto timed = MakeVideoPlayer([&] { return std::make_unique<HandClock>(&sound_ms); });
    form->AddChild(timed);
    timed->SetBounds({0, 0, 320, 240});
    timed->SetFileName(SampleVideo("30302.AVI"));
    OpenCommand(driver, *timed);
    timed->SetCommand(VideoPlayer::kPlay);
    driver.AdvanceClock(500);  // the forms clock alone moves nothing
    EXPECT_EQ(timed->Position(), 0);
    sound_ms = 1500;
    // The step lets the player look at its clock again. The position must be 1500 as the sound
    // says, not 1500 plus these 100 ms.
    driver.AdvanceClock(100);
    EXPECT_EQ(timed->Position(), 1500);
    EXPECT_TRUE(IsRed(At(BoxLeftAt(1500, 320) + 20, 218)));
    // Far past the end, so the position has to stop at the length and playing has to end, just as
    // it does on the forms clock.
    sound_ms = 9000;
    driver.AdvanceClock(100);
    EXPECT_EQ(timed->Position(), 3100);
    EXPECT_FALSE(timed->Playing());
}

}  // namespace
}  // namespace vek::player::test
