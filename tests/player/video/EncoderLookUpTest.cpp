// The look-up of ffmpeg's encoders that decides which made videos a run can have: a
// listing that fails is never taken for an ffmpeg without encoders, neither now nor by
// the processes that come after.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "TempDir.h"
#include "player/video/MadeMedia.h"

namespace vek::player::test {
namespace {

using Names = std::set<std::string>;

TEST(EncoderLookUpTest, OnlyAListingThatSucceedsGivesNames) {
    struct Case {
        const char* what;
        std::string command;
        std::optional<Names> expected;
    };
    const Case cases[] = {
        {"a listing", "printf 'Encoders:\\n V....D mjpeg  Motion JPEG\\n A....D pcm_s16le  PCM\\n ------\\n'",
         Names{"mjpeg", "pcm_s16le"}},
        {"a program that fails", "exit 3", std::nullopt},
        {"a listing cut by a failure", "printf ' V....D mjpeg  Motion JPEG\\n'; exit 1", std::nullopt},
        {"a listing of nothing", "true", std::nullopt},
        {"no program", "vek-no-such-program 2>/dev/null", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ListEncoders(c.command), c.expected);
    }
}

TEST(EncoderLookUpTest, AFailedLookUpRaisesIsNotKeptAndTheNextOneAsksAgain) {
    vek::test::TempDir dir;
    const std::filesystem::path kept = dir / "encoders.txt";
    // Fails the first time it runs, lists one encoder after.
    const std::string flag = (dir / "asked").string();
    const std::string command =
        "if [ -e '" + flag + "' ]; then printf ' V....D mjpeg  Motion JPEG\\n'; else touch '" + flag + "'; exit 1; fi";
    EncoderLookUp lookup(command, kept);
    EXPECT_THROW(lookup.Names(), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(kept)) << "a failure is not kept for the processes after";
    EXPECT_EQ(lookup.Names(), Names{"mjpeg"});
    EXPECT_EQ(ReadKeptEncoders(kept), Names{"mjpeg"});
    // A process after finds the list kept and asks nothing (its command would fail).
    EncoderLookUp after("exit 1", kept);
    EXPECT_EQ(after.Names(), Names{"mjpeg"});
}

TEST(EncoderLookUpTest, AnEmptyListKeptByAnEarlierFailureIsAskedAgain) {
    vek::test::TempDir dir;
    const std::filesystem::path kept = dir / "encoders.txt";
    vek::test::WriteText(kept, "");
    EXPECT_EQ(ReadKeptEncoders(kept), std::nullopt);
    EncoderLookUp lookup("printf ' A....D adpcm_ms  ADPCM\\n'", kept);
    EXPECT_EQ(lookup.Names(), Names{"adpcm_ms"});
    EXPECT_EQ(ReadKeptEncoders(kept), Names{"adpcm_ms"});
}

}  // namespace
}  // namespace vek::player::test
