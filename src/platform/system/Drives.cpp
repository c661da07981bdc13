// The drive table, the mount table and the case-insensitive resolution of paths.
#include "platform/system/Drives.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <unordered_map>

#include "platform/base/Utf8.h"
#include "platform/base/VbError.h"
#include "platform/registry/Registry.h"

namespace vek::system {
namespace fs = std::filesystem;

namespace {

// Raises the error for a damaged entry of the drive table, naming the settings file and the line.
// TableDrives relies on it not returning: right after calling it for a missing letter or type it
// dereferences that same optional.
[[noreturn]] void BadDriveLine(const registry::Registry& r, int line, const std::string& what) {
    throw VbError(registry::kInvalidFileFormat, "Drives",
                  "The settings file " + r.File().string() + " is damaged at line " + std::to_string(line) +
                      ": " + what);
}

// The name is folded first, so "CDROM" and "CdRom" match too. An unknown name gives nullopt, and
// the caller, which knows the line number, reports it.
std::optional<DriveType> TypeByName(std::string_view name) {
    std::string n = FoldName(name);
    if (n == "removable") return DriveType::Removable;
    if (n == "fixed") return DriveType::Fixed;
    if (n == "remote") return DriveType::Remote;
    if (n == "cdrom") return DriveType::CdRom;
    if (n == "ramdisk") return DriveType::RamDisk;
    return std::nullopt;
}

// The result points into the caller's text, so it is valid just as long as that text is.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Mount points are written with octal escapes for blanks and the like ("\040").
std::string UnescapeMount(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // All three digits must be there: a backslash followed by anything else, or too near the
        // end, is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size() &&
            std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i) + 1, s.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                        [](char c) { return c >= '0' && c <= '7'; })) {
            // Three bits per digit: "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            out += static_cast<char>(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
            // Together with the loop's own step this passes all four characters of the escape.
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::optional<char> LetterOf(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return c;
    return std::nullopt;
}

// Windows drops trailing dots and blanks of every component ("file." is "file").
std::string_view WindowsComponent(std::string_view c) {
    // These two must be kept from the loop below, which would strip them to nothing; Walk would
    // then skip ".." instead of going up. A name such as "..." does end up empty and is skipped
    // there.
    if (c == "." || c == "..") return c;
    while (!c.empty() && (c.back() == '.' || c.back() == ' ')) c.remove_suffix(1);
    return c;
}

// Folders listed by folded name, kept while the folder's change time stays the same
// (adding, removing or renaming an entry changes it), so a lookup in a folder of
// thousands of pictures lists it once. File times are coarse (a clock tick), so a
// folder changed shortly before it was listed could change again without its time
// moving: such a listing is used once and not kept.
struct FolderIndex {
    // Device and inode tell when the same path has come to mean another folder, such as another
    // disc mounted there, even if the change times happen to agree.
    dev_t dev = 0;
    ino_t ino = 0;
    timespec changed{};
    std::unordered_map<std::string, std::string> names;  // folded -> first name in order
};

// Gives the entry's real spelling in `folder` for a name in whatever case, or nullopt when nothing
// matches or `folder` is not a folder that can be examined. Both sides go through FoldName, so the
// listing and the lookup follow the same rule.
std::optional<std::string> FindIgnoringCase(const fs::path& folder, const std::string& name) {
    static std::unordered_map<std::string, FolderIndex> cache;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    auto it = cache.find(folder.native());
    if (it == cache.end() || it->second.dev != st.st_dev || it->second.ino != st.st_ino ||
        it->second.changed.tv_sec != st.st_mtim.tv_sec || it->second.changed.tv_nsec != st.st_mtim.tv_nsec) {
        // Bounds the cache by dropping it whole. This invalidates `it`, which is not read again
        // before it is assigned from insert_or_assign below.
        if (cache.size() >= 512) cache.clear();
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // Whole seconds are compared, so a change at 10.9 and a listing at 12.0 count as two
        // apart. A change time in the future gives a negative difference and the listing is not
        // kept.
        const bool settled = now.tv_sec - st.st_mtim.tv_sec >= 2;
        // The time stored is the one read before listing. Should the folder change while it is
        // being listed, the next lookup sees a different time and lists it again.
        FolderIndex index{st.st_dev, st.st_ino, st.st_mtim, {}};
        std::error_code ec;
        // The error_code forms make an unreadable folder end the loop instead of throwing.
        for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
            std::string entry = d->path().filename().string();
            auto [slot, inserted] = index.names.emplace(FoldName(entry), entry);
            // Of entries that differ only in case the lowest in byte order wins, whatever order
            // the folder lists them in: "README" is taken before "readme", as 'R' (82) is below
            // 'r' (114).
            if (!inserted && entry < slot->second) slot->second = entry;
        }
        if (!settled) {
            cache.erase(folder.native());
            auto found = index.names.find(FoldName(name));
            if (found == index.names.end()) return std::nullopt;
            return found->second;
        }
        it = cache.insert_or_assign(folder.native(), std::move(index)).first;
    }
    auto found = it->second.names.find(FoldName(name));
    if (found == it->second.names.end()) return std::nullopt;
    return found->second;
}

