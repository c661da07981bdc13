// A file opened for reading the one safe way: without waiting, and kept only when it is a
// regular file. Opening a FIFO nobody writes to waits for a writer for ever, and a device
// may hold the reader as long; a folder holds no bytes. Every file the program reads from a
// disc or from the reader's folders is opened here, whatever reads it then: the program's
// own calls through the descriptor, or a library that opens by name, handed the path of
// this very descriptor (ProcPath), so that nothing swapped in at the name since it was
// looked at is what the library opens.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vek {

class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Opens `path` for reading. False when it cannot be opened (errno tells why, as the
    // system's open does) or is not a regular file (errno: EISDIR for a folder, EINVAL for a
    // FIFO, a device or a socket); nothing is held then.
    [[nodiscard]] bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // The size the drive told when the file was opened: a hint only, never where a read
    // stops (a drive may tell too much, too little, or nothing).
    std::uint64_t ToldSize() const { return m_told; }
    // A name that opens this file as it is held now, for a library that takes names only.
    std::string ProcPath() const;

    // `length` bytes from `offset` into `into`, read in as few calls as the system allows,
    // the buffer growing with what arrives (a length read from damaged data costs no more
    // than the file holds). False, with `into` empty, when the file ends before them or a
    // read fails.
    [[nodiscard]] bool ReadAt(std::uint64_t offset, std::size_t length, std::string& into) const;

    // Closes the file, keeping errno.
    void Close();
    // Hands the descriptor over to the caller, who closes it; nothing is held then.
    [[nodiscard]] int Release();

private:
    int m_fd = -1;
    std::uint64_t m_told = 0;
};

// Whether an errno value is RegularFile's refusal of what is not a regular file.
inline bool NotARegularFile(int error) { return error == EISDIR || error == EINVAL; }

}  // namespace vek
