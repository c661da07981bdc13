// For tests: the sample edition built once per build of the generator, and private copies
// of it. The shared edition lies in ${VEK_BINARY_DIR}/sample-edition; it is (re)built by
// the sample-content program when that program is newer than the edition, under a lock
// file so that test processes running in parallel build it once. A private copy holds the
// installation folder and its settings file; its "CdImages" discs are symbolic links to
// the shared, read-only discs.
#pragma once

#include <filesystem>

namespace vek::sample {

struct SampleCopy {
    std::filesystem::path root;      // the installation folder ("BaseDir" C:\ maps here)
    std::filesystem::path settings;  // root / "registry.ini": point VEK2002_REGISTRY at it
};

// The shared edition, built when missing or older than the generator. `binary_dir` is the
// build folder (VEK_BINARY_DIR). Throws std::runtime_error when it cannot be built.
std::filesystem::path SharedSampleEdition(const std::filesystem::path& binary_dir);

// A private copy of the shared edition in `folder` (created; must not hold an edition).
SampleCopy CopySampleEdition(const std::filesystem::path& binary_dir, const std::filesystem::path& folder);

}  // namespace vek::sample
