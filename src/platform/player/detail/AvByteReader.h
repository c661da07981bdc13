// What a video file's bytes are read through: the file itself, or in tests a stand-in
// (one that is slow, say). FFmpeg reads through it, so no name is ever taken for a
// protocol or another resource. One thread at a time uses a reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vek::player::detail {

class ByteReader {
public:
    virtual ~ByteReader() = default;
    // Up to `size` bytes from the current place into `into`; 0 at the end, -1 on a failure.
    virtual long Read(std::uint8_t* into, std::size_t size) = 0;
    // Moves to `offset` bytes from the start; false when it cannot.
    virtual bool SeekTo(std::int64_t offset) = 0;
    // The size in bytes; -1 when unknown.
    virtual std::int64_t Size() const = 0;
};

// The ordinary file at `path`; null when it cannot be opened for reading.
std::unique_ptr<ByteReader> OpenFileReader(const std::string& path);

}  // namespace vek::player::detail
