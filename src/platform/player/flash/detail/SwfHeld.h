// Bytes that a movie holds outside its scripts' heap and that count against the same
// bound: a text field's lines, a drawing, a function's registers, a loaded movie. The
// holder keeps one of these and says what it holds now; the bytes are given back when
// it goes, even after the heap itself went.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace vek::player::detail {

class SwfHeld {
public:
    SwfHeld() = default;
    explicit SwfHeld(std::shared_ptr<std::size_t> account) : m_account(std::move(account)) {}
    ~SwfHeld() { Set(0); }
    SwfHeld(const SwfHeld&) = delete;
    SwfHeld& operator=(const SwfHeld&) = delete;
    SwfHeld(SwfHeld&& other) noexcept
        : m_account(std::move(other.m_account)), m_bytes(std::exchange(other.m_bytes, 0)) {}
    SwfHeld& operator=(SwfHeld&& other) noexcept {
        if (this != &other) {
            Set(0);
            m_account = std::move(other.m_account);
            m_bytes = std::exchange(other.m_bytes, 0);
        }
        return *this;
    }

    bool Bound() const { return m_account != nullptr; }
    std::size_t Bytes() const { return m_bytes; }
    // What the holder holds now (an unbound one counts nowhere).
    void Set(std::size_t bytes) {
        if (m_account) *m_account = *m_account - m_bytes + bytes;
        m_bytes = bytes;
    }

private:
    std::shared_ptr<std::size_t> m_account;
    std::size_t m_bytes = 0;
};

}  // namespace vek::player::detail
