// What a drive scan and the case-insensitive resolution cost: the disc wait rescans
// without pause, and every file locator call resolves a path.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"

namespace {

namespace fs = std::filesystem;

// The registry file and mount table are written before the objects that take their paths are
// built. drives is declared after settings, so it is destroyed first, while the registry it was
// built from still exists.
struct Edition {
    Edition() {
        std::string pattern = (fs::temp_directory_path() / "vek-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        std::ofstream(root / "registry.ini") << "[Drives]\nC=Install,fixed\nD=CdImages/CD9,cdrom\n";
        std::ofstream(root / "mounts") << "/dev/sda1 / ext4 rw 0 0\n/dev/sr0 /media/cd iso9660 ro 0 0\n";
        fs::create_directories(root / "CdImages/CD9/Dati/Media/Immagini/102");
        // The names run from 1020.JPG to 1021999.JPG, so the 1021234.JPG looked up below is the
        // file made at i = 1234.
        for (int i = 0; i < 2000; ++i)
            std::ofstream(root / "CdImages/CD9/Dati/Media/Immagini/102" / ("102" + std::to_string(i) + ".JPG"));
        settings = std::make_unique<vek::registry::Registry>(root / "registry.ini");
        drives = std::make_unique<vek::system::DriveMap>(*settings, root / "mounts");
    }
    ~Edition() { fs::remove_all(root); }
    fs::path root;
    std::unique_ptr<vek::registry::Registry> settings;
    std::unique_ptr<vek::system::DriveMap> drives;
};

Edition& TheEdition() {
    // Built on the first call, which each benchmark makes before its loop, so creating the 2000
    // files is never timed.
    static Edition e;
    return e;
}

void BM_DriveScanCToZ(benchmark::State& state) {
    auto& drives = *TheEdition().drives;
    for (auto _ : state)
        for (char letter = 'C'; letter <= 'Z'; ++letter) benchmark::DoNotOptimize(drives.GetDriveType(letter));
}
BENCHMARK(BM_DriveScanCToZ);

void BM_ResolveExactCase(benchmark::State& state) {
    auto& drives = *TheEdition().drives;
    for (auto _ : state) benchmark::DoNotOptimize(drives.Resolve("D:\\Dati\\Media\\Immagini\\102\\1021234.JPG"));
}
BENCHMARK(BM_ResolveExactCase);

void BM_ResolveOtherCaseIn2000Files(benchmark::State& state) {
    auto& drives = *TheEdition().drives;
    // Every part but the digits-only 102 differs in case from the name on disk, and the last one
    // has to be found among 2000 entries.
    for (auto _ : state) benchmark::DoNotOptimize(drives.Resolve("d:\\DATI\\media\\IMMAGINI\\102\\1021234.jpg"));
}
BENCHMARK(BM_ResolveOtherCaseIn2000Files);

}  // namespace
