// Decoded pictures of the interactive picture control, kept for reuse.
#include "maps/CacheImmaginiCarta.h"

#include <filesystem>
#include <system_error>

#include "platform/gfx/Gfx.h"

namespace vek::maps {

// Serves decoded pictures by path, decoding only when no entry matches the file's present size and
// time. A load takes the file's signature, looks it up, and on a miss decodes and stores the
// result. List order is the record of use: hits and new entries go to the front, evictions come
// off the back, and the byte total must follow each change.
CacheImmaginiCarta& CacheImmaginiCarta::Globale() {
    static CacheImmaginiCarta cache;
    return cache;
}

std::optional<CacheImmaginiCarta::Firma> CacheImmaginiCarta::FirmaDi(const std::string& percorso) {
    std::error_code ec;
    Firma firma;
    firma.dimensione = std::filesystem::file_size(percorso, ec);
    if (ec) return std::nullopt;
    const auto t = std::filesystem::last_write_time(percorso, ec);
    if (ec) return std::nullopt;
    firma.tempo = static_cast<std::int64_t>(t.time_since_epoch().count());
    return firma;
}

forms::Picture CacheImmaginiCarta::Carica(const std::string& percorso) {
    // Taken before decoding: if the file changes meanwhile, the entry carries the old signature
    // and the next lookup rejects it.
    const std::optional<Firma> firma = FirmaDi(percorso);
    if (!firma) return forms::LoadPicture(percorso);  // the loader reports the missing file
    if (forms::Picture kept = Trova(percorso, *firma)) return kept;
    forms::Picture immagine = forms::LoadPicture(percorso);
    Tieni(percorso, *firma, immagine);
    return immagine;
}

forms::Picture CacheImmaginiCarta::Trova(const std::string& percorso, const Firma& firma) {
    for (auto it = m_voci.begin(); it != m_voci.end(); ++it) {
        if (it->percorso != percorso) continue;
        if (it->dimensione == firma.dimensione && it->tempo == firma.tempo) {
            // Relinks the node at the front without copying the entry.
            m_voci.splice(m_voci.begin(), m_voci, it);
            return m_voci.front().immagine;
        }
        // Another version of the file: it is decoded afresh.
        m_byte -= it->byte;
        m_voci.erase(it);
        break;
    }
    return nullptr;
}

void CacheImmaginiCarta::Tieni(const std::string& percorso, const Firma& firma, const forms::Picture& immagine) {
    // Counts the decoding even when the picture is null or too large to keep.
    ++m_decodifiche;
    if (!immagine) return;
    for (auto it = m_voci.begin(); it != m_voci.end(); ++it) {
        if (it->percorso != percorso) continue;
        m_byte -= it->byte;
        m_voci.erase(it);
        break;
    }
    // Four bytes a pixel, so 1000 by 800 counts as 3,200,000. The cast comes first so the product
    // is computed in size_t.
    const std::size_t byte = static_cast<std::size_t>(immagine->Width()) * immagine->Height() * 4;
    if (byte > m_limite) return;  // larger than the whole cache: not kept
    m_voci.push_front({percorso, firma.dimensione, firma.tempo, immagine, byte});
    m_byte += byte;
    // The newest entry fits the limit by itself, so eviction from the back stops before reaching
    // it.
    while (m_byte > m_limite && !m_voci.empty()) {
        m_byte -= m_voci.back().byte;
        m_voci.pop_back();
    }
}

void CacheImmaginiCarta::Svuota() {
    m_voci.clear();
    m_byte = 0;
}

}  // namespace vek::maps
