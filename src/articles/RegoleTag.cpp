// The tag pass's rules.
#include "articles/RegoleTag.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "platform/base/Utf8.h"

namespace vek {

char GlifoTipoMedia(const std::string& tipo) {
    if (tipo.empty()) return ' ';
    switch (tipo.front()) {
        case 'L': return 'h';
        case 'Q': return 'j';
        case 'M': return 'g';
        default: return static_cast<char>(std::tolower(static_cast<unsigned char>(tipo.front())));
    }
}

bool MediaEsclusoDalDisco(std::int32_t disco, const std::string& presenza) {
    if (disco < 8) {
        const char cifra = static_cast<char>('0' + (disco < 0 ? 0 : disco));
        return presenza.find(cifra) == std::string::npos;
    }
    if (disco == 8) return presenza == "NNNNNNNNN";
    return false;
}

namespace {
constexpr std::array<std::int32_t, 8> kScalaDimensioni = {8, 12, 16, 20, 24, 28, 32, 36};
}

std::int32_t DimensioneTestoArticolo(std::int32_t dimensione) {
    return dimensione == 20 || dimensione == 24 || dimensione == 28 ? dimensione : 20;
}

std::int32_t DimensioneUnPassoSotto(std::int32_t dimensione) {
    for (std::size_t i = 1; i < kScalaDimensioni.size(); ++i) {
        if (kScalaDimensioni[i] == dimensione) return kScalaDimensioni[i - 1];
    }
    return kScalaDimensioni.front();
}

std::string TestoInFrammentoRTF(const std::string& testo) {
    std::string out;
    out.reserve(testo.size() + 8);
    for (std::size_t i = 0; i < testo.size();) {
        std::optional<char32_t> c = text::DecodeUtf8At(testo, i);
        if (!c) {
            ++i;
            c = U'\uFFFD';
        }
        char buf[16];
        if (*c == U'\\' || *c == U'{' || *c == U'}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(*c));
        } else if (*c == U'\r') {
            if (i < testo.size() && testo[i] == '\n') ++i;
            out += "\\par ";
        } else if (*c == U'\n') {
            out += "\\par ";
        } else if (*c < 0x20) {
            // Other control characters have no place in a caption.
        } else if (*c < 0x80) {
            out.push_back(static_cast<char>(*c));
        } else if (std::optional<unsigned char> b = text::ByteOf1252(*c)) {
            std::snprintf(buf, sizeof buf, "\\'%02x", *b);
            out += buf;
        } else {
            const long n = *c > 0xFFFF ? 0xFFFD : static_cast<long>(*c);
            std::snprintf(buf, sizeof buf, "\\u%ld?", n > 32767 ? n - 65536 : n);
            out += buf;
        }
    }
    return out;
}

bool FormulaRTFAccettabile(const std::string& rtf) {
    constexpr std::size_t kMassimo = 1 << 20;
    if (rtf.size() > kMassimo) return false;
    int profondita = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\') {
            ++i;
        } else if (c == '{') {
            ++profondita;
        } else if (c == '}') {
            if (--profondita < 0) return false;
        } else if (c == '\0') {
            return false;
        }
    }
    return profondita == 0;
}

}  // namespace vek
