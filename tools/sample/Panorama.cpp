// The panorama writer's first step: the picture cut into tiles, the tiles encoded (to
// files and read back), and a node's fields laid out.
#include "Panorama.h"

#include <bit>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "ExternalTools.h"

namespace vek::sample {

namespace fs = std::filesystem;

namespace {

// Turns a panorama picture into a filled QtvrLayout. LayoutPanorama gets the tile grid from
// GridOf, then PictureTiles and, where there are hot spots, HotSpotTiles rearrange the pixels with
// Stored, cut them with Tile and collect the encoded bytes. Both use the same grid and the same
// turn, so a pixel and its hot spot id land at the same place in the same tile. Tiles travel
// through files with fixed names in the work folder, so two layouts made at once need separate
// folders. The functions at the end draw test pictures to feed in.
std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

// An 8-bit BMP with a grey palette whose pixel values are `indices`.
void SaveIndexedBmp(const fs::path& p, int w, int h, const std::vector<std::uint8_t>& indices) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8.
    const int stride = (w + 3) & ~3;
    // The pixels start after the 14-byte file header, the 40-byte info header and 256 palette
    // entries of four bytes, at byte 1078.
    const std::uint32_t offset = 14 + 40 + 1024, size = offset + std::uint32_t(stride) * h;
    std::vector<std::uint8_t> f;
    // Appends the low n bytes of v, lowest first, as BMP wants them. The calls below follow the
    // file's layout, so their order and sizes must stay.
    auto le = [&f](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    f.push_back('B');
    f.push_back('M');
    le(size, 4), le(0, 4), le(offset, 4);
    le(40, 4), le(w, 4), le(h, 4), le(1, 2), le(8, 2), le(0, 4), le(std::uint32_t(stride) * h, 4);
    le(2835, 4), le(2835, 4), le(256, 4), le(0, 4);
    // Entry i is the grey with all three channels equal to i: entry 5 is 0x050505, its fourth byte
    // zero.
    for (int i = 0; i < 256; ++i) le(std::uint32_t(i) * 0x010101u, 4);
    // A positive height in the header means that the bottom row comes first.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < stride; ++x) f.push_back(x < w ? indices[std::size_t(y) * w + x] : 0);
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
}

// The stored picture: as it is, or turned a quarter turn anticlockwise.
template <class Get>
auto Stored(int pw, int ph, bool horizontal, Get get) {
    using T = decltype(get(0, 0));
    const int sw = horizontal ? pw : ph, sh = horizontal ? ph : pw;
    std::vector<T> out(std::size_t(sw) * sh);
    // In a turned picture the rightmost column becomes the top row. With pw = 8, stored pixel (0,
    // 0) comes from picture pixel (7, 0), and stored (0, 7) from picture (0, 0).
    for (int sy = 0; sy < sh; ++sy)
        for (int sx = 0; sx < sw; ++sx) out[std::size_t(sy) * sw + sx] = horizontal ? get(sx, sy) : get(pw - 1 - sy, sx);
    return out;
}

// The tile grid of the stored picture: strips across a cylinder, or a cube's faces.
struct Grid {
    // Stored picture size, tile counts across and down, and the size of one tile; sw = cols * tw
    // and sh = rows * th.
    int sw, sh, cols, rows, tw, th;
};
// Rejects a picture that cannot be cut evenly, before any file is written. A 1920 by 480 cylinder
// in 4 tiles is stored turned as 480 by 1920, one column of four 480 by 480 tiles; stored as it
// is, it has four columns in one row. For a cube the tiles field is not read.
Grid GridOf(const PanoramaPicture& p) {
    const int pw = p.image.Width(), ph = p.image.Height();
    if (p.cube) {
        if (pw != 6 * ph) throw std::invalid_argument("a cube's picture is its six square faces side by side");
        return {pw, ph, 6, 1, ph, ph};
    }
    // The test for zero or less comes first, as the remainder would otherwise divide by zero.
    if (p.tiles <= 0 || pw % p.tiles != 0) throw std::invalid_argument("panorama tiles must divide its width");
    const bool as_it_is = p.horizontal;
    const int sw = as_it_is ? pw : ph, sh = as_it_is ? ph : pw;
    const int cols = as_it_is ? p.tiles : 1, rows = as_it_is ? 1 : p.tiles;
    return {sw, sh, cols, rows, sw / cols, sh / rows};
}

template <class T>
std::vector<T> Tile(const std::vector<T>& stored, const Grid& g, int i) {
    std::vector<T> out;
    out.reserve(std::size_t(g.tw) * g.th);
    // Tiles count from left to right, then down. In a turned cylinder cols is 1, so x0 stays 0 and
    // y0 is i * th; in a cube of 100-pixel faces tile 2 starts at x0 = 200.
    const int x0 = (i % g.cols) * g.tw, y0 = (i / g.cols) * g.th;
    for (int y = 0; y < g.th; ++y)
        for (int x = 0; x < g.tw; ++x) out.push_back(stored[std::size_t(y0 + y) * g.sw + x0 + x]);
    return out;
}

// The ffmpeg encoders the writer knows, with the code QuickTime names their tiles by.
struct Encoder {
    const char* name;
    // Exactly four characters, so "smc " keeps its trailing space.
    const char* codec;
    int depth;
    std::vector<std::string> options;
};
// The table is static, so the returned reference stays valid. The empty name, which means gfx's
// JPEG, is not in it; PictureTiles deals with that before calling here.
const Encoder& EncoderNamed(const std::string& name) {
    static const Encoder kEncoders[] = {
        {"cinepak", "cvid", 24, {}},
        {"svq1", "SVQ1", 24, {}},
        // Every tile whole: a tile that skipped blocks would need the one before it. (The
        // tool's encoder breaks on tiles 32 pixels or less on a side.)
        {"rpza", "rpza", 16, {"-skip_frame_thresh", "0"}},
        {"mjpeg", "jpeg", 24, {}},
        {"smc", "smc ", 8, {}},
    };
    for (const auto& e : kEncoders)
        if (name == e.name) return e;
    throw std::invalid_argument("no panorama tile encoder " + name);
}

// Encodes the tiles, saved as BMP files by `save(i, path)`, with one run of the ffmpeg
// tool, every tile a key frame; each comes back as one sample.
template <class Save>
std::vector<std::vector<std::uint8_t>> EncodeTiles(const fs::path& work, const std::string& stem, int count,
                                                   const Encoder& encoder, Save save) {
    // All the tiles are saved before the tool starts, numbered from 0 without gaps, because the
    // tool finds them through the %d pattern.
    for (int i = 0; i < count; ++i) save(i, work / (stem + std::to_string(i) + ".bmp"));
    std::vector<std::string> argv = FfmpegCommand();
    // ffmpeg applies options to the next file named, so these must come before the input and the
    // encoder's options after it.
    for (const char* a : {"-framerate", "1", "-start_number", "0"}) argv.emplace_back(a);
    const auto input = FileInput((work / (stem + "%d.bmp")).string());
    argv.insert(argv.end(), input.begin(), input.end());
    for (const char* a : {"-c:v", encoder.name, "-g", "1"}) argv.emplace_back(a);
    argv.insert(argv.end(), encoder.options.begin(), encoder.options.end());
    argv.insert(argv.end(), BitExactOutput().begin(), BitExactOutput().end());
    // The image2 format writes one file for each frame, which keeps the tiles apart; a single
    // output file would lose where each sample ends.
    for (const char* a : {"-f", "image2", "-start_number", "0"}) argv.emplace_back(a);
    argv.push_back((work / (stem + "%d.raw")).string());
    RunTool(argv);
    std::vector<std::vector<std::uint8_t>> samples;
    // Reading by index keeps samples[i] the encoding of tile i. If the tool wrote no file for a
    // tile, ReadAll throws. The files are removed as they are read, so that a later run with fewer
    // tiles does not pick up leftovers through the pattern.
    for (int i = 0; i < count; ++i) {
        const fs::path bmp = work / (stem + std::to_string(i) + ".bmp"), raw = work / (stem + std::to_string(i) + ".raw");
        samples.push_back(ReadAll(raw));
        fs::remove(bmp);
        fs::remove(raw);
    }
    return samples;
}

// The tiles come by one of two ways: gfx saves each as a JPEG, leaving codec and depth at their
// defaults, or one tool run encodes them all and both fields are taken from the encoder's entry.
QtvrTiles PictureTiles(const PanoramaPicture& p, const Grid& g, const fs::path& work) {
    QtvrTiles tiles;
    tiles.tile_width = g.tw, tiles.tile_height = g.th;
    // A cube is never turned, whatever its horizontal flag says; GridOf makes the same choice, and
    // the two must agree.
    const bool as_it_is = p.horizontal || p.cube;
    const auto pixels = Stored(p.image.Width(), p.image.Height(), as_it_is, [&](int x, int y) { return p.image.GetPixel(x, y); });
    auto bitmap = [&](int i) {
        const auto tile = Tile(pixels, g, i);
        gfx::Bitmap bmp(g.tw, g.th);
        for (int y = 0; y < g.th; ++y)
            for (int x = 0; x < g.tw; ++x) bmp.SetPixel(x, y, tile[std::size_t(y) * g.tw + x]);
        return bmp;
    };
    const int count = g.cols * g.rows;
    if (p.encoder.empty()) {
        for (int i = 0; i < count; ++i) {
            const fs::path jpg = work / ("tile" + std::to_string(i) + ".jpg");
            gfx::SaveJpeg(bitmap(i), jpg.string());
            tiles.samples.push_back(ReadAll(jpg));
            fs::remove(jpg);
        }
        return tiles;
    }
    const Encoder& encoder = EncoderNamed(p.encoder);
    tiles.codec = encoder.codec;
    tiles.depth = encoder.depth;
    tiles.samples = EncodeTiles(work, "tile", count, encoder,
                                [&](int i, const fs::path& bmp) { gfx::SaveBmp(bitmap(i), bmp.string()); });
    return tiles;
}

QtvrTiles HotSpotTiles(const PanoramaPicture& p, const Grid& g, const fs::path& work) {
    const int pw = p.image.Width(), ph = p.image.Height();
    // The lookup below indexes hot_spots by the image's width and height, so a different size
    // would read out of place.
    if (p.hot_spots.size() != std::size_t(pw) * ph) throw std::invalid_argument("hot spots must match the image");
    const auto ids = Stored(pw, ph, p.horizontal || p.cube, [&](int x, int y) { return p.hot_spots[std::size_t(y) * pw + x]; });
    // The ids themselves are the pixel values, so the tiles need an 8-bit encoder and the grey
    // palette, in which the index is the id.
    QtvrTiles tiles{"smc ", 8, g.tw, g.th, true, {}};
    // The stem "hot" keeps these files apart from the picture's "tile" files in the same folder.
    tiles.samples = EncodeTiles(work, "hot", g.cols * g.rows, EncoderNamed("smc"),
                                [&](int i, const fs::path& bmp) { SaveIndexedBmp(bmp, g.tw, g.th, Tile(ids, g, i)); });
    return tiles;
}

}  // namespace

// Fields not set here keep their QtvrLayout defaults, such as node id 1 and, without hot spots,
// hot_ref 0.
QtvrLayout LayoutPanorama(const PanoramaPicture& panorama, const fs::path& work) {
    const Grid g = GridOf(panorama);
    fs::create_directories(work);
    QtvrLayout l;
    l.display_width = panorama.display_width;
    l.display_height = panorama.display_height;
    // The order is that of QtvrLayout::ranges. The pan range is always the full circle; tilt and
    // field of view come from the picture.
    l.ranges = {0, 360, panorama.min_tilt, panorama.max_tilt, panorama.min_fov, panorama.max_fov,
                panorama.default_pan, panorama.default_tilt, panorama.default_fov};
    l.type = panorama.cube ? "cube" : panorama.horizontal ? "hcyl" : "vcyl";
    l.image_width = g.sw, l.image_height = g.sh, l.image_cols = g.cols, l.image_rows = g.rows;
    // Only the declared size changes: with 200-pixel faces the layout says 800 pixels and 4
    // columns, while the samples still hold all six faces. The four side faces come first in the
    // picture, so they are the ones those columns name.
    if (panorama.cube) {
        // What a cylinder engine of before cubes would make of it: four faces round.
        l.image_width = 4 * g.tw, l.image_cols = 4;
        l.ranges[2] = -45, l.ranges[3] = 45;
        // The cube's own view, for the cubic engine.
        l.atoms.emplace_back("cuvw", Floats({0, 360, -90, 90, panorama.min_fov, panorama.max_fov, panorama.default_pan,
                                             panorama.default_tilt, panorama.default_fov}));
    }
    l.image = PictureTiles(panorama, g, work);
    if (!panorama.hot_spots.empty()) {
        l.hot_ref = 1;
        // Copied after the cube's change above, so that the hot spots declare the same size and
        // grid as the image.
        l.hot_width = l.image_width, l.hot_height = l.image_height, l.hot_cols = l.image_cols, l.hot_rows = l.image_rows;
        l.hot = HotSpotTiles(panorama, g, work);
    }
    return l;
}

// Shifting the bits, highest byte first, gives the same bytes on every machine: 1.0 becomes 3F 80
// 00 00.
std::vector<std::uint8_t> Floats(const std::vector<float>& values) {
    std::vector<std::uint8_t> out;
    for (float v : values) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    return out;
}

PanoramaPicture SamplePanorama(int width, int height, bool with_hot_spots, bool horizontal) {
    PanoramaPicture panorama;
    panorama.horizontal = horizontal;
    panorama.image = gfx::Bitmap(width, height);
    // Twelve bands of 30 degrees, each its own colour, a darker horizon line.
    static constexpr gfx::Color kBands[12] = {
        gfx::Rgb(220, 40, 40),  gfx::Rgb(40, 200, 40),  gfx::Rgb(40, 60, 220),  gfx::Rgb(230, 220, 40),
        gfx::Rgb(40, 210, 210), gfx::Rgb(210, 40, 210), gfx::Rgb(240, 240, 240), gfx::Rgb(120, 60, 20),
        gfx::Rgb(250, 140, 0),  gfx::Rgb(0, 120, 120),  gfx::Rgb(130, 130, 130), gfx::Rgb(90, 0, 150)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Multiplying before dividing spreads the bands evenly: with a width of 120, column 25
            // gives 300 / 120 = band 2. As x is below width, the index never passes 11.
            const gfx::Color c = kBands[std::size_t(x) * 12 / width];
            panorama.image.SetPixel(x, y, y == height / 2 ? gfx::Rgb(20, 20, 20) : c);
        }
    if (with_hot_spots) {
        // Hot spot k (1 to 3) covers the middle half of band 2k - 1's height, the middle
        // of that band's width.
        panorama.hot_spots.assign(std::size_t(width) * height, 0);
        for (int k = 1; k <= 3; ++k) {
            // With a width of 480, k = 1 takes band 1, columns 40 to 79, and covers columns 50 to
            // 69.
            const int band = 2 * k - 1, x0 = band * width / 12 + width / 48, x1 = (band + 1) * width / 12 - width / 48;
            for (int y = height / 4; y < height * 3 / 4; ++y)
                for (int x = x0; x < x1; ++x) panorama.hot_spots[std::size_t(y) * width + x] = static_cast<std::uint8_t>(k);
        }
    }
    return panorama;
}

// The cylinder is always the turned kind. An id of 0 leaves its band without a hot spot, and the
// same id may cover several bands. A thirteenth id would fall beyond the right edge, hence the
// limit.
PanoramaPicture HotSpotPanorama(int width, int height, const std::vector<std::uint8_t>& ids) {
    if (ids.size() > 12) throw std::runtime_error("a sample panorama holds at most twelve hot spots");
    PanoramaPicture panorama = SamplePanorama(width, height, false, false);
    panorama.hot_spots.assign(std::size_t(width) * height, 0);
    for (std::size_t band = 0; band < ids.size(); ++band) {
        // The same middle half as in SamplePanorama: with a width of 480, band 11 is covered from
        // column 450 to 469.
        const int x0 = int(band) * width / 12 + width / 48, x1 = (int(band) + 1) * width / 12 - width / 48;
        for (int y = height / 4; y < height * 3 / 4; ++y)
            for (int x = x0; x < x1; ++x) panorama.hot_spots[std::size_t(y) * width + x] = ids[band];
    }
    return panorama;
}

PanoramaPicture SampleCube(int side) {
    PanoramaPicture cube;
    cube.cube = true;
    cube.tiles = 6;
    cube.image = gfx::Bitmap(6 * side, side);
    cube.hot_spots.assign(std::size_t(6 * side) * side, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < 6 * side; ++x) {
            // With a side of 64, column 130 lies in face 2, at its own column 2.
            const int face = x / side, fx = x % side;
            cube.image.SetPixel(x, y, kCubeColours[face]);
            // With a side of 64 this holds for rows and columns 16 to 47 of the face.
            const bool middle = fx >= side / 4 && fx < side * 3 / 4 && y >= side / 4 && y < side * 3 / 4;
            if (face < 2 && middle) cube.hot_spots[std::size_t(y) * 6 * side + x] = static_cast<std::uint8_t>(face + 1);
        }
    cube.default_pan = 0;
    cube.min_fov = 10;
    cube.max_fov = 100;
    return cube;
}

}  // namespace vek::sample
