// Decoded pictures of the interactive picture control, kept for reuse.
#include "maps/CacheImmaginiCarta.h"

#include <filesystem>
#include <system_error>

#include "platform/gfx/Gfx.h"

namespace vek::maps {

CacheImmaginiCarta& CacheImmaginiCarta::Globale() {
    static CacheImmaginiCarta cache;
    return cache;
}

forms::Picture CacheImmaginiCarta::Carica(const std::string& percorso) {
    std::error_code ec;
    const std::uintmax_t dimensione = std::filesystem::file_size(percorso, ec);
    std::int64_t tempo = 0;
    if (!ec) {
        const auto t = std::filesystem::last_write_time(percorso, ec);
        if (!ec) tempo = static_cast<std::int64_t>(t.time_since_epoch().count());
    }
    if (ec) return forms::LoadPicture(percorso);  // the loader reports the missing file
    for (auto it = m_voci.begin(); it != m_voci.end(); ++it) {
        if (it->percorso != percorso) continue;
        if (it->dimensione == dimensione && it->tempo == tempo) {
            m_voci.splice(m_voci.begin(), m_voci, it);
            return m_voci.front().immagine;
        }
        m_byte -= it->byte;
        m_voci.erase(it);
        break;
    }
    forms::Picture immagine = forms::LoadPicture(percorso);
    ++m_decodifiche;
    if (!immagine) return immagine;
    const std::size_t byte = static_cast<std::size_t>(immagine->Width()) * immagine->Height() * 4;
    if (byte > m_limite) return immagine;  // larger than the whole cache: not kept
    m_voci.push_front({percorso, dimensione, tempo, immagine, byte});
    m_byte += byte;
    while (m_byte > m_limite && !m_voci.empty()) {
        m_byte -= m_voci.back().byte;
        m_voci.pop_back();
    }
    return immagine;
}

void CacheImmaginiCarta::Svuota() {
    m_voci.clear();
    m_byte = 0;
}

}  // namespace vek::maps
