// Inflating a compressed article text: the article library stores each body as a zlib
// stream, and the article index gives its inflated length. The text is a byte string here
// (one character per byte), as the library holds it.
#pragma once

#include <cstdint>
#include <string>

namespace vek {

// The largest inflated length believed: the stated length comes from the article index,
// data from outside, so it never decides an allocation beyond this.
inline constexpr std::int32_t kMassimaLunghezzaDecompressa = 64 * 1024 * 1024;

// zlib's answers, passed through.
inline constexpr std::int32_t kZOk = 0;
inline constexpr std::int32_t kZDataError = -3;
inline constexpr std::int32_t kZMemError = -4;
inline constexpr std::int32_t kZBufError = -5;

// Inflates `testo` into a buffer of `lunghezza` + 1 bytes. On kZOk the text becomes exactly
// the bytes produced; on any other answer it is left as it was: kZDataError for damaged
// data, kZBufError when the data inflates to more than the buffer (or the length is
// negative), kZMemError when the length is above kMassimaLunghezzaDecompressa or memory runs
// out. Never reads past the text nor writes past the buffer.
std::int32_t DecompressString(std::string& testo, std::int32_t lunghezza);

}  // namespace vek
