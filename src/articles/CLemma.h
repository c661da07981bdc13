// The article a window holds: which article (prefix and code) and the disc it was opened
// from. The reading of the article's body comes with the article store.
#pragma once

#include <cstdint>
#include <string>

namespace vek {

class CLemma {
public:
    const std::string& CodiceCorrente() const { return m_codice; }
    const std::string& PrefissoCorrente() const { return m_prefisso; }
    std::int16_t CdDiAperturaLemma() const { return m_cd; }

    // Records the article now held.
    void ImpostaLemmaCorrente(std::string prefisso, std::string codice, std::int16_t cd) {
        m_prefisso = std::move(prefisso);
        m_codice = std::move(codice);
        m_cd = cd;
    }

private:
    std::string m_codice;
    std::string m_prefisso;
    std::int16_t m_cd = 0;
};

}  // namespace vek
