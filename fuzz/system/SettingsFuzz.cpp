// The settings file parser on arbitrary text: lines or a VbError, nothing else. What
// it accepts, written back value by value, must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/VbError.h"
#include "platform/registry/detail/SettingsText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vek::registry::detail;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        for (const Line& line : ParseSettings(text, "fuzz.ini")) {
            if (line.kind != Line::Kind::Value || !line.is_string || !IsWritableName(line.name)) continue;
            std::string again = "[s]\n" + FormatValueLine(line.name, line.value) + "\n";
            auto back = ParseSettings(again, "again.ini");
            if (back.size() != 2 || back[1].value != line.value) std::abort();
        }
    } catch (const vek::VbError&) {
    }
    return 0;
}
