// Our QTVR reader and the perspective view on the sample writer's panoramas: both
// storage orders, the angles' ranges, hot spots at known angles, and damaged movies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "CpuTime.h"
#include "PanoramaFiles.h"
#include "platform/player/panorama/PanoramaView.h"
#include "platform/player/panorama/QtvrPanorama.h"

namespace vek::player::test {
namespace {

bool Near(gfx::Color a, gfx::Color b, int tolerance = 40) {
    return std::abs(gfx::RedOf(a) - gfx::RedOf(b)) <= tolerance && std::abs(gfx::GreenOf(a) - gfx::GreenOf(b)) <= tolerance &&
           std::abs(gfx::BlueOf(a) - gfx::BlueOf(b)) <= tolerance;
}

TEST(QtvrReader, BothStorageOrdersGiveTheWrittenCylinder) {
    const auto& files = PanoramaFiles::Get();
    const auto expected = sample::SamplePanorama(720, 240, false, false).image;
    for (const auto& path : {files.with_hot_spots, files.horizontal}) {
        SCOPED_TRACE(path.filename().string());
        const auto pano = ReadQtvrFile(path.string());
        ASSERT_TRUE(pano);
        EXPECT_EQ(pano->display_width, 320);
        EXPECT_EQ(pano->display_height, 240);
        ASSERT_EQ(pano->image.Width(), 720);
        ASSERT_EQ(pano->image.Height(), 240);
        EXPECT_FLOAT_EQ(pano->min_tilt, -30);
        EXPECT_FLOAT_EQ(pano->max_fov, 90);
        // The middle of every band, high and low: the corners would show a turned or
        // mirrored picture.
        for (int band = 0; band < 12; ++band)
            for (int y : {20, 100, 220}) {
                const int x = band * 60 + 30;
                EXPECT_TRUE(Near(pano->image.GetPixel(x, y), expected.GetPixel(x, y))) << "band " << band << " y " << y;
            }
    }
    EXPECT_EQ(ReadQtvrFile(files.horizontal.string())->hot_spots.size(), 0u);
}

TEST(QtvrReader, HotSpotIdsAtKnownAngles) {
    const auto pano = ReadQtvrFile(PanoramaFiles::Get().with_hot_spots.string());
    ASSERT_TRUE(pano);
    ASSERT_EQ(pano->hot_spots.size(), 720u * 240u);
    const PanoramaView view(*pano);
    struct Case {
        double pan, tilt;
        int id;
    };
    const Case cases[] = {
        {315, 0, 1}, {255, 0, 2}, {195, 0, 3},  // the three spots, straight ahead
        {345, 0, 0}, {285, 0, 0}, {15, 0, 0},   // the bands between them
        {315, 25, 0}, {315, -25, 0},            // above and below spot 1
        {255, 10, 2}, {195, -10, 3},            // within the spots' heights
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.HotSpotAt(160, 120, 320, 240, {c.pan, c.tilt, 60}), c.id) << c.pan << " " << c.tilt;
    // Off the centre of a wide view looking between spots 1 and 2, each 30 degrees away.
    const double f = 120 / std::tan(30 * 3.14159265358979 / 180);
    const int off = static_cast<int>(std::lround(f * std::tan(30 * 3.14159265358979 / 180)));
    EXPECT_EQ(view.HotSpotAt(320 - off, 120, 640, 240, {285, 0, 60}), 1);
    EXPECT_EQ(view.HotSpotAt(320, 120, 640, 240, {285, 0, 60}), 0);
    EXPECT_EQ(view.HotSpotAt(320 + off, 120, 640, 240, {285, 0, 60}), 2);
}

TEST(QtvrReader, ViewCentreLooksAtThePanColumn) {
    const auto pano = ReadQtvrFile(PanoramaFiles::Get().horizontal.string());
    ASSERT_TRUE(pano);
    const PanoramaView view(*pano);
    for (double pan : {0.0, 90.0, 180.0, 359.0}) {
        const auto at = view.Look(160, 120, 320, 240, {pan, 0, 60});
        ASSERT_TRUE(at) << pan;
        const int column = static_cast<int>(std::lround((360 - pan) * 2)) % 720;
        EXPECT_LE(std::abs(at->x - column), 1) << pan;
        EXPECT_LE(std::abs(at->y - 120), 1) << pan;
    }
    // Rows follow the tangent of the height: 20 degrees up of -30 to 30 over 240 rows.
    EXPECT_NEAR(view.Look(160, 120, 320, 240, {0, 20, 60})->y, 44, 1);
    // Beyond the cylinder there is nothing.
    EXPECT_FALSE(view.Look(160, 0, 320, 240, {0, 30, 60}));
}

TEST(QtvrReader, AnglesKeptWithinTheRanges) {
    const auto pano = ReadQtvrFile(PanoramaFiles::Get().horizontal.string());
    ASSERT_TRUE(pano);
    struct Case {
        PanoramaAngles in, out;
    };
    // A 4:3 view of a cylinder covering 30 degrees up and down: the view's top and bottom
    // edges stay within it.
    const Case cases[] = {
        {{370, 0, 30}, {10, 0, 30}},      // pan wraps past the full circle
        {{-2, 0, 30}, {358, 0, 30}},      // and below it
        {{720, 0, 30}, {0, 0, 30}},       // whole turns
        {{360, 0, 30}, {0, 0, 30}},       // the end is the start
        {{90, 50, 30}, {90, 15, 30}},     // the view's top edge at the top
        {{90, -45, 30}, {90, -15, 30}},
        {{90, 0, -18}, {90, 0, 10}},      // field of view within the movie's range
        {{90, 20, 120}, {90, 0, 60}},     // and no more than the cylinder's height
        {{NAN, NAN, NAN}, {180, 0, 60}},  // the defaults
    };
    for (const auto& c : cases) {
        const auto a = KeepInRange(*pano, c.in, 4.0 / 3);
        EXPECT_NEAR(a.pan, c.out.pan, 1e-3) << c.in.pan;
        EXPECT_NEAR(a.tilt, c.out.tilt, 1e-3) << c.in.tilt;
        EXPECT_NEAR(a.fov, c.out.fov, 1e-3) << c.in.fov;
    }
    // A partial cylinder: the view's sides stay within its ends, 19.66 degrees from the
    // centre for a 4:3 view 30 degrees high.
    auto partial = *pano;
    partial.min_pan = 100;
    partial.max_pan = 200;
    EXPECT_NEAR(KeepInRange(partial, {250, 0, 30}, 4.0 / 3).pan, 200 - 19.66, 0.01);
    EXPECT_NEAR(KeepInRange(partial, {50, 0, 30}, 4.0 / 3).pan, 100 + 19.66, 0.01);
}

TEST(QtvrReader, WriterRerunsAreByteIdentical) {
    vek::test::TempDir a, b;
    auto panorama = sample::SamplePanorama(240, 80, true, false);
    panorama.tiles = 3;
    EXPECT_EQ(sample::WriteQtvr(sample::LayoutPanorama(panorama, a.Path())),
              sample::WriteQtvr(sample::LayoutPanorama(panorama, b.Path())));
}

// Damaged movies: none is read, none crashes or takes long.
TEST(QtvrReader, DamagedMoviesAreRefusedQuickly) {
    const auto& files = PanoramaFiles::Get();
    using Damage = void (*)(sample::QtvrLayout&);
    struct Case {
        const char* name;
        Damage damage;
    };
    const Case cases[] = {
        {"no tile columns", [](sample::QtvrLayout& l) { l.image_cols = 0; }},
        {"more tiles than samples", [](sample::QtvrLayout& l) { l.image_rows = 7; }},
        {"a huge tile grid", [](sample::QtvrLayout& l) { l.image_cols = 4096, l.image_rows = 4096; }},
        {"tile counts whose product passes 32 bits", [](sample::QtvrLayout& l) { l.image_cols = 64254, l.image_rows = 65532; }},
        {"tiles that do not divide", [](sample::QtvrLayout& l) { l.image_height = 721; }},
        {"a huge picture", [](sample::QtvrLayout& l) { l.image_width = 240 * 100, l.image_height = 720 * 100; }},
        {"picture sizes past 32 bits", [](sample::QtvrLayout& l) { l.image_width = 0xFFFFFFF0u; }},
        {"tiles of the wrong size", [](sample::QtvrLayout& l) { l.image_width = 120, l.image_height = 360; }},
        {"pan range reversed", [](sample::QtvrLayout& l) { l.ranges[0] = 360, l.ranges[1] = 0; }},
        {"tilt past the pole", [](sample::QtvrLayout& l) { l.ranges[3] = 120; }},
        {"tilt up to the pole", [](sample::QtvrLayout& l) { l.ranges[3] = 90; }},
        {"a pan range of nothing", [](sample::QtvrLayout& l) { l.ranges[0] = 0, l.ranges[1] = 1e-30f; }},
        {"a field of view less than none", [](sample::QtvrLayout& l) { l.ranges[4] = -5; }},
        {"a field of view wider than the largest", [](sample::QtvrLayout& l) { l.ranges[4] = 95; }},
        {"field of view not a number", [](sample::QtvrLayout& l) { l.ranges[5] = NAN; }},
        {"a cube whose faces are not square", [](sample::QtvrLayout& l) { l.type = "cube"; }},
        {"a panorama of an unknown type", [](sample::QtvrLayout& l) { l.type = "cone"; }},
        {"no such image track", [](sample::QtvrLayout& l) { l.image_ref = 5; }},
        {"no display size", [](sample::QtvrLayout& l) { l.display_width = 0; }},
        {"a huge display", [](sample::QtvrLayout& l) { l.display_width = 60000; }},
        {"an unknown codec", [](sample::QtvrLayout& l) { l.image.codec = "xxxx"; }},
        {"garbage tiles", [](sample::QtvrLayout& l) {
             for (auto& s : l.image.samples) std::fill(s.begin() + 2, s.end(), 0x5A);
         }},
        {"empty tiles", [](sample::QtvrLayout& l) { l.image.samples.assign(l.image.samples.size(), {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = files.layout;
        c.damage(layout);
        const double t0 = vek::test::ThreadCpuSeconds();
        EXPECT_FALSE(ReadQtvrFile(files.Write("bad.mov", layout).string()));
        EXPECT_LT(vek::test::ThreadCpuSeconds() - t0, 2.0) << "CPU seconds";
    }
    const auto bytes = sample::WriteQtvr(files.layout);
    std::vector<std::vector<std::uint8_t>> raw = {{}, {0, 0, 0, 8, 'm', 'o', 'o', 'v'}};
    for (std::size_t cut : {std::size_t{16}, bytes.size() / 2, bytes.size() - 40, bytes.size() - 1})
        raw.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    std::mt19937 random(7);
    std::vector<std::uint8_t> garbage(8192);
    for (auto& b : garbage) b = static_cast<std::uint8_t>(random());
    raw.push_back(garbage);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double t0 = vek::test::ThreadCpuSeconds();
        EXPECT_FALSE(ReadQtvr(raw[i])) << i;
        EXPECT_LT(vek::test::ThreadCpuSeconds() - t0, 2.0) << "CPU seconds";
    }
    EXPECT_FALSE(ReadQtvrFile((files.dir / "missing.mov").string()));
}

TEST(QtvrReader, DamagedHotSpotsLeaveThePictureWithoutHotSpots) {
    auto layout = PanoramaFiles::Get().layout;
    layout.hot_cols = 0;
    const auto pano = ReadQtvrFile(PanoramaFiles::Get().Write("nohot.mov", layout).string());
    ASSERT_TRUE(pano);
    EXPECT_TRUE(pano->hot_spots.empty());
    EXPECT_EQ(PanoramaView(*pano).HotSpotAt(160, 120, 320, 240, {315, 0, 60}), 0);
}

}  // namespace
}  // namespace vek::player::test
