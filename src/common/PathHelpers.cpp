// Path and file-name helpers.
#include "common/PathHelpers.h"

#include <system_error>

namespace vek {
namespace {

std::string_view Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.substr(b, e - b);
}

std::optional<std::filesystem::path> DefaultResolver(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') return std::nullopt;  // a drive needs the drive table
    std::string p(path);
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    return std::filesystem::path(p);
}

PathResolver& Resolver() {
    static PathResolver resolver;
    return resolver;
}

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// * and ? over bytes, ASCII letter case ignored.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++, mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1, n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IsOrdinaryVisibleFile(const std::filesystem::path& p) {
    std::error_code ec;
    const std::string name = p.filename().string();
    if (name.empty() || name[0] == '.') return false;
    return std::filesystem::is_regular_file(p, ec) && !ec;
}

}  // namespace

std::string EliminaSlash(std::string_view path) {
    std::string s = " " + std::string(Trim(path));
    if (s.back() == '\\') s.pop_back();
    return std::string(Trim(s));
}

std::string NormalizzaPath(std::string_view path) {
    std::string s(Trim(path));
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
}

std::string EstraiNomeFileSenzaEstensione(std::string_view text) {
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
        const std::size_t after_share = s.find('\\', after_server + 1);
        if (after_share == std::string_view::npos) return "";
        return std::string(s.substr(after_share + 1));
    }
    const std::size_t colon = s.find(':');
    if (colon != std::string_view::npos) {
        if (s.size() - colon - 1 >= 2) {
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

void SetPathResolver(PathResolver resolver) { Resolver() = std::move(resolver); }

std::optional<std::filesystem::path> ResolveProgramPath(std::string_view path) {
    if (Resolver()) return Resolver()(path);
    return DefaultResolver(path);
}

bool IsFile(std::string_view path) {
    if (path.empty()) return false;
    try {
        const std::string_view name = path.substr(path.find_last_of("\\/") + 1);
        const bool wildcard = name.find_first_of("*?") != std::string_view::npos;
        if (!wildcard) {
            const auto resolved = ResolveProgramPath(path);
            return resolved && IsOrdinaryVisibleFile(*resolved);
        }
        const std::string_view folder = path.substr(0, path.size() - name.size());
        const auto dir = ResolveProgramPath(folder.empty() ? std::string_view(".") : folder);
        if (!dir) return false;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (WildcardMatch(name, it->path().filename().string()) && IsOrdinaryVisibleFile(it->path())) {
                return true;
            }
        }
        return false;
    } catch (...) {
        // A name the file system refuses is no file.
        return false;
    }
}

}  // namespace vek
