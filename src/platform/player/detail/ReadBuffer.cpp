// A read's buffer: small ones from the heap, large ones mapped on their own.
#include "platform/player/detail/ReadBuffer.h"

#include <algorithm>
#include <new>

#include "platform/player/detail/MappedMemory.h"

namespace vek::player::detail {

// Left as it is: each byte is written before it is read.
ReadBuffer::ReadBuffer(std::size_t size, std::size_t most) : m_size(size), m_most(std::max(size, most)) {
    if (m_most > 0) m_data = static_cast<std::uint8_t*>(ReserveMemory(m_most, m_size));
}

ReadBuffer::~ReadBuffer() { GiveReservedMemory(m_data, m_most, m_size); }

void ReadBuffer::Grow(std::size_t size) {
    if (size <= m_size) return;
    if (size > m_most) throw std::bad_alloc();
    UseMoreMemory(m_data, m_most, m_size, size);
    m_size = size;
}

}  // namespace vek::player::detail
