// Reading one RTF token.
#include "articles/TokenRtf.h"

#include <cstdint>

#include "platform/base/Bytes16.h"
#include "platform/base/HexDigit.h"

namespace vek {

namespace {

bool Lettera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Cifra(char c) { return c >= '0' && c <= '9'; }

TokenRtf Di(TipoTokenRtf tipo, std::size_t lunghezza) {
    TokenRtf t;
    t.tipo = tipo;
    t.lunghezza = lunghezza;
    return t;
}

TokenRtf ParolaDiControllo(std::string_view s, std::size_t i, bool fine) {
    const std::size_t n = s.size();
    std::size_t j = i + 1;
    while (j < n && Lettera(s[j])) ++j;
    const std::size_t fine_nome = j;
    if (j < n && s[j] == '-') {
        if (j + 1 >= n && !fine) return Di(TipoTokenRtf::Incompleto, n - i);
        if (j + 1 < n && Cifra(s[j + 1])) ++j;
    }
    while (j < n && Cifra(s[j])) ++j;
    if (j >= n && !fine) return Di(TipoTokenRtf::Incompleto, n - i);
    const std::size_t fine_parametro = j;
    if (j < n && s[j] == ' ') ++j;
    TokenRtf t = Di(TipoTokenRtf::ParolaDiControllo, j - i);
    t.nome = s.substr(i + 1, fine_nome - i - 1);
    t.parametro = s.substr(fine_nome, fine_parametro - fine_nome);
    t.delimitatore = s.substr(fine_parametro, j - fine_parametro);
    return t;
}

}  // namespace

// Text is the bulk of a body, so it is looked at sixteen bytes at a time.
std::size_t FineTestoRtf(std::string_view s, std::size_t i) {
    return base::FirstStop(s, i, [](auto c) { return (c == '\\') | (c == '{') | (c == '}'); });
}

TokenRtf LeggiTokenRtf(std::string_view s, std::size_t i, bool fine) {
    const std::size_t n = s.size();
    const char c = s[i];
    if (c == '{') return Di(TipoTokenRtf::ApriGruppo, 1);
    if (c == '}') return Di(TipoTokenRtf::ChiudiGruppo, 1);
    if (c != '\\') return Di(TipoTokenRtf::Testo, FineTestoRtf(s, i) - i);
    if (i + 1 >= n) return Di(fine ? TipoTokenRtf::Simbolo : TipoTokenRtf::Incompleto, 1);
    if (Lettera(s[i + 1])) return ParolaDiControllo(s, i, fine);
    if (s[i + 1] == '\'') {
        if (i + 4 > n && !fine) return Di(TipoTokenRtf::Incompleto, n - i);
        if (i + 4 <= n) {
            const int alto = text::HexDigitValue(s[i + 2]);
            const int basso = text::HexDigitValue(s[i + 3]);
            if (alto >= 0 && basso >= 0) {
                TokenRtf t = Di(TipoTokenRtf::Esadecimale, 4);
                t.byte = static_cast<unsigned char>(alto * 16 + basso);
                return t;
            }
        }
    }
    return Di(TipoTokenRtf::Simbolo, 2);
}

}  // namespace vek
