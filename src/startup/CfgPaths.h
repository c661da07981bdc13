// Small path operations of the configuration code. Their rules on blanks, quotes and
// trailing backslashes differ from the general path helpers; the two families are not
// interchangeable.
#pragma once

#include <string>
#include <string_view>

namespace vek {

// The text trimmed of blanks; when it is at least two characters long and both begins and
// ends with a double quote, without those two quotes.
std::string strUnQuoteString(std::string_view testo);

// True when the path (unquoted, without one trailing backslash) names a file that opens
// for reading. A folder, a missing file or any failure gives False. Never throws.
bool CFG_FileExists(std::string_view path);

// When the path without trailing blanks does not end with a backslash, it becomes that
// path followed by one; otherwise it is left as it is (trailing blanks included).
void AddDirSep(std::string& path);

// Splits at the last backslash: the name after it (the whole path when there is none) and
// the folder up to and including it (empty when there is none).
void CFG_DividePath(std::string_view path_completo, std::string& nome_file, std::string* cartella = nullptr);

}  // namespace vek
