/*
 * Checks decompression in place: DecompressString takes a string holding zlib data and the length
 * stated for the plain text, replaces the string with that text and returns a zlib-style code. The
 * inputs are made here with zlib itself, then cut short, damaged or given a wrong length. On
 * failure the string must still hold its input, so the tests compare it as well as the code.
 */
#include "common/DecompressString.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace vek {
namespace {

// Compresses into a buffer of the worst-case size. The size variable goes in as the room available
// and comes back as the bytes written, so the string is cut to it; leftover zeros would otherwise
// follow the stream.
std::string Compress(const std::string& plain) {
    uLongf size = compressBound(plain.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
                       plain.size()),
              Z_OK);
    out.resize(size);
    return out;
}

// 12 bytes of header, 200 sentences of 29 bytes and a closing brace make 5813 bytes. The accented
// letter is a single byte, so the length counts bytes and characters alike.
const std::string kArticle = [] {
    std::string s = "{\\rtf1\\ansi ";
    for (int i = 0; i < 200; ++i) s += "Testo dell'articolo \xE8 lungo. ";
    return s + "}";
}();

TEST(DecompressStringTest, TheExactLengthGivesTheText) {
    std::string text = Compress(kArticle);
    EXPECT_EQ(DecompressString(text, static_cast<std::int32_t>(kArticle.size())), kZOk);
    EXPECT_EQ(text, kArticle);
}

// The buffer has one byte more than the stated length: 5812 stated leaves room for all 5813 bytes,
// and the whole text comes back.
TEST(DecompressStringTest, OneByteTooFewStillFitsTheSpareByte) {
    std::string text = Compress(kArticle);
    EXPECT_EQ(DecompressString(text, static_cast<std::int32_t>(kArticle.size()) - 1), kZOk);
    EXPECT_EQ(text, kArticle);
}

// With 6813 stated, the result must still be 5813 bytes long, without padding from the unused part
// of the buffer.
TEST(DecompressStringTest, ALongerStatedLengthGivesOnlyTheBytesProduced) {
    std::string text = Compress(kArticle);
    EXPECT_EQ(DecompressString(text, static_cast<std::int32_t>(kArticle.size()) + 1000), kZOk);
    EXPECT_EQ(text, kArticle);
}

TEST(DecompressStringTest, FailuresLeaveTheTextAsItWas) {
    const std::string compressed = Compress(kArticle);
    std::string damaged = compressed;
    damaged[damaged.size() / 2] ^= 0x55;
    // The first two bytes of a zlib stream are its header, so this alters the start of the
    // compressed data itself and the header stays valid.
    damaged[2] ^= 0x7F;
    const struct {
        std::string input;
        std::int32_t length;
        std::int32_t code;
    } cases[] = {
        {compressed, 100, kZBufError},                              // much smaller than the text
        {compressed, -1, kZBufError},
        {compressed, kMassimaLunghezzaDecompressa + 1, kZMemError},  // a length not believed
        {compressed, 0x7FFFFFFF, kZMemError},
        {"not zlib at all", 1000, kZDataError},
        {damaged, static_cast<std::int32_t>(kArticle.size()), kZDataError},
    };
    for (const auto& c : cases) {
        std::string text = c.input;
        EXPECT_EQ(DecompressString(text, c.length), c.code) << c.length;
        EXPECT_EQ(text, c.input);
    }
}

TEST(DecompressStringTest, ATruncatedStreamIsAFailure) {
    const std::string compressed = Compress(kArticle);
    // Half a stream, a single byte and nothing at all must each fail. Which code they give is left
    // open; only success is ruled out.
    for (std::size_t keep : {compressed.size() / 2, std::size_t{1}, std::size_t{0}}) {
        std::string text = compressed.substr(0, keep);
        const std::string before = text;
        EXPECT_NE(DecompressString(text, static_cast<std::int32_t>(kArticle.size())), kZOk) << keep;
        EXPECT_EQ(text, before);
    }
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

TEST(DecompressStringTest, EverySingleByteDamageIsRefusedOrStaysInsideTheBuffer) {
    std::string plain;
    // The space after the accented byte matters: without it the compiler would read the "ca" of
    // the next word as more hexadecimal digits.
    for (int i = 0; i < 40; ++i) plain += "{\\b Titolo} testo \xE0 capo\\par ";
    const std::string compressed = Compress(plain);
    const auto length = static_cast<std::int32_t>(plain.size());
    {
        // The undamaged stream must pass with this length first, or the refusals below could come
        // from a wrong length instead of the damage.
        std::string intact = compressed;
        ASSERT_EQ(DecompressString(intact, length), kZOk);
        ASSERT_EQ(intact, plain);
    }
    int refused = 0;
    for (std::size_t at = 0; at < compressed.size(); ++at) {
        // Flips the lowest bit, the highest bit and then all bits of the byte, one damage at a
        // time on a fresh copy.
        for (unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::string text = compressed;
            text[at] = static_cast<char>(text[at] ^ flip);
            const std::string damaged = text;
            const std::int32_t code = DecompressString(text, length);
            if (code == kZOk) {
                // Some damage can go unnoticed, so success is allowed here, but the result must
                // fit the buffer: 1160 bytes stated means at most 1161 returned.
                EXPECT_LE(text.size(), static_cast<std::size_t>(length) + 1);
            } else {
                ++refused;
                EXPECT_EQ(text, damaged) << at;
            }
        }
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace vek