// Appends `components` under `root`, matching each against the folder's entries
// without regard to case. `..` may not climb above `root`.
fs::path Walk(const fs::path& root, std::string_view rest, std::string_view original) {
    // Works in two passes: the text is first reduced to plain names, then these are matched on
    // disk. So ".." removes the name before it without looking at the disk, and "a\..\b" becomes
    // "b" even if there is no "a". `original` serves the error message only.
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= rest.size()) {
        std::size_t end = rest.find_first_of("\\/", pos);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view c = WindowsComponent(rest.substr(pos, end - pos));
        pos = end + 1;
        // Doubled, leading and trailing separators yield empty components, which are dropped here;
        // an empty `rest` therefore gives `root` itself.
        if (c.empty() || c == ".") continue;
        if (c == "..") {
            // In "pics\..\.." the first ".." removes "pics" and the second finds nothing left, so
            // it throws.
            if (parts.empty())
                throw VbError(vberr::kPathNotFound, "ResolvePath",
                              "The path " + std::string(original) + " leads outside its folder");
            parts.pop_back();
            continue;
        }
        // The system calls below take C strings, which would end at the NUL and so look up a
        // shorter name.
        if (c.find('\0') != std::string_view::npos)
            throw VbError(vberr::kBadFileNameOrNumber, "ResolvePath", "Bad file name");
        parts.emplace_back(c);
    }
    fs::path out = root;
    bool exists = true;  // while the folder walked so far exists, look names up in it
    for (const std::string& part : parts) {
        if (exists) {
            struct stat st {};
            fs::path exact = out / part;
            // The exact spelling is tried first: it wins over entries in another case and needs no
            // listing. lstat does not follow links, so a link whose target is gone still counts as
            // found.
            if (::lstat(exact.c_str(), &st) == 0) {
                out = std::move(exact);
                continue;
            }
            std::optional<std::string> best = FindIgnoringCase(out, part);
            if (best) {
                out /= *best;
                continue;
            }
            // From here on names are appended as written, without an error, so a file yet to be
            // created can be resolved. With only "pics" on disk, "Pics\New\a.bmp" becomes
            // "pics/New/a.bmp".
            exists = false;
        }
        out /= part;
    }
    return out;
}

// Decodes one UTF-8 character at s[i]; a stray byte stands for itself.
char32_t NextChar(std::string_view s, std::size_t& i) {
    // Only two-byte sequences are decoded, which is enough for the letters FoldName changes: C3 84
    // gives (3 << 6) | 4 = 0xC4. Longer sequences come out one byte at a time.
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0xC0 && c < 0xE0 && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
        char32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        i += 2;
        return cp;
    }
    ++i;
    // The offset lies above the last Unicode code point, so a stray byte C4 is not mistaken for
    // the letter U+00C4 and folded.
    return c < 0x80 ? c : 0x110000 + c;  // other bytes compare as themselves
}

std::unique_ptr<DriveMap>& DrivesSlot() {
    static std::unique_ptr<DriveMap> slot;
    return slot;
}

}  // namespace

// Lowers A to Z and the accented capitals U+00C0 to U+00DE; capitals of other scripts stay as they
// are and so match only themselves.
std::string FoldName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        std::size_t start = i;
        char32_t cp = NextChar(name, i);
        if (cp >= 'A' && cp <= 'Z') {
            out += static_cast<char>(cp + 32);
        } else if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) {
            // U+00C4 becomes U+00E4. U+00D7 is left out above because it is the multiplication
            // sign, and 32 further on stands the division sign, not its small form.
            text::AppendUtf8(out, cp + 32);
        } else {
            // Copies the source bytes, not `cp`, which for a stray byte is no real character.
            out.append(name.substr(start, i - start));
        }
    }
    return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

// Keeps a pointer, so `settings` must outlive the map.
DriveMap::DriveMap(registry::Registry& settings, fs::path mount_table)
    : m_settings(&settings), m_mount_table(std::move(mount_table)) {}

