/*
 * Copies, moves and grows the one buffer behind the texts. New buffers are allocated uncleared,
 * and only the first m_size bytes are ever copied. A move leaves its source an empty pool that can
 * be added to again.
 */
#include "platform/grid/TextPool.h"

#include <algorithm>
#include <stdexcept>

namespace vek::grid {

namespace {

// Add answers 32-bit offsets, so the pool stops growing where they would no longer reach.
constexpr std::size_t kMaxPoolBytes = UINT32_MAX;

}  // namespace

TextPool::TextPool(const TextPool& other) { *this = other; }

TextPool& TextPool::operator=(const TextPool& other) {
    if (this == &other) return *this;
    // A buffer with enough room is kept and overwritten.
    if (m_room < other.m_size) {
        m_data = std::make_unique_for_overwrite<char[]>(other.m_size);
        m_room = other.m_size;
    }
    if (other.m_size > 0) std::memcpy(m_data.get(), other.m_data.get(), other.m_size);
    m_size = other.m_size;
    return *this;
}

TextPool::TextPool(TextPool&& other) noexcept
    : m_data(std::move(other.m_data)), m_size(other.m_size), m_room(other.m_room) {
    // The source's pointer is now null, so its room must read 0 to make its next Add allocate.
    other.m_size = 0;
    other.m_room = 0;
}

TextPool& TextPool::operator=(TextPool&& other) noexcept {
    if (this == &other) return *this;
    m_data = std::move(other.m_data);
    m_size = other.m_size;
    m_room = other.m_room;
    other.m_size = 0;
    other.m_room = 0;
    return *this;
}

void TextPool::Grow(std::size_t more) {
    // Subtracting from the cap, which m_size never passes, avoids a sum that could wrap.
    if (more > kMaxPoolBytes - m_size) throw std::length_error("cell texts past 4 GB");
    // With 100 bytes held, a room of 128 and 40 more: max(140, 256, 64) gives 256.
    const std::size_t room = std::min(std::max({m_size + more, m_room * 2, std::size_t{64}}), kMaxPoolBytes);
    auto data = std::make_unique_for_overwrite<char[]>(room);
    if (m_size > 0) std::memcpy(data.get(), m_data.get(), m_size);
    m_data = std::move(data);
    m_room = room;
}

}  // namespace vek::grid
