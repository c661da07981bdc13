// Entries of an article's tables as the tag pass would write them, for the tests of the
// links, the tree and the media.
#pragma once

#include <cstdint>
#include <string>

#include "articles/CLemma.h"

namespace vek::prova {

inline ArticleStructureEntry Titolo(const std::string& testo, std::int16_t livello, std::int32_t posizione = 0) {
    ArticleStructureEntry v;
    v.Testo = testo;
    v.Livello = livello;
    v.Posizione = posizione;
    v.TipoVoce = "C";
    return v;
}

inline ArticleStructureEntry Medio(const std::string& testo, std::int16_t livello, const std::string& tipo,
                                   const std::string& codice, const std::string& presenza, std::int32_t bookmark) {
    ArticleStructureEntry v;
    v.Testo = testo;
    v.Livello = livello;
    v.Posizione = 9999;  // never read for a medium
    v.TipoVoce = "M";
    v.TipoMedia = tipo;
    v.CodiceMedia = codice;
    v.PresenzaCD = presenza;
    v.IndiceBookmark = bookmark;
    return v;
}

inline ArticleLinkEntry Link(const std::string& prefisso, const std::string& codice, std::int32_t tipo = 2) {
    return ArticleLinkEntry{tipo, prefisso, codice};
}

inline bool FinisceCon(const std::string& testo, const std::string& fine) {
    return testo.size() >= fine.size() && testo.compare(testo.size() - fine.size(), fine.size(), fine) == 0;
}

}  // namespace vek::prova
