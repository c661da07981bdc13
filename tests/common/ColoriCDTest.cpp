/*
 * Checks how colours stored as digits become numbers, and how the colour functions pick a record
 * from the table of discs. ConvertiColoreDaRegistry returns the colour and may also rewrite the
 * setting it is given. The functions for the current disc read two globals, gColoriCD and
 * gNumeroCDCorrente, so a test that moves the disc number puts it back to 0 afterwards.
 */
#include "common/ColoriCD.h"

#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>


namespace vek {
namespace {

TEST(ColoriCDTest, ConvertiColoreDaRegistryReadsThreeGroupsOfThreeDigits) {
    const struct {
        const char* setting;
        double colour;
        const char* rewritten;
    } cases[] = {
        {"255000000", RGB(255, 0, 0), "255000000"},
        {"000255000", RGB(0, 255, 0), "000255000"},
        {"255", RGB(0, 0, 255), "000000255"},              // padded to nine digits
        {"000000078", RGB(0, 0, 78), "000000078"},
        {"123456789", RGB(123, 255, 255), "123456789"},    // groups above 255 count as 255
        {"1005020012", RGB(100, 255, 1), "1005020012"},   // only the first nine characters
        {"0100502001", RGB(100, 255, 1), "100502001"},    // a number loses its leading zero
        {"", 0, ""},
        {"abc", 0, "abc"},
        {"12a456789", 0, "12a456789"},
        {"-255000000", 0, "-255000000"},                   // a negative component
        {"178180166", RGB(178, 180, 166), "178180166"},
    };
    for (const auto& c : cases) {
        // The conversion can change its argument, so each case works on a copy: "255" comes back
        // as "000000255", while text that is refused, such as "12a456789", gives 0 and stays as it
        // was.
        std::string setting = c.setting;
        EXPECT_EQ(ConvertiColoreDaRegistry(setting), c.colour) << c.setting;
        EXPECT_EQ(setting, c.rewritten) << c.setting;
    }
}

TEST(ColoriCDTest, FixedColours) {
    // Blue is the third byte of a colour, so 78 * 65536 equals RGB(0, 0, 78).
    EXPECT_EQ(ColoreBluMoravent(), 78 * 65536.0);
    EXPECT_EQ(ColoreBordoFinestraTooltip(), 0);
    EXPECT_EQ(ColoreTestoFinestraTooltip(), 0);
    EXPECT_EQ(ColoreTestoDisabilitatoFinestraTooltip(), 125 + 144 * 256.0 + 163 * 65536.0);
    EXPECT_EQ(RGB(255, 255, 255), 16777215.0);
}

TEST(ColoriCDTest, TheTableHoldsElevenColoursPerDiscAndRecordZeroIsBlack) {
    // The size holds only while the record is eleven doubles with nothing else beside them; a new
    // field must change this count.
    static_assert(sizeof(TipoColoriCD) == 11 * sizeof(double));
    EXPECT_EQ(gColoriCD.size(), 10u);
    EXPECT_EQ(gColoriCD[0], TipoColoriCD{});
    gColoriCD[3].ColoreNeutroFinestre = RGB(1, 2, 3);
    gColoriCD[3].ColoreSfondo1 = RGB(4, 5, 6);
    gNumeroCDCorrente = 3;
    EXPECT_EQ(ColoreBacchettoniGrigi(), RGB(1, 2, 3));
    EXPECT_EQ(ColoreSfondoFinestraTooltip(), RGB(4, 5, 6));
    gNumeroCDCorrente = 0;
    EXPECT_EQ(ColoreBacchettoniGrigi(), 0);
}

TEST(ColoriCDTest, ACurrentDiscOutsideTheTableIsReportedUnderTheFunctionsName) {
    test::TestProgram program;
    ScriptedMessagePresenter& user = program.user;
    user.Answer(vbIgnore);
    // The table has ten records, so 12 is out of range: the function reports error 9 under its own
    // name and still returns 0.
    gNumeroCDCorrente = 12;
    EXPECT_EQ(ColoreBacchettoniGrigi(), 0);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("Routine: <ColoreBacchettoniGrigi> - Codice problema = <9>"),
              std::string::npos);
    gNumeroCDCorrente = 0;
}

}  // namespace
}  // namespace vek
