// The outside tools the generator drives, each run as a child process without a shell:
// ffmpeg (sounds and videos, bit-exact, every step on one thread), python3 with xlwt
// (Excel 97 tables) and with fonttools (the private fonts). Every output is byte-identical
// from run to run and from machine to machine.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vek::sample {

// Runs `argv` (argv[0] looked up in PATH) and waits; throws std::runtime_error naming the
// command when it cannot start or ends with a non-zero status.
void RunTool(const std::vector<std::string>& argv);

// The start of an ffmpeg command: quiet, overwriting, its filter graphs on one thread
// whatever the processors, so that its output is the same on every machine.
std::vector<std::string> FfmpegCommand();
// ffmpeg's options that read `file` (its input options before them), decoded on one thread.
std::vector<std::string> FileInput(const std::string& file);
// ffmpeg's options for an output (after its inputs, before its name) that keep it free of
// versions, dates and choices that follow the encoders' thread count.
const std::vector<std::string>& BitExactOutput();

// An MP3 sound of `seconds` at `frequency` Hz (a short chord with its fifth).
void MakeSound(const std::filesystem::path& out, int frequency, int seconds);
// A pure tone: an MP3 of `seconds` of a sine at `frequency` Hz, mono, 22050 Hz.
void MakeTone(const std::filesystem::path& out, int frequency, int seconds);
// Flash ADPCM blocks, as they stand, of `ms` milliseconds of a sine at `frequency` Hz,
// mono, 11025 Hz.
void MakeAdpcm(const std::filesystem::path& out, int frequency, int ms);
// A video of `seconds` from a title card picture (BMP) with a moving marker and a tone.
// `mov` writes a QuickTime movie, else AVI.
void MakeVideo(const std::filesystem::path& out, const std::filesystem::path& card_bmp, int seconds, bool mov);
// An Excel 97 workbook: one sheet, the first row bold headers, the rest numbers (text in
// cells that do not parse as numbers); column widths fixed.
void MakeWorkbook(const std::filesystem::path& out, const std::string& sheet,
                  const std::vector<std::vector<std::string>>& rows);
// One sheet of a workbook. A cell "=FORMULA|VALUE" is a formula with its computed result
// (VALUE with a decimal comma), "@YYYY-MM-DD" a date, a text reading as a number a number.
struct WorkbookSheet {
    std::string name;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> widths;  // characters, from the first column; empty: 18, then 12
    int bold_row = 0;         // the bold row; -1 none
};
// An Excel 97 workbook of several sheets, in order.
void MakeWorkbook(const std::filesystem::path& out, const std::vector<WorkbookSheet>& sheets);
// The private fonts, one TrueType file per face name, into `folder`:
// every name in `faces` (text faces) plus the media-icon face `icon_face`.
void MakeFonts(const std::filesystem::path& folder, const std::vector<std::string>& faces,
               const std::string& icon_face);

}  // namespace vek::sample
