// The disc configuration files of the engine ("Vekcd<n>.cfg"): nine "KEY = value" lines
// in Windows-1252; the engine reads only the CAT line, the index file's Windows-form path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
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

// Every query looks its disc's configuration up: each file is read again only when its
// path, size, modification time or inode has changed since it was last read.
class ConfigCache {
public:
    // False when there is no such file; else true, with the CAT path, or nothing where the
    // file has no usable one.
    bool CatPath(const std::filesystem::path& file, std::optional<std::string>& cat);

private:
    struct Seen {
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t mtime_sec = 0;
        std::int64_t mtime_nsec = 0;
        std::optional<std::string> cat;
    };
    std::map<std::filesystem::path, Seen> m_seen;
};

}  // namespace vek::fulltext::detail
