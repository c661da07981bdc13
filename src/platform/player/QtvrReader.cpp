// Our reader of QuickTime VR panorama movies: the atom tree, the tracks' sample tables,
// the panorama sample's `pdat` record, then the image and hot-spot tiles decoded and
// laid out on the unrolled cylinder. Every read is checked against the file's bounds.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/player/QtvrPanorama.h"

namespace vek::player {

namespace {

constexpr std::uint32_t Code(const char (&s)[5]) {
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

constexpr int kMaxDepth = 12;
constexpr std::size_t kMaxSamples = 1u << 16;

// A bounded view of bytes; reads past the end fail rather than read.
struct Bytes {
    std::span<const std::uint8_t> data;

    bool Has(std::size_t at, std::size_t n) const { return at <= data.size() && n <= data.size() - at; }
    std::optional<std::uint32_t> U32(std::size_t at) const {
        if (!Has(at, 4)) return std::nullopt;
        return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) |
               (std::uint32_t(data[at + 2]) << 8) | data[at + 3];
    }
    std::optional<std::uint16_t> U16(std::size_t at) const {
        if (!Has(at, 2)) return std::nullopt;
        return static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
    }
    std::optional<std::uint64_t> U64(std::size_t at) const {
        auto hi = U32(at), lo = U32(at + 4);
        if (!hi || !lo) return std::nullopt;
        return (std::uint64_t(*hi) << 32) | *lo;
    }
    std::optional<float> F32(std::size_t at) const {
        auto v = U32(at);
        if (!v) return std::nullopt;
        return std::bit_cast<float>(*v);
    }
};

// The child atoms of a QuickTime atom body: (type, body) in file order.
std::vector<std::pair<std::uint32_t, std::span<const std::uint8_t>>> Children(std::span<const std::uint8_t> body) {
    std::vector<std::pair<std::uint32_t, std::span<const std::uint8_t>>> out;
    const Bytes in{body};
    std::size_t at = 0;
    while (in.Has(at, 8) && out.size() < 4096) {
        std::uint64_t size = *in.U32(at);
        const std::uint32_t type = *in.U32(at + 4);
        std::size_t header = 8;
        if (size == 1) {
            auto big = in.U64(at + 8);
            if (!big) break;
            size = *big;
            header = 16;
        } else if (size == 0) {
            size = body.size() - at;
        }
        if (size < header || size > body.size() - at) break;
        out.emplace_back(type, body.subspan(at + header, static_cast<std::size_t>(size) - header));
        at += static_cast<std::size_t>(size);
    }
    return out;
}

std::optional<std::span<const std::uint8_t>> Child(std::span<const std::uint8_t> body, std::uint32_t type) {
    for (const auto& [t, b] : Children(body))
        if (t == type) return b;
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> Path(std::span<const std::uint8_t> body,
                                                  std::initializer_list<std::uint32_t> types) {
    std::optional<std::span<const std::uint8_t>> at = body;
    for (auto t : types) {
        if (!at) return std::nullopt;
        at = Child(*at, t);
    }
    return at;
}

struct Track {
    std::uint32_t id = 0;
    std::uint32_t subtype = 0;  // the media handler's component subtype
    double width = 0, height = 0;
    std::map<std::uint32_t, std::vector<std::uint32_t>> refs;  // tref kind -> track ids
    detail::QtvrTileTrack tiles;
};

// The sample description's first entry: the codec, depth and colour table.
void ReadDescription(Bytes stsd, detail::QtvrTileTrack& out) {
    // version/flags 4, count 4, then the entry: size 4, format 4, reserved 6, data ref 2,
    // and the video fields: 16 bytes of versions and qualities, width 2, height 2,
    // resolutions 8, data size 4, frame count 2, name 32, depth 2, colour table id 2.
    const std::size_t e = 8;
    out.codec = stsd.U32(e + 4).value_or(0);
    const std::size_t depth_at = e + 16 + 16 + 4 + 8 + 4 + 2 + 32;
    out.depth = stsd.U16(depth_at).value_or(24);
    const auto ctab = stsd.U16(depth_at + 2);
    if (!ctab || *ctab != 0 || (out.depth & 31) > 8) return;
    // The colour table: seed 4, flags 2, last index 2, then (value, r, g, b) 16-bit each.
    const std::size_t t = depth_at + 4;
    const auto last = stsd.U16(t + 6);
    if (!last || *last > 255) return;
    for (int i = 0; i <= *last; ++i) {
        const std::size_t c = t + 8 + std::size_t(i) * 8;
        auto r = stsd.U16(c + 2), g = stsd.U16(c + 4), b = stsd.U16(c + 6);
        if (!r || !g || !b) break;
        out.palette.push_back(0xFF000000u | (std::uint32_t(*r >> 8) << 16) | (std::uint32_t(*g >> 8) << 8) | (*b >> 8));
    }
}

// The samples' places in the file from stsz, stsc and stco/co64.
bool ReadSamples(std::span<const std::uint8_t> file, std::span<const std::uint8_t> stbl, detail::QtvrTileTrack& out) {
    const auto stsz = Child(stbl, Code("stsz")), stsc = Child(stbl, Code("stsc"));
    auto stco = Child(stbl, Code("stco"));
    const auto co64 = Child(stbl, Code("co64"));
    if (!stsz || !stsc || (!stco && !co64)) return false;
    const Bytes sz{*stsz}, sc{*stsc}, co{stco ? *stco : *co64};
    const auto fixed = sz.U32(4), count = sz.U32(8);
    const auto chunks = co.U32(4), runs = sc.U32(4);
    if (!fixed || !count || !chunks || !runs || *count > kMaxSamples || *chunks > kMaxSamples || *runs > kMaxSamples)
        return false;
    std::uint32_t sample = 0;
    for (std::uint32_t run = 0; run < *runs && sample < *count; ++run) {
        const auto first = sc.U32(8 + run * 12), per = sc.U32(12 + run * 12);
        if (!first || !per || *first == 0) return false;
        const std::uint32_t next_first = run + 1 < *runs ? sc.U32(8 + (run + 1) * 12).value_or(0) : *chunks + 1;
        for (std::uint32_t chunk = *first; chunk < next_first && chunk <= *chunks && sample < *count; ++chunk) {
            const auto base = stco ? std::optional<std::uint64_t>(co.U32(8 + (chunk - 1) * 4))
                                   : co.U64(8 + std::size_t(chunk - 1) * 8);
            if (!base) return false;
            std::uint64_t at = *base;
            for (std::uint32_t k = 0; k < *per && sample < *count; ++k, ++sample) {
                const std::uint32_t size = *fixed ? *fixed : sz.U32(12 + std::size_t(sample) * 4).value_or(UINT32_MAX);
                if (at > file.size() || size > file.size() - at) return false;
                out.samples.push_back(file.subspan(static_cast<std::size_t>(at), size));
                at += size;
            }
        }
    }
    return out.samples.size() == *count;
}

std::optional<Track> ReadTrack(std::span<const std::uint8_t> file, std::span<const std::uint8_t> trak) {
    Track t;
    const auto tkhd = Child(trak, Code("tkhd"));
    const auto hdlr = Path(trak, {Code("mdia"), Code("hdlr")});
    if (!tkhd || !hdlr) return std::nullopt;
    const Bytes th{*tkhd};
    const bool v1 = !tkhd->empty() && (*tkhd)[0] == 1;
    t.id = th.U32(v1 ? 20 : 12).value_or(0);
    const std::size_t wh = tkhd->size() >= 8 ? tkhd->size() - 8 : 0;
    t.width = th.U32(wh).value_or(0) / 65536.0;
    t.height = th.U32(wh + 4).value_or(0) / 65536.0;
    t.subtype = Bytes{*hdlr}.U32(8).value_or(0);
    if (auto tref = Child(trak, Code("tref")))
        for (const auto& [kind, body] : Children(*tref))
            for (std::size_t i = 0; i + 4 <= body.size() && i < 4096; i += 4) t.refs[kind].push_back(*Bytes{body}.U32(i));
    if (auto stbl = Path(trak, {Code("mdia"), Code("minf"), Code("stbl")})) {
        if (auto stsd = Child(*stbl, Code("stsd"))) ReadDescription(Bytes{*stsd}, t.tiles);
        if (!ReadSamples(file, *stbl, t.tiles)) t.tiles.samples.clear();
    }
    return t;
}

// Finds the `pdat` atom in a QuickTime atom container: a 12-byte header, then atoms of
// size 4, type 4, id 4, reserved 2, child count 2, reserved 4 and their bodies.
std::optional<std::span<const std::uint8_t>> FindPdat(std::span<const std::uint8_t> atoms, int depth) {
    const Bytes in{atoms};
    std::size_t at = 0;
    while (in.Has(at, 20) && depth < kMaxDepth) {
        const std::uint32_t size = *in.U32(at), type = *in.U32(at + 4);
        const std::uint16_t children = *in.U16(at + 14);
        if (size < 20 || size > atoms.size() - at) return std::nullopt;
        const auto body = atoms.subspan(at + 20, size - 20);
        if (type == Code("pdat")) return body;
        if (children > 0)
            if (auto found = FindPdat(body, depth + 1)) return found;
        at += size;
    }
    return std::nullopt;
}

struct Pdat {
    std::uint32_t image_ref = 0, hot_ref = 0;
    float ranges[9] = {};
    detail::QtvrGrid image, hot;
    std::uint32_t type = 0;
};

std::optional<Pdat> ReadPdat(std::span<const std::uint8_t> body) {
    const Bytes in{body};
    if (!in.Has(0, 84)) return std::nullopt;
    Pdat p;
    p.image_ref = *in.U32(4);
    p.hot_ref = *in.U32(8);
    for (int i = 0; i < 9; ++i) {
        p.ranges[i] = *in.F32(12 + i * 4);
        if (!std::isfinite(p.ranges[i])) return std::nullopt;
    }
    auto grid = [&](std::size_t at) {
        return detail::QtvrGrid{static_cast<int>(std::min<std::uint32_t>(*in.U32(at), 1u << 20)),
                                static_cast<int>(std::min<std::uint32_t>(*in.U32(at + 4), 1u << 20)),
                                *in.U16(at + 8), *in.U16(at + 10)};
    };
    p.image = grid(48);
    p.hot = grid(60);
    p.type = *in.U32(76);
    return p;
}

bool GridOk(const detail::QtvrGrid& g, std::size_t samples) {
    return g.width > 0 && g.height > 0 && g.width <= kQtvrMaxSide && g.height <= kQtvrMaxSide && g.cols > 0 &&
           g.rows > 0 && std::int64_t(g.cols) * g.rows <= kQtvrMaxTiles && g.width % g.cols == 0 && g.height % g.rows == 0 &&
           std::size_t(g.cols) * g.rows <= samples;
}

// The panorama track's reference `ref` (1-based into its tref list, else a track id).
const Track* Referenced(const std::vector<Track>& tracks, const Track& pano, std::uint32_t kind, std::uint32_t ref) {
    std::uint32_t id = ref;
    if (auto it = pano.refs.find(kind); it != pano.refs.end()) {
        if (ref == 0 || ref > it->second.size()) return nullptr;
        id = it->second[ref - 1];
    }
    for (const auto& t : tracks)
        if (t.id == id && id != 0) return &t;
    return nullptr;
}

// Stored vertically, the cylinder is turned a quarter turn anticlockwise: stored
// column x is the panorama's row x, stored row y its column (width - 1 - y).
template <class T>
std::vector<T> Unturn(const std::vector<T>& stored, int sw, int sh) {
    std::vector<T> out(stored.size());
    const int pw = sh;
    for (int sy = 0; sy < sh; ++sy)
        for (int sx = 0; sx < sw; ++sx) out[std::size_t(sx) * pw + (pw - 1 - sy)] = stored[std::size_t(sy) * sw + sx];
    return out;
}

}  // namespace

std::optional<QtvrPanorama> ReadQtvr(std::span<const std::uint8_t> file) {
    if (file.size() > kQtvrMaxFileBytes) return std::nullopt;
    const auto moov = Child(file, Code("moov"));
    if (!moov) return std::nullopt;
    std::vector<Track> tracks;
    for (const auto& [type, body] : Children(*moov))
        if (type == Code("trak"))
            if (auto t = ReadTrack(file, body)) tracks.push_back(std::move(*t));
    const Track* qtvr = nullptr;
    const Track* pano = nullptr;
    for (const auto& t : tracks) {
        if (t.subtype == Code("qtvr") && !qtvr) qtvr = &t;
        if (t.subtype == Code("pano") && !pano) pano = &t;
    }
    if (!qtvr || !pano || pano->tiles.samples.empty()) return std::nullopt;
    const auto& sample = pano->tiles.samples.front();
    if (sample.size() < 12) return std::nullopt;
    const auto body = FindPdat(sample.subspan(12), 0);
    if (!body) return std::nullopt;
    const auto pdat = ReadPdat(*body);
    if (!pdat) return std::nullopt;
    const bool vertical = pdat->type == Code("vcyl") || pdat->type == 0;
    if (!vertical && pdat->type != Code("hcyl")) return std::nullopt;

    QtvrPanorama out;
    out.display_width = static_cast<int>(std::lround(qtvr->width));
    out.display_height = static_cast<int>(std::lround(qtvr->height));
    if (out.display_width <= 0 || out.display_height <= 0 || out.display_width > kQtvrMaxSide ||
        out.display_height > kQtvrMaxSide)
        return std::nullopt;
    const float* r = pdat->ranges;
    // At least a degree of pan and tilt, tilt short of the poles, a field of view under
    // a half turn: outside these the view's projection has no meaning.
    if (!(r[1] - r[0] >= 1) || r[1] - r[0] > 360 || !(r[3] - r[2] >= 1) || r[2] < -89 || r[3] > 89 ||
        !(r[4] >= 0.1f) || !(r[4] <= r[5]) || r[5] >= 179)
        return std::nullopt;
    out.min_pan = r[0], out.max_pan = r[1], out.min_tilt = r[2], out.max_tilt = r[3];
    out.min_fov = r[4], out.max_fov = r[5];
    out.default_pan = r[6], out.default_tilt = r[7], out.default_fov = r[8];

    const Track* image = Referenced(tracks, *pano, Code("imgt"), pdat->image_ref);
    if (!image || !GridOk(pdat->image, image->tiles.samples.size())) return std::nullopt;
    auto pixels = detail::DecodeTileImage(image->tiles, pdat->image);
    if (!pixels) return std::nullopt;
    if (vertical) {
        std::vector<std::uint32_t> stored(pixels->Data(), pixels->Data() + std::size_t(pdat->image.width) * pdat->image.height);
        const auto turned = Unturn(stored, pdat->image.width, pdat->image.height);
        out.image = gfx::Bitmap(pdat->image.height, pdat->image.width);
        std::copy(turned.begin(), turned.end(), out.image.Data());
    } else {
        out.image = std::move(*pixels);
    }

    if (pdat->hot_ref != 0) {
        const Track* hot = Referenced(tracks, *pano, Code("hott"), pdat->hot_ref);
        if (hot && GridOk(pdat->hot, hot->tiles.samples.size())) {
            if (auto ids = detail::DecodeTileIndices(hot->tiles, pdat->hot)) {
                out.hot_width = vertical ? pdat->hot.height : pdat->hot.width;
                out.hot_height = vertical ? pdat->hot.width : pdat->hot.height;
                out.hot_spots = vertical ? Unturn(*ids, pdat->hot.width, pdat->hot.height) : std::move(*ids);
            }
        }
    }
    return out;
}

std::optional<QtvrPanorama> ReadQtvrFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size <= 0 || static_cast<std::uint64_t>(size) > kQtvrMaxFileBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return ReadQtvr(bytes);
}

}  // namespace vek::player
