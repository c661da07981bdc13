// Writes small, valid Windows program files (PE32, or PE32+ on request; "MZ" header, one code section
// that returns 0, one resource section) carrying a version resource: the file's own
// version and product version (four 16-bit parts each) and, optionally, the usual
// strings of a version block (FileVersion, ProductName, ...). The installation's
// "Vek2002.exe" and the disc's program file are such files; the program reads their
// version, nothing else. Output is byte-identical for the same input (no time stamp).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vek::pe {

struct VersionParts {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t build = 0;
    std::uint16_t revision = 0;
};

struct ProgramFile {
    VersionParts file_version;
    VersionParts product_version;
    // Written in this order into one string table; names and values in UTF-8.
    std::vector<std::pair<std::string, std::string>> strings;
    std::uint16_t language = 0x0410;  // Italian
    std::uint16_t code_page = 1252;
    // False writes a program without any resource section (a file "without version").
    bool with_version = true;
    // True writes a 64-bit program (PE32+, x86-64) instead.
    bool pe32_plus = false;
};

// The whole file as bytes.
std::vector<std::uint8_t> BuildProgramFile(const ProgramFile& program);

// Writes the file (replacing one that exists). Throws vek::VbError (75) when it cannot.
void WriteProgramFile(const std::filesystem::path& path, const ProgramFile& program);

}  // namespace vek::pe
