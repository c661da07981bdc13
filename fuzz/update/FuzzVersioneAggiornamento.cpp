// The online update's version texts: the first twelve bytes stand for the program's file
// version, the rest for the update site's "release.txt". Reading, showing and comparing
// must never crash; a number too large for the old runtime is its overflow error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/VbError.h"
#include "update/VersioneAggiornamento.h"

namespace {

void Controlla(bool condizione) {
    if (!condizione) std::abort();
}

// Four shown parts of at most two characters each, joined with ".".
void ControllaTesto(const std::string& testo) {
    std::size_t parti = 1, lunghezza = 0;
    for (char c : testo) {
        if (c == '.') {
            ++parti;
            lunghezza = 0;
        } else {
            Controlla(++lunghezza <= 2);
        }
    }
    Controlla(parti >= 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view tutto(reinterpret_cast<const char*>(data), size);
    const std::string_view programma = tutto.substr(0, std::min<std::size_t>(12, size));
    const std::string_view sito = tutto.substr(programma.size());
    try {
        const vek::VersioneProgramma p = vek::LeggiVersioneProgramma(programma);
        const auto s = vek::LeggiVersioneSito(sito);
        ControllaTesto(vek::TestoVersioneProgramma(p));
        if (s) {
            ControllaTesto(vek::TestoVersioneSito(*s));
            const bool piu_recente = vek::VersioneSitoPiuRecente(p, *s);
            // Deciding twice gives the same answer.
            Controlla(piu_recente == vek::VersioneSitoPiuRecente(p, *s));
        }
    } catch (const vek::VbError&) {
    }
    return 0;
}
