// Small answers about the system the program runs on: whether it runs inside its
// development environment, the Windows version it presents itself as, and the version of a
// program file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

// True only in a development build (compiled with VEK_DEVELOPMENT_ENVIRONMENT); a released
// build answers False.
bool IsIDE();
// IsIDE, asked once; the answer is kept as "TRUE" or "FALSE" in gIsVbRunning.
bool IsVbRunning();
extern std::string gIsVbRunning;

// "major.minor" of the Windows version the program presents itself as, asked once and kept
// in gVersioneDiWindows. The program behaves as on Windows 2000 and later ("5.1").
std::string VersioneDiWindows();
extern std::string gVersioneDiWindows;
// The text of a GetVersion low word: low byte major, high byte minor ("4.10", "5.0").
std::string TestoVersioneDiWindows(std::uint16_t low_word);

// The Windows system folder the settings name (Windows form, no trailing backslash); "" when
// the settings cannot be read.
std::string GetWindowsSystemDir();

// The display change. The program's screen is its own window, whose size the settings hold
// ("ScreenSize", read at start): the new size, each side rounded to the nearest whole pixel
// (halves to even), is stored there for the next start. Answers 0 when it was stored, -1
// (DISP_CHANGE_FAILED) when the settings could not be written, -2 (DISP_CHANGE_BADMODE) for
// a side below one pixel.
float ChangeRes(float larghezza, float altezza);

// The file version from the version resource of a program file named by a program path:
// with `completa` "1.0.0.28"; without, each part with at least three digits and nothing
// between them ("001000000028"). "-1" when the file is missing or has no version resource.
std::string FileInfo(std::string_view path, bool completa);
std::string TestoVersioneFile(std::uint16_t major, std::uint16_t minor, std::uint16_t build,
                              std::uint16_t revision, bool completa);

}  // namespace vek
