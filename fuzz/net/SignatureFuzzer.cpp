// Feeds arbitrary text to the public key and signature parsers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/Signature.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Nothing is caught here, so an exception from either parser also ends the run.
    auto key = vek::net::ParsePublicKey(text);
    auto sig = vek::net::ParseSignature(text);
    // A refusal must give its reason; a value that comes with a reason still passes.
    if (key.value == std::nullopt && key.reason.empty()) __builtin_trap();
    if (sig.value == std::nullopt && sig.reason.empty()) __builtin_trap();
    return 0;
}
