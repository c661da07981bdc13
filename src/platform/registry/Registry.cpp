// The settings store over its text file: reading with a change check, editing in place
// (comments and order kept) and the atomic replace.
#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/base/DriveCalls.h"
#include "platform/base/FileIdentity.h"
#include "platform/base/TemporaryFiles.h"
#include "platform/base/VbError.h"
#include "platform/base/WholeFile.h"
#include "platform/registry/detail/SettingsText.h"

namespace vek::registry {

using detail::Fold;
using detail::Line;

// The largest settings file read: one written by hand or by the program holds a few
// kilobytes; a file of megabytes in its place is not a settings file.
constexpr std::size_t kMaxSettingsBytes = 4u << 20;

struct Registry::Document {
    std::vector<Line> lines;
    bool loaded = false;
    bool exists = false;
    bool crlf = false;  // the file's lines end in CR LF; writes keep that
    FileIdentity identity;  // the file read, looked at just before it was read
};

namespace {

std::string RegistrySectionKey(RootKey root, std::string_view path) {
    std::string key;
    std::string error;
    detail::SectionKey(std::string(RootName(root)) + "\\" + std::string(path), key, error);
    return key;
}

[[noreturn]] void ReadFailure(const std::filesystem::path& file, int err) {
    int number = (err == EACCES || err == EPERM) ? vberr::kPermissionDenied : vberr::kPathFileAccessError;
    throw VbError(number, "Registry",
                  "Cannot read the settings file " + file.string() + ": " + std::strerror(err));
}

}  // namespace

std::string_view RootName(RootKey root) {
    return root == RootKey::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

namespace {
// The store keeps to its file if the program changes its current folder later.
std::filesystem::path Absolute(std::filesystem::path file) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return ec ? file : absolute;
}
}  // namespace

Registry::Registry(std::filesystem::path file)
    : m_file(Absolute(std::move(file))), m_doc(std::make_unique<Document>()) {}
Registry::~Registry() = default;

void Registry::InjectWriteFault(std::function<bool(std::string_view)> fail) { m_fault = std::move(fail); }

const Registry::Document& Registry::Load() {
    // The file is read again only when it is not surely the one read last: its identity
    // changed (another file renamed over it, or it was written to), or the last read came so
    // soon after a change that a further one might not show (FileIdentity.h). The drive
    // table is looked at on every scan of the drives, so a file unchanged is not read again.
    const FileIdentity now = FileIdentity::At(m_file);
    if (!now.found) {
        if (errno != ENOENT && errno != ENOTDIR) ReadFailure(m_file, errno);
        // No file: no keys. Forget what an earlier read saw.
        *m_doc = Document{};
        m_doc->loaded = true;
        return *m_doc;
    }
    if (m_doc->loaded && m_doc->exists && m_doc->identity.StillIn(now)) return *m_doc;
    if (!now.regular) ReadFailure(m_file, EISDIR);
    std::string text;
    if (ReadWholeFile(m_file, text, kMaxSettingsBytes) != WholeFile::Read) ReadFailure(m_file, errno);
    // Throws on a corrupt file; the previous document stays as it was, unused.
    std::vector<Line> lines = detail::ParseSettings(text, m_file.string());
    Document doc;
    doc.lines = std::move(lines);
    doc.loaded = true;
    doc.exists = true;
    std::size_t first_break = text.find('\n');
    doc.crlf = first_break != std::string::npos && first_break > 0 && text[first_break - 1] == '\r';
    doc.identity = now;
    *m_doc = std::move(doc);
    return *m_doc;
}

void Registry::Check() { Load(); }

RegStatus Registry::OpenKey(RootKey root, std::string_view key_path, RegKey& key) {
    const Document& doc = Load();
    std::string wanted = RegistrySectionKey(root, key_path);
    bool found = wanted.back() == '\\';  // the root itself always exists
    for (const Line& line : doc.lines) {
        if (found) break;
        if (line.kind != Line::Kind::Section) continue;
        if (line.section == wanted ||
            (line.section.size() > wanted.size() && line.section.compare(0, wanted.size(), wanted) == 0 &&
             line.section[wanted.size()] == '\\'))
            found = true;
    }
    if (!found) return RegStatus::KeyNotFound;
    key.m_root = root;
    key.m_path = std::string(key_path);
    key.m_open = true;
    return RegStatus::Ok;
}

RegStatus Registry::QueryString(const RegKey& key, std::string_view name, std::string& value) {
    if (!key.m_open) return RegStatus::BadHandle;
    const Document& doc = Load();
    std::string section = RegistrySectionKey(key.m_root, key.m_path);
    std::string folded = Fold(name);
    for (const Line& line : doc.lines) {
        if (line.kind != Line::Kind::Value || line.section != section || Fold(line.name) != folded) continue;
        if (!line.is_string) return RegStatus::NotAString;
        value = line.value;
        return RegStatus::Ok;
    }
    return RegStatus::ValueNotFound;
}

RegStatus Registry::SetString(const RegKey& key, std::string_view name, std::string_view value) {
    if (!key.m_open) return RegStatus::BadHandle;
    std::string header = std::string(RootName(key.m_root)) + "\\" + key.m_path;
    while (!header.empty() && header.back() == '\\') header.pop_back();
    return SetInSection(header, name, value);
}

RegStatus Registry::CloseKey(RegKey& key) {
    if (!key.m_open) return RegStatus::BadHandle;
    key.m_open = false;
    return RegStatus::Ok;
}

std::vector<SettingEntry> Registry::Section(std::string_view section) {
    const Document& doc = Load();
    std::string wanted = Fold(section);
    std::vector<SettingEntry> out;
    for (const Line& line : doc.lines)
        if (line.kind == Line::Kind::Value && line.section == wanted && line.is_string)
            out.push_back({line.name, line.value, line.number});
    return out;
}

std::optional<std::string> Registry::Setting(std::string_view name) {
    std::string folded = Fold(name);
    for (SettingEntry& e : Section(kSettingsSection))
        if (Fold(e.name) == folded) return std::move(e.value);
    return std::nullopt;
}

std::string Registry::SettingOr(std::string_view name, std::string_view fallback) {
    std::optional<std::string> v = Setting(name);
    return v ? *v : std::string(fallback);
}

RegStatus Registry::SetSetting(std::string_view name, std::string_view value) {
    return SetInSection(std::string(kSettingsSection), name, value);
}

RegStatus Registry::SetInSection(const std::string& header, std::string_view name, std::string_view value) {
    if (!detail::IsWritableName(name)) return RegStatus::BadName;
    const Document& doc = Load();  // throws on a corrupt file: nothing is written over it
    std::string section;
    std::string error;
    detail::SectionKey(header, section, error);
    std::string folded = Fold(name);
    std::vector<std::string> out;
    out.reserve(doc.lines.size() + 3);
    bool done = false;
    std::size_t insert_after = std::string::npos;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& line = doc.lines[i];
        if (!done && line.kind == Line::Kind::Value && line.section == section && Fold(line.name) == folded) {
            out.push_back(detail::FormatValueLine(line.name, value));
            done = true;
            continue;
        }
        if (line.kind != Line::Kind::Other && line.section == section) insert_after = out.size();
        out.push_back(line.text);
    }
    if (!done) {
        std::string new_line = detail::FormatValueLine(name, value);
        if (insert_after != std::string::npos) {
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(insert_after + 1), new_line);
        } else {
            if (!out.empty() && !out.back().empty()) out.emplace_back();
            out.push_back("[" + header + "]");
            out.push_back(new_line);
        }
    }
    std::string text;
    for (const std::string& l : out) {
        text += l;
        text += doc.crlf ? "\r\n" : "\n";
    }
    return WriteFile(text) ? RegStatus::Ok : RegStatus::WriteFailed;
}

