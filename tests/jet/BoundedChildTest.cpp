// The bounded child: how each kind of ending is told apart, its time and memory bounds,
// and its printing captured away from the program's own streams.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/jet/detail/BoundedChild.h"
#include "support/Attese.h"

namespace vek::jet::detail {
namespace {

using Ending = ChildOutcome::Ending;
using namespace std::chrono_literals;

// For work the bound must stop: short, so that the case is quick.
constexpr ChildBounds kShort{1500ms, std::size_t{256} << 20};
// For work that ends by itself, or is stopped by anything but the time: as long as the
// tests' guard against a hang, so that a busy machine never stops it first.
constexpr ChildBounds kAmple{test::kGuardiaAttesa, std::size_t{256} << 20};
// Within this every case ends, stopped at kShort or ending by itself: tenfold kShort.
constexpr auto kEnded = 10 * kShort.wall;

// Memory the child keeps, so the allocations are not optimised away.
std::vector<char*> g_kept;

TEST(BoundedChild, EachWayTheWorkEndsIsToldApart) {
    struct Case {
        const char* what;
        std::function<bool()> work;
        ChildBounds bounds;
        Ending ending;
        int status;
        bool signalled;
    };
    const Case cases[] = {
        {"returns true", [] { return true; }, kAmple, Ending::Clean, 0, false},
        {"returns false", [] { return false; }, kAmple, Ending::Failed, 86, false},
        {"throws", []() -> bool { throw std::runtime_error("x"); }, kAmple, Ending::Failed, 86, false},
        {"aborts", []() -> bool { std::signal(SIGABRT, SIG_DFL); std::abort(); }, kAmple, Ending::Died, SIGABRT, true},
        {"exits by itself", []() -> bool { _exit(3); }, kAmple, Ending::Died, 3, false},
        {"loops for ever", []() -> bool { for (volatile bool go = true; go;) {} return true; }, kShort, Ending::TimedOut, 0, false},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const ChildOutcome out = RunInChild(c.work, c.bounds);
        EXPECT_EQ(out.ending, c.ending) << c.what << ": " << DescribeEnding(out);
        EXPECT_EQ(out.status, c.status) << c.what;
        EXPECT_EQ(out.signalled, c.signalled) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, kEnded) << c.what;
    }
}

TEST(BoundedChild, GrowingWithoutLimitEndsItWithinTheMemoryBound) {
    const ChildOutcome out = RunInChild(
        [] {
            for (;;) {
                char* block = static_cast<char*>(std::malloc(std::size_t{4} << 20));
                if (!block) return false;
                std::memset(block, 1, std::size_t{4} << 20);
                g_kept.push_back(block);
            }
        },
        {test::kGuardiaAttesa, std::size_t{48} << 20});
    // Not stopped at its time: the memory bound held.
    EXPECT_TRUE(out.ending == Ending::Failed || out.ending == Ending::OutOfMemory) << DescribeEnding(out);
}

TEST(BoundedChild, PrintingIsCapturedAndNeverReachesTheProgramsStreams) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const ChildOutcome out = RunInChild(
        [] {
            std::printf("page dump\n");
            std::fprintf(stderr, "warning\n");
            return true;
        },
        kAmple);
    const std::string program_out = ::testing::internal::GetCapturedStdout();
    const std::string program_err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.ending, Ending::Clean);
    EXPECT_NE(out.output.find("page dump\n"), std::string::npos) << out.output;
    EXPECT_NE(out.output.find("warning\n"), std::string::npos) << out.output;
    EXPECT_EQ(program_out, "");
    EXPECT_EQ(program_err, "");
}

TEST(BoundedChild, EndlessPrintingKeepsItsStartAndEndOnly) {
    const ChildOutcome out = RunInChild(
        [] {
            std::fprintf(stderr, "first line\n");
            for (long i = 0;; ++i) std::fprintf(stderr, "warning %ld\n", i);
            return true;
        },
        {700ms, std::size_t{256} << 20});
    EXPECT_EQ(out.ending, Ending::TimedOut);
    EXPECT_EQ(out.output.rfind("first line\n", 0), 0u);
    EXPECT_NE(out.output.find(" byte omessi "), std::string::npos);
    EXPECT_LT(out.output.size(), std::size_t{128} << 10);
}

TEST(BoundedChild, ALineRepeatedWithoutEndStopsTheChildAndIsKeptOnce) {
    const ChildOutcome out = RunInChild(
        [] {
            std::fprintf(stderr, "first line\n");
            for (;;) std::fprintf(stderr, "the same warning\n");
            return true;
        },
        {test::kGuardiaAttesa, std::size_t{256} << 20, 200});
    EXPECT_EQ(out.ending, Ending::Repeating) << DescribeEnding(out);  // not stopped at its time
    EXPECT_EQ(out.output.rfind("first line\nthe same warning\n[la riga precedente ripetuta altre ", 0), 0u) << out.output;
    EXPECT_EQ(out.output.find("the same warning"), out.output.rfind("the same warning")) << out.output;
}

TEST(BoundedChild, ShortRunsOfALineAreCountedAndDoNotStopTheChild) {
    const ChildOutcome out = RunInChild(
        [] {
            for (int i = 0; i < 3; ++i) std::printf("a\n");
            std::printf("b\n");
            for (int i = 0; i < 150; ++i) std::printf("c\n");
            std::printf("no newline");
            return true;
        },
        {kAmple.wall, kAmple.memory_bytes, 200});
    EXPECT_EQ(out.ending, Ending::Clean) << DescribeEnding(out);
    EXPECT_EQ(out.output,
              "a\n[la riga precedente ripetuta altre 2 volte]\nb\nc\n[la riga precedente ripetuta altre 149 volte]\n"
              "no newline");
}

}  // namespace
}  // namespace vek::jet::detail
