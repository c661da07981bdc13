// A file read whole in as few calls of the system as it allows: its size asked first, then
// read in calls as large as what is left until the end, so that a drive that answers each
// call slowly (a network share, a scratched disc) is asked as seldom as can be. Every part
// of the program that wants a file's whole content reads it here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace vek {

enum class WholeFile {
    Read,       // every byte up to the end is in the buffer
    NotOpened,  // no such file, or it cannot be opened for reading
    TooLarge,   // more bytes than the caller allowed
    Failed,     // a read failed on the way (a directory, a drive that gave up)
};

inline constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

// Reads `path` whole into `into`, `max_bytes` at most. A file that grows or shrinks while
// it is read is read to the end it has then. `into` holds the bytes when the answer is
// Read, and nothing otherwise; the caller maps the answer to its own error, and errno then
// holds the system's reason for NotOpened and Failed. Any thread.
[[nodiscard]] WholeFile ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& into,
                        std::size_t max_bytes = kAnySize);
[[nodiscard]] WholeFile ReadWholeFile(const std::filesystem::path& path, std::string& into, std::size_t max_bytes = kAnySize);

}  // namespace vek
