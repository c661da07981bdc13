// Configuration path helpers.
#include "startup/CfgPaths.h"

#include "platform/system/Files.h"

namespace vek {
namespace {
// Normalises path texts before they are joined, split or tested. CFG_FileExists relies on
// strUnQuoteString, which cuts blanks with Trim; only the space character counts as a blank, so
// tabs stay.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
}  // namespace

std::string strUnQuoteString(std::string_view testo) {
    std::string_view t = Trim(testo);
    // The length test keeps a lone quote, which is first and last character at once, from being
    // taken for a pair.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    return std::string(t);
}

bool CFG_FileExists(std::string_view path) {
    std::string p = strUnQuoteString(path);
    if (!p.empty() && p.back() == '\\') p.pop_back();
    if (p.empty()) return false;
    return system::CanOpenForRead(p);
}

void AddDirSep(std::string& path) {
    std::string_view senza = path;
    while (!senza.empty() && senza.back() == ' ') senza.remove_suffix(1);
    // "C:\Vek  " becomes "C:\Vek\", and an empty path becomes a single backslash.
    if (senza.empty() || senza.back() != '\\') path = std::string(senza) + "\\";
}

void CFG_DividePath(std::string_view path_completo, std::string& nome_file, std::string* cartella) {
    const auto pos = path_completo.rfind('\\');
    if (pos == std::string_view::npos) {
        nome_file = std::string(path_completo);
        if (cartella) cartella->clear();
        return;
    }
    nome_file = std::string(path_completo.substr(pos + 1));
    if (cartella) *cartella = std::string(path_completo.substr(0, pos + 1));
}

}  // namespace vek
