// Our own writers of the videos that drives and other programs give.
#include "player/video/RealeMedia.h"

#include <algorithm>
#include <stdexcept>

#include "player/video/RiffWriter.h"

namespace vek::player::test {

namespace {

std::uint32_t Get32Be(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(s.at(at + i));
    return v;
}
void Set32Be(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.at(at + i) = static_cast<char>(v >> (8 * (3 - i)) & 0xFF);
}

// The atom of `type` among the atoms in [from, to) of `s`: its start, or npos.
std::size_t FindAtom(const std::string& s, std::size_t from, std::size_t to, const std::string& type, int nth = 0) {
    for (std::size_t at = from; at + 8 <= to;) {
        const std::uint32_t size = Get32Be(s, at);
        if (size < 8 || at + size > to) break;
        if (s.compare(at + 4, 4, type) == 0 && nth-- == 0) return at;
        at += size;
    }
    return std::string::npos;
}

}  // namespace

std::string PaletteChangingAvi(int width, int height, int frames, const std::vector<Rgb>& colours,
                               const std::vector<int>& changes, ChangesListed listed, Grouping grouping) {
    if (width % 4 != 0 || colours.size() != changes.size() + 1) throw std::invalid_argument("PaletteChangingAvi");
    const std::uint32_t frame_bytes = static_cast<std::uint32_t>(width * height);
    std::string avih;
    for (std::uint32_t v : {100000u, frame_bytes * 10, 0u, 0x10u /* has an index */, static_cast<std::uint32_t>(frames),
                            0u, 1u, frame_bytes, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                            0u, 0u, 0u, 0u}) {
        Put32(avih, v);
    }
    std::string strh = "vids";
    Put32(strh, 0);           // handler
    Put32(strh, changes.empty() ? 0 : 0x00010000);  // the palette changes
    Put32(strh, 0);           // priority, language
    Put32(strh, 0);           // initial frames
    Put32(strh, 1);           // scale
    Put32(strh, 10);          // rate: 10 frames a second
    Put32(strh, 0);           // start
    Put32(strh, static_cast<std::uint32_t>(frames));
    Put32(strh, frame_bytes);
    Put32(strh, 0xFFFFFFFF);  // quality
    Put32(strh, 0);           // sample size
    for (int v : {0, 0, width, height}) Put16(strh, static_cast<std::uint16_t>(v));
    std::string strf;
    for (std::uint32_t v : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) Put32(strf, v);
    Put16(strf, 1);  // planes
    Put16(strf, 8);  // bits a pixel
    for (std::uint32_t v : {0u, frame_bytes, 0u, 0u, 256u, 0u}) Put32(strf, v);
    for (int i = 0; i < 256; ++i) {
        const Rgb c = i == 1 || i == 2 ? colours[0] : Rgb{0, 0, 0};
        strf += {static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0]), '\0'};
    }
    const std::string hdrl = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));

    std::string movi;  // after the list's type
    std::string idx1;
    const auto list = [&idx1](const std::string& code, std::uint32_t flags, std::size_t offset, std::size_t size) {
        idx1 += code;
        Put32(idx1, flags);
        Put32(idx1, static_cast<std::uint32_t>(offset));  // from the movie list's type
        Put32(idx1, static_cast<std::uint32_t>(size));
    };
    // Where the movie list's chunks start in the file: after the RIFF header, the header
    // list and the movie list's own header.
    const std::size_t movie_from = 12 + hdrl.size() + 12;
    constexpr std::size_t kSector = 2048;
    const bool records = grouping == Grouping::RecordsPadded;
    std::vector<std::vector<std::size_t>> changes_before(static_cast<std::size_t>(std::max(frames, 0)));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (changes[i] >= 0 && changes[i] < frames) changes_before[static_cast<std::size_t>(changes[i])].push_back(i);
    }
    // The first row (the last one stored, bottom up) of index 2, the rest of index 1.
    std::string picture(frame_bytes, '\1');
    std::fill(picture.end() - width, picture.end(), '\2');
    for (int f = 0; f < frames; ++f) {
        // The frame's chunks, and where they start from the movie list's type.
        std::string chunks;
        const std::size_t from = movi.size() + 4 + (records ? 12 : 0);
        const auto add = [&](const std::string& code, const std::string& body, std::uint32_t flags, bool listed) {
            if (listed) list(code, flags, from + chunks.size(), body.size());
            chunks += Chunk(code, body);
        };
        for (std::size_t i : changes_before[static_cast<std::size_t>(f)]) {
            const Rgb& c = colours[i + 1];
            // From entry 1, its number of entries, no flags; the first also turns entry 2 white.
            std::string change = {'\1', static_cast<char>(i == 0 ? 2 : 1), '\0', '\0'};
            change += {static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2]), '\0'};
            if (i == 0) change += {'\xFF', '\xFF', '\xFF', '\0'};
            add("00pc", change, 0x100 /* takes no time */, listed == ChangesListed::Yes);
        }
        add("00db", picture, 0x10 /* key frame */, true);
        if (!records) {
            movi += chunks;
            continue;
        }
        list("rec ", 0x1 /* a list */, movi.size() + 4, 4 + chunks.size());
        movi += List("rec ", chunks);
        const std::size_t at = movie_from + movi.size() + 8;  // after a JUNK chunk's header
        movi += Chunk("JUNK", std::string((kSector - at % kSector) % kSector, '\0'));
    }
    return Chunk("RIFF", "AVI " + hdrl + List("movi", movi) + Chunk("idx1", idx1));
}

