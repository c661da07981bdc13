// The timelines the window shows and the rules of its strips that need no window: each
// sub-type's picture prefix, year-scale prefix and start year, the window's title and
// height, and the query of a strip's pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vek {

// One of the seven timelines (sub-types 29 to 35 of environment 28).
struct LineaDelTempo {
    std::int32_t sotto_tipo = 0;
    const char* codice = "";        // the picture prefix, "TGen" ... "TSto"
    const char* codice_scala = "";  // the year scale's prefix when it is the main timeline
    std::int32_t anno_iniziale = 0; // the year brought into view at its first pair
};

// The timeline of a sub-type; nothing for any other value.
std::optional<LineaDelTempo> LineaDelTempoDi(std::int32_t sotto_tipo);

// The year scale under a main timeline: "TDSP" for the sport timeline, "TDAT" otherwise.
std::string CodiceScalaAnni(std::int32_t sotto_tipo_principale);

// The window's title with a comparison: the main title, " e " and the comparison's
// environment name without its first 16 characters ("Linea del tempo "), trimmed.
std::string TitoloConConfronto(std::string_view titolo, std::string_view nome_confronto);

// The window's height in pixels, before it is clipped to the main window's usable height.
inline constexpr std::int32_t kAltezzaTimelinePx = 572;
inline constexpr std::int32_t kAltezzaTimelineConConfrontoPx = 1200;
// The year-scale strip's height in pixels.
inline constexpr std::int32_t kAltezzaScalaAnniPx = 24;
std::int32_t AltezzaTimelinePx(bool con_confronto);

// A strip's pictures, in the order of their codes (the pairing relies on it); the prefix
// is bound as the one parameter and compared without regard to case.
inline constexpr const char* kSqlImmaginiTimeline =
    "SELECT * FROM TLIN_Immagini WHERE Prefisso = ? ORDER BY Codice";
// The criterion that finds a picture by its number (bound as its four-digit code).
inline constexpr const char* kCriterioCodiceImmagine = "Codice = ?";
std::string CodiceImmagineTesto(std::int32_t codice);

// The text shown for a sub-type the window has no timeline for.
std::string MessaggioSottoTipoNonGestito(std::int32_t sotto_tipo);

}  // namespace vek
