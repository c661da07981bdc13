// Settings store: the registry keys and string values the program reads and writes,
// kept in one plain text file, plus the program's own settings (drive table, Windows
// folder, runner of Windows programs, ...). The file is
//   $VEK2002_REGISTRY, else $XDG_CONFIG_HOME/vek2002/registry.ini
//   (else ~/.config/vek2002/registry.ini).
//
// File format (UTF-8 text, one entry per line):
//   ; comment            Lines starting with ';' or '#' are comments; blank lines are
//   # comment            ignored. Both survive a write, as does the order of the lines.
//   [HKEY_LOCAL_MACHINE\Software\ZEL\Rozuvodazire Quendar Moravent 2002\1.0]
//                        A registry key: the root (HKEY_LOCAL_MACHINE or HKLM,
//                        HKEY_CURRENT_USER or HKCU) and the key path. A key also exists
//                        when only a key below it has a section.
//   BaseDir=C:\Vek2002\  A string value (REG_SZ): name, '=', the text up to the end of
//                        the line, taken literally (backslashes are plain characters).
//                        Blanks around the name and around an unquoted text are dropped.
//   Note="two\nlines"    A quoted text, for texts with line breaks, control characters
//                        or blanks at either end: escapes \\ \" \n \r \t \xHH.
//   @=text               The key's unnamed (default) value.
//   Count:dword=12       A value that is not a string (REG_DWORD); string reads refuse it.
//   [Drives]             The drive table: letter=folder,type. The folder is a Linux
//   D=CdImages/CD9,cdrom folder, relative to the folder of this file unless absolute;
//                        types: removable, fixed, remote, cdrom, ramdisk.
//   [Settings]           The program's own settings, read with Setting(): WindowsDir,
//   ExeRunner=wine       SystemDir, FontsDir (Windows-form paths), ExeRunner, PrintCommand,
//                        DatabasePassword, ScreenSize, ...
// Section and value names compare without regard to case, as the registry does. A value
// named twice in one section, a line that is none of the above, an unterminated quote or
// a bad escape, and text that is not UTF-8 make the file corrupt: every operation then
// throws VbError 321 naming the file and the line, and nothing is written over it.
//
// Writes go to a temporary file in the same folder (".registry.ini.", six letters or digits,
// ".vek2002-tmp"), locked (flock) while written, are flushed to disc and renamed over the
// old file, so a crash leaves either the old or the new file, never a mix. Each
// operation reads the file again when it changed on disc (device, inode, size or times),
// so an edit made while the program runs (a disc "changed" in the drive table) is seen at
// once, and only then: an unchanged file is read once however often it is asked.
// Not thread-safe: the program uses it from the user-interface thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::registry {

// VB's "Invalid file format", raised for a corrupt settings file.
inline constexpr int kInvalidFileFormat = 321;

enum class RootKey { LocalMachine, CurrentUser };

// The outcome of a registry call. Everything but Ok is a failure the caller may report.
enum class RegStatus {
    Ok,
    KeyNotFound,    // OpenKey: no such key
    ValueNotFound,  // QueryString: no such value under the key
    NotAString,     // QueryString: the value exists but is not REG_SZ
    BadHandle,      // a key that was never opened (or already closed)
    BadName,        // SetString: a value name the file cannot hold ('=', line breaks, ...)
    WriteFailed,    // SetString: the file could not be written; the old one is unchanged
};

// An open key, as RegOpenKey gives it. Plain value; closing it only marks it closed.
class RegKey {
public:
    bool IsOpen() const { return m_open; }

private:
    friend class Registry;
    RootKey m_root = RootKey::LocalMachine;
    std::string m_path;
    bool m_open = false;
};

// One "name=value" line of a plain section, with its line number for error messages.
struct SettingEntry {
    std::string name;
    std::string value;
    int line = 0;
};

inline constexpr std::string_view kDrivesSection = "Drives";
inline constexpr std::string_view kSettingsSection = "Settings";

