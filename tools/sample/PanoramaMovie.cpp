// The panorama writer's second step: the movie's atoms from the nodes laid out, in the
// QuickTime VR 2 form (a QTVR track whose description holds the VR world), the QuickTime
// VR 1 form (a panorama track of its own description), and with the header compressed.
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "Panorama.h"

namespace vek::sample {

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
    void Fixed(double v) { U32(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 65536)))); }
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

// An atom of a QuickTime atom container: a leaf holds data, a parent its children.
struct QtAtomOut {
    std::string type;
    std::uint32_t id = 1;
    std::vector<std::uint8_t> data;
    std::vector<QtAtomOut> children;
};

void WriteQtAtom(Out& o, const QtAtomOut& a) {
    Out body;
    if (a.children.empty()) body.Bytes(a.data);
    for (const auto& c : a.children) WriteQtAtom(body, c);
    o.U32(std::uint32_t(body.b.size() + 20)), o.Code(a.type), o.U32(a.id), o.U16(0),
        o.U16(std::uint16_t(a.children.size())), o.U32(0);
    o.Bytes(body.b);
}

// A container: its header (reserved, lock count), then the root atom holding `atoms`.
std::vector<std::uint8_t> QtContainer(std::vector<QtAtomOut> atoms) {
    Out c;
    c.Zeros(12);
    WriteQtAtom(c, {"sean", 1, {}, std::move(atoms)});
    return c.b;
}

QtAtomOut Leaf(const std::string& type, const Out& data, std::uint32_t id = 1) { return {type, id, data.b, {}}; }

// A video sample description's fields, with a grey colour table when asked.
Out VideoDescription(const QtvrTiles& t) {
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
    std::vector<std::uint32_t> durations;  // one a sample
    int width = 0, height = 0;
    std::vector<std::pair<std::string, std::uint32_t>> refs;
};

Out Trak(const TrackOut& t, std::uint32_t chunk_offset) {
    Out tkhd;
    tkhd.U32(0xF), tkhd.U32(0), tkhd.U32(0), tkhd.U32(t.id), tkhd.U32(0), tkhd.U32(1), tkhd.Zeros(8);
    tkhd.U16(0), tkhd.U16(0), tkhd.U16(0), tkhd.U16(0);
    for (std::uint32_t m : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u}) tkhd.U32(m);
    tkhd.U32(std::uint32_t(t.width) << 16), tkhd.U32(std::uint32_t(t.height) << 16);
    std::uint32_t total = 0;
    for (auto d : t.durations) total += d;
    Out mdhd;
    mdhd.U32(0), mdhd.U32(0), mdhd.U32(0), mdhd.U32(600), mdhd.U32(total), mdhd.U16(0), mdhd.U16(0);
    Out hdlr;
    hdlr.U32(0), hdlr.Code("mhlr"), hdlr.Code(t.handler), hdlr.U32(0), hdlr.U32(0), hdlr.U32(0), hdlr.U8(0);
    Out stsd, entry;
    stsd.U32(0), stsd.U32(1);
    entry.Code(t.format);
    entry.Bytes(t.description.b);
    stsd.U32(std::uint32_t(entry.b.size() + 4));
    stsd.Bytes(entry.b);
    const auto n = static_cast<std::uint32_t>(t.samples.size());
    // Runs of equal durations.
    Out runs;
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < t.durations.size(); ++i) {
        if (i > 0 && t.durations[i] == t.durations[i - 1]) continue;
        std::uint32_t run = 1;
        while (i + run < t.durations.size() && t.durations[i + run] == t.durations[i]) ++run;
        runs.U32(run), runs.U32(t.durations[i]);
        ++count;
    }
    Out stts, stsc, stsz, stco;
    stts.U32(0), stts.U32(count), stts.Bytes(runs.b);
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

// The samples first (each track's one chunk), then the header.
std::vector<std::uint8_t> Movie(const std::vector<TrackOut>& tracks, const Out& user_data) {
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
    if (!user_data.b.empty()) moov.Atom("udta", user_data);
    file.Atom("moov", moov);
    return file.b;
}

// A node's time: each picture tile lasts as many units as the node has hot-spot tiles,
// each hot-spot tile as many as it has picture tiles, so both fill the node's time.
struct NodeTime {
    std::uint32_t image_tile, hot_tile, node;
};
NodeTime TimeOf(const QtvrLayout& l) {
    const auto n = std::max<std::uint32_t>(std::uint32_t(l.image.samples.size()), 1);
    const auto m = std::max<std::uint32_t>(std::uint32_t(l.hot.samples.size()), 1);
    return {m, n, n * m};
}

