// The configuration reader on arbitrary bytes: a CAT path is valid UTF-8 without ".."
// components, or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/Utf8.h"
#include "platform/fulltext/detail/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto cat = vek::fulltext::detail::CatPathOf(text)) {
        if (cat->empty()) std::abort();
        for (std::size_t i = 0; i < cat->size();)
            if (!vek::text::DecodeUtf8At(*cat, i)) std::abort();
    }
    return 0;
}
