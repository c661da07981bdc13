// What the text view makes of the engine's clicks and double clicks, without a window:
// the kind of a link number, and the word a double click picks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

namespace richtext {
class RichTextEngine;
}

inline constexpr std::int32_t kLinkNessuno = 0;
inline constexpr std::int32_t kLinkNessunoMin = -2147483647 - 1;
inline constexpr std::int32_t kPrimoLinkMedia = 1000;

// A link number read under a click: none (0 or -2147483648), a media icon (1000 and up:
// icon n - 1000) or a text link (any other number: reported as n - 1).
enum class TipoLinkCliccato { Nessuno, Media, Testo };
TipoLinkCliccato ClassificaLink(std::int32_t numero);

// The text a double click at `pos` selects: from the start of the word under it to the
// start of the next word, less the one character after the word when the selection stays
// in the word's paragraph (so a word at a paragraph's end keeps the break, which the pick
// then drops). Empty when no word is under `pos`. The engine's selection is left on it.
std::string SelezioneDoppioClick(richtext::RichTextEngine& engine, int pos);

// The word picked from that selection: CR LF pairs and "@" removed, blanks trimmed, then
// trailing ",", ".", ":" or ";" dropped one by one (a word of fewer than two characters
// ending so becomes empty).
std::string ParolaDoppioClick(std::string_view selezione);

// Whether the picked word is worth an event: not empty and with an ASCII letter.
bool ParolaConLettera(std::string_view parola);

}  // namespace vek