Out PanoramaRecord(const QtvrLayout& l) {
    Out pdat;
    pdat.U16(2), pdat.U16(0), pdat.U32(l.image_ref), pdat.U32(l.hot_ref);
    for (float v : l.ranges) pdat.F32(v);
    pdat.U32(l.image_width), pdat.U32(l.image_height), pdat.U16(l.image_cols), pdat.U16(l.image_rows);
    pdat.U32(l.hot_width), pdat.U32(l.hot_height), pdat.U16(l.hot_cols), pdat.U16(l.hot_rows);
    pdat.U32(l.flags);
    if (l.type.empty()) pdat.U32(0);
    else pdat.Code(l.type);
    pdat.U32(0);
    return pdat;
}

// The tracks of pictures (or hot spots) of every node, in node order.
TrackOut TilesTrack(std::uint32_t id, const std::vector<QtvrLayout>& nodes, bool hot) {
    const QtvrLayout* first = nullptr;
    TrackOut t{id, "vide", "", {}, {}, {}, 0, 0, {}};
    for (const auto& l : nodes) {
        const QtvrTiles& tiles = hot ? l.hot : l.image;
        const NodeTime time = TimeOf(l);
        if (tiles.samples.empty()) {
            // A node without hot spots after one with them: its time passes with no tile.
            if (t.durations.empty() && &l != &nodes.back())
                throw std::invalid_argument("the first nodes of a movie with hot spots have hot spots");
            if (!t.durations.empty()) t.durations.back() += time.node;
            continue;
        }
        if (!first) first = &l;
        const QtvrTiles& shared = hot ? first->hot : first->image;
        if (tiles.codec != shared.codec || tiles.tile_width != shared.tile_width || tiles.tile_height != shared.tile_height)
            throw std::invalid_argument("the nodes of a movie share one tile codec and size");
        for (const auto& s : tiles.samples) {
            t.samples.push_back(s);
            t.durations.push_back(hot ? time.hot_tile : time.image_tile);
        }
    }
    if (first) {
        const QtvrTiles& tiles = hot ? first->hot : first->image;
        t.format = tiles.codec;
        t.description = VideoDescription(tiles);
    }
    return t;
}

}  // namespace

std::vector<std::uint8_t> WriteQtvrNodes(const std::vector<QtvrLayout>& nodes, std::uint32_t default_node) {
    if (nodes.empty()) throw std::invalid_argument("a movie holds at least one node");
    // The VR world: its header names the default node; the node parent lists every node.
    Out world_header;
    world_header.U16(2), world_header.U16(0), world_header.U32(0), world_header.U32(default_node), world_header.Zeros(12);
    QtAtomOut node_parent{"vrnp", 1, {}, {}};
    for (const auto& l : nodes) {
        Out location;
        location.U16(2), location.U16(0), location.Code(l.node_type), location.Zeros(16);
        node_parent.children.push_back({"vrni", l.node_id, {}, {Leaf("nloc", location)}});
    }
    Out qtvr_description;
    qtvr_description.Zeros(8);
    qtvr_description.Bytes(QtContainer({Leaf("vrsc", world_header), node_parent}));

    const QtvrLayout* shown = &nodes.front();
    for (const auto& l : nodes)
        if (l.node_id == default_node) shown = &l;
    TrackOut qtvr{1, "qtvr", "qtvr", qtvr_description, {}, {}, shown->display_width, shown->display_height, {}};
    TrackOut pano{2, "pano", "pano", {}, {}, {}, 0, 0, {{"imgt", 3}}};
    pano.description.Zeros(8);
    bool any_hot = false;
    for (const auto& l : nodes) {
        Out header;
        header.U16(2), header.U16(0), header.Code(l.node_type), header.U32(l.node_id), header.Zeros(16);
        qtvr.samples.push_back(QtContainer({Leaf("ndhd", header)}));
        std::vector<QtAtomOut> record{Leaf("pdat", PanoramaRecord(l))};
        for (const auto& [type, data] : l.atoms) record.push_back({type, 1, data, {}});
        pano.samples.push_back(QtContainer(std::move(record)));
        const std::uint32_t time = TimeOf(l).node;
        qtvr.durations.push_back(time);
        pano.durations.push_back(time);
        any_hot = any_hot || !l.hot.samples.empty();
    }
    std::vector<TrackOut> tracks{qtvr, pano, TilesTrack(3, nodes, false)};
    if (any_hot) {
        tracks[1].refs.emplace_back("hott", 4);
        tracks.push_back(TilesTrack(4, nodes, true));
    }
    return Movie(tracks, {});
}

