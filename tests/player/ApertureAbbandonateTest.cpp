// Two hundred opens given up while their drive stalls, for each kind of medium: while the
// drive holds them, a read of a file read whole holds only what it read; once the drive
// lets go and their threads end, the process holds no more threads, descriptors or memory than before them
// (within 50 MB of resident memory), what they held gone back to the system.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "HeadlessDriver.h"
#include "SlowDrive.h"
#include "TempDir.h"
#include "platform/forms/Form.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/detail/LoneThread.h"
#include "player/EngineKinds.h"
#include "player/OpenWait.h"

// AddressSanitizer keeps what is freed aside for a while; a test of what the process holds
// lets it go first. Null without the sanitizer.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace vek::player::test {
namespace {

using namespace std::chrono_literals;

constexpr int kOpens = 200;
constexpr std::size_t kMegabyte = 1u << 20;
constexpr std::size_t kFileBytes = 10 * kMegabyte;  // as a long sound of the discs
constexpr std::size_t kMostKept = 50 * kMegabyte;

std::size_t Resident() {
    if (__sanitizer_purge_allocator) __sanitizer_purge_allocator();
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

int Descriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A file of the kind whose open the drive holds: the sound, movie or panorama the
// sample edition has, made `kFileBytes` long (only its first read is ever given: what
// follows need not be the medium), or the sample video.
std::string LargeFile(Kind kind, const std::filesystem::path& dir) {
    if (kind == Kind::Video) return SampleOf(kind);
    const std::filesystem::path from = SampleOf(kind);
    std::ifstream in(from, std::ios::binary);
    const std::string head{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string bytes = head;
    bytes.resize(kFileBytes, '\0');
    const auto path = dir / ("grande" + from.extension().string());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

class ApertureAbbandonateTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ApertureAbbandonateTest, TwoHundredOpensGivenUpOnAStalledDriveLeaveNothingBehind) {
    const Kind kind = GetParam().kind;
    testsupport::HeadlessDriver driver{{640, 480}};
    driver.SetWaitsForOpens(false);  // the drive stalls on purpose
    vek::test::TempDir dir;
    auto form = std::make_shared<forms::Form>("FrmMedia");
    form->Load();
    form->Show();
    DriveLog log;
    const std::string file = LargeFile(kind, dir.Path());
    // Every drive stalls on its second read, after a first of 4 KB.
    auto stall = std::make_shared<Stall>(1, kLongestWait, Stall::Holds::Every);
    {
        AnyEngine e = MakeEngine(kind, StallingOpener(log, stall));
        form->AddChild(e.control);
        e.control->SetBounds({0, 0, 400, 300});
        // What an open needs once in the process (the libraries' own tables, say) is
        // there before the count begins.
        AnyEngine first = MakeEngine(kind, nullptr);
        form->AddChild(first.control);
        first.open(SampleOf(kind));
        PumpUntil(driver, [&] { return *first.ends > 0; });
        form->RemoveChild(*first.control);
        first.control.reset();
        ASSERT_TRUE(detail::WaitForLoneThreads(kLongestWait));
        driver.Pump();

        const int threads = detail::LoneThreadsRunning();
        const int descriptors = Descriptors();
        const std::size_t resident = Resident();
        // Each open gives the one before up while its drive stalls.
        for (int i = 0; i < kOpens; ++i) {
            e.open(file);
            ASSERT_TRUE(stall->WaitHeld(i + 1)) << "open " << i;
        }
        e.close();
        EXPECT_EQ(OpensUnderWay(), 0);
        EXPECT_EQ(stall->Held(), kOpens);
        // Meanwhile each read of a file read whole holds what it read, not room for the
        // whole file. (A video's open holds the demuxer's own buffers, whatever it read.)
        if (kind != Kind::Video) {
            const std::size_t stalled = Resident();
            EXPECT_LT(stalled, resident + kMostKept)
                << "from " << resident / kMegabyte << " MB to " << stalled / kMegabyte << " MB while the drive stalls";
        }
        stall->Release();
        ASSERT_TRUE(detail::WaitForLoneThreads(kLongestWait)) << detail::LoneThreadsRunning() << " threads still run";
        driver.AdvanceClock(100);
        EXPECT_EQ(*e.ends, 0) << "an open given up told its end";
        EXPECT_EQ(detail::LoneThreadsRunning(), threads);
        EXPECT_EQ(Descriptors(), descriptors);
        const std::size_t now = Resident();
        EXPECT_LT(now, resident + kMostKept) << "from " << resident / kMegabyte << " MB to " << now / kMegabyte << " MB";
        form->RemoveChild(*e.control);
    }
}

INSTANTIATE_TEST_SUITE_P(OgniMotore, ApertureAbbandonateTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             std::string name = info.param.name;
                             name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
                             return name;
                         });

}  // namespace
}  // namespace vek::player::test
