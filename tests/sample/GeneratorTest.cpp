// The generator's own pieces: title normalisation, RTF bodies and their tags, the
// article library's offsets, the Flash writer's framing.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <stdexcept>

#include "sample/ArticleLibrary.h"
#include "sample/Content.h"
#include "sample/RtfBody.h"
#include "sample/Swf.h"

namespace {

using namespace vek::sample;

struct NormalizeCase {
    const char* text;
    const char* key;
};

// Keeps the case's text out of the test's name.
void PrintTo(const NormalizeCase&, std::ostream* os) { *os << "case"; }

class NormalizeTitleTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTitleTest, FoldsAsTheProgramsSearchKey) {
    EXPECT_EQ(NormalizeTitle(GetParam().text), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Keys, NormalizeTitleTest,
                         ::testing::Values(NormalizeCase{"L'Età dell'oro", "leta delloro"},
                                           NormalizeCase{"Ça va", "ca va"}, NormalizeCase{"Âge", "âge"},
                                           NormalizeCase{"a*b", "ab"}, NormalizeCase{"*#?.", ""},
                                           NormalizeCase{"Perché", "perche"},
                                           NormalizeCase{"Les démoiselles d'Avignon", "les demoiselles davignon"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

std::string Caption(const std::string& code) { return code == "10101" ? "Una pagina miniata" : ""; }

TEST(RtfBody, HeadingCodesFollowChapterSubChapterAndParagraph) {
    const std::string body = BuildRtfBody("L", "301123000000000", "Titolo",
                                          "Testo.\n== Capitolo\n=== Sotto\n==== Paragrafo\n== Secondo", Caption);
    for (const char* tag : {"@@1301123000000000####Titolo@-1", "@@1301123001000000####Capitolo@-1",
                            "@@1301123001001000####Sotto@-1", "@@1301123001001001####Paragrafo@-1",
                            "@@1301123002000000####Secondo@-1"}) {
        EXPECT_NE(body.find(tag), std::string::npos) << tag;
    }
    EXPECT_EQ(body.find("\\rtf"), std::string::npos);
}

TEST(RtfBody, LinksMediaAndFormulasBecomeTypeTwoTags) {
    const std::string body = BuildRtfBody(
        "L", "301123000000000", "T",
        "Vedi {L:45|la voce} e la {A:AGEO:0002|carta}.\n{M:10101}\nFormula {F:F1:0004|a² + b² = c²}", Caption);
    EXPECT_NE(body.find("@@2L#301045000000000#la voce@-2"), std::string::npos);
    EXPECT_NE(body.find("@@2AGEO#0002#carta@-2"), std::string::npos);
    EXPECT_NE(body.find("@@2M#10101#Una pagina miniata@-2"), std::string::npos);
    EXPECT_NE(body.find("{\\i a\\'b2 + b\\'b2 = c\\'b2}@@2F1#0004#a\\'b2 + b\\'b2 = c\\'b2@-2"), std::string::npos);
}

TEST(RtfBody, TextIsWindows1252WithEscapes) {
    EXPECT_EQ(RtfText("città {x} \\ L’epopea"), "citt\\'e0 \\{x\\} \\\\ L\\'92epopea");
    EXPECT_EQ(ToWindows1252("è’"), "\xE8\x92");
}

TEST(RtfBody, RefusesWhatWouldBreakATag) {
    EXPECT_THROW(BuildRtfBody("L", "301001000000000", "A#B", "x", Caption), std::logic_error);
    EXPECT_THROW(BuildRtfBody("L", "301001000000000", "T", "{L:2|a@b}", Caption), std::logic_error);
    EXPECT_THROW(BuildRtfBody("L", "301001000000000", "T", "{M:99999}", Caption), std::logic_error);
    EXPECT_THROW(BuildRtfBody("L", "301001000000000", "T", "*open", Caption), std::logic_error);
}

TEST(ArticleLibrary, StreamsFollowEachOtherAtOneBasedOffsets) {
    ArticleLibrary lib;
    lib.Add("L", "301001000000000", "primo testo");
    lib.Add("L", "301002000000000", std::string(5000, 'x'));
    const auto& e = lib.Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].start_offset, 1);
    EXPECT_EQ(e[1].start_offset, 1 + e[0].compressed_length);
    EXPECT_EQ(static_cast<std::size_t>(e[1].start_offset - 1 + e[1].compressed_length), lib.Bytes().size());
    for (const auto& entry : e) {
        std::vector<Bytef> out(static_cast<std::size_t>(entry.decompressed_length) + 1);
        uLongf size = static_cast<uLongf>(out.size());
        ASSERT_EQ(uncompress(out.data(), &size, lib.Bytes().data() + entry.start_offset - 1,
                             static_cast<uLong>(entry.compressed_length)),
                  Z_OK);
        EXPECT_EQ(static_cast<std::int32_t>(size), entry.decompressed_length);
    }
}

TEST(Swf, HeaderStatesTheFileLengthAndTagsEndAtTheEnd) {
    SwfMovie m;
    m.frames = 5;
    m.shapes.push_back({{{0, 0}, {100, 0}, {100, 50}}, 0xFF0000, 3, 0});
    const auto bytes = BuildSwf(m);
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(std::memcmp(bytes.data(), "FWS", 3), 0);
    const std::uint32_t length = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<std::uint32_t>(bytes[7]) << 24);
    EXPECT_EQ(length, bytes.size());
    // Walk the tags: every ShowFrame counted, the End tag last.
    const int nbits = bytes[8] >> 3;
    std::size_t pos = 8 + (5 + 4 * nbits + 7) / 8 + 4;
    int frames = 0, last = -1;
    while (pos < bytes.size()) {
        const int header = bytes[pos] | (bytes[pos + 1] << 8);
        pos += 2;
        std::size_t len = header & 63;
        if (len == 63) {
            len = bytes[pos] | (bytes[pos + 1] << 8) | (bytes[pos + 2] << 16) | (static_cast<std::size_t>(bytes[pos + 3]) << 24);
            pos += 4;
        }
        last = header >> 6;
        if (last == 1) ++frames;
        pos += len;
    }
    EXPECT_EQ(pos, bytes.size());
    EXPECT_EQ(last, 0);
    EXPECT_EQ(frames, 5);
}

TEST(Content, SixtyArticlesAtLeastAndPresenceStringsNameTheirDiscs) {
    EXPECT_GE(Articles().size(), 60u);
    for (const auto& a : Articles()) {
        EXPECT_TRUE(a.discs & kDvd) << a.title;
        EXPECT_EQ(PresenceString(a.discs).size(), 9u);
    }
    EXPECT_EQ(PresenceString(Disc(3) | Disc(6)), "NN3NN6NN9");
    EXPECT_EQ(ArticleCode(101), "301101000000000");
}

TEST(Content, ArticleCodesBeginAbove300AndKeepThreeDigitsForTheNumber) {
    const struct {
        int number;
        const char* code;
    } casi[] = {{1, "301001000000000"}, {45, "301045000000000"}, {999, "301999000000000"}};
    for (const auto& c : casi) EXPECT_EQ(ArticleCode(c.number), c.code) << c.number;
    // A number that does not fit its three digits would run into the chapter groups.
    for (int n : {-1, 1000}) EXPECT_THROW(ArticleCode(n), std::logic_error) << n;
}

}  // namespace
