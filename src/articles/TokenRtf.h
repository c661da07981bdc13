// The tokens of an RTF text, one at a time, for the passes that read article bodies: the
// load filter (which may meet a token cut by the end of a buffer) and the reader's
// visible text.
#pragma once

#include <cstddef>
#include <string_view>

namespace vek {

enum class TipoTokenRtf {
    Testo,              // a run of characters up to the next "\", "{" or "}"
    ApriGruppo,         // "{"
    ChiudiGruppo,       // "}"
    ParolaDiControllo,  // "\" letters, an optional signed number, an optional blank
    Esadecimale,        // "\'hh"
    Simbolo,            // "\" and one other character ("\\", "\{", "\*", ...), or a lone "\" at the end
    Incompleto,         // the end of the text may still continue the token
};

struct TokenRtf {
    TipoTokenRtf tipo = TipoTokenRtf::Testo;
    std::size_t lunghezza = 0;        // bytes of the token
    std::string_view nome;            // a control word's letters
    std::string_view parametro;       // its number, sign included; empty when it has none
    std::string_view delimitatore;    // " " when a blank ends it, else empty
    unsigned char byte = 0;           // the byte of "\'hh"
};

// The token that begins at `i` (< size) of `s`. At the end of the whole text (`fine`) no
// token is Incompleto: what is there is taken as it stands.
TokenRtf LeggiTokenRtf(std::string_view s, std::size_t i, bool fine);

// Where a run of text from `i` ends: the first "\\", "{" or "}" from there, or the end.
std::size_t FineTestoRtf(std::string_view s, std::size_t i);

}  // namespace vek
