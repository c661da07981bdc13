// The panoramas the panorama tests read: written once per test process by the sample
// writer into a private folder. The cylinder is 720 x 240 pixels, twelve colour bands of
// 30 degrees; column 0 looks at pan 360. Hot spots 1, 2 and 3 sit in the middle of the
// bands centred on pan 315, 255 and 195, between the heights of a quarter and three
// quarters of the cylinder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Panorama.h"
#include "support/TempDir.h"

namespace vek::player::test {

// Writes `bytes` as the file `p`.
inline std::filesystem::path SaveBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    return p;
}

struct PanoramaFiles {
    vek::test::TempDir dir;
    std::filesystem::path with_hot_spots;  // stored turned, with hot spots
    std::filesystem::path horizontal;       // stored as it is, no hot spots
    sample::QtvrLayout layout;              // of with_hot_spots, for damaged copies

    static const PanoramaFiles& Get() {
        static const PanoramaFiles files;
        return files;
    }

    // Writes `layout` (usually a damaged copy of `layout`) as a file of its own.
    std::filesystem::path Write(const std::string& name, const sample::QtvrLayout& l) const {
        return Save(name, sample::WriteQtvr(l));
    }
    std::filesystem::path Save(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        return SaveBytes(dir / name, bytes);
    }

private:
    PanoramaFiles() {
        auto panorama = sample::SamplePanorama(720, 240, true, false);
        panorama.tiles = 6;
        layout = sample::LayoutPanorama(panorama, dir / "work");
        with_hot_spots = Write("hot.mov", layout);
        auto flat = sample::SamplePanorama(720, 240, false, true);
        flat.tiles = 4;
        horizontal = Write("flat.mov", sample::LayoutPanorama(flat, dir / "work"));
    }
};

// The band colour the sample cylinder has at pan `degrees` (not on a band's edge).
inline int BandAt(double degrees) {
    const double column_fraction = (360.0 - degrees) / 360.0;
    return static_cast<int>(column_fraction * 12);
}

}  // namespace vek::player::test
