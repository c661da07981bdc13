// An 8-bit AVI file whose palette changes, read by the video file itself: after any
// seek, whatever the file lists or says, every picture is the one a straight decode of
// the same pictures gives (FFmpeg's own reading from the start, of the file without an
// index); sought right after the open, after the file looked ahead, and after it was
// read to its end; and on a reader's road of seeks while playing, however far the file
// had looked ahead and decoded ahead. Looking ahead finds the changes in a few steps, after which a seek
// reads no more than one in a file whose palette never changes.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/video/detail/AvVideoFile.h"
#include "platform/player/video/detail/AvVideoWorker.h"
#include "player/video/PaletteFiles.h"
#include "player/video/RealeMedia.h"

namespace vek::player::test {
namespace {

using namespace std::chrono_literals;
using detail::AvVideoFile;
using detail::VideoFrame;

// A picture's rows, as bytes (each picture comes through the same conversion).
std::string PixelsOf(const VideoFrame& frame) {
    const gfx::Bitmap& b = *frame.picture;
    const std::size_t row = static_cast<std::size_t>(b.Width()) * 4;
    std::string pixels;
    pixels.reserve(row * static_cast<std::size_t>(b.Height()));
    for (int y = 0; y < b.Height(); ++y) pixels.append(reinterpret_cast<const char*>(b.Row(y)), row);
    return pixels;
}

// Every picture of the file at `path`, by its time, read from the start to the end.
std::map<std::int64_t, std::string> StraightDecode(const std::string& path) {
    std::map<std::int64_t, std::string> pictures;
    auto file = AvVideoFile::Open(path);
    for (auto frame = file->TakeDecodedFrame(); frame; frame = file->NextFrame()) {
        pictures[frame->pts_ms] = PixelsOf(*frame);
    }
    return pictures;
}

enum class Before { Nothing, LookingAhead, ReadingToTheEnd };
const char* NameOf(Before before) {
    static const char* const kNames[] = {"sought from the open", "sought after looking ahead",
                                         "sought after reading to the end"};
    return kNames[static_cast<int>(before)];
}

TEST(AviPaletteSeekTest, EveryPictureAfterASeekIsTheOneAStraightDecodeGives) {
    for (const PaletteFile& file : kPaletteFiles) {
        SCOPED_TRACE(file.name);
        vek::test::TempDir dir;
        const MadeMedia made = MakePaletteFile(file, dir);
        VEK_SKIP_UNLESS_MADE(made);
        const std::string straight = (dir / "diritta.avi").string();
        const std::string bytes = ReadBytes(made.path);
        const bool indexed = file.index != PaletteIndex::None && file.index != PaletteIndex::NoneNorSaid;
        vek::test::WriteText(straight, indexed ? WithoutIndex(bytes) : bytes);
        const auto expected = StraightDecode(straight);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kPaletteFrames));
        EXPECT_EQ(StraightDecode(made.path), expected);
        for (const Before before : {Before::Nothing, Before::LookingAhead, Before::ReadingToTheEnd}) {
            SCOPED_TRACE(NameOf(before));
            auto video = AvVideoFile::Open(made.path);
            if (before == Before::LookingAhead) {
                while (video->WantsLookingAhead()) video->LookAhead();
            } else if (before == Before::ReadingToTheEnd) {
                while (video->NextFrame()) {
                }
            }
            // To frames on either side of each change, both ways, each read on a little.
            const struct {
                std::int64_t to;
                int then;  // frames read after
            } kSeeks[] = {{550, 3}, {850, 1}, {250, 3}, {350, 4}, {950, 0}, {650, 2}, {0, 5}, {750, 2}, {450, 5}};
            for (const auto& seek : kSeeks) {
                SCOPED_TRACE(seek.to);
                video->Seek(seek.to);
                for (int i = 0; i <= seek.then; ++i) {
                    const std::optional<VideoFrame> frame = video->NextFrame();
                    ASSERT_TRUE(frame);
                    EXPECT_EQ(frame->pts_ms, seek.to / kPaletteFrameMs * kPaletteFrameMs + i * kPaletteFrameMs);
                    EXPECT_TRUE(PixelsOf(*frame) == expected.at(frame->pts_ms)) << "at " << frame->pts_ms << " ms";
                }
            }
        }
    }
}

// The road of a reader who plays, seeks forward while it plays, rewinds while it plays,
// plays 1.5 s and then seeks past the last change while it plays: every picture it is
// shown, to the end of the file, is the one a straight decode gives, however far the
// file had looked ahead for its changes (not at all, half way, all the way) and however
// many pictures the reading had decoded ahead of the one shown (none, or a worker's
// queue of them, which a seek drops).
enum class LookedAhead { Nothing, Half, All };
const char* NameOf(LookedAhead looked) {
    static const char* const kNames[] = {"looked ahead for nothing", "looked ahead half way",
                                         "looked ahead all the way"};
    return kNames[static_cast<int>(looked)];
}

