// Checks a downloaded file against a detached signature in minisign's format
// (Ed25519, optionally over the file's BLAKE2b-512 hash), before the program trusts it.
// Every failure is an answer, "not verified", with a short reason for the log; nothing
// here throws on bad input. The parsers bound every length they read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vek::net {

// The "Ed" file is signed whole and must be held whole, so it has a ceiling.
inline constexpr std::uintmax_t kMaxLegacySignedFile = 64u * 1024u * 1024u;

struct MinisignPublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
    bool prehashed = false;  // "ED": the signature covers BLAKE2b-512 of the file
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;  // the text after "trusted comment: "
    std::array<std::uint8_t, 64> global_signature{};
};

// Either the parsed value or why it was refused.
template <typename T>
struct Parsed {
    std::optional<T> value;
    std::string reason;
};

// `text` is the key's base64 line, or a whole ".pub" file (an untrusted comment line,
// then the base64 line).
Parsed<MinisignPublicKey> ParsePublicKey(std::string_view text);

// `text` is a whole ".minisig" file: untrusted comment, signature, trusted comment,
// global signature, one a line.
Parsed<MinisignSignature> ParseSignature(std::string_view text);

struct Verdict {
    bool verified = false;
    std::string reason;  // empty when verified
};

// Checks the key id, the signature over the file (streamed and hashed for "ED") and the
// global signature over the signature and its trusted comment.
Verdict VerifyFile(const std::filesystem::path& file, std::string_view public_key_text,
                   std::string_view signature_text);

}  // namespace vek::net
