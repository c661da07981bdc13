// File operations over resolved paths.
#include "platform/system/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/base/RegularFile.h"
#include "platform/base/TemporaryFiles.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "platform/system/detail/Errors.h"

namespace vek::system {
namespace fs = std::filesystem;
using detail::ErrnoError;

namespace {

// Length in bytes of the UTF-8 character that starts at `i`, read from its first byte: 0xC3 gives
// 2, 0xE2 gives 3. A stray continuation byte counts as 1, and a sequence cut off by the end of the
// name is clipped, so Glob cannot step past it. `i` must be below `s.size()`.
std::size_t CharLength(std::string_view s, std::size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(n, s.size() - i);
}

// Glob with '*' and '?' over folded names; iterative, with one backtrack point.
bool Glob(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0;
    std::size_t star = std::string_view::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Remembers where the pattern goes on after the star and where its run in the name
            // ends; the run starts empty.
            star = ++p;
            star_n = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            // '?' takes a whole character, so it matches an accented letter that fills two bytes.
            n += CharLength(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the latest star swallows one more character and matching resumes
            // behind it. "abcbd" against "a*bd": the first 'b' fits, 'd' fails on 'c', the star
            // grows over "b" and then "bc", and "bd" matches. Earlier stars need no retry, since
            // the latest one can take up whatever they could.
            p = star;
            star_n += CharLength(name, star_n);
            n = star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up here, so only stars, which match nothing at all, may be left in the
    // pattern.
    return p == pattern.size();
}

// Splits "folder\pattern" at the last separator.
void SplitPattern(std::string_view full, std::string_view& folder, std::string_view& last) {
    std::size_t cut = full.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        // "C:*.txt" lists the drive's root.
        if (full.size() >= 2 && full[1] == ':') {
            folder = full.substr(0, 2);
            last = full.substr(2);
        } else {
            folder = {};
            last = full;
        }
        return;
    }
    // The separator stays with the folder: "\x.txt" gives "\", the root of C:, while an empty
    // folder would mean the current one to ResolveFolder.
    folder = full.substr(0, cut + 1);
    last = full.substr(cut + 1);
}

fs::path ResolveFolder(std::string_view folder) {
    if (folder.empty()) return fs::current_path();
    // A bare "D:" gets its backslash here so that it resolves as the root of the drive.
    if (folder.size() == 2 && folder[1] == ':') return ResolvePath(std::string(folder) + "\\");
    return ResolvePath(folder);
}

struct Entry {
    std::string name;
    fs::path path;
};

// Shared by Dir, Kill and IsOrdinaryFile. Only the last component may hold wildcards; the folder
// is resolved as a plain path, and a letter without a drive throws from there.
std::vector<Entry> Listing(std::string_view pattern, int attributes) {
    std::string_view folder, last;
    SplitPattern(pattern, folder, last);
    fs::path dir = ResolveFolder(folder);
    std::vector<Entry> out;
    if (last.empty()) last = "*";  // "C:\Dati\" lists the folder, as "*.*" would
    std::error_code ec;
    // A folder that cannot be opened sets `ec` and the loop never runs; an error on the way ends
    // it with the names found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!MatchesPattern(name, last)) continue;
        if (name.front() == '.' && !(attributes & kAttrHidden)) continue;
        std::error_code sec;
        // Follows symbolic links, so a link to a file counts as a file and a dangling one is
        // skipped.
        fs::file_status st = fs::status(it->path(), sec);
        if (sec) continue;
        if (fs::is_directory(st)) {
            if (!(attributes & kAttrDirectory)) continue;
        } else if (!fs::is_regular_file(st)) {
            continue;
        }
        out.push_back({std::move(name), it->path()});
    }
    // Directory order is arbitrary. Linux can hold "A.txt" and "a.txt" side by side, which fold to
    // the same name, so the exact spelling breaks the tie and keeps the order stable between
    // calls.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        std::string fa = FoldName(a.name), fb = FoldName(b.name);
        return fa != fb ? fa < fb : a.name < b.name;
    });
    return out;
}

bool HasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// A folder or device is reported as if it were missing, so callers get the data of regular files
// only.
struct stat StatOrThrow(std::string_view path, const char* source) {
    fs::path p = ResolvePath(path);
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) throw ErrnoError(errno, source, std::string(path));
    if (!S_ISREG(st.st_mode)) throw ErrnoError(ENOENT, source, std::string(path));
    return st;
}

}  // namespace

// Both sides are folded first because Glob compares plain bytes.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    std::string n = FoldName(name);
    std::string p = FoldName(pattern);
    // "*.*" on "README" fails as it stands for want of a dot, then matches as "*".
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0) {
        // "x.*" matches "x" as well: the extension may be absent.
        if (Glob(n, p) || Glob(n, std::string_view(p).substr(0, p.size() - 2))) return true;
        return false;
    }
    // "*." rejects "a.txt" for its dot and tests "README" against "*".
    if (!p.empty() && p.back() == '.' && p != "." && p != "..") {
        if (n.find('.') != std::string::npos) return false;
        return Glob(n, std::string_view(p).substr(0, p.size() - 1));
    }
    return Glob(n, p);
}

std::vector<std::string> Dir(std::string_view pattern, int attributes) {
    std::vector<std::string> names;
    for (Entry& e : Listing(pattern, attributes)) names.push_back(std::move(e.name));
    return names;
}

std::int64_t FileLen(std::string_view path) { return StatOrThrow(path, "FileLen").st_size; }

