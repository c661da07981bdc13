// Which disc folders of the sample edition hold the prize-draw pictures and the credits
// backgrounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sample/SampleEdition.h"

namespace fs = std::filesystem;

namespace {

fs::path DiscRoot(int disc) {
    return vek::sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages" / ("CD" + std::to_string(disc));
}

// The discs, 1 to 9, holding `relative`, as a string of their digits.
std::string DiscsHolding(const std::string& relative) {
    std::string discs;
    for (int n = 1; n <= 9; ++n) {
        if (fs::is_regular_file(DiscRoot(n) / relative)) discs += std::to_string(n);
    }
    return discs;
}

TEST(SampleDiscFiles, PrizeDrawPicturesOnCd2AndCd3Only) {
    // Disc 2 tells its user they did not win, disc 3 holds both pictures (the winning one
    // counts); no other disc, and above all not the DVD every start uses, has either.
    EXPECT_EQ(DiscsHolding("NonHaiVinto.jpg"), "23");
    EXPECT_EQ(DiscsHolding("HaiVinto.jpg"), "3");
}

TEST(SampleDiscFiles, CreditsBackgroundsOnTheDvdOnly) {
    for (const char* code : {"11983", "12052", "12986", "13859", "14252", "16894", "22965"}) {
        const std::string picture = "Dati/Media/Immagini/" + std::string(code).substr(0, 3) + "/" + code + ".jpg";
        EXPECT_EQ(DiscsHolding(picture), "9") << code;
    }
}

}  // namespace
