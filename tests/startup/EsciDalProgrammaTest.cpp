// Leaving the program at once.
#include "startup/EsciDalProgramma.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace vek {
namespace {

TEST(EsciDalProgramma, EndsAtOnceWithTheFixedCodeAndRunsNoExitHandler) {
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("handler ran", stderr); });
            EsciDalProgramma(true, false);
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "^$");
}

TEST(EsciDalProgramma, ASecondEntryWhileLeavingEndsToo) {
    EXPECT_FALSE(UscitaInCorso());
    EXPECT_EXIT(
        {
            EsciDalProgramma(false, true);
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
}

}  // namespace
}  // namespace vek