std::chrono::system_clock::time_point FileDateTime(std::string_view path) {
    struct stat st = StatOrThrow(path, "FileDateTime");
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

// The order matters: open the source, write a temporary file, set its mode and times, flush,
// close, then rename. A failure before the rename leaves an existing target untouched.
void FileCopy(std::string_view source, std::string_view target) {
    fs::path from = ResolvePath(source);
    fs::path to = ResolvePath(target);
    // Opened without waiting: a FIFO or a device in the source's place is no file to copy.
    RegularFile source_file;
    if (!source_file.Open(from)) throw ErrnoError(NotARegularFile(errno) ? ENOENT : errno, "FileCopy", std::string(source));
    struct stat st {};
    if (::fstat(source_file.Descriptor(), &st) != 0) throw ErrnoError(errno, "FileCopy", std::string(source));
    // From here on this function owns the descriptor, and each way out has to close it.
    const int in = source_file.Release();
    struct stat target_st {};
    // Checked before any data is copied, since the rename could not replace a folder. A failing
    // stat is fine: the target usually does not exist yet.
    if (::stat(to.c_str(), &target_st) == 0 && S_ISDIR(target_st.st_mode)) {
        ::close(in);
        throw VbError(vberr::kPathFileAccessError, "FileCopy", std::string(target) + " is a folder");
    }
    // Written beside the target and renamed over it: a reader never sees half a file.
    std::string temp = (to.parent_path() / ("." + to.filename().string() + ".XXXXXX")).string();
    // Fills in the X's of `temp` in place. The file has to be in the target's folder because
    // rename works only within one file system.
    int out = ::mkstemp(temp.data());
    if (out < 0) {
        int err = errno;
        ::close(in);
        throw ErrnoError(err, "FileCopy", std::string(target), true);
    }
    const TemporaryFileName named(temp);
    // Does not return: it cleans up and throws. The error is passed by value, since close and
    // unlink may overwrite errno.
    auto fail = [&](int err) {
        ::close(in);
        ::close(out);
        ::unlink(temp.c_str());
        throw ErrnoError(err, "FileCopy", std::string(target));
    };
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) break;
        // A write may take fewer bytes than asked, so it goes on from where the last one stopped.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) fail(errno);
            done += w;
        }
    }
    // Files on a disc are read-only; the copy stays writable by the program.
    ::fchmod(out, (st.st_mode & 0777) | 0200);
    // Set after the last write, which would otherwise stamp the file with the current time.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    // Flushed before the rename, so that after a crash the target's name does not stand for data
    // that never reached the disc.
    if (::fsync(out) != 0) fail(errno);
    ::close(in);
    // Close can still report a write error. `fail` is not used here because both descriptors are
    // already given up and it would close them again.
    if (::close(out) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        throw ErrnoError(err, "FileCopy", std::string(target));
    }
    if (::rename(temp.c_str(), to.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        throw ErrnoError(err, "FileCopy", std::string(target));
    }
}

void Kill(std::string_view pattern) {
    std::vector<Entry> entries;
    if (HasWildcards(pattern)) {
        // Wildcards pass over folders and hidden files; a name written out in full, below, deletes
        // a hidden file as well.
        entries = Listing(pattern, kAttrNormal);
    } else {
        fs::path p = ResolvePath(pattern);
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) entries.push_back({p.filename().string(), p});
    }
    if (entries.empty()) throw VbError(vberr::kFileNotFound, "Kill", "File not found: " + std::string(pattern));
    // Stops at the first failure; files deleted before it stay deleted.
    for (const Entry& e : entries)
        if (::unlink(e.path.c_str()) != 0) throw ErrnoError(errno, "Kill", e.path.string());
}

// Makes one level only: with no "A", making "A\B" is path not found. The process's umask narrows
// the mode 0777.
void MkDir(std::string_view path) {
    fs::path p = ResolvePath(path);
    if (::mkdir(p.c_str(), 0777) != 0) {
        int err = errno;
        // Also reached when an ordinary file already has the name.
        if (err == EEXIST)
            throw VbError(vberr::kPathFileAccessError, "MkDir", std::string(path) + " already exists");
        throw ErrnoError(err, "MkDir", std::string(path), true);
    }
}

bool CanOpenForRead(std::string_view path) {
    try {
        fs::path p = ResolvePath(path);
        RegularFile file;
        return file.Open(p);
    } catch (const VbError&) {
        return false;
    }
}

bool IsHiddenName(const fs::path& path) { return path.filename().string().starts_with("."); }

bool IsOrdinaryFile(std::string_view path) {
    if (path.empty()) return false;
    try {
        // The listing has already left out folders and hidden files, so one entry is enough.
        if (HasWildcards(path)) return !Listing(path, kAttrNormal).empty();
        fs::path p = ResolvePath(path);
        if (IsHiddenName(p)) return false;
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    } catch (const VbError&) {
        return false;
    }
}

namespace {
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\\' || s.back() == '/' || s.back() == ' ')) s.pop_back();
    return s;
}
}  // namespace

std::string WindowsDirectory() {
    std::string dir = Trimmed(Drives().Settings().SettingOr(registry::setting::kWindowsDir, ""));
    return dir.empty() ? "C:\\WINDOWS" : dir;
}

// Built on WindowsDirectory, so setting only WindowsDir to "D:\WIN" moves this folder to
// "D:\WIN\SYSTEM" too.
std::string SystemDirectory() {
    std::string dir = Trimmed(Drives().Settings().SettingOr(registry::setting::kSystemDir, ""));
    return dir.empty() ? WindowsDirectory() + "\\SYSTEM" : dir;
}

std::string FontsDirectory() {
    std::string dir = Trimmed(Drives().Settings().SettingOr(registry::setting::kFontsDir, ""));
    return dir.empty() ? WindowsDirectory() + "\\FONTS" : dir;
}

}  // namespace vek::system
