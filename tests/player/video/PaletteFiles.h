// 8-bit AVI files whose palette changes, as the writers of the time and the ffmpeg
// program leave them: ten frames of one colour, red, green from frame 4 and blue from
// frame 7; the changes listed in the index or not, said by the stream's header or not,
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

// Writes `file` into `dir`; no path where the installed ffmpeg lacks an encoder.
MadeMedia MakePaletteFile(const PaletteFile& file, const vek::test::TempDir& dir);

}  // namespace vek::player::test
