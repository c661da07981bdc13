// Files and folders by Windows-form path (resolved through the drives, see Drives.h):
// listings with wildcard patterns and attributes (Dir), length, time, copy, delete,
// make folder, the open-for-reading test, and the Windows folders the settings name.
// Errors are VbError with the old runtime's numbers: 53 file not found, 76 path not
// found, 75 path/file access error (e.g. the folder exists), 70 permission denied,
// 61 disc full, 52 bad file name.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vek::system {

// Attribute bits of Dir, as the old runtime numbers them.
enum FileAttribute : int {
    kAttrNormal = 0,
    kAttrReadOnly = 1,
    kAttrHidden = 2,  // names starting with '.'
    kAttrSystem = 4,  // none on Linux
    kAttrDirectory = 16,
};

// Names (as on disc) of the entries of the pattern's folder that match its last
// component, sorted without regard to case. `*` stands for any run of characters, `?`
// for one; "*.*" also matches names without a dot, "x.*" also "x", and a pattern ending
// in "." only names without one. Ordinary files always count; folders only with
// kAttrDirectory, hidden entries only with kAttrHidden; "." and ".." are never listed.
// A pattern ending in '\' lists the whole folder. A missing folder gives an empty list.
std::vector<std::string> Dir(std::string_view pattern, int attributes = kAttrNormal);

// Pattern matching of Dir on one name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

std::int64_t FileLen(std::string_view path);
std::chrono::system_clock::time_point FileDateTime(std::string_view path);
// Copies a file, replacing the target; the copy keeps the source's modification time,
// as Windows does, and is writable by its owner even when the source (on a disc) is
// not. The target appears whole or not at all.
void FileCopy(std::string_view source, std::string_view target);
// Deletes the ordinary files matching a pattern; VbError 53 when none matches.
void Kill(std::string_view pattern);
void MkDir(std::string_view path);

// True when the path names a file that can be opened for reading (folders: false).
// Never throws.
bool CanOpenForRead(std::string_view path);
// True when the path is not empty and names an ordinary, not hidden file, or, with
// wildcards, when any such file matches. Never throws.
bool IsOrdinaryFile(std::string_view path);
// True when the last name of the path begins with "." (a hidden file on Linux).
bool IsHiddenName(const std::filesystem::path& path);

// The Windows folder, system folder and fonts folder, as Windows-form paths without a
// trailing backslash: settings WindowsDir (default C:\WINDOWS), SystemDir (default the
// Windows folder + \SYSTEM) and FontsDir (default the Windows folder + \FONTS).
std::string WindowsDirectory();
std::string SystemDirectory();
std::string FontsDirectory();

}  // namespace vek::system
