// Path and file-name helpers.
#include "common/PathHelpers.h"

#include "platform/system/Files.h"

namespace vek {
namespace {

// Cuts and joins path text in Windows form, with one question put to the file system at the end.
// Inputs are trimmed of spaces, not tabs, through a view into the caller's text, and results are
// copied into new strings.
std::string_view Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.substr(b, e - b);
}

}  // namespace

std::string EliminaSlash(std::string_view path) {
    // The blank in front keeps the string from being empty, so back() is valid; the last Trim
    // removes it again.
    std::string s = " " + std::string(Trim(path));
    if (s.back() == '\\') s.pop_back();
    return std::string(Trim(s));
}

std::string NormalizzaPath(std::string_view path) {
    std::string s(Trim(path));
    // The empty test must come first, because back() needs at least one character.
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
}

std::string EstraiNomeFileSenzaEstensione(std::string_view text) {
    // With "C:\Dati.1\Bmp" the last dot is in the folder, so the result is "C:\Dati".
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, dot));
}

std::string EstraiNomeFileDaPathNameCompleto(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos) return std::string(path);
    return std::string(Trim(path.substr(slash + 1)));
}

std::string EstraiSoloPathSenzaDisco(std::string_view path) {
    std::string_view s = Trim(path);
    if (s.size() < 3) return "\\";
    if (s.substr(0, 2) == "\\\\") {
        // \\server\share\rest: drop the server and the share, keep what lies below.
        const std::size_t after_server = s.find('\\', 2);
        if (after_server == std::string_view::npos) return "";
        // For "\\server\share\Dati\" the separators are found at 8 and 14, leaving "Dati\".
        const std::size_t after_share = s.find('\\', after_server + 1);
        if (after_share == std::string_view::npos) return "";
        return std::string(s.substr(after_share + 1));
    }
    const std::size_t colon = s.find(':');
    if (colon != std::string_view::npos) {
        if (s.size() - colon - 1 >= 2) {
            // Skips the colon and the character after it: "C:\Dati" has its colon at 1 and
            // continues from 3.
            s = s.substr(colon + 2);
        } else {
            return "";
        }
    }
    if (!s.empty() && s[0] == '\\') {
        if (s.size() == 1) return "";
        s.remove_prefix(1);
    }
    return std::string(s);
}

bool IsFile(std::string_view path) { return system::IsOrdinaryFile(path); }

}  // namespace vek
