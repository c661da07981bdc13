// The capitals table, built once from the program's own upper-case rule.
#include "articles/Maiuscole1252.h"

#include <array>
#include <string>

#include "common/TextHelpers.h"
#include "common/Windows1252.h"

namespace vek {

namespace {

// Maps each of the 256 byte values to its capital by a round trip through UTF-8 and UCase, so that
// later lookups are a plain array read.
std::array<unsigned char, 256> CostruisciTabella() {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        t[b] = byte;
        const std::string maiuscola = Utf8ToWindows1252(UCase(Windows1252ToUtf8(std::string(1, static_cast<char>(byte)))));
        // A result longer than one byte, or a '?' that did not come from '?', is no usable
        // capital, and the byte keeps itself.
        if (maiuscola.size() == 1 && (maiuscola[0] != '?' || byte == '?')) t[b] = static_cast<unsigned char>(maiuscola[0]);
    }
    return t;
}

}  // namespace

unsigned char Maiuscola1252(unsigned char byte) {
    // Filled on the first call and kept; an unsigned char cannot index past 255.
    static const std::array<unsigned char, 256> tabella = CostruisciTabella();
    return tabella[byte];
}

}  // namespace vek
