// A medium's read when the program's end is asked: the wait with the loop running returns
// at once, the read given up, whatever of the file is still to come.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "SlowDrive.h"
#include "TempDir.h"
#include "platform/forms/Application.h"
#include "platform/player/detail/LoneThread.h"
#include "platform/player/detail/MediaRead.h"

namespace vek::player {
namespace {

using namespace std::chrono_literals;
using test::DriveLog;
using test::SlowOpener;
using State = detail::MediaRead::State;

TEST(LetturaFineProgrammaTest, TheProgramsEndStopsTheReadAndTheWaitReturns) {
    testsupport::HeadlessDriver driver{{320, 240}};
    vek::test::TempDir dir;
    const std::filesystem::path file = dir.Path() / "lungo.bin";
    {
        std::ofstream out(file, std::ios::binary);
        const std::vector<char> bytes(1 << 20, 'x');
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    DriveLog log;
    // What the loop runs during the read ends the program.
    forms::Application::Get().Post([] { forms::Application::Get().Quit(); });
    State fine = State::Reading;
    detail::MediaRead* corrente = nullptr;
    detail::MediaRead::ReadWhole(
        SlowOpener(log, 4096, 2ms), file.string(), std::size_t{64} << 20,
        [&fine](const std::uint8_t*, std::size_t, State state) { fine = state; }, corrente);
    // A read given up returns at once: its end may never be told, and is never Whole.
    EXPECT_TRUE(fine == State::Reading || fine == State::Stopped) << static_cast<int>(fine);
    EXPECT_EQ(corrente, nullptr);
    EXPECT_LT(log.given.load(), std::int64_t{1} << 19) << "the read was given up, not finished";
    // The reading thread uses the drive's log: it must have ended before the log goes.
    EXPECT_TRUE(detail::WaitForLoneThreads(10s)) << "the reading thread did not end";
}

}  // namespace
}  // namespace vek::player
