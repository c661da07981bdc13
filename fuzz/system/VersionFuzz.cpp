// Version resources of arbitrary bytes: an answer or none, never a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/system/Version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vek::system::ParseVersionInfo(std::span<const std::uint8_t>(data, size));
    return 0;
}
