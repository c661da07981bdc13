// Every text of a cell store, end to end in one buffer. Adding a text is a copy into room
// already there (the room grows by doubling), so a reader that adds one text per cell pays
// no more than the copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace vek::grid {

class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool& other);
    TextPool& operator=(const TextPool& other);
    TextPool(TextPool&& other) noexcept;
    TextPool& operator=(TextPool&& other) noexcept;
    ~TextPool() = default;

    // Adds a text at the end and answers where it starts; throws std::length_error once the
    // pool would pass 4 GB.
    std::uint32_t Add(std::string_view text) {
        const std::size_t at = m_size;
        if (text.size() > m_room - at) [[unlikely]] Grow(text.size());
        if (!text.empty()) std::memcpy(m_data.get() + at, text.data(), text.size());
        m_size = at + text.size();
        return static_cast<std::uint32_t>(at);
    }

    std::string_view View() const { return {m_data.get(), m_size}; }
    std::size_t size() const { return m_size; }
    void clear() { m_size = 0; }

private:
    void Grow(std::size_t more);

    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_room = 0;
};

}  // namespace vek::grid
