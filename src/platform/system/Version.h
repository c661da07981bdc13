// Version resources: the file version of a Windows program file (its VERSIONINFO, what
// GetFileVersionInfo/VerQueryValue "\" answer) and the version compiled into this
// program. The one reader for everything that compares versions.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace vek::system {

// Four 16-bit parts; compared as numbers, part by part (1.0.0.1000 > 1.0.0.999).
struct FileVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t build = 0;
    std::uint16_t revision = 0;

    auto operator<=>(const FileVersion&) const = default;
    // "1.0.0.28"
    std::string ToString() const;
};

struct VersionInfo {
    FileVersion file;
    FileVersion product;
    // The strings of the first string table (FileVersion, ProductName, ...), UTF-8.
    std::map<std::string, std::string> strings;
};

// The version resource of a PE32 or PE32+ file in memory; nullopt when the bytes are
// not such a file or hold no valid version resource. Never reads outside `bytes`.
std::optional<VersionInfo> ParseVersionInfo(std::span<const std::uint8_t> bytes);

// The same for a file on disc (a Linux path); nullopt also when it cannot be read.
std::optional<VersionInfo> ReadVersionInfo(const std::filesystem::path& file);
// Shorthand for ReadVersionInfo(file)->file.
std::optional<FileVersion> ReadFileVersion(const std::filesystem::path& file);

// The version this program was built as (the installation's "Vek2002.exe" carries it).
FileVersion ProgramVersion();

}  // namespace vek::system
