// The panorama player's arithmetic: one side's ratio of the fit, and the viewing steps.
#include <gtest/gtest.h>

#include <climits>

#include "media/RegoleQtvr.h"

namespace vek {
namespace {

TEST(RegoleQtvr, RatioIsTheMeasurePlusTenOverTheMovieInTwips) {
    struct Case {
        double misura;
        int tpp, pixel;
        std::optional<float> atteso;
    };
    const Case cases[] = {
        {6000, 15, 2000, 0.2003f},   // the width of the worked example
        {4500, 15, 400, 0.7517f},    // its height: the larger, so the fit's scale
        {5990, 15, 400, 1.0f},       // exactly one
        {4500, 12, 400, 4510.0f / 4800},
        {0, 15, 100, 10.0f / 1500},  // a player of no size still gets the ten twips
        {6000, 15, 0, std::nullopt}, // no movie: no ratio
        {6000, 0, 400, std::nullopt},
        {6000, 15, -5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.misura << " " << c.tpp << " " << c.pixel);
        const auto r = RapportoQtvr(c.misura, c.tpp, c.pixel);
        ASSERT_EQ(r.has_value(), c.atteso.has_value());
        if (r) {
            EXPECT_NEAR(*r, *c.atteso, 5e-5);
        }
    }
}

TEST(RegoleQtvr, EachCodeStepsOneValueByTwo) {
    struct Case {
        std::int32_t codice;
        ValoreQtvr valore;
        float variazione;
    };
    const Case cases[] = {
        {0, ValoreQtvr::CampoVisivo, -2.0f},       // ZoomIn
        {1, ValoreQtvr::CampoVisivo, 2.0f},        // ZoomOut
        {2, ValoreQtvr::AngoloVerticale, 2.0f},    // Up
        {3, ValoreQtvr::AngoloVerticale, -2.0f},   // Down
        {4, ValoreQtvr::AngoloOrizzontale, 2.0f},  // Sinistra
        {5, ValoreQtvr::AngoloOrizzontale, -2.0f}, // Destra
        {6, ValoreQtvr::Nessuno, 0.0f},
        {7, ValoreQtvr::Nessuno, 0.0f},
        {-1, ValoreQtvr::Nessuno, 0.0f},
        {INT_MIN, ValoreQtvr::Nessuno, 0.0f},
        {INT_MAX, ValoreQtvr::Nessuno, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codice);
        const AzioneQtvr a = AzioneDaCodiceQtvr(c.codice);
        EXPECT_EQ(a.valore, c.valore);
        EXPECT_EQ(a.variazione, c.variazione);
    }
}

}  // namespace
}  // namespace vek
