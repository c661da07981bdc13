// GIF through giflib: the first frame on the logical screen, filled with the background
// colour where the frame does not reach.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/detail/Codecs.h"
#include "platform/gfx/detail/Pixels.h"

namespace vek::gfx::detail {

namespace {

struct MemoryInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int n) {
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    if (n < 0) return 0;
    std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), in->size - in->at);
    std::memcpy(out, in->data + in->at, take);
    in->at += take;
    return static_cast<int>(take);
}

std::uint32_t PixelOf(const GifColorType& c) { return (c.Red << 16) | (c.Green << 8) | c.Blue; }

}  // namespace

Bitmap DecodeGif(const std::uint8_t* data, std::size_t size) {
    MemoryInput input{data, size};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, ReadFromMemory, &error);
    if (!gif) RefusePicture("file GIF danneggiato");
    struct Closer {
        GifFileType* gif;
        ~Closer() {
            int ignored = 0;
            DGifCloseFile(gif, &ignored);
        }
    } closer{gif};
    // Records are read one by one (not slurped) so a frame's size is checked before
    // anything is allocated for it.
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) RefusePicture("file GIF danneggiato");
        if (type == TERMINATE_RECORD_TYPE) RefusePicture("file GIF senza immagini");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) != GIF_OK) RefusePicture("file GIF danneggiato");
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) != GIF_OK) RefusePicture("file GIF danneggiato");
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) != GIF_OK) RefusePicture("file GIF danneggiato");
        const GifImageDesc& d = gif->Image;
        CheckPictureSize(d.Width, d.Height);
        int w = gif->SWidth, h = gif->SHeight;
        if (w <= 0 || h <= 0) {
            w = d.Left + d.Width;
            h = d.Top + d.Height;
        }
        CheckPictureSize(w, h);
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map || map->ColorCount <= 0) RefusePicture("file GIF senza colori");
        std::uint32_t background = 0;
        if (gif->SColorMap && gif->SBackGroundColor >= 0 && gif->SBackGroundColor < gif->SColorMap->ColorCount)
            background = PixelOf(gif->SColorMap->Colors[gif->SBackGroundColor]);
        Bitmap bmp;
        std::vector<GifPixelType> line(static_cast<std::size_t>(d.Width));
        auto put_row = [&](int y) {
            if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK) RefusePicture("file GIF danneggiato");
            // The picture is made once a row has decoded, so a damaged size in a short
            // file is refused before a large picture is allocated for it.
            if (bmp.IsEmpty()) bmp = Bitmap(w, h, ToColor(background));
            int ty = d.Top + y;
            if (ty < 0 || ty >= h) return;
            std::uint32_t* out = bmp.Row(ty);
            for (int x = 0; x < d.Width; ++x) {
                int tx = d.Left + x;
                if (tx < 0 || tx >= w) continue;
                int index = line[x];
                // An index beyond the colour table is drawn with the table's first colour.
                out[tx] = PixelOf(map->Colors[index < map->ColorCount ? index : 0]);
            }
        };
        if (d.Interlace) {
            static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < d.Height; y += kStep[pass]) put_row(y);
        } else {
            for (int y = 0; y < d.Height; ++y) put_row(y);
        }
        if (bmp.IsEmpty()) RefusePicture("file GIF vuoto");
        return bmp;
    }
}

}  // namespace vek::gfx::detail
