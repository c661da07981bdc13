// Article bodies through the load filter and through the reader's visible text. The first
// byte picks the text size, the second the length of the skipped header, the third where
// the text is cut in two buffers; the rest is the body. The filter must leave every brace
// where it was (the same number of unescaped "{" and "}") and give the same text wherever
// the buffers are cut.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "articles/FiltroCaricamento.h"
#include "articles/ModLemma.h"

namespace {

struct Graffe {
    std::size_t aperte = 0;
    std::size_t chiuse = 0;
    bool operator==(const Graffe&) const = default;
};

// A backslash takes the character after it, so "\{" and "\}" are no braces.
Graffe ContaGraffe(std::string_view s) {
    Graffe g;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '{') {
            ++g.aperte;
        } else if (s[i] == '}') {
            ++g.chiuse;
        }
    }
    return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    constexpr std::int32_t kDimensioni[] = {20, 24, 28};
    const std::int32_t dimensione = kDimensioni[data[0] % 3];
    const std::string_view corpo(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::size_t salta = corpo.empty() ? 0 : data[1] % (corpo.size() + 1);
    const std::size_t taglio = corpo.empty() ? 0 : data[2] % (corpo.size() + 1);

    const std::string intero = vek::FiltraTestoRTF(corpo, dimensione, salta);
    if (!(ContaGraffe(intero) == ContaGraffe(corpo))) __builtin_trap();

    vek::FiltroCaricamento filtro;
    filtro.Azzera(dimensione, salta);
    std::string a_pezzi = filtro.Filtra(corpo.substr(0, taglio));
    a_pezzi += filtro.Filtra(corpo.substr(taglio));
    a_pezzi += filtro.Fine();
    if (a_pezzi != intero) __builtin_trap();
    if (!filtro.Fine().empty()) __builtin_trap();  // nothing held after the end

    (void)vek::TestoVisibileDelCorpo(std::string(corpo));
    return 0;
}
