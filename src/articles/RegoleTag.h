// The small rules the tag pass of an article applies: the icon glyph of a media type, which
// media a disc leaves out, the text sizes of headings and media lines, and plain text made
// safe to write into an RTF fragment.
#pragma once

#include <cstdint>
#include <string>

namespace vek {

// The icon-font character of a media type (the first character of TipoLivello1): "L" "h",
// "Q" "j", "M" "g", any other the character itself in lower case; ' ' for no type.
char GlifoTipoMedia(const std::string& tipo);

// Whether disc `disco` leaves out a medium of presence `presenza` (nine characters: the
// digit of each disc holding it, "N" elsewhere): below 8 when the disc's digit is not in it, on 8 when it is "NNNNNNNNN",
// on 9 never.
bool MediaEsclusoDalDisco(std::int32_t disco, const std::string& presenza);

// The article text size in half-points (20, 24 or 28; any other value counts as 20) and the
// size one step below it on the ladder 8, 12, 16 ... 36.
std::int32_t DimensioneTestoArticolo(std::int32_t dimensione);
std::int32_t DimensioneUnPassoSotto(std::int32_t dimensione);

// Plain UTF-8 text as RTF characters: "\", "{" and "}" escaped, characters past ASCII as
// \'hh of Windows-1252 (\uN? for those the code page lacks), line breaks as \par.
std::string TestoInFrammentoRTF(const std::string& testo);

// Whether a formula's object file may be written into the text as RTF: at most 1 MiB, no
// NUL, braces balanced (escaped ones aside) and never closing more than they opened.
bool FormulaRTFAccettabile(const std::string& rtf);

}  // namespace vek
