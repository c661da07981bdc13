// Small functions on the program's paths and file names. Paths inside the program are in
// Windows form ("C:\Vek2002\Mdb\"); these functions only cut and join text, except IsFile,
// which asks the file system through the path resolver below.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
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
// (on Linux: its name does not begin with "."). The wildcards * and ? in the file name
// match any ordinary file of the folder, letter case ignored. Every failure gives False.
bool IsFile(std::string_view path);

// Turns a program path into a file of this machine. The default takes a path without a
// drive letter as it stands (backslashes as folder separators) and cannot place a drive
// letter; start-up installs the resolver of the drive table. Nothing = no such place.
using PathResolver = std::function<std::optional<std::filesystem::path>(std::string_view)>;
void SetPathResolver(PathResolver resolver);  // an empty function restores the default
std::optional<std::filesystem::path> ResolveProgramPath(std::string_view path);

}  // namespace vek