std::vector<std::uint8_t> WriteQtvr(const QtvrLayout& layout) { return WriteQtvrNodes({layout}, layout.node_id); }

std::vector<std::uint8_t> WriteQtvr1(const QtvrLayout& l) {
    if (l.type != "vcyl") throw std::invalid_argument("a QuickTime VR 1 panorama is a turned cylinder");
    const bool hot = !l.hot.samples.empty();
    std::vector<TrackOut> tracks{TilesTrack(1, {l}, false)};
    if (hot) tracks.push_back(TilesTrack(2, {l}, true));
    // The panorama description: versions, the scene and hot-spot tracks, the ranges in
    // 16.16 fixed point (top tilt before bottom), then the two pictures' sizes and grids.
    Out d;
    d.Zeros(8), d.U16(0), d.U16(0);
    d.U32(1), d.U32(0), d.Zeros(24), d.U32(hot ? 2 : 0), d.U32(0), d.Zeros(32);
    for (double v : {l.ranges[0], l.ranges[1], l.ranges[3], l.ranges[2], l.ranges[4], l.ranges[5]}) d.Fixed(v);
    d.U32(l.image_width), d.U32(l.image_height), d.U32(std::uint32_t(l.image_cols) * l.image_rows);
    d.U16(0), d.U16(l.image_cols), d.U16(l.image_rows), d.U16(l.image.depth);
    d.U32(l.hot_width), d.U32(l.hot_height), d.U16(0), d.U16(l.hot_cols), d.U16(l.hot_rows), d.U16(8);
    // The node's header: its id, its default view, no limits of its own.
    Out header;
    header.U32(l.node_id);
    for (double v : {l.ranges[6], l.ranges[7], l.ranges[8]}) header.Fixed(v);
    header.Zeros(24 + 16);
    Out sample;
    sample.Atom("pHdr", header);
    TrackOut pano{3, "STpn", "pano", d, {sample.b}, {TimeOf(l).node}, l.display_width, l.display_height, {}};
    tracks.push_back(pano);
    Out user_data, controller;
    controller.Code("STpn");
    user_data.Atom("ctyp", controller);
    return Movie(tracks, user_data);
}

std::vector<std::uint8_t> CompressHeader(const std::vector<std::uint8_t>& movie) {
    // The header is the last atom: the samples before it keep their places.
    std::size_t at = 0, header_at = movie.size();
    while (at + 8 <= movie.size()) {
        const std::uint32_t size = (std::uint32_t(movie[at]) << 24) | (std::uint32_t(movie[at + 1]) << 16) |
                                   (std::uint32_t(movie[at + 2]) << 8) | movie[at + 3];
        if (std::string(movie.begin() + std::ptrdiff_t(at) + 4, movie.begin() + std::ptrdiff_t(at) + 8) == "moov")
            header_at = at;
        if (size < 8 || size > movie.size() - at) throw std::invalid_argument("not a movie");
        at += size;
    }
    if (header_at == movie.size()) throw std::invalid_argument("a movie without a header");
    const std::uint32_t header_size = (std::uint32_t(movie[header_at]) << 24) | (std::uint32_t(movie[header_at + 1]) << 16) |
                                      (std::uint32_t(movie[header_at + 2]) << 8) | movie[header_at + 3];
    if (header_at + header_size != movie.size()) throw std::invalid_argument("a movie whose header is not its last atom");
    const std::vector<std::uint8_t> header(movie.begin() + std::ptrdiff_t(header_at), movie.end());
    uLongf packed_size = compressBound(static_cast<uLong>(header.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, header.data(), static_cast<uLong>(header.size()), 9) != Z_OK)
        throw std::runtime_error("cannot compress a movie header");
    packed.resize(packed_size);
    Out method, data, cmov, moov;
    method.Code("zlib");
    data.U32(std::uint32_t(header.size()));
    data.Bytes(packed);
    cmov.Atom("dcom", method), cmov.Atom("cmvd", data);
    moov.Atom("cmov", cmov);
    Out out;
    out.b.assign(movie.begin(), movie.begin() + std::ptrdiff_t(header_at));
    out.Atom("moov", moov);
    return out.b;
}

}  // namespace vek::sample
