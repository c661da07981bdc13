// Small text and number helpers shared by every subsystem. Texts are UTF-8; the functions
// that look at characters work on characters, not bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vek {

// The text with every apostrophe doubled, for the query syntax of the full-text engine.
// Values never reach database SQL this way: the database layer binds them as parameters.
std::string NormalizzaStringaPerSql(std::string_view text);

// The value clamped to [minimo, massimo]. The maximum is tested first, so it wins when the
// minimum lies above it; a maximum of kLimitaSenzaMassimo means no upper bound.
inline constexpr std::int32_t kLimitaSenzaMassimo = -9999;
std::int32_t Limita(std::int32_t valore, std::int32_t minimo, std::int32_t massimo);

// The search key of a title: punctuation (* # ? [ | - _ , ' . and the double quote) dropped,
// the accented letters of the table folded to plain ones, everything lower case. Typed text
// and stored titles are compared by this key.
std::string FUNCVB_Normalize(std::string_view text);

// Lower case over the Windows-1252 repertoire (A-Z, the Latin-1 capitals, Š Œ Ž Ÿ); other
// characters stay as they are.
std::string LCase(std::string_view text);

// Upper case over the same repertoire (a-z, the Latin-1 small letters but ß, š œ ž ÿ).
std::string UCase(std::string_view text);

// Blanks and tabs off both ends.
std::string TrimSpazi(const std::string& text);

// The text as it fits in `larghezza`, measured by `misura` (any unit): whole when it fits,
// else its longest beginning that fits with "..." after it (blanks before the dots
// dropped), else empty. Characters are never split.
inline constexpr std::string_view kPuntiniSospensione = "...";
std::string TestoConPuntini(std::string_view testo, int larghezza, const std::function<int(std::string_view)>& misura);

// Replaces every occurrence of `cerca` in `testo` by `sostituzione`, in place, scanning on
// after each replacement (a replacement is never searched again). Nothing happens when the
// replacement equals the searched text, when the text is empty or when `cerca` is empty.
void sostituisci(std::string& testo, std::string_view cerca, std::string_view sostituzione);

}  // namespace vek
