// The tag pass's rules.
#include "articles/RegoleTag.h"

#include <cctype>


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

std::int32_t DimensioneTestoArticolo(std::int32_t dimensione) {
    return dimensione == 20 || dimensione == 24 || dimensione == 28 ? dimensione : 20;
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
