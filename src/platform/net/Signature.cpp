// Minisign signature checks through libcrypto's Ed25519 and BLAKE2b-512.
#include "platform/net/Signature.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/RegularFile.h"
#include "platform/base/WholeFile.h"

namespace vek::net {
namespace {

// minisign itself limits comments to 1024 bytes; a little slack for the prefixes.
constexpr std::size_t kMaxLine = 2048;
constexpr std::size_t kMaxKeyText = 2 * kMaxLine;
constexpr std::size_t kMaxSignatureText = 4 * kMaxLine;
constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

// Splits into at most `max_lines` lines, dropping a '\r' before each '\n' and one final
// empty line; answers nothing when there are more.
std::optional<std::vector<std::string_view>> SplitLines(std::string_view text, std::size_t max_lines) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        if (lines.size() == max_lines) return std::nullopt;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Strict base64 of exactly `want` bytes: the alphabet only, padding only at the end.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text, std::size_t want) {
    if (text.size() % 4 != 0 || text.size() != (want + 2) / 3 * 4) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (std::size_t i = 0; i + padding < text.size(); ++i) {
        if (!IsBase64Char(text[i])) return std::nullopt;
    }
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0 || static_cast<std::size_t>(n) - padding != want) return std::nullopt;
    out.resize(want);
    return out;
}

struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

bool Ed25519Verify(const MinisignPublicKey& key, const std::uint8_t* sig, const std::uint8_t* msg, std::size_t len) {
    Pkey pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.key.data(), key.key.size()));
    MdCtx ctx(EVP_MD_CTX_new());
    if (!pkey || !ctx) return false;
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), sig, 64, msg, len) == 1;
}

std::optional<std::vector<std::uint8_t>> ReadWhole(const std::filesystem::path& file) {
    std::vector<std::uint8_t> data;
    if (ReadWholeFile(file, data, kMaxLegacySignedFile) != WholeFile::Read) return std::nullopt;
    return data;
}

std::optional<std::array<std::uint8_t, 64>> Blake2b512(const std::filesystem::path& file) {
    // Opened without waiting, and only a regular file; read to the end of its bytes.
    RegularFile in;
    MdCtx ctx(EVP_MD_CTX_new());
    if (!in.Open(file) || !ctx || EVP_DigestInit_ex(ctx.get(), EVP_blake2b512(), nullptr) != 1) return std::nullopt;
    std::vector<char> chunk(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in.Descriptor(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        if (EVP_DigestUpdate(ctx.get(), chunk.data(), static_cast<std::size_t>(n)) != 1) return std::nullopt;
    }
    std::array<std::uint8_t, 64> digest{};
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &len) != 1 || len != digest.size()) return std::nullopt;
    return digest;
}

Verdict No(std::string reason) { return {false, std::move(reason)}; }

}  // namespace

Parsed<MinisignPublicKey> ParsePublicKey(std::string_view text) {
    if (text.size() > kMaxKeyText) return {std::nullopt, "public key too long"};
    auto lines = SplitLines(text, 2);
    if (!lines || lines->empty()) return {std::nullopt, "public key is not one or two lines"};
    std::string_view b64 = lines->back();
    if (lines->size() == 2 && (*lines)[0].substr(0, kUntrusted.size()) != kUntrusted) {
        return {std::nullopt, "public key comment line missing"};
    }
    auto raw = DecodeBase64(b64, 2 + 8 + 32);
    if (!raw) return {std::nullopt, "public key is not valid base64 of 42 bytes"};
    if ((*raw)[0] != 'E' || (*raw)[1] != 'd') return {std::nullopt, "public key algorithm is not Ed25519"};
    MinisignPublicKey key;
    std::copy_n(raw->begin() + 2, 8, key.key_id.begin());
    std::copy_n(raw->begin() + 10, 32, key.key.begin());
    return {key, {}};
}

Parsed<MinisignSignature> ParseSignature(std::string_view text) {
    if (text.size() > kMaxSignatureText) return {std::nullopt, "signature file too long"};
    auto lines = SplitLines(text, 4);
    if (!lines || lines->size() != 4) return {std::nullopt, "signature file is not four lines"};
    const auto& l = *lines;
    if (l[0].substr(0, kUntrusted.size()) != kUntrusted) return {std::nullopt, "untrusted comment line missing"};
    if (l[2].substr(0, kTrusted.size()) != kTrusted) return {std::nullopt, "trusted comment line missing"};
    auto sig = DecodeBase64(l[1], 2 + 8 + 64);
    if (!sig) return {std::nullopt, "signature is not valid base64 of 74 bytes"};
    auto global = DecodeBase64(l[3], 64);
    if (!global) return {std::nullopt, "global signature is not valid base64 of 64 bytes"};
    MinisignSignature out;
    if ((*sig)[0] == 'E' && (*sig)[1] == 'd') out.prehashed = false;
    else if ((*sig)[0] == 'E' && (*sig)[1] == 'D') out.prehashed = true;
    else return {std::nullopt, "unknown signature algorithm"};
    std::copy_n(sig->begin() + 2, 8, out.key_id.begin());
    std::copy_n(sig->begin() + 10, 64, out.signature.begin());
    out.trusted_comment = std::string(l[2].substr(kTrusted.size()));
    std::copy(global->begin(), global->end(), out.global_signature.begin());
    return {out, {}};
}

Verdict VerifyFile(const std::filesystem::path& file, std::string_view public_key_text,
                   std::string_view signature_text) {
    auto key = ParsePublicKey(public_key_text);
    if (!key.value) return No(key.reason);
    auto sig = ParseSignature(signature_text);
    if (!sig.value) return No(sig.reason);
    const MinisignPublicKey& k = *key.value;
    const MinisignSignature& s = *sig.value;
    if (k.key_id != s.key_id) return No("signed with another key");

    bool file_ok = false;
    if (s.prehashed) {
        auto digest = Blake2b512(file);
        if (!digest) return No("cannot read the signed file");
        file_ok = Ed25519Verify(k, s.signature.data(), digest->data(), digest->size());
    } else {
        std::error_code ec;
        std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec) return No("cannot read the signed file");
        if (size > kMaxLegacySignedFile) return No("legacy signature over a file larger than 64 MB");
        auto data = ReadWhole(file);
        if (!data) return No("cannot read the signed file");
        file_ok = Ed25519Verify(k, s.signature.data(), data->data(), data->size());
    }
    if (!file_ok) return No("signature does not match the file");

    std::vector<std::uint8_t> global_message(s.signature.begin(), s.signature.end());
    global_message.insert(global_message.end(), s.trusted_comment.begin(), s.trusted_comment.end());
    if (!Ed25519Verify(k, s.global_signature.data(), global_message.data(), global_message.size())) {
        return No("trusted comment signature does not match");
    }
    return {true, {}};
}

}  // namespace vek::net
