// The 8-bit AVI files whose palette changes, from our writer or the ffmpeg program.
#include "player/video/PaletteFiles.h"

#include <fstream>
#include <sstream>

#include "platform/player/video/detail/AvVideoFile.h"
#include "player/video/RealeMedia.h"

namespace vek::player::test {

// Builds AVI files with a changing palette, either through MakeMedia or with PaletteChangingAvi,
// and counts the look-ahead steps a reader takes over a file. MakePaletteFile holds the whole file
// in memory, edits its index and header flag as the wanted case asks, and writes the result into
// the caller's folder. The file ffmpeg made stays unedited in its own folder, so several cases can
// start from it.
int LookAheadSteps(const std::string& path) {
    int steps = 0;
    for (auto video = detail::AvVideoFile::Open(path); video->WantsLookingAhead(); video->LookAhead()) ++steps;
    return steps;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

MadeMedia MakePaletteFile(const PaletteFile& file, const vek::test::TempDir& dir, const PaletteShape& shape) {
    std::string bytes;
    if (file.writer == PaletteWriter::Ffmpeg) {
        const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        // Ten frames a second turn a frame number into seconds: a change before frame 4 is enabled
        // from 0.4 s and stays on. The caller appends the colour.
        const auto from = [&](int change) {
            return "drawbox=x=0:y=0:w=" + std::to_string(shape.width) + ":h=" + std::to_string(shape.height) +
                   ":t=fill:enable='gte(t," + std::to_string(shape.changes[change] / 10.0) + ")'";
        };
        // Size and length are in the name, so the short and the long shape do not keep replacing
        // each other's file. The blue box is drawn after the green one and covers it.
        const MadeMedia made =
            MakeMedia("tavolozza-ffmpeg-" + size + "-" + std::to_string(shape.frames) + ".avi", {"rawvideo"},
                      {"-f", "lavfi", "-i",
                       "color=c=red:s=" + size + ":r=10:d=" + std::to_string(shape.frames / 10.0) + "," +
                           from(0) + ":color=lime," + from(1) + ":color=blue,split[a][b];"
                           "[a]palettegen=stats_mode=single:max_colors=4:reserve_transparent=0[p];"
                           "[b][p]paletteuse=new=1",
                       "-c:v", "rawvideo", "-pix_fmt", "pal8"});
        if (made.path.empty()) return made;
        bytes = ReadBytes(made.path);
    } else {
        const Grouping grouping = file.writer == PaletteWriter::OursInRecords ? Grouping::RecordsPadded : Grouping::None;
        bytes = PaletteChangingAvi(shape.width, shape.height, shape.frames, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                   {shape.changes[0], shape.changes[1]}, ChangesListed::Yes, grouping);
    }
    switch (file.index) {
        case PaletteIndex::ChangesListed: break;
        case PaletteIndex::ChangesNotListed: bytes = WithoutListedChanges(bytes); break;
        case PaletteIndex::NeitherListedNorSaid: bytes = WithoutChangesFlag(WithoutListedChanges(bytes)); break;
        // With ten frames, five pictures stay listed: the change before frame 4 is still in our
        // writer's index, the one before frame 7 is not.
        case PaletteIndex::Short: bytes = WithShortIndex(bytes, shape.frames / 2); break;
        case PaletteIndex::None: bytes = WithoutIndex(bytes); break;
        case PaletteIndex::NoneNorSaid: bytes = WithoutChangesFlag(WithoutIndex(bytes)); break;
    }
    const std::string path = (dir / file.name).string();
    vek::test::WriteText(path, bytes);
    return {path, ""};
}

}  // namespace vek::player::test