namespace {

std::uint32_t Get32Le(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s.at(at + i));
    return v;
}
void Set32Le(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.at(at + i) = static_cast<char>(v >> (8 * i) & 0xFF);
}

// The chunk of `code` among the chunks in [from, to) of a RIFF file: its start, or npos.
std::size_t FindChunk(const std::string& s, std::size_t from, std::size_t to, const std::string& code) {
    for (std::size_t at = from; at + 8 <= to;) {
        if (s.compare(at, 4, code) == 0) return at;
        const std::size_t size = Get32Le(s, at + 4);
        at += 8 + size + (size & 1);
    }
    return std::string::npos;
}

// The top-level index of an AVI file: its start, or npos.
std::size_t IndexOf(const std::string& avi) {
    if (avi.size() < 12 || avi.compare(0, 4, "RIFF") != 0) throw std::invalid_argument("not an AVI file");
    return FindChunk(avi, 12, avi.size(), "idx1");
}

// `avi` with its RIFF size made right after a change of its length.
std::string Resized(std::string avi) {
    Set32Le(avi, 4, static_cast<std::uint32_t>(avi.size() - 8));
    return avi;
}

}  // namespace

std::string WithoutIndex(const std::string& avi) {
    const std::size_t index = IndexOf(avi);
    if (index == std::string::npos) throw std::invalid_argument("WithoutIndex: no index");
    const std::size_t size = Get32Le(avi, index + 4);
    std::string out = avi;
    out.erase(index, 8 + size + (size & 1));
    const std::size_t avih = out.find("avih");
    if (avih != std::string::npos) {
        // Neither "has an index" nor "must use the index".
        Set32Le(out, avih + 8 + 12, Get32Le(out, avih + 8 + 12) & ~0x30u);
    }
    return Resized(std::move(out));
}

std::string WithoutListedChanges(const std::string& avi) {
    const std::size_t index = IndexOf(avi);
    if (index == std::string::npos) throw std::invalid_argument("WithoutListedChanges: no index");
    const std::size_t size = Get32Le(avi, index + 4);
    std::string entries;
    for (std::size_t at = index + 8; at + 16 <= index + 8 + size; at += 16) {
        if (avi.compare(at + 2, 2, "pc") != 0) entries += avi.substr(at, 16);
    }
    std::string out = avi;
    out.replace(index, 8 + size + (size & 1), Chunk("idx1", entries));
    return Resized(std::move(out));
}

