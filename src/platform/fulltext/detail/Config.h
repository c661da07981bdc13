// The disc configuration files of the engine ("Vekcd<n>.cfg"): nine "KEY = value" lines
// in Windows-1252; the engine reads only the CAT line, the index file's Windows-form path.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vek::fulltext::detail {

// Larger files are not configuration files.
inline constexpr std::size_t kMaxConfigBytes = 64 * 1024;

// The CAT value as UTF-8; nullopt when there is no usable one (no CAT line, an empty
// value, a ".." component or a control character).
std::optional<std::string> CatPathOf(std::string_view content);

// Reads the file; nullopt when it is missing, unreadable, too large or has no usable CAT.
std::optional<std::string> ReadCatPath(const std::filesystem::path& file);

}  // namespace vek::fulltext::detail
