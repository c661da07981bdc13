// The QTVR panorama writer: tiles encoded to files and read back, then the atoms.
#include "Panorama.h"

#include <bit>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "ExternalTools.h"

namespace vek::sample {

namespace fs = std::filesystem;

namespace {

// A big-endian byte buffer with QuickTime atoms.
struct Out {
    std::vector<std::uint8_t> b;

    void U8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
    void U16(unsigned v) {
        U8(v >> 8);
        U8(v);
    }
    void U32(std::uint32_t v) {
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Code(const std::string& c) {
        for (int i = 0; i < 4; ++i) U8(i < static_cast<int>(c.size()) ? static_cast<unsigned char>(c[i]) : ' ');
    }
    void Zeros(std::size_t n) { b.insert(b.end(), n, 0); }
    void Bytes(const std::vector<std::uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); }
    void Atom(const std::string& type, const Out& body) {
        U32(static_cast<std::uint32_t>(body.b.size() + 8));
        Code(type);
        Bytes(body.b);
    }
};

std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

// An 8-bit BMP with a grey palette whose pixel values are `indices`.
void SaveIndexedBmp(const fs::path& p, int w, int h, const std::vector<std::uint8_t>& indices) {
    const int stride = (w + 3) & ~3;
    const std::uint32_t offset = 14 + 40 + 1024, size = offset + std::uint32_t(stride) * h;
    std::vector<std::uint8_t> f;
    auto le = [&f](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    f.push_back('B');
    f.push_back('M');
    le(size, 4), le(0, 4), le(offset, 4);
    le(40, 4), le(w, 4), le(h, 4), le(1, 2), le(8, 2), le(0, 4), le(std::uint32_t(stride) * h, 4);
    le(2835, 4), le(2835, 4), le(256, 4), le(0, 4);
    for (int i = 0; i < 256; ++i) le(std::uint32_t(i) * 0x010101u, 4);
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
    for (int sy = 0; sy < sh; ++sy)
        for (int sx = 0; sx < sw; ++sx) out[std::size_t(sy) * sw + sx] = horizontal ? get(sx, sy) : get(pw - 1 - sy, sx);
    return out;
}

// The tile grid of the stored picture: strips across the cylinder.
struct Grid {
    int sw, sh, cols, rows, tw, th;
};
Grid GridOf(int pw, int ph, int tiles, bool horizontal) {
    if (tiles <= 0 || pw % tiles != 0) throw std::invalid_argument("panorama tiles must divide its width");
    const int sw = horizontal ? pw : ph, sh = horizontal ? ph : pw;
    const int cols = horizontal ? tiles : 1, rows = horizontal ? 1 : tiles;
    return {sw, sh, cols, rows, sw / cols, sh / rows};
}

template <class T>
std::vector<T> Tile(const std::vector<T>& stored, const Grid& g, int i) {
    std::vector<T> out;
    out.reserve(std::size_t(g.tw) * g.th);
    const int x0 = (i % g.cols) * g.tw, y0 = (i / g.cols) * g.th;
    for (int y = 0; y < g.th; ++y)
        for (int x = 0; x < g.tw; ++x) out.push_back(stored[std::size_t(y0 + y) * g.sw + x0 + x]);
    return out;
}

std::vector<std::uint8_t> EncodeSmc(const fs::path& work, int i, int w, int h, const std::vector<std::uint8_t>& ids) {
    const fs::path bmp = work / ("hot" + std::to_string(i) + ".bmp"), smc = work / ("hot" + std::to_string(i) + ".smc");
    SaveIndexedBmp(bmp, w, h, ids);
    RunTool({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", bmp.string(), "-c:v", "smc",
             "-fflags", "+bitexact", "-flags:v", "+bitexact", "-threads", "1", "-frames:v", "1", "-f", "rawvideo",
             smc.string()});
    auto out = ReadAll(smc);
    fs::remove(bmp);
    fs::remove(smc);
    return out;
}

// The sample description: a video entry, with a grey colour table when asked.
Out Description(const QtvrTiles& t) {
    Out e;
    e.Zeros(6);
    e.U16(1);
    e.Zeros(16);
    e.U16(t.tile_width);
    e.U16(t.tile_height);
    e.U32(0x00480000), e.U32(0x00480000), e.U32(0);
    e.U16(1);
    e.Zeros(32);
    e.U16(t.depth);
    e.U16(t.gray_palette ? 0 : 0xFFFF);
    if (t.gray_palette) {
        e.U32(0), e.U16(0x8000), e.U16(255);
        for (unsigned i = 0; i < 256; ++i) e.U16(i), e.U16(i * 257), e.U16(i * 257), e.U16(i * 257);
    }
    return e;
}

struct TrackOut {
    std::uint32_t id;
    std::string handler;  // component subtype
    std::string format;
    Out description;      // the entry after its size and format
    std::vector<std::vector<std::uint8_t>> samples;
    int width = 0, height = 0;
    std::vector<std::pair<std::string, std::uint32_t>> refs;
};

Out Trak(const TrackOut& t, std::uint32_t chunk_offset) {
    Out tkhd;
    tkhd.U32(0xF), tkhd.U32(0), tkhd.U32(0), tkhd.U32(t.id), tkhd.U32(0), tkhd.U32(1), tkhd.Zeros(8);
    tkhd.U16(0), tkhd.U16(0), tkhd.U16(0), tkhd.U16(0);
    for (std::uint32_t m : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u}) tkhd.U32(m);
    tkhd.U32(std::uint32_t(t.width) << 16), tkhd.U32(std::uint32_t(t.height) << 16);
    Out mdhd;
    mdhd.U32(0), mdhd.U32(0), mdhd.U32(0), mdhd.U32(600), mdhd.U32(std::uint32_t(t.samples.size())), mdhd.U16(0),
        mdhd.U16(0);
    Out hdlr;
    hdlr.U32(0), hdlr.Code("mhlr"), hdlr.Code(t.handler), hdlr.U32(0), hdlr.U32(0), hdlr.U32(0), hdlr.U8(0);
    Out stsd, entry;
    stsd.U32(0), stsd.U32(1);
    entry.Code(t.format);
    entry.Bytes(t.description.b);
    stsd.U32(std::uint32_t(entry.b.size() + 4));
    stsd.Bytes(entry.b);
    const auto n = static_cast<std::uint32_t>(t.samples.size());
    Out stts, stsc, stsz, stco;
    stts.U32(0), stts.U32(1), stts.U32(n), stts.U32(1);
    stsc.U32(0), stsc.U32(1), stsc.U32(1), stsc.U32(n), stsc.U32(1);
    stsz.U32(0), stsz.U32(0), stsz.U32(n);
    for (const auto& s : t.samples) stsz.U32(std::uint32_t(s.size()));
    stco.U32(0), stco.U32(1), stco.U32(chunk_offset);
    Out stbl, minf, mdia, trak;
    stbl.Atom("stsd", stsd), stbl.Atom("stts", stts), stbl.Atom("stsc", stsc), stbl.Atom("stsz", stsz),
        stbl.Atom("stco", stco);
    minf.Atom("stbl", stbl);
    mdia.Atom("mdhd", mdhd), mdia.Atom("hdlr", hdlr), mdia.Atom("minf", minf);
    trak.Atom("tkhd", tkhd);
    if (!t.refs.empty()) {
        Out tref;
        for (const auto& [kind, id] : t.refs) {
            Out ids;
            ids.U32(id);
            tref.Atom(kind, ids);
        }
        trak.Atom("tref", tref);
    }
    trak.Atom("mdia", mdia);
    return trak;
}

// A QuickTime atom container holding one leaf atom.
std::vector<std::uint8_t> Container(const std::string& type, const Out& body) {
    Out c;
    c.Zeros(12);
    c.U32(std::uint32_t(body.b.size() + 20)), c.Code(type), c.U32(1), c.U16(0), c.U16(0), c.U32(0);
    c.Bytes(body.b);
    return c.b;
}

}  // namespace

QtvrLayout LayoutPanorama(const PanoramaPicture& panorama, const fs::path& work) {
    const int pw = panorama.image.Width(), ph = panorama.image.Height();
    const Grid g = GridOf(pw, ph, panorama.tiles, panorama.horizontal);
    fs::create_directories(work);
    QtvrLayout l;
    l.display_width = panorama.display_width;
    l.display_height = panorama.display_height;
    l.ranges = {0, 360, panorama.min_tilt, panorama.max_tilt, panorama.min_fov, panorama.max_fov,
                panorama.default_pan, panorama.default_tilt, panorama.default_fov};
    l.type = panorama.horizontal ? "hcyl" : "vcyl";
    l.image_width = g.sw, l.image_height = g.sh, l.image_cols = g.cols, l.image_rows = g.rows;
    l.image.tile_width = g.tw, l.image.tile_height = g.th;
    const auto pixels = Stored(pw, ph, panorama.horizontal, [&](int x, int y) { return panorama.image.GetPixel(x, y); });
    for (int i = 0; i < g.cols * g.rows; ++i) {
        const auto tile = Tile(pixels, g, i);
        gfx::Bitmap bmp(g.tw, g.th);
        for (int y = 0; y < g.th; ++y)
            for (int x = 0; x < g.tw; ++x) bmp.SetPixel(x, y, tile[std::size_t(y) * g.tw + x]);
        const fs::path jpg = work / ("tile" + std::to_string(i) + ".jpg");
        gfx::SaveJpeg(bmp, jpg.string());
        l.image.samples.push_back(ReadAll(jpg));
        fs::remove(jpg);
    }
    if (!panorama.hot_spots.empty()) {
        if (panorama.hot_spots.size() != std::size_t(pw) * ph) throw std::invalid_argument("hot spots must match the image");
        const auto ids = Stored(pw, ph, panorama.horizontal, [&](int x, int y) { return panorama.hot_spots[std::size_t(y) * pw + x]; });
        l.hot_ref = 1;
        l.hot_width = g.sw, l.hot_height = g.sh, l.hot_cols = g.cols, l.hot_rows = g.rows;
        l.hot = {"smc ", 8, g.tw, g.th, true, {}};
        for (int i = 0; i < g.cols * g.rows; ++i) l.hot.samples.push_back(EncodeSmc(work, i, g.tw, g.th, Tile(ids, g, i)));
    }
    return l;
}

std::vector<std::uint8_t> WriteQtvr(const QtvrLayout& l) {
    const bool hot = !l.hot.samples.empty();
    Out pdat;
    pdat.U16(2), pdat.U16(0), pdat.U32(l.image_ref), pdat.U32(l.hot_ref);
    for (float v : l.ranges) pdat.F32(v);
    pdat.U32(l.image_width), pdat.U32(l.image_height), pdat.U16(l.image_cols), pdat.U16(l.image_rows);
    pdat.U32(l.hot_width), pdat.U32(l.hot_height), pdat.U16(l.hot_cols), pdat.U16(l.hot_rows);
    pdat.U32(0), pdat.Code(l.type), pdat.U32(0);
    Out vrsc;
    vrsc.U16(2), vrsc.U16(0), vrsc.U32(1), vrsc.U32(0), vrsc.U32(0);

    std::vector<TrackOut> tracks;
    tracks.push_back({1, "qtvr", "qtvr", {}, {Container("vrsc", vrsc)}, l.display_width, l.display_height, {}});
    std::vector<std::pair<std::string, std::uint32_t>> refs{{"imgt", 3}};
    if (hot) refs.emplace_back("hott", 4);
    tracks.push_back({2, "pano", "pano", {}, {Container("pdat", pdat)}, 0, 0, refs});
    tracks.push_back({3, "vide", l.image.codec, Description(l.image), l.image.samples, 0, 0, {}});
    if (hot) tracks.push_back({4, "vide", l.hot.codec, Description(l.hot), l.hot.samples, 0, 0, {}});
    for (auto& t : tracks)
        if (t.description.b.empty()) t.description.Zeros(8);

    // mdat first, each track's samples one chunk.
    Out file;
    std::size_t data = 0;
    for (const auto& t : tracks)
        for (const auto& s : t.samples) data += s.size();
    file.U32(std::uint32_t(data + 8));
    file.Code("mdat");
    std::vector<std::uint32_t> offsets;
    for (const auto& t : tracks) {
        offsets.push_back(std::uint32_t(file.b.size()));
        for (const auto& s : t.samples) file.Bytes(s);
    }
    Out moov, mvhd;
    mvhd.U32(0), mvhd.U32(0), mvhd.U32(0), mvhd.U32(600), mvhd.U32(1), mvhd.U32(0x10000), mvhd.U16(0x100), mvhd.Zeros(10);
    for (std::uint32_t m : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u}) mvhd.U32(m);
    mvhd.Zeros(24);
    mvhd.U32(std::uint32_t(tracks.size() + 1));
    moov.Atom("mvhd", mvhd);
    for (std::size_t i = 0; i < tracks.size(); ++i) moov.Atom("trak", Trak(tracks[i], offsets[i]));
    file.Atom("moov", moov);
    return file.b;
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
            const gfx::Color c = kBands[std::size_t(x) * 12 / width];
            panorama.image.SetPixel(x, y, y == height / 2 ? gfx::Rgb(20, 20, 20) : c);
        }
    if (with_hot_spots) {
        // Hot spot k (1 to 3) covers the middle half of band 2k - 1's height, the middle
        // of that band's width.
        panorama.hot_spots.assign(std::size_t(width) * height, 0);
        for (int k = 1; k <= 3; ++k) {
            const int band = 2 * k - 1, x0 = band * width / 12 + width / 48, x1 = (band + 1) * width / 12 - width / 48;
            for (int y = height / 4; y < height * 3 / 4; ++y)
                for (int x = x0; x < x1; ++x) panorama.hot_spots[std::size_t(y) * width + x] = static_cast<std::uint8_t>(k);
        }
    }
    return panorama;
}

PanoramaPicture HotSpotPanorama(int width, int height, const std::vector<std::uint8_t>& ids) {
    if (ids.size() > 12) throw std::runtime_error("a sample panorama holds at most twelve hot spots");
    PanoramaPicture panorama = SamplePanorama(width, height, false, false);
    panorama.hot_spots.assign(std::size_t(width) * height, 0);
    for (std::size_t band = 0; band < ids.size(); ++band) {
        const int x0 = int(band) * width / 12 + width / 48, x1 = (int(band) + 1) * width / 12 - width / 48;
        for (int y = height / 4; y < height * 3 / 4; ++y)
            for (int x = x0; x < x1; ++x) panorama.hot_spots[std::size_t(y) * width + x] = ids[band];
    }
    return panorama;
}

}  // namespace vek::sample
