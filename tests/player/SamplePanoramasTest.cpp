// The sample edition's panoramas, as our reader and the engine see them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "SampleEdition.h"
#include "platform/player/PanoramaView.h"
#include "platform/player/QtvrPanorama.h"

namespace vek::player::test {
namespace {

namespace fs = std::filesystem;

// Raw bytes, untranslated; a file that does not open gives an empty string, so a search in it
// finds nothing.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SamplePanoramas, OneWithHotSpotsOneStoredAsItIs) {
    const fs::path folder = sample::SharedSampleEdition(VEK_BINARY_DIR) / "Panorami";
    struct Case {
        const char* file;
        const char* storage;
        bool hot_spots;
    };
    for (const Case c : {Case{"CONPUNTI.MOV", "vcyl", true}, Case{"ORIZZONTALE.MOV", "hcyl", false}}) {
        SCOPED_TRACE(c.file);
        const auto pano = ReadQtvrFile((folder / c.file).string());
        // Guards the dereferences below; a failure here ends the whole test, so a later case does
        // not run.
        ASSERT_TRUE(pano);
        EXPECT_EQ(pano->display_width, 400);
        EXPECT_EQ(pano->display_height, 300);
        EXPECT_EQ(pano->image.Width(), 960);
        EXPECT_EQ(pano->image.Height(), 320);
        // Looks for the four letters anywhere in the raw file, not in a parsed field.
        EXPECT_NE(Bytes(folder / c.file).find(c.storage), std::string::npos);
        // (200, 150) is the middle of the 400 by 300 view: 2 is expected there with hot spots, 0
        // without.
        EXPECT_EQ(PanoramaView(*pano).HotSpotAt(200, 150, 400, 300, {255, 0, 60}), c.hot_spots ? 2 : 0);
    }
}

}  // namespace
}  // namespace vek::player::test
