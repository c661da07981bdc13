// Leaving the program at once. This program defines the end of the process (_Exit) in
// front of the C library's: once a test arms it, the first end enters EsciDalProgramma
// again, as a failure on the way out would, before the process really ends.
#include "startup/EsciDalProgramma.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/ProcessEnd.h"

namespace {
bool gRientraAllaFine = false;  // armed by a test, in the child of its death test
}  // namespace

extern "C" [[noreturn]] void _Exit(int code) noexcept {
    if (gRientraAllaFine) {
        gRientraAllaFine = false;
        std::fprintf(stderr, "fine %d, uscita in corso %d\n", code, vek::UscitaInCorso() ? 1 : 0);
        // The second entry, with the values no caller passes: it still ends at once.
        vek::EsciDalProgramma(false, true);
    }
    std::fprintf(stderr, "fine %d\n", code);
    vek::test::EndProcess(code);
}

namespace vek {
namespace {

TEST(EsciDalProgramma, EndsAtOnceWithTheFixedCodeAndRunsNoExitHandler) {
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("handler ran", stderr); });
            EsciDalProgramma(true, false);
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "^fine 3\n$");
}

TEST(EsciDalProgramma, ASecondEntryWhileLeavingEndsToo) {
    EXPECT_FALSE(UscitaInCorso());
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("handler ran", stderr); });
            gRientraAllaFine = true;
            EsciDalProgramma(true, false);
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "^fine 3, uscita in corso 1\nfine 3\n$");
}

}  // namespace
}  // namespace vek
