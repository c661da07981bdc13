// Map codes of the historical atlas and the thematic maps ("CR203": a two-letter structure
// type and the map number), and the four structure types of the historical atlas with the
// window titles and saved queries each selects.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vek {

// A map code as read: with letters it names its structure type, without it keeps the
// current one.
struct CodiceCartaLetto {
    bool con_lettere = false;
    std::string tipo;  // the first two characters, as written, when con_lettere
    std::int32_t numero = 0;
};

// Reads a code the way the old leading-number conversion did: the first two characters give
// no number, so they are the type and the rest the number ("CR203"); otherwise the whole
// code is the number ("205"). A number too large for a Long fails with VbError 6.
CodiceCartaLetto LeggiCodiceCarta(const std::string& codice);

struct TipologiaAtlanteStorico {
    const char* tipo;             // "GE", "TE", "CR", "AL"
    const char* nome;             // the name in the structure window's selector
    const char* codice_ingresso;  // the map the selector and the home page open
    const char* titolo;
    const char* titolo_800;  // on a screen 800 pixels wide
    const char* query_carte;
    const char* query_layer;
};

std::span<const TipologiaAtlanteStorico> TipologieAtlanteStorico();
// The type's row, the letters compared in upper case; null for a type outside the table.
const TipologiaAtlanteStorico* TipologiaDa(const std::string& tipo);
// The window's title for a screen `larghezza_px` pixels wide.
std::string TitoloTipologia(const TipologiaAtlanteStorico& t, std::int32_t larghezza_px);

inline constexpr const char* kTitoloCarteTematiche = "   CARTE TEMATICHE";
inline constexpr const char* kMessaggioTipologiaNonSupportata = "Tipologia struttura atlante storia non supportata: ";
inline constexpr const char* kDescrizioneNonTrovata = "Descrizione non trovata";

}  // namespace vek
