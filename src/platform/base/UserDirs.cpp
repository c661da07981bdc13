// The XDG user directories.
#include "platform/base/UserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/base/WholeFile.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// Far past any user-dirs.dirs the desktop writes (a few hundred bytes).
constexpr std::size_t kMostUserDirsBytes = 64u << 10;

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

// A value as user-dirs.dirs writes it: "$HOME/Documents" or an absolute path, in double
// quotes; "$HOME" alone (or "$HOME/") is the home folder.
fs::path ExpandedValue(std::string value, const fs::path& home) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) {
        std::string rest = value.substr(5);
        while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        return rest.empty() ? home : home / rest;
    }
    return value;
}

std::optional<std::string> ValueInUserDirsFile(const fs::path& home) {
    fs::path config;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) config = x;
    else config = home / ".config";
    // Read whole without waiting: a FIFO in its place is no settings file.
    std::string text;
    if (ReadWholeFile(config / "user-dirs.dirs", text, kMostUserDirsBytes) != WholeFile::Read) return std::nullopt;
    std::istringstream in(text);
    std::optional<std::string> found;
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (line.compare(start, kKey.size(), kKey) != 0) continue;
        std::string value = line.substr(start + kKey.size());
        value.erase(value.find_last_not_of(" \t\r") + 1);
        found = value;  // the last one counts, as when the shell reads the file
    }
    return found;
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return p.is_absolute() && fs::is_directory(p, ec);
}

}  // namespace

fs::path DocumentsFolder() {
    const fs::path home = HomeFolder();
    if (home.empty()) return {};
    if (auto value = ValueInUserDirsFile(home)) {
        if (fs::path p = ExpandedValue(*value, home); IsFolder(p)) return p;
    }
    if (const char* env = std::getenv("XDG_DOCUMENTS_DIR"); env && *env) {
        if (fs::path p = ExpandedValue(env, home); IsFolder(p)) return p;
    }
    if (IsFolder(home / "Documents")) return home / "Documents";
    return home;
}

}  // namespace vek
