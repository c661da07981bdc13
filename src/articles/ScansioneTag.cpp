// The tag scan over the plain text.
#include "articles/ScansioneTag.h"

#include "platform/base/Utf8.h"

namespace vek {

ScansioneTag::ScansioneTag(std::string_view testo) {
    // No more characters than bytes: written in place, then cut to what was decoded.
    m_testo.resize(testo.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < testo.size();) {
        if (static_cast<unsigned char>(testo[i]) < 0x80) {
            m_testo[n++] = static_cast<char32_t>(testo[i++]);
            continue;
        }
        std::optional<char32_t> c = text::DecodeUtf8At(testo, i);
        if (!c) ++i;
        m_testo[n++] = c ? *c : U'\uFFFD';
    }
    m_testo.resize(n);
}

ScansioneTag::Esito ScansioneTag::Prossimo(TagTrovato& t) {
    t = TagTrovato{};
    if (m_pos >= m_testo.size()) return Esito::Fine;
    const std::size_t p = m_testo.find(U'@', m_pos);
    if (p == std::u32string::npos) {
        m_pos = m_testo.size();
        return Esito::Fine;
    }
    t.posizione = static_cast<std::int32_t>(p);
    const std::size_t at_tipo = p + 2;
    if (at_tipo >= m_testo.size()) {
        m_pos = m_testo.size();
        return Esito::Fermata;
    }
    const char32_t tipo = m_testo[at_tipo];
    text::AppendUtf8(t.tipo, tipo);
    if (tipo < U'0' || tipo > U'9') {
        m_pos = at_tipo;
        return Esito::Fermata;
    }
    t.offset1 = static_cast<std::int32_t>(p + 3);
    const std::u32string chiusura{U'@', U'-', tipo};
    const std::size_t q = m_testo.find(chiusura, p + 3);
    if (q == std::u32string::npos) {
        m_pos = m_testo.size();
        return Esito::ChiusuraMancante;
    }
    t.offset2 = static_cast<std::int32_t>(q);
    m_pos = q + chiusura.size();
    return Esito::Fermata;
}

}  // namespace vek
