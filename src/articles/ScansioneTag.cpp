// The tag scan over the plain text.
#include "articles/ScansioneTag.h"

#include "platform/base/Utf8.h"

namespace vek {

namespace {

// The first "@" from `da` on, or npos. Tags are a few hundred characters apart, so the
// text is looked at in blocks of sixteen characters, which the compiler compares at once.
std::size_t ProssimaChiocciola(std::u32string_view testo, std::size_t da) {
    constexpr std::size_t kBlocco = 16;
    std::size_t i = da;
    for (; i + kBlocco <= testo.size(); i += kBlocco) {
        unsigned trovata = 0;  // a bool here would keep the loop scalar
        for (std::size_t k = 0; k < kBlocco; ++k) trovata |= testo[i + k] == U'@' ? 1u : 0u;
        if (trovata) break;
    }
    for (; i < testo.size(); ++i)
        if (testo[i] == U'@') return i;
    return std::u32string_view::npos;
}

}  // namespace

ScansioneTag::ScansioneTag(std::u32string_view testo) : m_testo(testo) {}

ScansioneTag::Esito ScansioneTag::Prossimo(TagTrovato& t) {
    t = TagTrovato{};
    if (m_pos >= m_testo.size()) return Esito::Fine;
    const std::size_t p = ProssimaChiocciola(m_testo, m_pos);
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
