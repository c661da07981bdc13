// Outside text through the shared helpers: numbers read with Val, colour settings of the
// settings file, and compressed article bodies with the length the article index states.
// The first byte picks the helper; the rest is its input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/ColoriCD.h"
#include "common/DecompressString.h"
#include "common/VbFunctions.h"
#include "platform/base/VbError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t which = data[0] % 3;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (which) {
        case 0:
            try {
                (void)vek::vb::Val(text);
            } catch (const vek::VbError& e) {
                if (e.number != 6) __builtin_trap();  // only an overflowing &H/&O number fails
            }
            break;
        case 1: {
            const double c = vek::ConvertiColoreDaRegistry(text);
            if (c < 0 || c > 16777215) __builtin_trap();  // always a plain RGB value
            break;
        }
        default: {
            // Four bytes of stated length (kept small so a run stays fast), then the stream.
            if (text.size() < 4) return 0;
            std::int32_t length = 0;
            std::memcpy(&length, text.data(), 4);
            length %= 1 << 20;
            std::string body = text.substr(4);
            const std::string before = body;
            const std::int32_t rc = vek::DecompressString(body, length);
            if (rc != vek::kZOk && body != before) __builtin_trap();  // failures keep the text
            if (rc == vek::kZOk && length >= 0 && body.size() > static_cast<std::size_t>(length) + 1) __builtin_trap();
            break;
        }
    }
    return 0;
}
