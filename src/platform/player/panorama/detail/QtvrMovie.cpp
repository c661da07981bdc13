// The movie header, its tracks' sample tables and descriptions; a compressed header is
// inflated first.
#include "platform/player/panorama/detail/QtvrMovie.h"

#include <zlib.h>

#include <algorithm>

namespace vek::player::detail {

namespace {

// Turns the file's movie header into tracks whose samples are spans of the file. ReadMovie finds
// the header, inflates it if need be and runs ReadTrack on each track atom; that reads the
// description, then the sample places, then the times, which are counted against the samples.
// Sample spans point into `file`, while description entries point into the header, which is
// `movie.header` when it was compressed, so both buffers must outlive their use. SamplesWithin
// then picks samples by time.
constexpr std::size_t kMaxSamples = 1u << 16;
constexpr std::size_t kMaxHeaderBytes = 16u << 20;

// The first sample description entry; for video, its size, depth and colour table.
QtvrDescription ReadDescription(ByteSpan stsd) {
    QtvrDescription d;
    const Bytes in{stsd};
    // version/flags 4, count 4, then the entry: size 4, format 4, reserved 6, data ref 2.
    const auto size = in.U32(8);
    // Sixteen bytes cover the entry's fixed fields. A smaller or cut-off entry leaves the
    // description at its defaults.
    if (!size || *size < 16 || !in.Has(8, *size)) return d;
    d.entry = stsd.subspan(8, *size);
    const Bytes e{d.entry};
    d.format = e.U32(4).value_or(0);
    // Video: versions and qualities 16, width 2, height 2, resolutions 8, data size 4,
    // frame count 2, name 32, depth 2, colour table id 2, then the table itself.
    constexpr std::size_t kWidth = 32, kDepth = 82;
    d.width = e.U16(kWidth).value_or(0);
    d.height = e.U16(kWidth + 2).value_or(0);
    d.depth = e.U16(kDepth).value_or(24);
    const auto ctab = e.U16(kDepth + 2);
    // Only id 0 has its table stored here. The mask drops the 32 that marks grey depths: 40
    // becomes 8 and goes on, 24 stops.
    if (!ctab || *ctab != 0 || (d.depth & 31) > 8) return d;
    // The colour table: seed 4, flags 2, last index 2, then (value, r, g, b) 16-bit each.
    const std::size_t t = kDepth + 4;
    const auto last = e.U16(t + 6);
    // At most 256 colours, which is what the tile decoder's palette block can hold.
    if (!last || *last > 255) return d;
    for (int i = 0; i <= *last; ++i) {
        const std::size_t c = t + 8 + std::size_t(i) * 8;
        // The entry's own value field is skipped; a colour's index is its position in the table.
        auto r = e.U16(c + 2), g = e.U16(c + 4), b = e.U16(c + 6);
        // A table cut short keeps the colours already read whole.
        if (!r || !g || !b) break;
        // Keeps the high byte of each 16-bit channel under an opaque alpha: red 0x8000 gives 0x80.
        d.palette.push_back(0xFF000000u | (std::uint32_t(*r >> 8) << 16) | (std::uint32_t(*g >> 8) << 8) | (*b >> 8));
    }
    return d;
}

// The samples' places in the file from stsz, stsc and stco/co64.
bool ReadSamples(ByteSpan file, ByteSpan stbl, QtvrTrack& out) {
    const auto stsz = Child(stbl, FourCc("stsz")), stsc = Child(stbl, FourCc("stsc"));
    const auto stco = Child(stbl, FourCc("stco"));
    const auto co64 = Child(stbl, FourCc("co64"));
    if (!stsz || !stsc || (!stco && !co64)) return false;
    const Bytes sz{*stsz}, sc{*stsc}, co{stco ? *stco : *co64};
    // A nonzero fixed size holds for all samples, and the per-sample size table is then not read.
    const auto fixed = sz.U32(4), count = sz.U32(8);
    const auto chunks = co.U32(4), runs = sc.U32(4);
    // The caps bound the loops and also keep the 32-bit offset sums below, such as `run * 12`,
    // from wrapping.
    if (!fixed || !count || !chunks || !runs || *count > kMaxSamples || *chunks > kMaxSamples || *runs > kMaxSamples)
        return false;
    std::uint32_t sample = 0;
    for (std::uint32_t run = 0; run < *runs && sample < *count; ++run) {
        const auto first = sc.U32(8 + run * 12), per = sc.U32(12 + run * 12);
        // Chunks are numbered from 1; a first chunk of 0 would make `chunk - 1` wrap.
        if (!first || !per || *first == 0) return false;
        // A run lasts until the next run's first chunk, the last one through the final chunk. With
        // 4 chunks and runs (first 1, 3 samples) and (first 3, 1 sample), chunks 1 and 2 hold
        // three samples each, 3 and 4 one each: eight in all.
        const std::uint32_t next_first = run + 1 < *runs ? sc.U32(8 + (run + 1) * 12).value_or(0) : *chunks + 1;
        for (std::uint32_t chunk = *first; chunk < next_first && chunk <= *chunks && sample < *count; ++chunk) {
            const auto base = stco ? std::optional<std::uint64_t>(co.U32(8 + (chunk - 1) * 4))
                                   : co.U64(8 + std::size_t(chunk - 1) * 8);
            if (!base) return false;
            std::uint64_t at = *base;
            for (std::uint32_t k = 0; k < *per && sample < *count; ++k, ++sample) {
                // A size missing from the table becomes UINT32_MAX, so that the bounds test below
                // turns it down in any file smaller than that.
                const std::uint32_t size = *fixed ? *fixed : sz.U32(12 + std::size_t(sample) * 4).value_or(UINT32_MAX);
                // The order matters: the subtraction cannot wrap once `at` is known to lie within
                // the file.
                if (at > file.size() || size > file.size() - at) return false;
                out.samples.push_back(file.subspan(static_cast<std::size_t>(at), size));
                at += size;
            }
        }
    }
    // Tables that run out before the promised count are a failure, even though samples were added
    // to `out`.
    return out.samples.size() == *count;
}

// Each sample's start and duration from stts; samples it leaves out last no time.
void ReadTimes(ByteSpan stbl, QtvrTrack& out) {
    std::uint64_t t = 0;
    if (auto stts = Child(stbl, FourCc("stts"))) {
        const Bytes in{*stts};
        const std::uint32_t runs = std::min<std::uint32_t>(in.U32(4).value_or(0), kMaxSamples);
        // Stopping at the number of samples keeps a huge run count from growing the lists. Runs (2
        // samples, 10) and (1 sample, 5) give starts 0, 10, 20 and durations 10, 10, 5.
        for (std::uint32_t run = 0; run < runs && out.times.size() < out.samples.size(); ++run) {
            const auto count = in.U32(8 + std::size_t(run) * 8), duration = in.U32(12 + std::size_t(run) * 8);
            if (!count || !duration) break;
            for (std::uint32_t k = 0; k < *count && out.times.size() < out.samples.size(); ++k) {
                out.times.push_back(t);
                out.durations.push_back(*duration);
                t += *duration;
            }
        }
    }
    // Fills up to one time per sample, because SamplesWithin indexes `times` by sample without a
    // check.
    while (out.times.size() < out.samples.size()) {
        out.times.push_back(t);
        out.durations.push_back(0);
    }
}

std::optional<QtvrTrack> ReadTrack(ByteSpan file, ByteSpan trak) {
    QtvrTrack t;
    const auto tkhd = Child(trak, FourCc("tkhd"));
    const auto hdlr = Path(trak, {FourCc("mdia"), FourCc("hdlr")});
    if (!tkhd || !hdlr) return std::nullopt;
    const Bytes th{*tkhd};
    // Version 1 stores its two dates in 64 bits, which moves the id from offset 12 to 20.
    const bool v1 = !tkhd->empty() && (*tkhd)[0] == 1;
    t.id = th.U32(v1 ? 20 : 12).value_or(0);
    // Width and height are the last eight bytes in either version, as 16.16 fixed point:
    // 0x01400000 is 320.
    const std::size_t wh = tkhd->size() >= 8 ? tkhd->size() - 8 : 0;
    t.width = th.U32(wh).value_or(0) / 65536.0;
    t.height = th.U32(wh + 4).value_or(0) / 65536.0;
    t.handler = Bytes{*hdlr}.U32(8).value_or(0);
    if (auto mdhd = Path(trak, {FourCc("mdia"), FourCc("mdhd")})) {
        const Bytes md{*mdhd};
        const bool long_times = !mdhd->empty() && (*mdhd)[0] == 1;
        // Kept at 1 or more: with 0, both bounds in SamplesWithin would be 0 and no sample would
        // match.
        t.timescale = std::max<std::uint32_t>(md.U32(long_times ? 20 : 12).value_or(1), 1);
    }
    // Collects the track ids by kind of reference, in file order; trailing bytes short of a whole
    // id are ignored.
    if (auto tref = Child(trak, FourCc("tref")))
        for (const Atom& kind : Children(*tref))
            for (std::size_t i = 0; i + 4 <= kind.body.size() && i < 4096 * 4; i += 4)
                t.refs[kind.type].push_back(*Bytes{kind.body}.U32(i));
    if (auto stbl = Path(trak, {FourCc("mdia"), FourCc("minf"), FourCc("stbl")})) {
        if (auto stsd = Child(*stbl, FourCc("stsd"))) t.description = ReadDescription(*stsd);
        // A partial list is dropped but the track stays, with no samples. This has to come before
        // ReadTimes, which matches its lists to the samples left.
        if (!ReadSamples(file, *stbl, t)) t.samples.clear();
        ReadTimes(*stbl, t);
    }
    return t;
}

// The header stored compressed: `cmov` holds the method (`dcom`) and the data (`cmvd`:
// the inflated size, then the deflated movie atom).
std::optional<std::vector<std::uint8_t>> Inflate(ByteSpan cmov, std::string& problem) {
    const auto dcom = Child(cmov, FourCc("dcom"));
    const auto cmvd = Child(cmov, FourCc("cmvd"));
    const auto method = dcom ? Bytes{*dcom}.U32(0) : std::nullopt;
    if (!method || !cmvd) {
        problem = "a damaged compressed movie header";
        return std::nullopt;
    }
    if (*method != FourCc("zlib")) {
        problem = "a movie header compressed with '" + FourCcText(*method) + "'";
        return std::nullopt;
    }
    const auto size = Bytes{*cmvd}.U32(0);
    // The size comes from the file, so it is limited before anything is allocated from it.
    if (!size || *size == 0 || *size > kMaxHeaderBytes) {
        problem = "a compressed movie header of no size or too large";
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(*size);
    uLongf got = *size;
    const ByteSpan data = cmvd->subspan(4);
    // `got` goes in as the room available and comes back as the bytes written; a result shorter
    // than announced is refused too.
    if (uncompress(out.data(), &got, data.data(), static_cast<uLong>(data.size())) != Z_OK || got != *size) {
        problem = "a damaged compressed movie header";
        return std::nullopt;
    }
    return out;
}

}  // namespace

// The first match in file order. The pointer is into `tracks`, so it lasts only while that list is
// unchanged.
const QtvrTrack* QtvrMovie::ByHandler(std::uint32_t handler) const {
    for (const auto& t : tracks)
        if (t.handler == handler) return &t;
    return nullptr;
}

// Id 0 finds nothing, since ReadTrack also gives it to a track whose id could not be read.
const QtvrTrack* QtvrMovie::ById(std::uint32_t id) const {
    for (const auto& t : tracks)
        if (t.id == id && id != 0) return &t;
    return nullptr;
}

std::optional<QtvrMovie> ReadMovie(ByteSpan file, std::string& problem) {
    QtvrMovie movie;
    auto moov = Child(file, FourCc("moov"));
    if (!moov) {
        problem = "no movie header";
        return std::nullopt;
    }
    if (auto cmov = Child(*moov, FourCc("cmov"))) {
        auto inflated = Inflate(*cmov, problem);
        if (!inflated) return std::nullopt;
        // Stored in the movie before it is parsed, since the track descriptions will point into
        // these bytes.
        movie.header = std::move(*inflated);
        moov = Child(movie.header, FourCc("moov"));
        if (!moov) {
            problem = "a compressed movie header that holds no movie";
            return std::nullopt;
        }
    }
    // Samples are looked up in `file` even when the header was inflated, as chunk offsets count
    // from the start of the file. A track without its header or handler atom is left out.
    for (const Atom& a : Children(*moov))
        if (a.type == FourCc("trak"))
            if (auto t = ReadTrack(file, a.body)) movie.tracks.push_back(std::move(*t));
    if (auto udta = Child(*moov, FourCc("udta"))) {
        if (auto ctyp = Child(*udta, FourCc("ctyp"))) movie.controller = Bytes{*ctyp}.U32(0).value_or(0);
        movie.object_navigation = Child(*udta, FourCc("NAVG")).has_value();
    }
    return movie;
}

std::vector<ByteSpan> SamplesWithin(const QtvrTrack& track, std::uint64_t start, std::uint64_t end,
                                    std::uint32_t timescale) {
    // Compared across time scales without rounding: t / ts_track against start / ts.
    using Wide = unsigned __int128;
    // Cross-multiplied in 128 bits, so a 64-bit time by a 32-bit scale cannot overflow. For 1 to 2
    // at scale 1 and a track at scale 600, samples starting at 600 through 1199 match.
    const Wide from = Wide(start) * track.timescale, to = Wide(end) * track.timescale;
    std::vector<ByteSpan> out;
    for (std::size_t i = 0; i < track.samples.size(); ++i) {
        const Wide t = Wide(track.times[i]) * std::max<std::uint32_t>(timescale, 1);
        // Only a sample's start counts, and the end is exclusive: one already running at `start`
        // is not included, and an empty range gives nothing.
        if (t >= from && t < to) out.push_back(track.samples[i]);
    }
    return out;
}

}  // namespace vek::player::detail
