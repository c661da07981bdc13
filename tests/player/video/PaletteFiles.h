// 8-bit AVI files whose palette changes, as the writers of the time and the ffmpeg
// program leave them: frames of one colour, red, then green and then blue (ten frames,
// green from frame 4 and blue from frame 7, unless longer); the changes listed in the index or not, said by the stream's header or not,
// the frames in padded 'rec ' lists, an index of the first half of the frames only, or no
// index at all (the changes said or not).
#pragma once

#include <cstdint>
#include <string>

#include "TempDir.h"
#include "player/video/MadeMedia.h"

namespace vek::player::test {

// Our writer changes one entry of the palette; the ffmpeg program gives each frame a
// palette of its own and writes a whole palette where it differs from the one before,
// each with its own order of the colours.
enum class PaletteWriter { Ours, OursInRecords, Ffmpeg };
enum class PaletteIndex { ChangesListed, ChangesNotListed, NeitherListedNorSaid, Short, None, NoneNorSaid };
struct PaletteFile {
    const char* name;
    PaletteWriter writer;
    PaletteIndex index;
};
inline constexpr PaletteFile kPaletteFiles[] = {
    {"tavolozza.avi", PaletteWriter::Ours, PaletteIndex::ChangesListed},
    {"tavolozza-non-indicizzata.avi", PaletteWriter::Ours, PaletteIndex::ChangesNotListed},
    {"tavolozza-non-detta.avi", PaletteWriter::Ours, PaletteIndex::NeitherListedNorSaid},
    {"tavolozza-indice-corto.avi", PaletteWriter::Ours, PaletteIndex::Short},
    {"tavolozza-senza-indice.avi", PaletteWriter::Ours, PaletteIndex::None},
    {"tavolozza-senza-indice-non-detta.avi", PaletteWriter::Ours, PaletteIndex::NoneNorSaid},
    {"tavolozza-a-settori.avi", PaletteWriter::OursInRecords, PaletteIndex::NeitherListedNorSaid},
    {"tavolozza-ffmpeg.avi", PaletteWriter::Ffmpeg, PaletteIndex::ChangesListed},
    {"tavolozza-ffmpeg-non-indicizzata.avi", PaletteWriter::Ffmpeg, PaletteIndex::ChangesNotListed},
    {"tavolozza-ffmpeg-non-detta.avi", PaletteWriter::Ffmpeg, PaletteIndex::NeitherListedNorSaid},
    {"tavolozza-ffmpeg-indice-corto.avi", PaletteWriter::Ffmpeg, PaletteIndex::Short},
    {"tavolozza-ffmpeg-senza-indice.avi", PaletteWriter::Ffmpeg, PaletteIndex::None},
    {"tavolozza-ffmpeg-senza-indice-non-detta.avi", PaletteWriter::Ffmpeg, PaletteIndex::NoneNorSaid},
};
inline constexpr std::int64_t kPaletteFrameMs = 100;
inline constexpr int kPaletteFrames = 10;
inline constexpr int kPaletteChanges[] = {4, 7};

// The pictures' size, their number and the frames the two changes come before.
struct PaletteShape {
    int width;
    int height;
    int frames;
    int changes[2];
};
inline constexpr PaletteShape kShortPalette = {32, 24, kPaletteFrames, {kPaletteChanges[0], kPaletteChanges[1]}};
// Eight seconds, green from 2 s and blue from 4 s, in pictures of 256x192: each larger
// than half of what FFmpeg reads at once, so that a seek back to the picture before the
// one it read last fills its buffer anew.
inline constexpr PaletteShape kLongPalette = {256, 192, 80, {20, 40}};

// The files of the reader's road of seeks while playing, of kLongPalette: ours and
// ffmpeg's, with an index and without one (ours also with an index of half its frames).
inline constexpr PaletteFile kRoadPaletteFiles[] = {
    {"strada.avi", PaletteWriter::Ours, PaletteIndex::ChangesListed},
    {"strada-indice-corto.avi", PaletteWriter::Ours, PaletteIndex::Short},
    {"strada-senza-indice.avi", PaletteWriter::Ours, PaletteIndex::None},
    {"strada-ffmpeg.avi", PaletteWriter::Ffmpeg, PaletteIndex::ChangesListed},
    {"strada-ffmpeg-senza-indice.avi", PaletteWriter::Ffmpeg, PaletteIndex::None},
};

// The steps the video file at `path` looks ahead for its changes, from its open on.
int LookAheadSteps(const std::string& path);

// The bytes of the file at `path`, read at once (a video of megabytes, too).
std::string ReadBytes(const std::string& path);

// Writes `file` into `dir`, of `shape`; no path where the installed ffmpeg lacks an
// encoder.
MadeMedia MakePaletteFile(const PaletteFile& file, const vek::test::TempDir& dir,
                          const PaletteShape& shape = kShortPalette);

}  // namespace vek::player::test
