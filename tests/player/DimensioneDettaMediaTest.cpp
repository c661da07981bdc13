// A medium's file read on its thread whatever size the drive tells: a size past the cap, too
// small, or none, is a hint the read does not trust. The file comes whole when its bytes fit the cap,
// and is refused as too large only when the bytes read pass it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PassThroughReader.h"
#include "TempDir.h"
#include "platform/player/detail/MediaRead.h"

namespace vek::player::test {
namespace {

using detail::MediaRead;

constexpr std::int64_t kTebibyte = std::int64_t{1} << 40;
constexpr std::int64_t kNoSizeTold = -1;
constexpr std::size_t kCap = 1u << 20;

// The file under it, told to be `told` bytes long.
class SizeTellingReader : public vek::test::PassThroughReader {
public:
    SizeTellingReader(std::unique_ptr<detail::ByteReader> file, std::int64_t told)
        : PassThroughReader(std::move(file)), m_told(told) {}
    std::int64_t Size() const override { return m_told; }

private:
    std::int64_t m_told;
};

struct Ended {
    MediaRead::State state = MediaRead::State::Reading;
    std::vector<std::uint8_t> bytes;
};

struct Case {
    const char* name;
    std::size_t real;
    std::int64_t told;
    MediaRead::State expected;
};

class DimensioneDettaMediaTest : public ::testing::TestWithParam<Case> {};

TEST_P(DimensioneDettaMediaTest, TheReadTakesTheBytesNotTheToldSize) {
    const Case& c = GetParam();
    vek::test::TempDir dir;
    const std::string path = (dir.Path() / "suono.mp3").string();
    std::vector<std::uint8_t> content(c.real);
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));

    auto ended = std::make_shared<Ended>();
    MediaRead read(
        [told = c.told](const std::string& p) -> std::unique_ptr<detail::ByteReader> {
            return std::make_unique<SizeTellingReader>(detail::OpenFileReader(p), told);
        },
        path, kCap,
        [ended](const std::uint8_t* data, std::size_t filled, MediaRead::State state) {
            if (state == MediaRead::State::Reading) return;
            ended->state = state;
            if (data) ended->bytes.assign(data, data + filled);
        });
    read.WaitForEnd();

    ASSERT_EQ(ended->state, c.expected);
    if (c.expected == MediaRead::State::Whole) {
        EXPECT_TRUE(ended->bytes == content) << "the file whole, and only it";
        EXPECT_EQ(read.FileSize(), c.real) << "its size is what was read";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DimensioneDettaMediaTest,
    ::testing::Values(Case{"a_tebibyte_told_for_300_kb", 300u << 10, kTebibyte, MediaRead::State::Whole},
                      Case{"no_size_told_for_300_kb", 300u << 10, kNoSizeTold, MediaRead::State::Whole},
                      Case{"a_tebibyte_told_for_the_cap_itself", kCap, kTebibyte, MediaRead::State::Whole},
                      Case{"a_tebibyte_told_for_a_byte_past_the_cap", kCap + 1, kTebibyte,
                           MediaRead::State::TooLarge},
                      Case{"the_truth_told_for_a_byte_past_the_cap", kCap + 1, kCap + 1,
                           MediaRead::State::TooLarge},
                      // A size told too small: the bytes past it are read all the same.
                      Case{"100_bytes_told_for_300_kb", 300u << 10, 100, MediaRead::State::Whole},
                      Case{"nothing_told_for_300_kb", 300u << 10, 0, MediaRead::State::Whole},
                      Case{"nothing_told_for_an_empty_file", 0, 0, MediaRead::State::Empty},
                      Case{"100_bytes_told_for_the_cap_itself", kCap, 100, MediaRead::State::Whole},
                      Case{"100_bytes_told_for_a_byte_past_the_cap", kCap + 1, 100, MediaRead::State::TooLarge}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A sound is played as its bytes arrive, from the buffer it was handed first: bytes read
// past a size told too small go on in that same buffer, never in another.
TEST(DimensioneDettaMediaTest, BytesPastASizeToldTooSmallGoOnInTheBufferAlreadyHandedOut) {
    vek::test::TempDir dir;
    const std::string path = (dir.Path() / "suono.mp3").string();
    std::vector<std::uint8_t> content(300u << 10);
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    struct Seen {
        const std::uint8_t* first = nullptr;  // the bytes as first told
        const std::uint8_t* last = nullptr;   // at the end
        std::size_t filled = 0;
    };
    auto seen = std::make_shared<Seen>();
    MediaRead read(
        [](const std::string& p) -> std::unique_ptr<detail::ByteReader> {
            return std::make_unique<SizeTellingReader>(detail::OpenFileReader(p), 100);
        },
        path, kCap,
        [seen](const std::uint8_t* data, std::size_t filled, MediaRead::State state) {
            if (!seen->first) seen->first = data;
            if (state == MediaRead::State::Reading) return;
            seen->last = data;
            seen->filled = filled;
        });
    read.WaitForEnd();
    ASSERT_EQ(read.Current(), MediaRead::State::Whole);
    ASSERT_EQ(seen->filled, content.size());
    EXPECT_EQ(seen->last, seen->first) << "the bytes moved to another buffer";
    EXPECT_EQ(read.Bytes().get(), seen->first);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), read.Bytes().get()));
}

}  // namespace
}  // namespace vek::player::test
