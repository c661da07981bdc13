// The early answers of the disc change and presence strings.
#include "startup/CambioCD.h"

#include "StartupFixture.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

class CambioCDTest : public test::StartupFixture {
protected:
    void TearDown() override {
        SetGestoreCambioCD({});
        StartupFixture::TearDown();
    }
};

TEST_F(CambioCDTest, NoChangeWhileTheDvdIsCurrentOrTheCurrentDiscIsWanted) {
    WriteSettings("C=Install,fixed\n", "");
    int chiamate = 0;
    SetGestoreCambioCD([&](const std::vector<std::int32_t>&, bool) { return ++chiamate, false; });
    gNumeroCDCorrente = 9;
    EXPECT_TRUE(CambioCDGlobale({3}, true));
    gNumeroCDCorrente = 3;
    EXPECT_TRUE(CambioCDGlobale({5, 3}, true));
    EXPECT_TRUE(CambioCDGlobale({50}, true));
    EXPECT_TRUE(CambioCdDaStringaCD("NNZNNNNNN"));
    EXPECT_EQ(chiamate, 0);
    EXPECT_FALSE(CambioCDGlobale({4}, true));
    EXPECT_EQ(chiamate, 1);
    EXPECT_EQ(gNumeroCDCorrente, 3);
}

TEST_F(CambioCDTest, WithoutTheWindowsADiscInADriveBecomesCurrent) {
    MakeDisc("CD4", 4);
    WriteSettings("C=Install,fixed\nD=CD4,cdrom\n", "");
    gNumeroCDCorrente = 3;
    EXPECT_FALSE(CambioCDGlobale({5}, true));
    EXPECT_EQ(gNumeroCDCorrente, 3);
    EXPECT_TRUE(CambioCDGlobale({5, 4}, true));
    EXPECT_EQ(gNumeroCDCorrente, 4);
}

TEST(PresenzaCD, DiscsNamedByAPresenceString) {
    gNumeroCDCorrente = 2;
    const struct {
        const char* presenza;
        std::vector<std::int32_t> cd;
    } casi[] = {
        {"NNNNNNNNN", {}},
        {"123456789", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"NN3NNNN89", {3, 8, 9}},
        {"NZNNNNNNN", {2}},      // "Z" at the current disc's place
        {"ZNNNNNNNN", {}},       // elsewhere it is nothing
        {"N3NNNNNNN", {}},       // a digit out of its place is nothing
    };
    for (const auto& c : casi) EXPECT_EQ(CDDaStringaPresenza(c.presenza), c.cd) << c.presenza;
}

}  // namespace
}  // namespace vek
