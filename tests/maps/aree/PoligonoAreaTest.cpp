// The vertex text of the map areas and the point test on their outlines.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "maps/PoligonoArea.h"
#include "platform/gfx/Gfx.h"

namespace vek {
namespace {

TEST(VerticiTest, TextsReadIntoTwipsWithHalvesToEven) {
    const struct {
        const char* testo;
        std::vector<std::int32_t> x, y;
    } casi[] = {
        {"10,20,30,40", {150, 450}, {300, 600}},
        // 22.5 -> 22, 37.5 -> 38, 7.5 -> 8, 52.5 -> 52, -22.5 -> -22
        {"1.5,2.5,0.5,3.5,-1.5,0", {22, 8, -22}, {38, 52, 0}},
        // Blanks anywhere, the leading number only, no number counts 0, decimal only.
        {" 1 2 ,3\t,12abc,\n4", {180, 180}, {45, 60}},
        {"abc,5,&H10,1", {0, 0}, {75, 15}},
        {"1e1,2,+3,-4", {150, 45}, {30, -60}},
        {",", {0}, {0}},
    };
    for (const auto& c : casi) {
        const LetturaVertici l = LeggiVertici(c.testo, 15, 15);
        EXPECT_EQ(l.errore, ErroreVertici::Nessuno) << c.testo;
        EXPECT_EQ(l.vertici.X, c.x) << c.testo;
        EXPECT_EQ(l.vertici.Y, c.y) << c.testo;
    }
}

TEST(VerticiTest, UnreadableTextsAreErrors) {
    std::string troppi;
    for (int i = 0; i < 16384; ++i) troppi += (i ? "," : "") + std::string("1,1");
    const struct {
        std::string testo;
        ErroreVertici errore;
    } casi[] = {
        {"", ErroreVertici::NessunNumero},
        {"1", ErroreVertici::ConteggioDispari},
        {"1,2,3", ErroreVertici::ConteggioDispari},
        {"abc", ErroreVertici::ConteggioDispari},
        {"200000000,0", ErroreVertici::FuoriIntervallo},  // 3e9 twips
        {"0,-200000000", ErroreVertici::FuoriIntervallo},
        {"1e400,0", ErroreVertici::FuoriIntervallo},
        {troppi, ErroreVertici::TroppiVertici},
    };
    for (const auto& c : casi) {
        const LetturaVertici l = LeggiVertici(c.testo, 15, 15);
        EXPECT_EQ(l.errore, c.errore) << c.testo.substr(0, 20);
        EXPECT_TRUE(l.vertici.X.empty()) << c.testo.substr(0, 20);
    }
}

TEST(PoligonoTest, RectangleEdgesFollowTheRegionRule) {
    const VerticiArea r{{100, 200, 200, 100}, {50, 50, 150, 150}};
    const struct {
        std::int32_t x, y;
        bool dentro;
    } casi[] = {
        {100, 50, true},    // top-left corner
        {150, 50, true},    // top edge
        {100, 100, true},   // left edge
        {199, 149, true},   // last pixel inside
        {200, 100, false},  // right edge
        {150, 150, false},  // bottom edge
        {99, 100, false},
        {150, 49, false},
    };
    for (const auto& c : casi) EXPECT_EQ(PoligonoContiene(r, c.x, c.y), c.dentro) << c.x << "," << c.y;
}

TEST(PoligonoTest, FewerThanThreeVerticesEncloseNothing) {
    EXPECT_FALSE(PoligonoContiene({{}, {}}, 0, 0));
    EXPECT_FALSE(PoligonoContiene({{10}, {10}}, 10, 10));
    EXPECT_FALSE(PoligonoContiene({{0, 100}, {0, 100}}, 50, 50));
}

TEST(PoligonoTest, SelfCrossingOutlineLeavesTwiceEnclosedPartsOut) {
    // A five-pointed star drawn in one stroke: its centre is enclosed twice.
    const VerticiArea stella{{500, 800, 50, 950, 200}, {0, 950, 350, 350, 950}};
    EXPECT_FALSE(PoligonoContiene(stella, 500, 500));
    EXPECT_TRUE(PoligonoContiene(stella, 500, 100));
    // A bow tie: both wings inside, outside above and below the crossing.
    const VerticiArea farfalla{{0, 100, 100, 0}, {0, 100, 0, 100}};
    EXPECT_TRUE(PoligonoContiene(farfalla, 10, 50));
    EXPECT_TRUE(PoligonoContiene(farfalla, 90, 50));
    EXPECT_FALSE(PoligonoContiene(farfalla, 50, 10));
}

// The test must answer as a region built on the same outline, point for point.
TEST(PoligonoTest, AnswersAsThePolygonRegionOnRandomOutlines) {
    std::mt19937 rnd(2002);
    for (int prova = 0; prova < 60; ++prova) {
        const int n = 3 + static_cast<int>(rnd() % 9);
        VerticiArea v;
        std::vector<gfx::Point> punti;
        const int scala = prova % 3 == 0 ? 15 : 1;  // twips multiples and bare pixels
        for (int k = 0; k < n; ++k) {
            const int x = static_cast<int>(rnd() % 60) * scala, y = static_cast<int>(rnd() % 60) * scala;
            v.X.push_back(x);
            v.Y.push_back(y);
            punti.push_back({x, y});
        }
        const gfx::Region regione = gfx::Region::FromPolygon(punti, gfx::FillMode::Alternate);
        for (int y = -2; y < 62 * scala; y += scala == 15 ? 7 : 1) {
            for (int x = -2; x < 62 * scala; x += scala == 15 ? 7 : 1) {
                ASSERT_EQ(PoligonoContiene(v, x, y), regione.Contains({x, y}))
                    << "outline " << prova << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace vek
