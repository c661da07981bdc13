// The bytes a medium's file is read into. The room for them is set aside at once, so that
// bytes never move while other threads look at those already read, but memory is taken
// only as bytes arrive: nothing is filled in advance, and a read given up on a stalled
// drive holds only what it read. The room may grow in place, up to a most set at the
// start, for a file that holds more than the drive told. A large buffer is mapped on its
// own (MappedMemory.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vek::player::detail {

class ReadBuffer {
public:
    // Sets `size` bytes aside (none filled), with room to grow in place to `most`;
    // raises std::bad_alloc when it cannot.
    explicit ReadBuffer(std::size_t size) : ReadBuffer(size, size) {}
    ReadBuffer(std::size_t size, std::size_t most);
    ~ReadBuffer();
    ReadBuffer(const ReadBuffer&) = delete;
    ReadBuffer& operator=(const ReadBuffer&) = delete;

    // The bytes; only those written may be read.
    std::uint8_t* Data() { return m_data; }
    const std::uint8_t* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    // Makes the buffer `size` bytes long (at most the most set at the start), the bytes
    // there staying where they are; raises std::bad_alloc when it cannot.
    void Grow(std::size_t size);

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_most = 0;
};

}  // namespace vek::player::detail