// Names of the [Settings] values the layers read.
namespace setting {
inline constexpr std::string_view kWindowsDir = "WindowsDir";      // Windows-form, default C:\WINDOWS
inline constexpr std::string_view kSystemDir = "SystemDir";        // default WindowsDir\SYSTEM
inline constexpr std::string_view kFontsDir = "FontsDir";          // default WindowsDir\FONTS
inline constexpr std::string_view kExeRunner = "ExeRunner";        // e.g. "wine"; empty: .exe refused
inline constexpr std::string_view kPrintCommand = "PrintCommand";  // e.g. "lp"
inline constexpr std::string_view kDatabasePassword = "DatabasePassword";
inline constexpr std::string_view kScreenSize = "ScreenSize";      // "1024x768", "800x600", "fullscreen"
inline constexpr std::string_view kUpdateSite = "UpdateSite";      // the update site, https only; empty: no check
inline constexpr std::string_view kUpdateKey = "UpdateKey";        // the updater's minisign public key
inline constexpr std::string_view kUpdateCaFile = "UpdateCaFile";  // PEM authorities; empty: the system's
}  // namespace setting

class Registry {
public:
    // The file need not exist: a missing file holds no keys and is created by a write.
    // A relative name is taken from the current folder now, once.
    explicit Registry(std::filesystem::path file);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    const std::filesystem::path& File() const { return m_file; }

    // RegOpenKey: Ok and an open key, or KeyNotFound (key left closed). Key paths use
    // '\' and compare without regard to case; leading and trailing '\' are ignored.
    RegStatus OpenKey(RootKey root, std::string_view key_path, RegKey& key);
    // RegQueryValueEx for a string value: Ok fills `value`; any other result leaves
    // `value` unchanged (the callers rely on that).
    RegStatus QueryString(const RegKey& key, std::string_view name, std::string& value);
    // RegSetValueEx with REG_SZ: creates the section or the value as needed.
    RegStatus SetString(const RegKey& key, std::string_view name, std::string_view value);
    // RegCloseKey: BadHandle for a key that is not open.
    RegStatus CloseKey(RegKey& key);

    // Every "name=value" line of a plain section ("Drives", "Settings"), in file order.
    std::vector<SettingEntry> Section(std::string_view section);
    // A value of [Settings]; nullopt when absent (an empty text is a present value).
    std::optional<std::string> Setting(std::string_view name);
    std::string SettingOr(std::string_view name, std::string_view fallback);
    // Writes a value of [Settings]; same results as SetString.
    RegStatus SetSetting(std::string_view name, std::string_view value);

    // Removes the temporary files that writes cut short (a kill, an end whose removal a drive
    // held) left beside the file: those named as the writes name them, regular, this user's
    // and unlocked, so that a write under way, of this copy or of another, keeps its file.
    void RemoveLeftWrites();

    // Throws VbError 321 when the file is corrupt, VbError 70/75 when it cannot be read.
    // Every operation above does this first; exposed so start-up can check the file.
    void Check();

    // Test hook: called before each step of a write ("create", "write", "sync",
    // "rename"); returning true makes that step fail as a full disc would.
    void InjectWriteFault(std::function<bool(std::string_view step)> fail);

    struct Document;

private:
    const Document& Load();
    RegStatus SetInSection(const std::string& section, std::string_view name,
                           std::string_view value);

    bool WriteFile(const std::string& text);

    std::filesystem::path m_file;
    std::unique_ptr<Document> m_doc;
    std::function<bool(std::string_view)> m_fault;
};

// The file named by the environment (see the top of this file).
std::filesystem::path DefaultFile();
// The program's settings store on DefaultFile(), made at first use.
Registry& Default();
// Forgets the store made by Default(), so the next call reads the environment again.
void ResetDefault();

// The name of a root in section headers ("HKEY_LOCAL_MACHINE").
std::string_view RootName(RootKey root);

}  // namespace vek::registry
