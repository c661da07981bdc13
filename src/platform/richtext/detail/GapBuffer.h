// A sequence with a gap at the place of the last edit: inserting or erasing there costs
// the size of the edit, and moving to another place costs the distance moved, so a pass
// that edits a document from its start to its end moves its tail once in all instead of
// once per edit. Reading an element costs one comparison; a contiguous view closes the
// gap (moves it to the end), which is why the view is for whole-document work only.
//
// The member names follow the standard containers this stands in for. Not thread-safe,
// even for reading: a view from a const object moves the gap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::richtext::detail {

template <class T>
class GapBuffer {
public:
    GapBuffer() = default;

    std::size_t size() const { return m_data.size() - (m_gap_end - m_gap_begin); }
    bool empty() const { return size() == 0; }
    std::size_t capacity() const { return m_data.capacity(); }

    const T& operator[](std::size_t i) const { return m_data[i < m_gap_begin ? i : i + (m_gap_end - m_gap_begin)]; }
    T& operator[](std::size_t i) { return m_data[i < m_gap_begin ? i : i + (m_gap_end - m_gap_begin)]; }

    // The whole sequence in one piece (the gap moves to the end).
    std::span<const T> View() const {
        MoveGap(size());
        return {m_data.data(), size()};
    }
    operator std::basic_string_view<T>() const requires std::is_same_v<T, char32_t> {  // NOLINT: implicit
        std::span<const T> v = View();
        return {v.data(), v.size()};
    }
    // A copy of [pos, pos + count), clamped, without moving the gap.
    std::basic_string<T> substr(std::size_t pos, std::size_t count) const requires std::is_same_v<T, char32_t> {
        pos = std::min(pos, size());
        count = std::min(count, size() - pos);
        std::basic_string<T> out;
        out.reserve(count);
        for (std::size_t i = pos; i < pos + count; ++i) out.push_back((*this)[i]);
        return out;
    }

    // The first position from `pos` on whose element satisfies `pred`, or size(). Reads
    // the two sides of the gap straight, and leaves the gap where it is.
    template <class Pred>
    std::size_t find_if_from(std::size_t pos, Pred pred) const {
        const std::size_t n = size();
        const std::size_t before = std::min(m_gap_begin, n);
        if (pos < before) {
            const std::size_t i = FindIn(m_data.data(), pos, before, pred);
            if (i < before) return i;
            pos = before;
        }
        return FindIn(m_data.data() + (m_gap_end - m_gap_begin), pos, n, pred);
    }

    void reserve(std::size_t n) {
        if (n > size()) Widen(n - size());
    }
    // Empties the sequence and keeps the storage for what comes next.
    void clear() {
        m_gap_begin = 0;
        m_gap_end = m_data.size();
    }

    void push_back(const T& item) {
        if (m_gap_begin != size() || m_gap_begin == m_gap_end) {
            MoveGap(size());
            Widen(1);
        }
        m_data[m_gap_begin++] = item;
    }
    template <class It>
    void append(It first, It last) {
        insert(size(), first, last);
    }
    void append(std::size_t count, const T& item) { insert(size(), count, item); }

    template <class It>
    void insert(std::size_t pos, It first, It last) {
        const auto count = static_cast<std::size_t>(std::distance(first, last));
        OpenAt(std::min(pos, size()), count);
        T* out = m_data.data() + m_gap_begin;
        if constexpr (std::contiguous_iterator<It> && !std::is_same_v<std::iter_value_t<It>, T>) {
            // Widening (text read as bytes): in blocks, as a plain copy would not be.
            const auto* in = std::to_address(first);
            InBlocks(count, [&](std::size_t i) { out[i] = static_cast<T>(in[i]); });
        } else {
            std::copy(first, last, out);
        }
        m_gap_begin += count;
    }
    void insert(std::size_t pos, std::basic_string_view<T> items) requires std::is_same_v<T, char32_t> {
        insert(pos, items.begin(), items.end());
    }
    void insert(std::size_t pos, std::size_t count, const T& item) {
        OpenAt(std::min(pos, size()), count);
        T* out = m_data.data() + m_gap_begin;
        const T value = item;
        InBlocks(count, [&](std::size_t i) { out[i] = value; });
        m_gap_begin += count;
    }
    void erase(std::size_t pos, std::size_t count) {
        if (pos >= size()) return;
        count = std::min(count, size() - pos);
        MoveGap(pos);
        m_gap_end += count;
    }

