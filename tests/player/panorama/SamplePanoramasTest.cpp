// The sample edition's panoramas, as our reader and the engine see them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "SampleEdition.h"
#include "Tables.h"
#include "platform/player/panorama/PanoramaView.h"
#include "platform/player/panorama/QtvrPanorama.h"

namespace vek::player::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, in
// which a search for a storage code fails.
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
        ASSERT_TRUE(pano);
        EXPECT_EQ(pano->display_width, 400);
        EXPECT_EQ(pano->display_height, 300);
        EXPECT_EQ(pano->image.Width(), 960);
        EXPECT_EQ(pano->image.Height(), 320);
        // The reader returns the same upright 960 x 320 picture for both storage orders, so the
        // order shows only in the file's own bytes.
        EXPECT_NE(Bytes(folder / c.file).find(c.storage), std::string::npos);
        // Pixel 200,150 is the centre of the view. Pan 255 looks at column (360 - 255) * 960 / 360
        // = 280, the middle of the 80-pixel band from 240 that holds spot 2. Without hot spots the
        // answer is 0.
        EXPECT_EQ(PanoramaView(*pano).HotSpotAt(200, 150, 400, 300, {255, 0, 60}), c.hot_spots ? 2 : 0);
    }
}

TEST(SamplePanoramas, TheHumanBodyAtlasHasOnePanoramaPerItemOnDiscOneAndTheDvd) {
    const fs::path discs = sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages";
    // An id has meaning only within its panorama, so the two are kept as a pair.
    std::set<std::pair<int, int>> hot_spots;  // (panorama id, hot spot id)
    for (const auto& item : sample::HumanBodyItems()) {
        SCOPED_TRACE(item.panorama);
        for (const char* disc : {"CD1", "CD9"}) {
            const auto pano = ReadQtvrFile((discs / disc / "Dati" / "Atlanti" / "CorpoUmano" / item.panorama).string());
            ASSERT_TRUE(pano) << disc;
            // The reader's list holds one id for each pixel; the set reduces it to the ids that
            // occur.
            const std::set<std::uint8_t> found(pano->hot_spots.begin(), pano->hot_spots.end());
            std::set<std::uint8_t> expected(item.hot_spots.begin(), item.hot_spots.end());
            // Pixels outside the spots carry 0, so it must be found as well. The sets must be
            // equal: an extra id fails just as a missing one does.
            expected.insert(0);
            EXPECT_EQ(found, expected) << disc;
        }
        // These ids come from the table, but the loop above has compared them with the movies on
        // both discs.
        for (const std::uint8_t id : item.hot_spots) hot_spots.insert({item.panorama_id, id});
    }
    // Every hot spot that leads to another item is there, on the panorama of its table.
    const std::pair<int, int> kSwitching[] = {{3, 41}, {3, 42}, {3, 43}, {3, 44}, {3, 45}, {3, 46}, {4, 254},
                                              {7, 216}, {7, 227}, {7, 236}, {12, 1}, {12, 17}};
    for (const auto& pair : kSwitching) EXPECT_TRUE(hot_spots.count(pair)) << pair.first << "/" << pair.second;
    EXPECT_FALSE(fs::exists(discs / "CD5" / "Dati" / "Atlanti" / "CorpoUmano" / "ACOR.mdb"))
        << "the atlas lies on the discs its environment asks for";
}

}  // namespace
}  // namespace vek::player::test
