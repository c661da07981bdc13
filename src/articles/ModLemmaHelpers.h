// The pure halves of the article module's rich-text helpers, reachable by the tests and by
// the code that writes plain text into RTF.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vek {

namespace richtext {
class RichTextEngine;
}

// Inserts picture `file` at the selection as an embedded object, trying the object classes
// in turn ("Pbrush", "MSPaint", "stdpicture", then none): `seleziona` sets the selection
// before each try, and a failed try moves on to the next class while `avanti(number)`
// says so.
void InserisciConClassiOggetto(richtext::RichTextEngine& engine, const std::string& file,
                               const std::function<void()>& seleziona,
                               const std::function<bool(std::int32_t)>& avanti);

// Plain program text (UTF-8) as RTF text: "\", "{" and "}" escaped, every character
// outside ASCII as \'hh of its Windows-1252 byte ("?" when the code page has none).
std::string TestoPianoInRTF(std::string_view testo);

// A double-clicked word as the search box takes it: blanks off both ends, then every "(",
// ")", "." and "," removed; nothing when the word is blank.
std::optional<std::string> ParolaPerRicerca(std::string_view parola);

}  // namespace vek