DriveMap::DriveMap(fs::path mount_table) : m_mount_table(std::move(mount_table)) {}

std::unique_ptr<DriveMap> DriveMap::OverDefaultSettings(fs::path mount_table) {
    return std::unique_ptr<DriveMap>(new DriveMap(std::move(mount_table)));
}

// The default registry is asked for at each use, not when the map is made.
registry::Registry& DriveMap::Settings() { return m_settings ? *m_settings : registry::Default(); }

// Reads the section anew at each call, so an edited setting counts from the next lookup. A single
// bad line throws, whichever drive was asked for.
std::vector<Drive> DriveMap::TableDrives() {
    std::vector<Drive> drives;
    registry::Registry& settings = Settings();
    std::error_code ec;
    fs::path base = fs::absolute(settings.File(), ec).parent_path();
    for (const registry::SettingEntry& e : settings.Section(registry::kDrivesSection)) {
        std::string_view name = e.name;
        // Both "D" and "D:" are accepted as names.
        if (name.size() == 2 && name[1] == ':') name.remove_suffix(1);
        std::optional<char> letter = name.size() == 1 ? LetterOf(name[0]) : std::nullopt;
        if (!letter) BadDriveLine(settings, e.line, "a drive must be one letter from A to Z, not " + e.name);
        std::string_view value = e.value;
        std::string_view folder = value;
        DriveType type = DriveType::Fixed;
        // The last comma separates the type, so "old, discs, cdrom" is the folder "old, discs". A
        // folder with a comma in its name must therefore be followed by a type.
        if (std::size_t comma = value.rfind(','); comma != std::string_view::npos) {
            folder = Trim(value.substr(0, comma));
            std::optional<DriveType> t = TypeByName(Trim(value.substr(comma + 1)));
            if (!t)
                BadDriveLine(settings, e.line,
                             "unknown drive type " + std::string(Trim(value.substr(comma + 1))) +
                                 " (removable, fixed, remote, cdrom or ramdisk)");
            type = *t;
        }
        if (folder.empty()) BadDriveLine(settings, e.line, "drive " + e.name + " has no folder");
        // Letters are compared in upper case, so "d" and "D:" clash.
        for (const Drive& d : drives)
            if (d.letter == *letter) BadDriveLine(settings, e.line, "drive " + e.name + " is named twice");
        fs::path p(folder);
        // A relative folder counts from the settings file's folder, not from the current one.
        drives.push_back({*letter, type, p.is_absolute() ? p : base / p});
    }
    return drives;
}

// Finds the mounted optical discs and gives each mount point a letter, remembered in
// m_mount_letters so that it stays the same from call to call. If the mount table cannot be
// opened, the loop does not run and the result is empty.
std::vector<Drive> DriveMap::MountDrives(const std::vector<Drive>& table) {
    std::vector<Drive> out;
    std::ifstream f(m_mount_table);
    std::string line;
    auto used = [&](char l) {
        if (std::any_of(table.begin(), table.end(), [&](const Drive& d) { return d.letter == l; })) return true;
        return std::any_of(m_mount_letters.begin(), m_mount_letters.end(),
                           [&](const auto& m) { return m.second == l; });
    };
    while (std::getline(f, line)) {
        // The fields are separated by single blanks: in "/dev/sr0 /media/cd udf ro" they stand at
        // 8, 18 and 22, so the mount point is the 9 characters from 9 and the type the 3 from 19.
        // A line with fewer than three blanks is skipped.
        std::size_t a = line.find(' ');
        std::size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        std::size_t c = b == std::string::npos ? b : line.find(' ', b + 1);
        if (c == std::string::npos) continue;
        std::string type = line.substr(b + 1, c - b - 1);
        if (type != "iso9660" && type != "udf") continue;
        std::string point = UnescapeMount(std::string_view(line).substr(a + 1, b - a - 1));
        auto known = std::find_if(m_mount_letters.begin(), m_mount_letters.end(),
                                  [&](const auto& m) { return m.first == point; });
        if (known == m_mount_letters.end()) {
            // With C and D in the table, the first disc gets E. When no letter up to Z is free,
            // the disc is left out and not remembered.
            char letter = 'D';
            while (letter <= 'Z' && used(letter)) ++letter;
            if (letter > 'Z') continue;
            m_mount_letters.emplace_back(point, letter);
            // Adding the element invalidated `known`, so it is set anew.
            known = m_mount_letters.end() - 1;
        }
        // A mount point listed twice yields one drive.
        if (std::any_of(out.begin(), out.end(), [&](const Drive& d) { return d.letter == known->second; })) continue;
        out.push_back({known->second, DriveType::CdRom, point});
    }
    return out;
}

