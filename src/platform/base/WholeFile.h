// A file read whole in as few calls of the system as it allows: its size asked first, then
// read in calls as large as what is left until the end, so that a drive that answers each
// call slowly (a network share, a scratched disc) is asked as seldom as can be. Every part
// of the program that wants a file's whole content reads it here.
//
// The size the drive tells is taken as a hint only: a drive (or a sparse file) may tell
// gigabytes for a file of a megabyte, so the buffer is set aside from the hint only up to a
// bound and grows with what is really read; the read goes on to the end of the bytes, past
// a size told too small; and every read has a limit fit for the kind of file it is. Only
// regular files are read (RegularFile.h): a FIFO or a device in a file's place, which could
// hold the reader for ever, is refused at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vek {

enum class WholeFile {
    Read,       // every byte up to the end is in the buffer
    NotOpened,  // no such file, or it cannot be opened for reading
    TooLarge,   // more bytes than the caller allowed (errno: EFBIG)
    Failed,     // not a regular file (a folder, a FIFO, a device), a read that failed on
                // the way (a drive that gave up), or no memory for the bytes (errno: ENOMEM)
};

// Reads `path` whole into `into`, `max_bytes` at most: the caller's limit for the kind of
// file it reads. A file that grows or shrinks while it is read is read to the end it has
// then. `into` holds the bytes when the answer is Read, and nothing otherwise; the caller
// maps the answer to its own error, and errno then holds the system's reason. Any thread.
[[nodiscard]] WholeFile ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& into,
                                      std::size_t max_bytes);
[[nodiscard]] WholeFile ReadWholeFile(const std::filesystem::path& path, std::string& into, std::size_t max_bytes);

}  // namespace vek
