// Feeds arbitrary text to the Jet SQL translator, the criteria translator and Jet's
// LIKE and text order: each may refuse it with a VbError, none may crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/VbError.h"
#include "platform/jet/detail/Collation.h"
#include "platform/jet/detail/JetSql.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)vek::jet::detail::TranslateSql(text);
    } catch (const vek::VbError&) {
    }
    try {
        (void)vek::jet::detail::TranslateCriteria(text, [](const std::string& name) {
            return name == "Codice" || name == "Tabella.Codice" ? 0 : name == "Titolo" ? 1 : -1;
        });
    } catch (const vek::VbError&) {
    }
    const std::size_t half = size / 2;
    (void)vek::jet::detail::JetLike(std::string_view(text).substr(0, half), std::string_view(text).substr(half));
    (void)vek::jet::detail::JetCompare(std::string_view(text).substr(0, half), std::string_view(text).substr(half));
    return 0;
}
