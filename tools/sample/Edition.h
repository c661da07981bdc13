// Builds the whole sample edition into a folder: the installation (program file,
// databases, shared bitmaps, settings with the drive table) with the nine discs under
// "CdImages". Nothing in it names an absolute path of this machine, so the folder can be
// moved or copied; two builds are byte-identical.
#pragma once

#include <filesystem>

namespace vek::sample {

// The settings file of the edition, in its root.
inline constexpr const char* kSettingsFileName = "registry.ini";

// `out` must not exist or be empty. Throws on failure (std::exception with a message).
void BuildEdition(const std::filesystem::path& out);

}  // namespace vek::sample
