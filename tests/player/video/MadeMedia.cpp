// Videos made by the ffmpeg program, and the quiet stretches of a sound.
#include "player/video/MadeMedia.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/player/SoundOut.h"
#include "player/SoundFixture.h"
#include "sample/ExternalTools.h"

namespace vek::player::test {

namespace fs = std::filesystem;

namespace {

// Makes test videos with ffmpeg in one folder of the build directory, and checks a player's
// pictures and sound against a known movie. MakeMedia looks for the program and the needed
// encoders, then returns a file whose kept arguments match or makes it anew. Encoder names come
// from memory, else from a kept file, else from ffmpeg itself. Whatever other processes may read
// is written under a name with the process number and then renamed. ExpectPlaysTheMarkedMovie
// steps a virtual clock and passes the last second heard to QuietStretches.
fs::path Folder() { return fs::path(VEK_BINARY_DIR) / "player-media"; }

// The installed ffmpeg's program file, looked up in PATH.
fs::path FfmpegProgram() {
    const char* path = std::getenv("PATH");
    // An unset PATH comes as a null pointer, which no string may be built from. The empty string
    // gives no folders, so the answer is an empty path, read by the callers as no ffmpeg.
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::error_code ec;
        // With the error code, a folder that cannot be read counts as one without ffmpeg instead
        // of throwing.
        if (!dir.empty() && fs::is_regular_file(fs::path(dir) / "ffmpeg", ec)) return fs::path(dir) / "ffmpeg";
    }
    return {};
}

// The look-up of the installed ffmpeg's encoders, kept beside the files under a name that
// changes with the program.
EncoderLookUp& InstalledEncoders() {
    // Built at the first call and shared by the whole process. The program's size and write time
    // are part of the kept file's name, so a replaced ffmpeg is asked again instead of being
    // answered for by the old list.
    static EncoderLookUp lookup = [] {
        const fs::path program = FfmpegProgram();
        std::error_code ec;
        const auto size = program.empty() ? 0 : fs::file_size(program, ec);
        const auto written = program.empty() ? 0 : fs::last_write_time(program, ec).time_since_epoch().count();
        return EncoderLookUp("ffmpeg -hide_banner -encoders 2>/dev/null",
                             Folder() / ("encoders-" + std::to_string(size) + "-" + std::to_string(written) + ".txt"));
    }();
    return lookup;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::optional<std::set<std::string>> ListEncoders(const std::string& command) {
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return std::nullopt;
    std::set<std::string> found;
    char line[512];
    // Reads to the end before pclose, so that the command is not cut off while still writing and
    // its exit status tells of the listing alone.
    while (std::fgets(line, sizeof line, out)) {
        std::istringstream words(line);
        std::string flags, name;
        // Lines of encoders read " V....D name  Description".
        if (words >> flags >> name && flags.size() == 6 && flags.find_first_of("VAS") == 0) found.insert(name);
    }
    // Every ffmpeg has encoders: a listing of none failed as surely as a program that did.
    if (::pclose(out) != 0 || found.empty()) return std::nullopt;
    return found;
}

std::optional<std::set<std::string>> ReadKeptEncoders(const fs::path& kept) {
    std::ifstream in(kept);
    if (!in) return std::nullopt;
    std::set<std::string> found;
    for (std::string name; std::getline(in, name);) {
        if (!name.empty()) found.insert(name);
    }
    if (found.empty()) return std::nullopt;  // kept from a failed look-up: not to be trusted
    return found;
}

EncoderLookUp::EncoderLookUp(std::string command, fs::path kept) : m_command(std::move(command)), m_kept(std::move(kept)) {}

const std::set<std::string>& EncoderLookUp::Names() {
    if (m_names) return *m_names;
    if (auto kept = ReadKeptEncoders(m_kept)) return *(m_names = std::move(kept));
    std::optional<std::set<std::string>> found = ListEncoders(m_command);
    if (!found) throw std::runtime_error("the encoders of ffmpeg could not be listed (" + m_command + ")");
    // Keeping the list is only a saving: when the folder or the rename fails, the names are still
    // returned from memory and a later process asks ffmpeg again.
    std::error_code ec;
    fs::create_directories(m_kept.parent_path(), ec);
    const fs::path fresh = m_kept.string() + "." + std::to_string(::getpid());
    {
        // The block closes the stream, and so flushes it, before the rename shows the file to
        // other processes.
        std::ofstream out(fresh);
        for (const std::string& name : *found) out << name << '\n';
    }
    fs::rename(fresh, m_kept, ec);
    return *(m_names = std::move(found));
}

MadeMedia MakeMedia(const std::string& name, const std::vector<std::string>& encoders,
                    const std::vector<std::string>& args) {
    // No ffmpeg at all makes nothing; an ffmpeg whose listing fails raises (see Names).
    const bool installed = !FfmpegProgram().empty();
    for (const std::string& e : encoders) {
        // Without ffmpeg the first encoder asked for is named as lacking, and the test of
        // `installed` comes first so that no listing is tried, which would raise.
        if (!installed || !InstalledEncoders().Names().count(e)) return {"", e};
    }
    const fs::path folder = Folder();
    fs::create_directories(folder);
    const fs::path file = folder / name;
    const fs::path recipe = folder / (name + ".args");
    std::string wanted;
    // One argument a line: "-c:v", "rawvideo" become two lines. Any change of an argument or of
    // their order makes the file anew.
    for (const std::string& a : args) wanted += a + '\n';
    if (fs::exists(file) && fs::exists(recipe) && ReadAll(recipe) == wanted) return {file.string(), ""};
    // Made under a name of this process's and put in place whole: a process that finds
    // the file finds it complete.
    const std::string own = "." + std::to_string(::getpid());
    // The process number goes before the extension, since ffmpeg picks the container by it:
    // clip.avi becomes clip.42.avi in process 42.
    const fs::path fresh = folder / (file.stem().string() + own + file.extension().string());
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(fresh.string());
    sample::RunTool(argv);
    std::ofstream(folder / (name + own + ".args"), std::ios::binary) << wanted;
    // The movie goes first and its recipe second. A process stopped between the two leaves an old
    // recipe or none, so the movie is made again; the other way round, a new recipe could vouch
    // for an old movie.
    fs::rename(fresh, file);
    fs::rename(folder / (name + own + ".args"), recipe);
    return {file.string(), ""};
}

std::vector<std::string> MarkedMovie(const std::vector<std::string>& video, const std::vector<std::string>& sound,
                                     int rate, int channels, Grain grain) {
    // The last factor is 0 while both comparisons hold and 1 otherwise: at 1.1 s it is 1-1*1 = 0,
    // at 1.2 s it is 1-1*0 = 1.
    const std::string tone = "0.5*sin(2*PI*600*t)*(1-gte(t,1)*lt(t,1.2))";
    // A filled box over the whole picture turns it red while enabled: at 25 pictures a second,
    // pictures 25 to 29 (1.00 to 1.16 s). For two channels the tone's expression is given twice,
    // parted by "|".
    std::vector<std::string> args = {
        "-f", "lavfi", "-i",
        "color=c=blue:s=160x120:r=25:d=2,drawbox=x=0:y=0:w=160:h=120:color=red:t=fill:enable='gte(t,1)*lt(t,1.2)'" +
            std::string(grain == Grain::Yes ? ",noise=alls=30:allf=t+u" : ""),
        "-f", "lavfi", "-i",
        "aevalsrc=exprs='" + tone + (channels == 2 ? "|" + tone : "") + "':s=" + std::to_string(rate) + ":d=2",
        "-map", "0:v", "-map", "1:a"};
    // The codec options follow both inputs, so they apply to the output whose path MakeMedia
    // appends.
    args.insert(args.end(), video.begin(), video.end());
    args.insert(args.end(), sound.begin(), sound.end());
    return args;
}

std::vector<std::pair<int, int>> QuietStretches(const std::vector<float>& samples) {
    // A millisecond of the tone (more than half a period) always reaches well above this.
    constexpr float kQuiet = 0.05f;
    std::vector<std::pair<int, int>> stretches;
    const std::size_t frames = samples.size() / kSoundChannels;
    const std::size_t blocks = frames * 1000 / kSoundRate;
    for (std::size_t b = 0; b < blocks; ++b) {
        float peak = 0;
        // Multiplying before dividing keeps the blocks adjoining, without drift, at rates that are
        // no multiple of 1000. At 44100 Hz block 9 would run from frame 396 to 441, 45 frames
        // where block 0 has 44.
        const std::size_t from = b * kSoundRate / 1000, to = (b + 1) * kSoundRate / 1000;
        for (std::size_t i = from * kSoundChannels; i < to * kSoundChannels; ++i) {
            peak = std::max(peak, std::abs(samples[i]));
        }
        const int ms = static_cast<int>(b);
        if (peak >= kQuiet) continue;
        // A quiet block that starts where the last stretch ends lengthens it: blocks 500 and 501
        // give {500, 502}.
        if (!stretches.empty() && stretches.back().second == ms) {
            stretches.back().second = ms + 1;
        } else {
            stretches.push_back({ms, ms + 1});
        }
    }
    return stretches;
}

void ExpectPlaysTheMarkedMovie(testsupport::HeadlessDriver& driver, VideoPlayer& video, int centre_x, int centre_y) {
    constexpr int kNear = 10;  // ms
    // A QuickTime movie lasts as its longest track: the sound's last block may reach a
    // few milliseconds past the pictures.
    const std::int64_t length = video.Length();
    ASSERT_GE(length, kMarkedLengthMs);
    ASSERT_LE(length, kMarkedLengthMs + kNear);
    const auto near = [](std::pair<int, int> stretch, int from, int to) {
        return std::abs(stretch.first - from) <= kNear && std::abs(stretch.second - to) <= kNear;
    };
    // The tone's frequency over the part of the last second from `from_ms` on.
    const auto frequency = [](const std::vector<float>& last, int from_ms) {
        // The division comes before the channel count is multiplied in, so the start falls on a
        // whole frame and channel 0 stays first.
        const auto at = last.begin() + static_cast<std::ptrdiff_t>(from_ms) * kSoundRate / 1000 * kSoundChannels;
        return ToneFrequency(std::vector<float>(at, last.end()), 0);
    };
    video.SetCommand(VideoPlayer::kPlay);
    for (std::int64_t t = 100; t <= kMarkedLengthMs; t += 100) {
        SCOPED_TRACE(t);
        driver.AdvanceClock(100);
        EXPECT_EQ(video.Position(), t);
        driver.Pump();
        const gfx::Color c = driver.PixelAt(centre_x, centre_y);
        const bool red = gfx::RedOf(c) > 180 && gfx::GreenOf(c) < 80 && gfx::BlueOf(c) < 80;
        const bool blue = gfx::BlueOf(c) > 180 && gfx::RedOf(c) < 80 && gfx::GreenOf(c) < 80;
        if (t >= kMarkFromMs && t < kMarkToMs) EXPECT_TRUE(red) << std::hex << c;
        else EXPECT_TRUE(blue) << std::hex << c;
        // The sound is read at three steps, each looking back one second: at 1000 the tone is
        // unbroken, at 1500 the silence lies at 500 to 700 ms, at 2000 at 0 to 200 ms.
        if (t != 1000 && t != 1500 && t != kMarkedLengthMs) continue;
        const std::vector<float> last = SoundOut::Get().LastSecond();
        const auto quiet = QuietStretches(last);
        if (t == 1000) {
            // The message is built only when the check fails, so front() is not reached on an
            // empty list.
            EXPECT_TRUE(quiet.empty()) << "a gap at " << quiet.front().first << " ms";
            EXPECT_NEAR(frequency(last, 0), kMarkTone, kMarkTone * 0.01);
        } else if (t == 1500) {
            ASSERT_EQ(quiet.size(), 1u);
            EXPECT_TRUE(near(quiet[0], 500, 700)) << quiet[0].first << " to " << quiet[0].second << " ms";
        } else {
            ASSERT_EQ(quiet.size(), 1u) << "the tone goes on to the end";
            EXPECT_TRUE(near(quiet[0], 0, 200)) << quiet[0].first << " to " << quiet[0].second << " ms";
            // Measuring from 250 ms leaves out the silence and its 10 ms of tolerance.
            EXPECT_NEAR(frequency(last, 250), kMarkTone, kMarkTone * 0.01);
        }
    }
    // The sound's last samples, counted by the device, may come a step late.
    if (length > kMarkedLengthMs) driver.AdvanceClock(length - kMarkedLengthMs + kNear);
    EXPECT_FALSE(video.Playing());
    // A full second more pushes the movie's sound out of the last second, which must then be one
    // stretch of silence.
    driver.AdvanceClock(1000);
    const auto after = QuietStretches(SoundOut::Get().LastSecond());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], (std::pair<int, int>{0, 1000})) << "silent after the end";
}

}  // namespace vek::player::test
