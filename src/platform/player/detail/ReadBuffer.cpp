// A read's buffer: small ones from the heap, large ones mapped on their own.
#include "platform/player/detail/ReadBuffer.h"

#include <sys/mman.h>

#include <new>

namespace vek::player::detail {

ReadBuffer::ReadBuffer(std::size_t size) : m_size(size) {
    if (size == 0) return;
    if (size < kMappedFrom) {
        m_data = new std::uint8_t[size];  // left as it is: each byte is written before it is read
        return;
    }
    // Anonymous pages cost nothing until written, and unmapping returns them at once.
    void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
    m_data = static_cast<std::uint8_t*>(at);
    m_mapped = true;
}

ReadBuffer::~ReadBuffer() {
    if (m_mapped) ::munmap(m_data, m_size);
    else delete[] m_data;
}

}  // namespace vek::player::detail
