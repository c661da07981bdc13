// Signature checks against files signed by the minisign tool at test time, and the
// ways a damaged key, signature or file is refused.
#include "platform/net/Signature.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "support/TempDir.h"

namespace vek::net {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

// A key pair and a signed file made by the real tool, so the format is the tool's own.
class Signed {
public:
    // Builds the payload, the signing pair and an unrelated second pair, then signs. Signing comes
    // last because it reads both payload.bin and key.sec. -W leaves the secret keys without a
    // password, so the tool does not stop to ask for one.
    explicit Signed(bool legacy) {
        WriteText(m_dir / "payload.bin", Payload());
        Run("minisign -G -W -p '" + Pub() + "' -s '" + (m_dir / "key.sec").string() + "'");
        Run("minisign -G -W -p '" + (m_dir / "other.pub").string() + "' -s '" + (m_dir / "other.sec").string() + "'");
        // With -l the tool signs the file's bytes, without it a hash of them. The trusted comment
        // given here is the text that later tests compare with and alter, so it has to change
        // together with them.
        Run(std::string("minisign -S ") + (legacy ? "-l " : "") + "-s '" + (m_dir / "key.sec").string() + "' -m '" +
            File().string() + "' -x '" + (m_dir / "payload.sig").string() + "' -t 'versione 2.1'");
    }
    // Static so that a case can rebuild the original bytes without a Signed object. The largest
    // product, 69999 * 31 = 2169969, fits an int.
    static std::string Payload() {
        std::string p;
        for (int i = 0; i < 70000; ++i) p.push_back(static_cast<char>(i * 31 % 251));
        return p;
    }
    std::filesystem::path File() const { return m_dir / "payload.bin"; }
    std::string Pub() const { return (m_dir / "key.pub").string(); }
    std::string Key() const { return ReadText(m_dir / "key.pub"); }
    std::string OtherKey() const { return ReadText(m_dir / "other.pub"); }
    std::string Signature() const { return ReadText(m_dir / "payload.sig"); }

private:
    // ASSERT_EQ needs a function returning void, so it cannot stand in the constructor itself. On
    // failure it leaves this function alone and the constructor goes on to its next command, so
    // the first command reported is the one to look at.
    static void Run(const std::string& cmd) {
        ASSERT_EQ(std::system((cmd + " >/dev/null 2>&1").c_str()), 0) << cmd;
    }
    TempDir m_dir;
};

// Counts lines from 0. A last line without a newline still comes back whole, because npos - start
// is longer than what is left. The text must hold at least n newlines: past the last one, npos + 1
// is 0 and the search starts again at the top.
std::string LineOf(const std::string& text, int n) {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// The tail begins at the old line's newline, so `with` must not bring its own. Line n has to end
// in a newline, or the last substr throws std::out_of_range.
std::string ReplaceLine(const std::string& text, int n, const std::string& with) {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) start = text.find('\n', start) + 1;
    return text.substr(0, start) + with + text.substr(text.find('\n', start));
}

// Flips one bit of a base64 character so the line stays valid base64 but decodes differently.
std::string FlipBase64(std::string line, std::size_t at) {
    line[at] = line[at] == 'A' ? 'B' : 'A';
    return line;
}

struct Case {
    const char* name;
    // Spoils the inputs; the file is at `file`, the texts are changed in place.
    std::function<void(const std::filesystem::path& file, std::string& key, std::string& sig, const Signed& s)> spoil;
    bool verified;
    // Compared as exact text with the verdict's reason; empty for an accepted file.
    const char* reason;
};

const Case kCases[] = {
    {"untouched", [](auto&, auto&, auto&, auto&) {}, true, ""},
    {"key file as its base64 line only",
     [](auto&, std::string& key, auto&, auto&) { key = LineOf(key, 1); }, true, ""},
    {"byte flipped in the file",
     [](const std::filesystem::path& f, auto&, auto&, auto&) {
         std::string d = Signed::Payload();
         // Changes one bit and leaves the size at 70000, so a comparison of lengths would not
         // notice it.
         d[40000] ^= 1;
         WriteText(f, d);
     },
     false, "signature does not match the file"},
    {"file one byte longer",
     [](const std::filesystem::path& f, auto&, auto&, auto&) { WriteText(f, Signed::Payload() + "x"); }, false,
     "signature does not match the file"},
    {"byte flipped in the signature",
     [](auto&, auto&, std::string& sig, auto&) { sig = ReplaceLine(sig, 1, FlipBase64(LineOf(sig, 1), 40)); },
     false, "signature does not match the file"},
    {"byte changed in the trusted comment",
     [](auto&, auto&, std::string& sig, auto&) { sig = ReplaceLine(sig, 2, "trusted comment: versione 2.2"); },
     false, "trusted comment signature does not match"},
    {"byte flipped in the global signature",
     [](auto&, auto&, std::string& sig, auto&) { sig = ReplaceLine(sig, 3, FlipBase64(LineOf(sig, 3), 10)); },
     false, "trusted comment signature does not match"},
    {"another key", [](auto&, std::string& key, auto&, const Signed& s) { key = s.OtherKey(); }, false,
     "signed with another key"},
    {"key id changed in the signature",
     [](auto&, auto&, std::string& sig, auto&) { sig = ReplaceLine(sig, 1, FlipBase64(LineOf(sig, 1), 5)); },
     false, "signed with another key"},
    {"bad base64 in the key",
     [](auto&, std::string& key, auto&, auto&) { key = ReplaceLine(key, 1, "!" + LineOf(key, 1).substr(1)); },
     false, "public key is not valid base64 of 42 bytes"},
    {"bad base64 in the signature",
     [](auto&, auto&, std::string& sig, auto&) { sig = ReplaceLine(sig, 1, LineOf(sig, 1).substr(0, 20) + "*" + LineOf(sig, 1).substr(21)); },
     false, "signature is not valid base64 of 74 bytes"},
    {"truncated signature line",
     [](auto&, auto&, std::string& sig, auto&) { sig = ReplaceLine(sig, 1, LineOf(sig, 1).substr(0, 96)); }, false,
     "signature is not valid base64 of 74 bytes"},
    {"truncated global signature line",
     [](auto&, auto&, std::string& sig, auto&) { sig = ReplaceLine(sig, 3, LineOf(sig, 3).substr(0, 84)); }, false,
     "global signature is not valid base64 of 64 bytes"},
    {"truncated key line",
     [](auto&, std::string& key, auto&, auto&) { key = ReplaceLine(key, 1, LineOf(key, 1).substr(0, 52)); }, false,
     "public key is not valid base64 of 42 bytes"},
    {"signature file cut after two lines",
     [](auto&, auto&, std::string& sig, auto&) { sig = sig.substr(0, sig.find('\n', sig.find('\n') + 1) + 1); },
     false, "signature file is not four lines"},
    {"signature file with a fifth line", [](auto&, auto&, std::string& sig, auto&) { sig += "extra\n"; }, false,
     "signature file is not four lines"},
    {"trusted comment prefix missing",
     [](auto&, auto&, std::string& sig, auto&) { sig = ReplaceLine(sig, 2, "versione 2.1"); }, false,
     "trusted comment line missing"},
    {"signed file missing",
     [](const std::filesystem::path& f, auto&, auto&, auto&) { std::filesystem::remove(f); }, false,
     "cannot read the signed file"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SignatureTable : public testing::TestWithParam<std::tuple<bool, Case>> {};

TEST_P(SignatureTable, VerdictAndReason) {
    auto [legacy, c] = GetParam();
    Signed s(legacy);
    std::string key = s.Key();
    std::string sig = s.Signature();
    // Has to come before spoil, which may rewrite this line. Two characters are compared because
    // the third already mixes in bits of the key id.
    ASSERT_EQ(LineOf(sig, 1).substr(0, 2), legacy ? "RW" : "RU");  // base64 of "Ed" / "ED"
    c.spoil(s.File(), key, sig, s);
    Verdict v = VerifyFile(s.File(), key, sig);
    EXPECT_EQ(v.verified, c.verified);
    EXPECT_EQ(v.reason, c.reason);
}

INSTANTIATE_TEST_SUITE_P(All, SignatureTable, testing::Combine(testing::Bool(), testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             std::string n = std::string(std::get<0>(info.param) ? "Legacy_" : "Prehashed_") +
                                             std::get<1>(info.param).name;
                             // GoogleTest takes letters, digits and underscores in a test name,
                             // and the names must still differ after the replacement. The cast is
                             // needed because isalnum is undefined for a negative char.
                             for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(Signature, AlgorithmIsReadFromTheSignature) {
    Signed legacy(true), prehashed(false);
    EXPECT_FALSE(ParseSignature(legacy.Signature()).value->prehashed);
    EXPECT_TRUE(ParseSignature(prehashed.Signature()).value->prehashed);
    EXPECT_EQ(ParseSignature(legacy.Signature()).value->trusted_comment, "versione 2.1");
}

// Both base64 lines have their full size, 3 + 96 + 1 = 100 characters for 74 bytes and 86 + 2 = 88
// for 64, which leaves the algorithm as the thing to refuse.
TEST(Signature, UnknownAlgorithmRefused) {
    // "Ex" + 8 + 64 zero bytes, and a global signature of zeros.
    std::string sig = "untrusted comment: x\nRXg" + std::string(96, 'A') + "=\n"
                      "trusted comment: y\n" + std::string(86, 'A') + "==\n";
    auto p = ParseSignature(sig);
    EXPECT_FALSE(p.value);
    EXPECT_EQ(p.reason, "unknown signature algorithm");
}

// Neither input is well formed in its decoded size or number of lines, so the reason expected here
// shows that the length is tested first.
TEST(Signature, OverlongInputsRefusedBeforeParsing) {
    EXPECT_EQ(ParsePublicKey(std::string(100000, 'A')).reason, "public key too long");
    EXPECT_EQ(ParseSignature(std::string(100000, '\n')).reason, "signature file too long");
}

}  // namespace
}  // namespace vek::net

namespace vek::net {
namespace {

TEST(Signature, LegacySignatureOverAHugeFileRefusedUnread) {
    Signed s(true);
    // Sparse: the size alone must refuse it, without reading 64 MB.
    std::filesystem::resize_file(s.File(), kMaxLegacySignedFile + 1);
    // The grown file no longer matches its signature either, so the reason tells which of the two
    // checks came first.
    Verdict v = VerifyFile(s.File(), s.Key(), s.Signature());
    EXPECT_FALSE(v.verified);
    EXPECT_EQ(v.reason, "legacy signature over a file larger than 64 MB");
}

}  // namespace
}  // namespace vek::net
