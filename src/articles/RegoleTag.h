// The small rules the tag pass of an article applies: the icon glyph of a media type, which
// media a disc leaves out, the article's text size, and which formula files may go into
// the text.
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

// The article text size in half-points (20, 24 or 28; any other value counts as 20).
std::int32_t DimensioneTestoArticolo(std::int32_t dimensione);

// Whether a formula's object file may be written into the text as RTF: at most 1 MiB, no
// NUL, braces balanced (escaped ones aside) and never closing more than they opened.
bool FormulaRTFAccettabile(const std::string& rtf);

}  // namespace vek