    friend bool operator==(const GapBuffer& a, const GapBuffer& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

private:
    // `step(i)` for every i below `count`, most of them in blocks of a fixed size, which
    // the compiler turns into vector stores (a loop of unknown length it leaves scalar).
    // Short counts are common (the text between two escapes), so the rest is done in
    // halving blocks too, leaving at most three single steps.
    template <class Step>
    static void InBlocks(std::size_t count, Step step) {
        constexpr std::size_t kBlock = 16;
        std::size_t i = 0;
        for (; i + kBlock <= count; i += kBlock)
            for (std::size_t k = 0; k < kBlock; ++k) step(i + k);
        if (i + 8 <= count) {
            for (std::size_t k = 0; k < 8; ++k) step(i + k);
            i += 8;
        }
        if (i + 4 <= count) {
            for (std::size_t k = 0; k < 4; ++k) step(i + k);
            i += 4;
        }
        for (; i < count; ++i) step(i);
    }

    // The first i in [from, to) with pred(data[i]), else `to`. Blocks of a fixed size are
    // tested whole first (vector compares for a simple test), so `pred` must have no side
    // effects: it may be asked about the same item twice.
    template <class Pred>
    static std::size_t FindIn(const T* data, std::size_t from, std::size_t to, Pred pred) {
        constexpr std::size_t kBlock = 16;
        std::size_t i = from;
        for (; i + kBlock <= to; i += kBlock) {
            unsigned any = 0;  // a bool here would keep the loop scalar
            for (std::size_t k = 0; k < kBlock; ++k) any |= pred(data[i + k]) ? 1u : 0u;
            if (any) break;
        }
        for (; i < to; ++i)
            if (pred(data[i])) return i;
        return to;
    }

    // The gap at `pos` with room for `count` more.
    void OpenAt(std::size_t pos, std::size_t count) {
        MoveGap(pos);
        if (m_gap_end - m_gap_begin < count) Widen(count);
    }

    // Makes the gap (where it is) at least `count` long, growing the storage by half its
    // size at least, so a run of appends costs amortised constant time per item.
    void Widen(std::size_t count) {
        const std::size_t gap = m_gap_end - m_gap_begin;
        if (gap >= count) return;
        const std::size_t length = size();
        const std::size_t new_gap = std::max(count, std::max<std::size_t>(64, length / 2));
        std::vector<T> grown;
        grown.reserve(length + new_gap);
        grown.insert(grown.end(), m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(m_gap_begin));
        grown.resize(m_gap_begin + new_gap);
        grown.insert(grown.end(), m_data.begin() + static_cast<std::ptrdiff_t>(m_gap_end), m_data.end());
        m_data = std::move(grown);
        m_gap_end = m_gap_begin + new_gap;
    }

    void MoveGap(std::size_t pos) const {
        auto data = m_data.begin();
        if (pos < m_gap_begin) {
            const std::size_t count = m_gap_begin - pos;
            std::move_backward(data + static_cast<std::ptrdiff_t>(pos), data + static_cast<std::ptrdiff_t>(m_gap_begin),
                               data + static_cast<std::ptrdiff_t>(m_gap_end));
            m_gap_begin = pos;
            m_gap_end -= count;
        } else if (pos > m_gap_begin) {
            const std::size_t count = pos - m_gap_begin;
            std::move(data + static_cast<std::ptrdiff_t>(m_gap_end), data + static_cast<std::ptrdiff_t>(m_gap_end + count),
                      data + static_cast<std::ptrdiff_t>(m_gap_begin));
            m_gap_begin += count;
            m_gap_end += count;
        }
    }

    // The gap is [m_gap_begin, m_gap_end) of m_data; a const view may move it.
    mutable std::vector<T> m_data;
    mutable std::size_t m_gap_begin = 0;
    mutable std::size_t m_gap_end = 0;
};

}  // namespace vek::richtext::detail
