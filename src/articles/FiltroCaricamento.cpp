// The load filter (passes the text through unchanged for now).
#include "articles/FiltroCaricamento.h"

#include <utility>

namespace vek {

void FiltroCaricamento::Azzera(std::int32_t dimensione, std::size_t salta) {
    m_trattenuto.clear();
    m_dimensione = dimensione;
    m_salta = salta;
}

std::string FiltroCaricamento::Filtra(std::string_view buffer) { return std::string(buffer); }

std::string FiltroCaricamento::Fine() { return std::exchange(m_trattenuto, {}); }

std::string FiltraTestoRTF(std::string_view rtf, std::int32_t dimensione, std::size_t salta) {
    FiltroCaricamento f;
    f.Azzera(dimensione, salta);
    std::string out = f.Filtra(rtf);
    out += f.Fine();
    return out;
}

}  // namespace vek