namespace {

// The file a write replaces: a settings file that is a link is replaced where the link points.
std::filesystem::path WriteTarget(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_symlink(file, ec)) return std::filesystem::weakly_canonical(file, ec);
    return file;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A write's temporary file beside `target`: ".<name>.", the six letters mkstemp puts in place
// of kUniqueMark and kWriteSuffix, the program's own ending, so that no file of the reader's
// (".registry.ini.backup") is ever taken for one.
std::string TemporaryPrefix(const std::filesystem::path& target) { return "." + target.filename().string() + "."; }
constexpr std::string_view kWriteSuffix = ".vek2002-tmp";

}  // namespace

void Registry::RemoveLeftWrites() {
    const std::filesystem::path target = WriteTarget(m_file);
    RemoveLeftTemporaryFiles(FolderOf(target), TemporaryPrefix(target), kWriteSuffix);
}

bool Registry::WriteFile(const std::string& text) {
    namespace fs = std::filesystem;
    auto fault = [&](std::string_view step) { return m_fault && m_fault(step); };
    BeforeDriveCall();
    const fs::path target = WriteTarget(m_file);
    const fs::path folder = FolderOf(target);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (fault("create")) return false;
    // Locked from its making to its rename: a start meanwhile, of this copy or of another, does
    // not take it for a write cut short.
    std::string pattern =
        (folder / (TemporaryPrefix(target) + std::string(kUniqueMark) + std::string(kWriteSuffix))).string();
    int fd = CreateLockedTemporaryFile(pattern, static_cast<int>(kWriteSuffix.size()));
    if (fd < 0) return false;
    const TemporaryFileName named(pattern);
    auto fail = [&] {
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    };
    // Keep the old file's permissions; a new file is private (it may hold the password).
    struct stat old {};
    ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600);
    if (fault("write")) return fail();
    for (std::size_t written = 0; written < text.size();) {
        ssize_t n = named.CallOn([&] { return ::write(fd, text.data() + written, text.size() - written); });
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail();
        written += static_cast<std::size_t>(n);
    }
    if (fault("sync") || named.CallOn([&] { return ::fsync(fd); }) != 0) return fail();
    BeforeDriveCall();
    if (fault("rename") || ::rename(pattern.c_str(), target.c_str()) != 0) return fail();
    // The bytes are on disc already (fsync); the lock goes with the descriptor.
    ::close(fd);
    // Make the rename itself durable.
    BeforeDriveCall();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::filesystem::path DefaultFile() {
    if (const char* p = std::getenv("VEK2002_REGISTRY"); p && *p) return p;
    std::filesystem::path config;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        config = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        config = std::filesystem::path(h) / ".config";
    } else {
        config = ".config";
    }
    return config / "vek2002" / "registry.ini";
}

namespace {
std::unique_ptr<Registry>& DefaultSlot() {
    static std::unique_ptr<Registry> slot;
    return slot;
}
}  // namespace

Registry& Default() {
    auto& slot = DefaultSlot();
    if (!slot) slot = std::make_unique<Registry>(DefaultFile());
    return *slot;
}

void ResetDefault() { DefaultSlot().reset(); }

}  // namespace vek::registry
