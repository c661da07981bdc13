// The year scale against its reference values, both ways, on the general and the sport
// timelines, and the sport sum that overflows 16 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/ProgramFixture.h"
#include "timeline/ScalaAnni.h"

namespace vek::test {
namespace {

// Year and x are converted by two functions, CalcolaCoordinataXAnno and CalcolaAnnoXCoordinata,
// whose second argument picks the sport scale. Tables pin single values, above all at the joints
// where the slope changes and at the clamped ends. Sweeps over the years then check that the two
// directions agree and that x never decreases. The last tests need the program fixture, since an
// overflow is shown to the user and logged.
TEST(ScalaAnni, AYearGivesItsXOnTheGeneralScale) {
    const struct {
        std::int16_t anno, x;
    } casi[] = {
        {-32768, 0}, {-3001, 0},     {-3000, 29},    {-1000, 1505},  {-999, 1506},   {-500, 2243},
        {0, 2981},   {300, 3424},    {1000, 4457},   {1001, 4465},   {1400, 7410},  // 7410.5: half to even
        {1401, 7425}, {1492, 8768},  {1800, 13314},  // 13313.5: half to even
        {1801, 13343}, {1890, 15970}, {2000, 19217}, {2004, 19335}, {2005, 19335},  {32767, 19335},
    };
    for (const auto& c : casi) EXPECT_EQ(CalcolaCoordinataXAnno(c.anno, false), c.x) << c.anno;
}

TEST(ScalaAnni, TheSportScaleStartsAt1890AndNeverGoesBelowZero) {
    const struct {
        std::int16_t anno, x;
    } casi[] = {
        {-3000, 0}, {0, 0}, {1800, 0}, {1889, 0}, {1890, 0}, {1891, 29}, {1900, 295}, {2000, 3247}, {2004, 3365},
    };
    // The sport x is the general one less 15970, the x of 1890: for 2000, 19217 - 15970 = 3247.
    // Earlier years would go negative and are held at 0.
    for (const auto& c : casi) EXPECT_EQ(CalcolaCoordinataXAnno(c.anno, true), c.x) << c.anno;
}

TEST(ScalaAnni, AnXGivesItsYearClampedToTheScale) {
    const struct {
        std::int16_t x, anno;
    } casi[] = {
        {-32768, -3000}, {-5, -3000}, {0, -3000},   {1, -3000},  // -3037.9 before the clamp
        {29, -3000},     {30, -2999}, {1505, -1000}, {1506, -999}, {2243, -500}, {2981, 0},
        {4457, 1000},    {4458, 1000}, {7410, 1400}, {7411, 1400}, {13313, 1800}, {13314, 1800},
        {19217, 2000},   {19300, 2000},  // 2003 before the clamp
        {19301, 2000},   {32767, 2000},
    };
    for (const auto& c : casi) EXPECT_EQ(CalcolaAnnoXCoordinata(c.x, false), c.anno) << c.x;
}

TEST(ScalaAnni, AnXOnTheSportScaleIsReadFrom1890) {
    const struct {
        std::int16_t x, anno;
    } casi[] = {
        {-20000, -3000}, {0, 1890}, {295, 1900}, {3247, 2000}, {16797, 2000},
    };
    // The function adds 15970 and reads the sum on the general scale. So -20000 becomes -4030,
    // before the scale's start, and gives -3000 rather than 1890.
    for (const auto& c : casi) EXPECT_EQ(CalcolaAnnoXCoordinata(c.x, true), c.anno) << c.x;
}

TEST(ScalaAnni, AYearTakenToXAndBackLandsAtMostOneYearOff) {
    int diversi = 0;
    for (int anno = -3000; anno <= 2000; ++anno) {
        const auto x = CalcolaCoordinataXAnno(static_cast<std::int16_t>(anno), false);
        const int ritorno = CalcolaAnnoXCoordinata(x, false);
        // An exact return is impossible in places: from -3000 to -1000, 2000 years share 1476
        // pixels, so neighbouring years can have the same x.
        ASSERT_LE(std::abs(ritorno - anno), 1) << anno << " -> " << x << " -> " << ritorno;
        if (ritorno != anno) ++diversi;
    }
    EXPECT_GT(diversi, 0) << "the two functions are not exact inverses";
}

TEST(ScalaAnni, XGrowsWithTheYearAcrossEveryPiece) {
    for (int anno = -3000; anno < 2004; ++anno) {
        // Less or equal, not strictly less, because neighbouring years can share an x where the
        // scale is tight.
        ASSERT_LE(CalcolaCoordinataXAnno(static_cast<std::int16_t>(anno), false),
                  CalcolaCoordinataXAnno(static_cast<std::int16_t>(anno + 1), false))
            << anno;
    }
}

class ScalaAnniErrori : public ProgramFixture {};

TEST_F(ScalaAnniErrori, TheSportSumOverflowingIsReportedAndIgnoringItReadsTheXAsGiven) {
    user.Answer(vbIgnore);
    // 16798 + 15970 does not fit 16 bits; ignored, 16798 is read on the general scale:
    // (16798 + 39823) / 29.52 = 1918.06.
    EXPECT_EQ(CalcolaAnnoXCoordinata(16798, true), 1918);
    // Guards the index below: without a message shown, showings[0] would read past the end.
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("Routine: <CalcolaAnnoXCoordinata> - Codice problema = <6>"),
              std::string::npos);
    EXPECT_NE(Log().find("Routine: <CalcolaAnnoXCoordinata> - Errore: <6>"), std::string::npos) << Log();
}

TEST_F(ScalaAnniErrori, TheLargestXThatFitsIsNoFailure) {
    // 16797 + 15970 = 32767, the largest 16-bit value. It reads as about 2459 on the scale and is
    // clamped to 2000.
    EXPECT_EQ(CalcolaAnnoXCoordinata(16797, true), 2000);
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek::test