// Table drives go in first and win their letters, even over one given to a disc earlier.
// MountDrives must run before the last loop, since it adds to the m_mount_letters read there.
std::vector<Drive> DriveMap::Scan() {
    std::vector<Drive> drives = TableDrives();
    for (Drive& d : MountDrives(drives))
        if (std::none_of(drives.begin(), drives.end(), [&](const Drive& t) { return t.letter == d.letter; }))
            drives.push_back(std::move(d));
    // A letter given to a disc earlier keeps standing for its drive, even while empty.
    for (const auto& mount : m_mount_letters)
        if (std::none_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.letter == mount.second; }))
            drives.push_back({mount.second, DriveType::CdRom, mount.first});
    std::sort(drives.begin(), drives.end(), [](const Drive& x, const Drive& y) { return x.letter < y.letter; });
    return drives;
}

// The folder returned need not hold anything: a disc's letter still gives its mount point after
// the disc is gone.
std::optional<fs::path> DriveMap::Folder(char letter) {
    std::optional<char> l = LetterOf(letter);
    if (!l) return std::nullopt;
    // The table alone decides its letters; the mount table is read only for the others.
    for (Drive& d : TableDrives())
        if (d.letter == *l) return std::move(d.folder);
    for (Drive& d : Scan())
        if (d.letter == *l) return std::move(d.folder);
    return std::nullopt;
}

// NoRootDir answers both for a character that is no letter and for a letter without a drive.
DriveType DriveMap::GetDriveType(char letter) {
    std::optional<char> l = LetterOf(letter);
    if (!l) return DriveType::NoRootDir;
    for (const Drive& d : Scan())
        if (d.letter == *l) return d.type;
    return DriveType::NoRootDir;
}

fs::path DriveMap::Resolve(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos)
        throw VbError(vberr::kBadFileNameOrNumber, "ResolvePath", "Bad file name");
    // A leading slash marks a path of the host system, which is returned unchanged, with no drive
    // and no matching of case.
    if (path.front() == '/') return fs::path(path);
    if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/'))
        throw VbError(vberr::kBadFileNameOrNumber, "ResolvePath",
                      "Network paths are not supported: " + std::string(path));
    // Stands for paths such as "\pics", which name no drive.
    char letter = 'C';
    std::string_view rest = path;
    if (path.size() >= 2 && path[1] == ':') {
        std::optional<char> l = LetterOf(path[0]);
        if (!l) throw VbError(vberr::kBadFileNameOrNumber, "ResolvePath", "Bad file name: " + std::string(path));
        letter = *l;
        // No current folder is kept per drive: "D:pics" and "D:\pics" both start at the drive's
        // root.
        rest = path.substr(2);
    } else if (path.front() != '\\') {
        std::error_code ec;
        fs::path cwd = fs::current_path(ec);
        if (ec) throw VbError(vberr::kPathNotFound, "ResolvePath", "No current folder");
        // The current folder is the root of the walk here, so a relative path that climbs above it
        // is refused.
        return Walk(cwd, rest, path);
    }
    if (rest.find(':') != std::string_view::npos)
        throw VbError(vberr::kBadFileNameOrNumber, "ResolvePath", "Bad file name: " + std::string(path));
    std::optional<fs::path> root = Folder(letter);
    if (!root)
        throw VbError(vberr::kPathNotFound, "ResolvePath",
                      std::string("There is no drive ") + letter + ": for " + std::string(path));
    return Walk(*root, rest, path);
}

// Unlike in Resolve, a leading slash or backslash means nothing here: "\x" and "/x" both stay
// under `base`. A colon is refused, so no drive can be named.
fs::path DriveMap::ResolveUnder(const fs::path& base, std::string_view relative) {
    if (relative.find('\0') != std::string_view::npos || relative.find(':') != std::string_view::npos)
        throw VbError(vberr::kBadFileNameOrNumber, "ResolvePath", "Bad file name: " + std::string(relative));
    return Walk(base, relative, relative);
}

// The map is made at first use. The reference holds only until SetDrives replaces the map.
DriveMap& Drives() {
    auto& slot = DrivesSlot();
    if (!slot) slot = DriveMap::OverDefaultSettings();
    return *slot;
}

// The former map goes, and with it the letters it gave to discs. After a null pointer the next
// call of Drives() makes a default map.
void SetDrives(std::unique_ptr<DriveMap> drives) { DrivesSlot() = std::move(drives); }

fs::path ResolvePath(std::string_view path) { return Drives().Resolve(path); }

}  // namespace vek::system
