// The pure halves of the article module's rich-text helpers, reachable by the tests and by
// the code that writes plain text into RTF.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vek {

// Plain program text (UTF-8) as RTF text: "\", "{" and "}" escaped, every character
// outside ASCII as \'hh of its Windows-1252 byte ("?" when the code page has none).
std::string TestoPianoInRTF(std::string_view testo);

// A double-clicked word as the search box takes it: blanks off both ends, then every "(",
// ")", "." and "," removed; nothing when the word is blank.
std::optional<std::string> ParolaPerRicerca(std::string_view parola);

}  // namespace vek
