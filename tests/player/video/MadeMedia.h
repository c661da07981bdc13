// Videos the ffmpeg program makes at test time, in the codecs discs of that time carry,
// and what the tests read in them. A file is made once per build folder (every test case
// runs in a process of its own: the first makes it, the others find it) and made again
// when what it is made from changes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessDriver.h"
#include "platform/player/VideoPlayer.h"

namespace vek::player::test {

// The encoders an ffmpeg lists when `command` runs, or nothing when the listing failed (the
// command did not start, ended in failure, or listed no encoder at all).
std::optional<std::set<std::string>> ListEncoders(const std::string& command);
// The encoders kept in `kept` by an earlier look-up; nothing when the file is missing or
// lists none.
std::optional<std::set<std::string>> ReadKeptEncoders(const std::filesystem::path& kept);

// The encoders of one ffmpeg, asked of it once and kept in a file for the processes that
// come after. A look-up that fails raises and is not remembered: the next one asks again.
class EncoderLookUp {
public:
    EncoderLookUp(std::string command, std::filesystem::path kept);
    const std::set<std::string>& Names();

private:
    std::string m_command;
    std::filesystem::path m_kept;
    std::optional<std::set<std::string>> m_names;
};

struct MadeMedia {
    std::string path;     // the file, when it could be made
    std::string lacking;  // else the encoder the installed ffmpeg lacks
};

// Makes `name` by running ffmpeg with `args` and the file's path after them, unless it was
// made so already. A missing encoder of `encoders` (or a missing ffmpeg) is answered, not
// raised; any other failure of the tool, its listing of encoders included, raises.
MadeMedia MakeMedia(const std::string& name, const std::vector<std::string>& encoders,
                    const std::vector<std::string>& args);

// The marked movie: 2 s of 160x120 pictures at 25 a second, blue but for a red stretch
// from 1.0 s to 1.2 s, and a 600 Hz tone at half the full scale, silent over the same
// stretch. The arguments to make it with the given codecs and their options, the sound at
// `rate` Hz with `channels` channels; `grain` adds a grain to every picture (the colours
// stay within 30 of their own), which makes a larger file.
inline constexpr double kMarkTone = 600.0;
inline constexpr std::int64_t kMarkFromMs = 1000;
inline constexpr std::int64_t kMarkToMs = 1200;
inline constexpr std::int64_t kMarkedLengthMs = 2000;
enum class Grain { No, Yes };
std::vector<std::string> MarkedMovie(const std::vector<std::string>& video, const std::vector<std::string>& sound,
                                     int rate, int channels, Grain grain = Grain::No);

// Plays the marked movie, open and held at its start in `video`, to its end on the virtual
// clock, 100 ms a step, and checks at every step that the position is the time played,
// that the picture at `centre` (a screen point) is red just over the marked stretch, and
// in what the null sink heard: the tone at its frequency (within 1 %) from the start to
// the end, silent over the marked stretch only (within 10 ms); then nothing more.
void ExpectPlaysTheMarkedMovie(testsupport::HeadlessDriver& driver, VideoPlayer& video, int centre_x, int centre_y);

// The quiet stretches of an interleaved stereo sound at the device's rate, in whole
// milliseconds: [from, to) pairs, from the start of `samples`.
std::vector<std::pair<int, int>> QuietStretches(const std::vector<float>& samples);

}  // namespace vek::player::test

#define VEK_SKIP_UNLESS_MADE(made)                                                               \
    do {                                                                                         \
        if ((made).path.empty()) GTEST_SKIP() << "the installed ffmpeg has no encoder " << (made).lacking; \
    } while (0)
