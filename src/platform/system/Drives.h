// Drive letters on Linux. A drive is a folder: the settings' drive table ([Drives],
// "D=CdImages/CD9,cdrom", folders relative to the settings file) names most of them; CD
// and DVD file systems found in the mount table (iso9660, udf) take the first letters
// from D: that the table leaves free, in mount order, and keep them for the run. The
// table is read again at every scan, so a disc is "changed" by editing the settings
// while the program waits.
//
// Windows-form paths ("d:\DATI\lib\9_lib.lib", any letter case, '\' or '/') resolve
// through the drives to Linux paths, each component matched without regard to case
// (ASCII and Latin-1 letters) against what exists; a component that matches nothing is
// kept as written. A ".." that would climb above the drive's folder (or above the base
// folder of a relative path) is refused with VbError 76; an empty or malformed name is
// VbError 52, a letter no drive has VbError 76.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::registry {
class Registry;
}

namespace vek::system {

// The answers of GetDriveType, with their numbers.
enum class DriveType : int {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

struct Drive {
    char letter = 'C';  // upper case
    DriveType type = DriveType::Fixed;
    std::filesystem::path folder;  // may not exist (an empty drive)
};

class DriveMap {
public:
    // `settings` must outlive the map. The mount table is /proc/self/mounts unless a
    // test names another file in the same format.
    explicit DriveMap(registry::Registry& settings,
                      std::filesystem::path mount_table = "/proc/self/mounts");
    // A map over whatever registry::Default() is at each call (survives ResetDefault).
    static std::unique_ptr<DriveMap> OverDefaultSettings(std::filesystem::path mount_table = "/proc/self/mounts");

    // Every drive, by letter (GetLogicalDrives). Reads the drive table and the mount
    // table again. Throws VbError 321 for a bad line of the drive table.
    std::vector<Drive> Scan();
    // GetDriveType of "X:\": the drive's type, NoRootDir for a letter without a drive.
    DriveType GetDriveType(char letter);
    // The drive's folder, nullopt for a letter without a drive.
    std::optional<std::filesystem::path> Folder(char letter);

    // A Windows-form path to a Linux path. A path without a drive letter that starts
    // with '\' is on drive C:; one that does not is relative to the current folder. A
    // path starting with '/' is already a Linux path and is returned unchanged.
    std::filesystem::path Resolve(std::string_view path);
    // A relative Windows-form path under a Linux folder; ".." cannot leave `base`.
    std::filesystem::path ResolveUnder(const std::filesystem::path& base, std::string_view relative);

    registry::Registry& Settings();

private:
    explicit DriveMap(std::filesystem::path mount_table);

    std::vector<Drive> TableDrives();
    std::vector<Drive> MountDrives(const std::vector<Drive>& table);

    registry::Registry* m_settings = nullptr;  // nullptr: registry::Default()
    std::filesystem::path m_mount_table;
    // Mount point -> letter, given once and kept for the run.
    std::vector<std::pair<std::string, char>> m_mount_letters;
};

// The program's drives, over registry::Default(), made at first use.
DriveMap& Drives();
// Replaces the program's drives (tests); nullptr makes the next Drives() build anew.
void SetDrives(std::unique_ptr<DriveMap> drives);

// Shorthand for Drives().Resolve(path).
std::filesystem::path ResolvePath(std::string_view path);

// Whether two file names are equal without regard to case, as Windows compares them.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);
// The name folded for such comparisons (ASCII and Latin-1 capitals to small letters).
std::string FoldName(std::string_view name);

}  // namespace vek::system
