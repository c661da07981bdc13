// A read's buffer: small ones from the heap, large ones mapped on their own.
#include "platform/player/detail/ReadBuffer.h"

#include "platform/player/detail/MappedMemory.h"

namespace vek::player::detail {

// Left as it is: each byte is written before it is read.
ReadBuffer::ReadBuffer(std::size_t size) : m_size(size) {
    if (size > 0) m_data = static_cast<std::uint8_t*>(TakeMemory(size));
}

ReadBuffer::~ReadBuffer() { GiveMemory(m_data, m_size); }

}  // namespace vek::player::detail