TEST(AviPaletteSeekTest, ThePicturesOfARoadOfSeeksWhilePlayingDoNotDependOnHowFarTheReadingGotAhead) {
    // Where each leg starts (ms) and the frames it plays; the last plays to the end.
    const struct {
        const char* what;
        std::int64_t from;
        int frames;
    } kRoad[] = {{"played", 0, 5}, {"sought forward", 3000, 15}, {"rewound", 0, 15}, {"sought past the last change", 6000, 0}};
    for (const PaletteFile& file : kRoadPaletteFiles) {
        SCOPED_TRACE(file.name);
        vek::test::TempDir dir;
        const MadeMedia made = MakePaletteFile(file, dir, kLongPalette);
        VEK_SKIP_UNLESS_MADE(made);
        const std::string straight = (dir / "diritta.avi").string();
        const std::string bytes = ReadBytes(made.path);
        vek::test::WriteText(straight, file.index == PaletteIndex::None ? bytes : WithoutIndex(bytes));
        const auto expected = StraightDecode(straight);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kLongPalette.frames));
        const int steps = LookAheadSteps(made.path);
        for (const LookedAhead looked : {LookedAhead::Nothing, LookedAhead::Half, LookedAhead::All}) {
            if (steps == 0 && looked != LookedAhead::Nothing) continue;  // nothing to look ahead for
            const int looking = looked == LookedAhead::Nothing ? 0 : looked == LookedAhead::Half ? steps / 2 : steps;
            for (const std::size_t ahead : {std::size_t{0}, detail::AvVideoWorker::kQueuedFrames,
                                            detail::AvVideoWorker::kQueuedFramesLookingAhead}) {
                SCOPED_TRACE(std::string(NameOf(looked)) + ", decoded " + std::to_string(ahead) + " ahead");
                auto video = AvVideoFile::Open(made.path);
                for (int i = 0; i < looking; ++i) video->LookAhead();
                std::optional<VideoFrame> frame = video->TakeDecodedFrame();
                for (const auto& leg : kRoad) {
                    SCOPED_TRACE(leg.what);
                    if (&leg != &kRoad[0]) {
                        video->Seek(leg.from);
                        frame = video->NextFrame();
                    }
                    const std::size_t read = leg.frames > 0 ? leg.frames + ahead : kLongPalette.frames;
                    for (std::size_t i = 0; i <= read && frame; ++i, frame = video->NextFrame()) {
                        EXPECT_EQ(frame->pts_ms, leg.from + static_cast<std::int64_t>(i) * kPaletteFrameMs);
                        ASSERT_TRUE(PixelsOf(*frame) == expected.at(frame->pts_ms)) << "at " << frame->pts_ms << " ms";
                    }
                }
            }
        }
    }
}

// The reader's seeks while `file` looks ahead as far as it wants, and then while it seeks
// to `to` and decodes the frame there.
struct Seeks {
    int looking_ahead = 0;
    int steps = 0;
    int seek = 0;
};
Seeks SeeksOf(const std::string& bytes, std::int64_t to) {
    vek::test::TempDir dir;
    const std::string path = (dir / "lunga.avi").string();
    vek::test::WriteText(path, bytes);
    auto reader = std::make_unique<StallingReader>(detail::OpenFileReader(path), 0, nullptr);
    StallingReader& counted = *reader;
    auto video = AvVideoFile::Open(std::move(reader), path);
    Seeks seeks;
    const int at_open = counted.seeks;
    while (video->WantsLookingAhead()) {
        video->LookAhead();
        ++seeks.steps;
    }
    seeks.looking_ahead = counted.seeks - at_open;
    const int before = counted.seeks;
    video->Seek(to);
    if (!video->NextFrame()) ADD_FAILURE() << "no frame at " << to;
    seeks.seek = counted.seeks - before;
    return seeks;
}

TEST(AviPaletteSeekTest, LookingAheadFindsTheChangesSoThatASeekReadsNoMoreThanInAFileWhosePaletteNeverChanges) {
    const std::vector<Rgb> kColours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const Seeks fixed = SeeksOf(PaletteChangingAvi(32, 24, 2000, {kColours[0]}, {}), 180000);
    EXPECT_EQ(fixed.steps, 0);
    const std::string changing =
        WithoutChangesFlag(WithoutListedChanges(PaletteChangingAvi(32, 24, 2000, kColours, {500, 1500})));
    const Seeks found = SeeksOf(changing, 180000);
    // A step a change, each reading its chunk alone.
    EXPECT_LE(found.steps, 2);
    EXPECT_LE(found.looking_ahead, 2);
    EXPECT_LE(found.seek, fixed.seek);
}

}  // namespace
}  // namespace vek::player::test
