// The panorama movies of each form the reader takes, written by the sample writer the
// first time a test of the process asks for one (the tiles' encoders are the ffmpeg
// tool's). The cylinder is 384 x 128 pixels, twelve colour bands of 30 degrees, column 0
// looking at pan 360, the movie's view 160 x 120; where there are hot spots, spots 1 to
// 3 sit in the bands centred on pan 315, 255 and 195. The cube's faces are 64 pixels.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Panorama.h"
#include "PanoramaFiles.h"
#include "support/TempDir.h"

namespace vek::player::test {

inline constexpr int kFormWidth = 384;
inline constexpr int kFormHeight = 128;
inline constexpr int kCubeSide = 64;

// Node 2 of the movie of two nodes: the cylinder's colours inverted, hot spot 9 in band 0.
inline sample::PanoramaPicture SecondNode() {
    auto p = sample::HotSpotPanorama(kFormWidth, kFormHeight, {9});
    for (int y = 0; y < p.image.Height(); ++y)
        for (int x = 0; x < p.image.Width(); ++x) {
            const gfx::Color c = p.image.GetPixel(x, y);
            p.image.SetPixel(x, y, gfx::Rgb(255 - gfx::RedOf(c), 255 - gfx::GreenOf(c), 255 - gfx::BlueOf(c)));
        }
    p.display_width = 160, p.display_height = 120;
    p.default_pan = 90;
    return p;
}

class PanoramaForms {
public:
    static PanoramaForms& Get() {
        static PanoramaForms forms;
        return forms;
    }

    // The cylinder as the tests write it, its tiles from `encoder` ("" for gfx's JPEG).
    static sample::PanoramaPicture Cylinder(bool hot_spots, bool horizontal, const std::string& encoder = "") {
        auto p = sample::SamplePanorama(kFormWidth, kFormHeight, hot_spots, horizontal);
        p.display_width = 160, p.display_height = 120;
        p.encoder = encoder;
        return p;
    }

    // The layout of a form's node, encoded once.
    const sample::QtvrLayout& Layout(const std::string& name) {
        auto it = m_layouts.find(name);
        if (it != m_layouts.end()) return it->second;
        static const std::map<std::string, std::function<sample::PanoramaPicture()>> kPictures = {
            {"jpeg", [] { return Cylinder(true, false); }},
            {"cinepak", [] { return Cylinder(false, false, "cinepak"); }},
            {"mjpeg", [] { return Cylinder(false, true, "mjpeg"); }},
            {"svq1", [] { return Cylinder(false, true, "svq1"); }},
            {"rpza", [] { return Cylinder(false, false, "rpza"); }},
            {"node2", [] { return SecondNode(); }},
            {"cube", [] {
                 auto c = sample::SampleCube(kCubeSide);
                 c.display_width = 160, c.display_height = 120;
                 return c;
             }},
        };
        return m_layouts.emplace(name, sample::LayoutPanorama(kPictures.at(name)(), m_dir / "work")).first->second;
    }

    std::filesystem::path Save(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        return SaveBytes(m_dir / name, bytes);
    }

private:
    vek::test::TempDir m_dir;
    std::map<std::string, sample::QtvrLayout> m_layouts;
};

}  // namespace vek::player::test
