// Decoded pictures of the interactive picture control, kept for reuse: the least recently
// used go first once the total passes the limit (48 MB). A picture is known by its path,
// and a file whose size or time changed on disc is decoded afresh. The pictures are shared,
// never copied: a control holding one keeps it alive after the cache dropped it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>

#include "platform/forms/Control.h"

namespace vek::maps {

class CacheImmaginiCarta {
public:
    static constexpr std::size_t kLimite = 48u * 1024u * 1024u;

    explicit CacheImmaginiCarta(std::size_t limite_byte = kLimite) : m_limite(limite_byte) {}

    // The program's one cache.
    static CacheImmaginiCarta& Globale();

    // The picture of the file at `percorso` (a path of this machine). Throws as
    // gfx::LoadPicture does: VbError 53 for a missing file, 481 for one it cannot decode.
    forms::Picture Carica(const std::string& percorso);

    // What tells a file's version apart: its size and time on disc.
    struct Firma {
        std::uintmax_t dimensione = 0;
        std::int64_t tempo = 0;
    };
    // The file's version now; none when the file system cannot tell it (no such file).
    static std::optional<Firma> FirmaDi(const std::string& percorso);
    // The picture kept for that version of the file; null when none is.
    forms::Picture Trova(const std::string& percorso, const Firma& firma);
    // Keeps `immagine`, just decoded from that version of the file (one more decoding).
    void Tieni(const std::string& percorso, const Firma& firma, const forms::Picture& immagine);

    std::size_t Byte() const { return m_byte; }
    std::size_t Voci() const { return m_voci.size(); }
    // How many files were decoded since the cache was made.
    std::size_t Decodifiche() const { return m_decodifiche; }
    void Svuota();

private:
    struct Voce {
        std::string percorso;
        std::uintmax_t dimensione = 0;
        std::int64_t tempo = 0;
        forms::Picture immagine;
        std::size_t byte = 0;
    };
    std::size_t m_limite;
    std::size_t m_byte = 0;
    std::size_t m_decodifiche = 0;
    std::list<Voce> m_voci;  // most recent first
};

}  // namespace vek::maps
