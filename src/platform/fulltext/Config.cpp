// Reading the CAT line of a disc configuration file.
#include "platform/fulltext/detail/Config.h"

#include <sys/stat.h>

#include <iterator>

#include "platform/base/Utf8.h"
#include "platform/base/WholeFile.h"

namespace vek::fulltext::detail {

namespace {

// Finds the index path a disc configuration names and remembers the answer per file.
// ConfigCache::CatPath compares the file's stat data with the remembered ones and, on a
// difference, has ReadCatPath load the file and CatPathOf pick out the value, converted from
// Windows-1252 to UTF-8. A file without a usable path is remembered too, so it is not read again
// until it changes.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool ClimbsUp(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = path.size();
        if (Trim(path.substr(start, end - start)) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::optional<std::string> CatPathOf(std::string_view content) {
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(start, end - start);
        start = end + 1;
        std::size_t eq = line.find('=');
        // The key must be "CAT" in capitals; blanks around it are allowed. The first such line
        // decides: if its value is refused, later ones are not tried.
        if (eq == std::string_view::npos || Trim(line.substr(0, eq)) != "CAT") continue;
        std::string_view value = Trim(line.substr(eq + 1));
        if (value.empty() || ClimbsUp(value)) return std::nullopt;
        std::string utf8;
        for (unsigned char b : value) {
            if (b < 0x20 || b == 0x7F) return std::nullopt;
            text::AppendUtf8(utf8, text::CodePointOf1252(b));
        }
        return utf8;
    }
    return std::nullopt;
}

std::optional<std::string> ReadCatPath(const std::filesystem::path& file) {
    // A usual file is a few hundred bytes; a huge one is refused before it is read.
    std::string content;
    if (ReadWholeFile(file, content, kMaxConfigBytes) != WholeFile::Read) return std::nullopt;
    return CatPathOf(content);
}

bool ConfigCache::CatPath(const std::filesystem::path& file, std::optional<std::string>& cat) {
    struct stat st {};
    // False means no regular file is there; true with an empty `cat` means the file is there but
    // gives no usable path.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_seen.erase(file);
        cat.reset();
        return false;
    }
    const Seen now{st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, std::nullopt};
    auto it = m_seen.find(file);
    if (it != m_seen.end() && it->second.inode == now.inode && it->second.size == now.size &&
        it->second.mtime_sec == now.mtime_sec && it->second.mtime_nsec == now.mtime_nsec) {
        cat = it->second.cat;
        return true;
    }
    // A few discs at most: a cache that somehow grows past them starts again.
    if (m_seen.size() >= 64) m_seen.clear();
    Seen& seen = m_seen[file];
    seen = now;
    // The stat came before this read, so a file changed in between is kept under its old identity
    // and read again at the next call.
    seen.cat = ReadCatPath(file);
    cat = seen.cat;
    return true;
}

}  // namespace vek::fulltext::detail
