// Finding the first byte of a kind in long text sixteen bytes at a time, through the
// compiler's vector extension, which GCC and Clang turn into the target's vector compares
// (SSE2 on x86-64).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vek::base {

using Bytes16 = unsigned char __attribute__((vector_size(16)));

// The first of the 16 lanes of a comparison's result that is set, or 16.
inline std::size_t FirstSetLane(const Bytes16& lanes) {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t low = 0, high = 0;
    std::memcpy(&low, &lanes, 8);
    std::memcpy(&high, reinterpret_cast<const char*>(&lanes) + 8, 8);
    if (low) return static_cast<std::size_t>(std::countr_zero(low)) / 8;
    if (high) return 8 + static_cast<std::size_t>(std::countr_zero(high)) / 8;
    return 16;
}

// Where the first byte from `pos` on for which `stop` holds lies, or the text's size.
// `stop` is written once for both a Bytes16 and an unsigned char, with comparisons joined
// by `|`, e.g. [](auto c) { return (c == '{') | (c == '}'); }.
template <class Stop>
std::size_t FirstStop(std::string_view s, std::size_t pos, Stop stop) {
    for (; pos + 16 <= s.size(); pos += 16) {
        Bytes16 v;
        std::memcpy(&v, s.data() + pos, 16);
        const auto hit = stop(v);
        const std::size_t k = FirstSetLane(reinterpret_cast<const Bytes16&>(hit));
        if (k < 16) return pos + k;
    }
    while (pos < s.size() && !stop(static_cast<unsigned char>(s[pos]))) ++pos;
    return pos;
}

}  // namespace vek::base
