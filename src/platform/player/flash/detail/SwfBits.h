// A bounds-checked reader of SWF's little-endian bytes and bit fields. Reading past the
// end sets a flag and answers zeros, so a parser can read on and check once per record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vek::player::detail {

class SwfBits {
public:
    SwfBits(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Failed() const { return m_failed; }
    std::size_t Pos() const { return m_pos; }
    std::size_t Size() const { return m_size; }
    std::size_t Left() const { return m_pos < m_size ? m_size - m_pos : 0; }
    const std::uint8_t* Here() const { return m_data + (m_pos < m_size ? m_pos : m_size); }

    void Align() { m_bit = 0; }
    void Skip(std::size_t n) {
        Align();
        if (n > Left()) { m_failed = true; m_pos = m_size; return; }
        m_pos += n;
    }
    std::uint8_t U8() {
        Align();
        if (m_pos >= m_size) { m_failed = true; return 0; }
        return m_data[m_pos++];
    }
    std::uint16_t U16() { const std::uint16_t lo = U8(); return static_cast<std::uint16_t>(lo | (U8() << 8)); }
    std::uint32_t U32() { const std::uint32_t lo = U16(); return lo | (static_cast<std::uint32_t>(U16()) << 16); }
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    double Fixed8() { return static_cast<std::int16_t>(U16()) / 256.0; }

    std::uint32_t Bits(int count) {
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i) {
            if (m_bit == 0) {
                if (m_pos >= m_size) { m_failed = true; return 0; }
                m_byte = m_data[m_pos++];
                m_bit = 8;
            }
            --m_bit;
            v = (v << 1) | ((m_byte >> m_bit) & 1u);
        }
        return v;
    }
    std::int32_t SBits(int count) {
        if (count <= 0) return 0;
        const std::uint32_t v = Bits(count);
        if (count < 32 && (v & (1u << (count - 1)))) return static_cast<std::int32_t>(v | ~((1u << count) - 1));
        return static_cast<std::int32_t>(v);
    }
    // A 16.16 fixed-point field of `count` bits.
    double FBits(int count) { return SBits(count) / 65536.0; }

    // A NUL-ended string (the NUL is read and dropped).
    std::string String() {
        Align();
        std::string s;
        while (m_pos < m_size && m_data[m_pos] != 0) s.push_back(static_cast<char>(m_data[m_pos++]));
        if (m_pos >= m_size) m_failed = true;
        else ++m_pos;
        return s;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::uint8_t m_byte = 0;
    int m_bit = 0;
    bool m_failed = false;
};

}  // namespace vek::player::detail
