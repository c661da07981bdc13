// The pieces of a RIFF file (an AVI file's frame) that our own writers of videos put
// together: little-endian numbers, chunks and lists.
#pragma once

#include <cstdint>
#include <string>

namespace vek::player::test {

inline void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}
inline void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
// A RIFF chunk: its code, its size, its bytes (padded to an even length).
inline std::string Chunk(const std::string& code, const std::string& body) {
    std::string out = code;
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    if (body.size() % 2) out.push_back('\0');
    return out;
}
inline std::string List(const std::string& type, const std::string& body) { return Chunk("LIST", type + body); }

}  // namespace vek::player::test