std::string WithShortIndex(const std::string& avi, int pictures) {
    const std::size_t index = IndexOf(avi);
    if (index == std::string::npos) throw std::invalid_argument("WithShortIndex: no index");
    const std::size_t size = Get32Le(avi, index + 4);
    std::string entries;
    for (std::size_t at = index + 8; at + 16 <= index + 8 + size && pictures > 0; at += 16) {
        if (avi.compare(at, 2, "00") == 0 && avi.compare(at + 2, 2, "pc") != 0) --pictures;
        entries += avi.substr(at, 16);
    }
    std::string out = avi;
    out.replace(index, 8 + size + (size & 1), Chunk("idx1", entries));
    return Resized(std::move(out));
}

std::string WithoutChangesFlag(const std::string& avi) {
    std::string out = avi;
    const std::size_t hdrl = out.find("hdrl");
    if (hdrl < 8) throw std::invalid_argument("WithoutChangesFlag: no header list");
    const std::size_t end = hdrl - 8 + 8 + Get32Le(out, hdrl - 4);
    for (std::size_t at = hdrl + 4; (at = FindChunk(out, at, end, "LIST")) != std::string::npos;) {
        const std::size_t list_end = at + 8 + Get32Le(out, at + 4);
        if (out.compare(at + 8, 4, "strl") == 0) {
            const std::size_t strh = FindChunk(out, at + 12, list_end, "strh");
            // The flags follow the stream's type and handler.
            if (strh != std::string::npos) Set32Le(out, strh + 16, Get32Le(out, strh + 16) & ~0x00010000u);
        }
        at = list_end + (list_end & 1);
    }
    return out;
}

std::string WithEmptyEdit(std::string movie, int track, int ms) {
    const std::size_t moov = FindAtom(movie, 0, movie.size(), "moov");
    if (moov == std::string::npos || moov + Get32Be(movie, moov) != movie.size()) {
        throw std::invalid_argument("WithEmptyEdit: the movie atom must come last");
    }
    const std::size_t moov_end = movie.size();
    const std::size_t mvhd = FindAtom(movie, moov + 8, moov_end, "mvhd");
    const std::uint32_t timescale = Get32Be(movie, mvhd + 20);
    const std::size_t trak = FindAtom(movie, moov + 8, moov_end, "trak", track);
    const std::size_t trak_end = trak + Get32Be(movie, trak);
    const std::size_t tkhd = FindAtom(movie, trak + 8, trak_end, "tkhd");
    const std::size_t edts = FindAtom(movie, trak + 8, trak_end, "edts");
    const std::size_t elst = FindAtom(movie, edts + 8, edts + Get32Be(movie, edts), "elst");
    if (mvhd == std::string::npos || tkhd == std::string::npos || elst == std::string::npos) {
        throw std::invalid_argument("WithEmptyEdit: no edit list");
    }
    const std::uint32_t delay = static_cast<std::uint32_t>(std::int64_t{ms} * timescale / 1000);
    // The empty edit: its length in the movie's time scale, media time -1, rate 1.
    std::string empty(12, '\0');
    Set32Be(empty, 0, delay);
    Set32Be(empty, 4, 0xFFFFFFFF);
    Set32Be(empty, 8, 0x00010000);
    Set32Be(movie, elst + 12, Get32Be(movie, elst + 12) + 1);
    movie.insert(elst + 16, empty);
    for (std::size_t atom : {moov, trak, edts, elst}) Set32Be(movie, atom, Get32Be(movie, atom) + 12);
    Set32Be(movie, tkhd + 28, Get32Be(movie, tkhd + 28) + delay);  // the track's duration
    return movie;
}

long StallingReader::Read(std::uint8_t* into, std::size_t size) {
    if (!m_waited && At() + static_cast<std::int64_t>(size) > m_from) {
        m_waited = true;
        ++stalled;
        if (m_stall) m_stall->Before(0);
    }
    const long n = PassThroughReader::Read(into, size);
    if (n > 0) given += n;
    return n;
}

bool StallingReader::SeekTo(std::int64_t offset) {
    const bool moves = offset != At();
    if (!PassThroughReader::SeekTo(offset)) return false;
    if (moves) ++seeks;
    return true;
}

}  // namespace vek::player::test
