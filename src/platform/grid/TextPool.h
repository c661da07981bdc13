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
        Copy(m_data.get() + at, text.data(), text.size());
        m_size = at + text.size();
        return static_cast<std::uint32_t>(at);
    }

    std::string_view View() const { return {m_data.get(), m_size}; }
    std::size_t size() const { return m_size; }
    void clear() { m_size = 0; }

private:
    // Texts of a cell are mostly short: up to 16 bytes go as two fixed-size copies that
    // may overlap, with no call.
    static void Copy(char* to, const char* from, std::size_t n) {
        if (n >= 8) {
            if (n > 16) {
                std::memcpy(to, from, n);
                return;
            }
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }

    void Grow(std::size_t more);

    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_room = 0;
};

}  // namespace vek::grid
