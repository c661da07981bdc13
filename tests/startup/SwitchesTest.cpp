// The command-line switches.
#include "startup/StartupGlobals.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vek {
namespace {

// Checks how ImpostaSwitchDaRigaDiComando turns a command line into nine global flags. Each row of
// the table pairs a line with the full set of flags expected, so a flag wrongly turned on fails as
// surely as one left off. The flags outlive a call, and a separate case checks that a second line
// replaces the first.
struct Caso {
    const char* riga;
    // NOERROREODBC MULTICD CDINRETE NOSIGLA NOSPLASH CDSUHD NOMENUTONDO DEBUG CREDITSNASCOSTI
    std::array<bool, 9> attesi;
};

std::array<bool, 9> Flags() {
    // The order must match the one noted at `attesi`, since the arrays are compared place by
    // place.
    return {gNoErroreODBC, gMultiCD, gCDInRete, gNoSigla, gNoSplash, gCDSuHD, gNoMenuTondo, gDebug, gCreditsNascosti};
}

class SwitchTest : public ::testing::TestWithParam<Caso> {};

TEST_P(SwitchTest, SetsExactlyTheFlagsWhoseWordOccurs) {
    ImpostaSwitchDaRigaDiComando(GetParam().riga);
    EXPECT_EQ(Flags(), GetParam().attesi) << GetParam().riga;
}

// Empty braces mean nine times false. Upper and lower case count alike, but a word that is split
// or cut short, as in "NO SIGLA NOSPLAS", sets nothing.
INSTANTIATE_TEST_SUITE_P(
    Tabella, SwitchTest,
    ::testing::Values(
        Caso{"", {}},
        Caso{"/nosigla /debug", {false, false, false, true, false, false, false, true, false}},
        Caso{"NOERROREODBC", {true, false, false, false, false, false, false, false, false}},
        Caso{"-MultiCD -cdinrete", {false, true, true, false, false, false, false, false, false}},
        Caso{"xxNOSPLASHyy", {false, false, false, false, true, false, false, false, false}},
        Caso{"cdsuhd", {false, false, false, false, false, true, false, false, false}},
        Caso{"NOMENUTONDO CREDITSNASCOSTI", {false, false, false, false, false, false, true, false, true}},
        // A word inside a longer word counts: "DEBUGGER" turns DEBUG on.
        Caso{"DEBUGGER", {false, false, false, false, false, false, false, true, false}},
        Caso{"NO SIGLA NOSPLAS", {}}));

TEST(Switches, ASecondLineClearsTheSwitchesItLacks) {
    ImpostaSwitchDaRigaDiComando("DEBUG MULTICD");
    ImpostaSwitchDaRigaDiComando("NOSIGLA");
    EXPECT_FALSE(gDebug);
    EXPECT_FALSE(gMultiCD);
    EXPECT_TRUE(gNoSigla);
}

}  // namespace
}  // namespace vek
