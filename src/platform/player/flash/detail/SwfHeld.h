// What a movie holds against its one memory bound, and a holder's share of it. The
// account sums the scripts' objects, what the movie holds outside them (a text field's
// lines, a drawing, a function's registers, a loaded movie) and what its loads take while
// they are made on their reading threads, so it is kept with atomic operations: any
// thread may add to it or take from it, and a growth that would pass a limit is refused
// whole. A holder keeps one share and says what it holds now; the bytes are given back
// when it goes, even after the heap itself went. One holder is used by one thread at a
// time.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

namespace vek::player::detail {

class SwfAccount {
public:
    std::size_t Used() const { return m_used.load(std::memory_order_relaxed); }
    void Add(std::size_t bytes) { m_used.fetch_add(bytes, std::memory_order_relaxed); }
    void Remove(std::size_t bytes) { m_used.fetch_sub(bytes, std::memory_order_relaxed); }
    // Adds `bytes` unless the sum would pass `limit`; false, and nothing added, then.
    bool TryAdd(std::size_t bytes, std::size_t limit) {
        std::size_t used = m_used.load(std::memory_order_relaxed);
        do {
            if (used > limit || bytes > limit - used) return false;
        } while (!m_used.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
        return true;
    }

private:
    std::atomic<std::size_t> m_used{0};
};

class SwfHeld {
public:
    SwfHeld() = default;
    explicit SwfHeld(std::shared_ptr<SwfAccount> account) : m_account(std::move(account)) {}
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
        if (m_account && bytes > m_bytes) m_account->Add(bytes - m_bytes);
        if (m_account && bytes < m_bytes) m_account->Remove(m_bytes - bytes);
        m_bytes = bytes;
    }
    // Holds `bytes` more unless the account would pass `limit` (an unbound holder
    // always may); false, and nothing more held, then.
    bool TryTake(std::size_t bytes, std::size_t limit) {
        if (m_account && !m_account->TryAdd(bytes, limit)) return false;
        m_bytes += bytes;
        return true;
    }

private:
    std::shared_ptr<SwfAccount> m_account;
    std::size_t m_bytes = 0;
};

}  // namespace vek::player::detail
