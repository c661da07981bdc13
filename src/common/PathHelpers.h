// Small functions on the program's paths and file names. Paths inside the program are in
// Windows form ("C:\Vek2002\Mdb\"); these functions only cut and join text, except IsFile,
// which asks the file system through the program's drives.
#pragma once

#include <string>
#include <string_view>

namespace vek {

// The path without leading and trailing blanks and without one trailing backslash
// (trimmed again after it): "C:\" gives "C:", "" and "\" give "".
std::string EliminaSlash(std::string_view path);

// The path without leading and trailing blanks, with a backslash added at the end unless
// it already ends with one: "" gives "\".
std::string NormalizzaPath(std::string_view path);

// The text before its last "." (which may stand in a folder name); the whole text when it
// has none.
std::string EstraiNomeFileSenzaEstensione(std::string_view text);

// The part after the last backslash, trimmed; the text untouched when it has no backslash.
std::string EstraiNomeFileDaPathNameCompleto(std::string_view path);

// The path without its drive and its leading backslash: "C:\Dati\Bmp\" gives "Dati\Bmp\",
// "\Dati\Bmp\" gives "Dati\Bmp\", "C:\" gives "". A text shorter than 3 characters gives
// "\". On a network path ("\\server\share\Dati\") the server and share are dropped too.
std::string EstraiSoloPathSenzaDisco(std::string_view path);

// True when the path is not empty and names an existing ordinary file that is not hidden
// (on Linux: its name does not begin with "."), resolved through the drives. The wildcards
// * and ? in the file name match any such file of the folder. Every failure (a drive
// without a folder, a bad name) gives False.
bool IsFile(std::string_view path);

}  // namespace vek
