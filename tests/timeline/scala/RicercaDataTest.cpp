// The year search of the timelines: the year a typed text asks for, the pair it lies in and
// the panning position that brings it to the middle of the strips; the scroll step and the
// search panel's layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/VbError.h"
#include "timeline/RicercaData.h"

namespace vek::test {
namespace {

constexpr std::int16_t kDC = 0;  // "a.C." released: "d.C." is the pressed one
constexpr std::int16_t kAC = kStatoPulsantePremuto;
constexpr std::int32_t kStoria = 35;
constexpr std::int32_t kSport = 34;

std::vector<std::string> Codici(int quanti) {
    std::vector<std::string> codici;
    for (int i = 1; i <= quanti; ++i) {
        const std::string cifre = std::to_string(i);
        codici.push_back(std::string(4 - cifre.size(), '0') + cifre);
    }
    return codici;
}

TEST(RicercaData, TheTypedTextGivesTheYearThePairAndItsLeftEdge) {
    const auto dieci = Codici(10);
    const struct {
        const char* testo;
        std::int16_t stato_ac;
        std::optional<std::int32_t> anno;  // nothing: the search stops silently
        std::int16_t x;
        std::int32_t coppia;
    } casi[] = {
        {"1492", kDC, 1492, 8768, 5},
        {"500", kAC, -500, 2243, 2},
        {"99999", kDC, 2000, 19217, 9},  // picture 10 is the last: the pair 9 and 10
        {"-300", kDC, 300, 3424, 2},     // a typed minus is lost
        {"-300", kAC, -300, 2538, 2},
        {"12.5", kDC, 12, 2999, 2},
        {"13.5", kDC, 14, 3002, 2},
        {"1e3", kDC, 1000, 4457, 3},
        {"&H7D0", kDC, 2000, 19217, 9},
        {"", kDC, 0, 2981, 2},
        {"anno", kDC, 0, 2981, 2},
        {"3000", kAC, -3000, 29, 1},
        {"9999", kAC, -3000, 29, 1},     // clamped to the scale's start
        {"1e10", kDC, std::nullopt, 0, 0},  // beyond 32 bits
        {"9e999", kDC, std::nullopt, 0, 0}, // beyond even a double
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        const auto anno = AnnoDelPannelloData(c.testo, c.stato_ac);
        if (!c.anno) {
            EXPECT_EQ(anno, std::nullopt);
            continue;
        }
        ASSERT_TRUE(anno.has_value());
        // The year as read, then clamped to the scale with its pair.
        const auto coppia = ScegliCoppiaDellAnno(*anno, kStoria, dieci, 1);
        EXPECT_EQ(coppia.anno, *c.anno);
        EXPECT_EQ(coppia.x, c.x);
        EXPECT_EQ(coppia.codice_coppia, c.coppia);
        EXPECT_EQ(coppia.x_coppia, (c.coppia - 1) * 2000);
        EXPECT_EQ(coppia.riapri, c.coppia != 1);
    }
}

TEST(RicercaData, TheYearIsClampedAndWrittenBack) {
    EXPECT_EQ(AnnoDelPannelloData("99999", kDC), 99999) << "read as typed, clamped by the positioning";
    const auto dieci = Codici(10);
    EXPECT_EQ(ScegliCoppiaDellAnno(99999, kStoria, dieci, 9).anno, 2000);
    EXPECT_EQ(ScegliCoppiaDellAnno(-2147483647 - 1, kStoria, dieci, 1).anno, -3000);
    EXPECT_EQ(ScegliCoppiaDellAnno(2147483647, kStoria, dieci, 1).anno, 2000);
    EXPECT_EQ(ScegliCoppiaDellAnno(1492, kStoria, dieci, 5).anno, 1492);
}

TEST(RicercaData, ThePairShownAlreadyIsNotOpenedAgain) {
    const auto dieci = Codici(10);
    EXPECT_FALSE(ScegliCoppiaDellAnno(1492, kStoria, dieci, 5).riapri);
    EXPECT_TRUE(ScegliCoppiaDellAnno(1492, kStoria, dieci, 4).riapri);
    EXPECT_TRUE(ScegliCoppiaDellAnno(1492, kStoria, dieci, 0).riapri) << "no pair asked for yet";
}

TEST(RicercaData, APictureMissingFromTheListTakesTheLastPair) {
    // A timeline short of its years: four pictures, so 2000 (picture 10) is not listed.
    const auto quattro = Codici(4);
    const auto coppia = ScegliCoppiaDellAnno(2000, kStoria, quattro, 1);
    EXPECT_EQ(coppia.codice_coppia, 3);
    EXPECT_EQ(coppia.x_coppia, 4000);
    EXPECT_TRUE(coppia.riapri);
    EXPECT_FALSE(ScegliCoppiaDellAnno(2000, kStoria, quattro, 3).riapri);
    // The list's own last pair, whatever its codes.
    const std::vector<std::string> sparsi = {"0001", "0002", "0007", "0008"};
    EXPECT_EQ(ScegliCoppiaDellAnno(1492, kStoria, sparsi, 1).codice_coppia, 7);
    // Found and followed by another picture: the year's own picture starts the pair.
    EXPECT_EQ(ScegliCoppiaDellAnno(-500, kStoria, sparsi, 1).codice_coppia, 2) << "picture 2 then 0007";
    // Found as the last of the list.
    EXPECT_EQ(ScegliCoppiaDellAnno(1000, kStoria, Codici(3), 1).codice_coppia, 2);
}

TEST(RicercaData, TheSportTimelineReadsItsOwnScale) {
    const auto due = Codici(2);
    const struct {
        std::int32_t anno;
        std::int16_t x;
        std::int32_t coppia;
    } casi[] = {
        {-3000, 0, 1}, {1890, 0, 1}, {1900, 295, 1}, {2000, 3247, 1},
    };
    for (const auto& c : casi) {
        const auto coppia = ScegliCoppiaDellAnno(c.anno, kSport, due, 1);
        EXPECT_EQ(coppia.x, c.x) << c.anno;
        EXPECT_EQ(coppia.codice_coppia, c.coppia) << c.anno;
        EXPECT_FALSE(coppia.riapri) << c.anno;
    }
    // The same year on a general timeline lies far to the right.
    EXPECT_EQ(ScegliCoppiaDellAnno(1900, kStoria, Codici(10), 1).codice_coppia, 9);
}

TEST(RicercaData, TheYearComesToTheMiddleOfTheStripWithinThePair) {
    constexpr double tpp = 15.0;
    const double striscia = 572 * tpp;  // 8580 twips
    const struct {
        const char* caso;
        std::int32_t x, x_coppia, pos;
    } casi[] = {
        {"1492 in the pair 5 and 6", 8768, 8000, -(768 - 286) * 15},
        {"-3000 stays at the left end", 29, 0, 0},
        {"2000 in the pair 9 and 10", 19217, 16000, -(3217 - 286) * 15},
        {"near the right end stops there", 19900, 16000, static_cast<std::int32_t>(8580 - 4000 * 15)},
        {"the pair's last pixel", 19999, 16000, 8580 - 60000},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(PosizionePanningCentrata(c.x, c.x_coppia, striscia, tpp, 4000), c.pos) << c.caso;
    }
}

TEST(RicercaData, TheStripWidthIsMadeWholeAndHalvedWithIntegerDivision) {
    // 8581.4 twips reads as 8581, whose half is 4290: the middle of 1492 is at -7230.
    EXPECT_EQ(PosizionePanningCentrata(8768, 8000, 8581.4, 15.0, 4000), -11520 + 4290);
    EXPECT_EQ(PosizionePanningCentrata(8768, 8000, 8581.6, 15.0, 4000), -11520 + 4291);
}

TEST(RicercaData, AStripWiderThanItsPictureTakesTheRightEndLast) {
    // The left end applies first, then the right end, which here lies past 0.
    EXPECT_EQ(PosizionePanningCentrata(100, 0, 18000.0, 15.0, 1000), 3000);
}

TEST(RicercaData, AStripTooWideFor32BitsIsAFailure) {
    EXPECT_THROW(PosizionePanningCentrata(0, 0, 1e12, 15.0, 4000), VbError);
}

TEST(RicercaData, TheScrollStepIsFortyPixelsEachWay) {
    EXPECT_EQ(PassoScroll(0, 15.0), 600);
    EXPECT_EQ(PassoScroll(1, 15.0), -600);
    EXPECT_EQ(PassoScroll(0, 12.0), 480);
    EXPECT_EQ(PassoScroll(0, 26.6625), 1066);  // 1066.5: half to even
    EXPECT_THROW(PassoScroll(0, 1000.0), VbError);
}

TEST(RicercaData, OnlyTheReligionAndPhilosophyTimelineOpensAtMinus700) {
    for (std::int32_t sotto_tipo = 29; sotto_tipo <= 35; ++sotto_tipo) {
        EXPECT_EQ(AnnoInizialeTimeline(sotto_tipo), sotto_tipo == 32 ? -700 : -3000) << sotto_tipo;
    }
}

TEST(RicercaData, TheStartButtonRunsAlongThePanelsBottom) {
    // The panel's 1845 x 1095 twips at 15 twips a pixel, a button 315 twips high.
    EXPECT_EQ(LayoutPannelloSelezioni(1845, 1095, 315, 15, 15), (LayoutPulsanteAvvia{15, 765, 1815, 121}));
    // At 12 twips a pixel: 1821 \ 12 = 151.
    EXPECT_EQ(LayoutPannelloSelezioni(1845, 1095, 315, 12, 12), (LayoutPulsanteAvvia{12, 768, 1821, 151}));
}

}  // namespace
}  // namespace vek::test
