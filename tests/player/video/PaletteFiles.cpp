// The 8-bit AVI files whose palette changes, from our writer or the ffmpeg program.
#include "player/video/PaletteFiles.h"

#include "player/video/RealeMedia.h"

namespace vek::player::test {

MadeMedia MakePaletteFile(const PaletteFile& file, const vek::test::TempDir& dir) {
    std::string bytes;
    if (file.writer == PaletteWriter::Ffmpeg) {
        const MadeMedia made =
            MakeMedia("tavolozza-ffmpeg.avi", {"rawvideo"},
                      {"-f", "lavfi", "-i",
                       "color=c=red:s=32x24:r=10:d=1,"
                       "drawbox=x=0:y=0:w=32:h=24:color=lime:t=fill:enable='gte(t,0.4)',"
                       "drawbox=x=0:y=0:w=32:h=24:color=blue:t=fill:enable='gte(t,0.7)',split[a][b];"
                       "[a]palettegen=stats_mode=single:max_colors=4:reserve_transparent=0[p];"
                       "[b][p]paletteuse=new=1",
                       "-c:v", "rawvideo", "-pix_fmt", "pal8"});
        if (made.path.empty()) return made;
        bytes = vek::test::ReadText(made.path);
    } else {
        const Grouping grouping = file.writer == PaletteWriter::OursInRecords ? Grouping::RecordsPadded : Grouping::None;
        bytes = PaletteChangingAvi(32, 24, kPaletteFrames, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                   {kPaletteChanges[0], kPaletteChanges[1]}, ChangesListed::Yes, grouping);
    }
    switch (file.index) {
        case PaletteIndex::ChangesListed: break;
        case PaletteIndex::ChangesNotListed: bytes = WithoutListedChanges(bytes); break;
        case PaletteIndex::NeitherListedNorSaid: bytes = WithoutChangesFlag(WithoutListedChanges(bytes)); break;
        case PaletteIndex::Short: bytes = WithShortIndex(bytes, kPaletteFrames / 2); break;
        case PaletteIndex::None: bytes = WithoutIndex(bytes); break;
        case PaletteIndex::NoneNorSaid: bytes = WithoutChangesFlag(WithoutIndex(bytes)); break;
    }
    const std::string path = (dir / file.name).string();
    vek::test::WriteText(path, bytes);
    return {path, ""};
}

}  // namespace vek::player::test
