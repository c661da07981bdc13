// The SWF reader: the header ("FWS", or "CWS" inflated), then the tags of the main
// timeline and of sprites. Unknown tags are skipped; a damaged tag is reported and
// dropped; a file cut short keeps the frames read whole.
#include <algorithm>
#include <iterator>

#include "platform/base/WholeFile.h"
#include "platform/player/flash/detail/SwfParse.h"
#include "platform/player/flash/detail/SwfStrings.h"

namespace vek::player {

namespace {

using detail::SwfBits;
using detail::SwfReadState;

// Turns the bytes of a Flash movie into a SwfMovie: characters by id, and timelines made of
// frames. ReadSwfFile loads the bytes for ReadSwf, which checks the signature, inflates a
// compressed body and hands it to ReadBody; that reads the header and runs a TagReader over the
// tags. Tags other than the end and the end of a frame go first to Control, which fills the
// current frame, then on the main timeline to Define, which stores characters and calls Timeline
// again for a sprite. One SwfReadState goes through the whole reading, so a tag can depend on
// those before it.
constexpr int kMaxSpriteFrames = kSwfMaxFrames;
// Counts the tags of the main timeline and of its sprites together.
constexpr std::size_t kMaxTags = 1u << 22;
// Also the most records a button may have.
constexpr std::size_t kMaxPlacesPerFrame = 1u << 16;
constexpr std::size_t kMaxClipActions = 1024;  // per place or button

// PlaceObject2's clip actions, their event flags turned into the 32-bit form.
bool ReadClipActions(SwfBits& in, SwfReadState& state, std::vector<SwfClipAction>& out) {
    // From version 6 on the event flags take 32 bits, before that 16; the width holds for the
    // list's head and for each action in it.
    const bool wide = state.version >= 6;
    in.U16();                                 // reserved
    // Read only to get past it, since each action below carries its own events.
    if (wide) in.U32(); else in.U16();        // every event together
    while (!in.Failed()) {
        SwfClipAction action;
        action.events = wide ? in.U32() : in.U16();
        // An action without events ends the list, and is the only way to answer true.
        if (action.events == 0) return true;
        std::size_t size = in.U32();
        if (action.events & kSwfEventKeyPress) {
            action.key = in.U8();
            // The key byte is counted in the size, so a size of 10 leaves 9 bytes of code; a size
            // of 0 stays 0 instead of wrapping.
            size = size > 0 ? size - 1 : 0;
        }
        // Actions read before this one stay in `out`; the caller keeps them with the place.
        if (size > in.Left()) return false;
        SwfBits body(in.Here(), size);
        in.Skip(size);
        action.code = detail::ReadActionCode(body, state);
        // Past the limit actions are still read but not kept, so that the reader goes on to the
        // end of the list.
        if (out.size() < kMaxClipActions) out.push_back(std::move(action));
    }
    return false;
}

// Reads the two placing tags (4 and 26) and, in the last branch, the two removing ones (5 and 28).
// The fields of tag 26 are there only when their flag is set and come in a fixed order, so the
// reads below must keep theirs.
std::optional<SwfPlace> ReadPlace(int code, SwfBits& in, SwfReadState& state) {
    SwfPlace p;
    if (code == 4) {
        p.character = in.U16();
        p.depth = in.U16();
        p.matrix = detail::ReadMatrix(in);
        // The transform is optional in this tag, and no flag tells of it: it is there when bytes
        // are left.
        if (in.Left() > 0) p.cxform = detail::ReadCxform(in, false);
    } else if (code == 26) {
        const int flags = in.U8();
        p.depth = in.U16();
        p.move = flags & 0x01;
        if (flags & 0x02) p.character = in.U16();
        if (flags & 0x04) p.matrix = detail::ReadMatrix(in);
        if (flags & 0x08) p.cxform = detail::ReadCxform(in, true);
        // Scales the 16 bits to 0 to 1: 65535 gives 1, and 13107 gives 0.2.
        if (flags & 0x10) p.ratio = in.U16() / 65535.0;
        if (flags & 0x20) p.name = detail::SwfStringToUtf8(in.String(), state.version);
        if (flags & 0x40) p.clip_depth = in.U16();
        // Clip actions cut short lose only themselves.
        if ((flags & 0x80) && !in.Failed() && !ReadClipActions(in, state, p.clip_actions)) {
            state.reporter.Corruption(in.Pos(), "clip actions cut short");
        }
    } else {
        p.remove = true;
        // The character's id, passed over: the depth alone tells what to remove.
        if (code == 5) in.U16();
        p.depth = in.U16();
    }
    if (in.Failed() && p.clip_actions.empty()) return std::nullopt;
    return p;
}

// Expects the button's id to have been read already. Tag 7 has its records and then a single block
// of code; tag 34 adds a menu flag, a transform for each record and a list of actions with
// conditions, found through an offset.
std::optional<SwfButton> ReadButton(int code, SwfBits& in, SwfReadState& state) {
    SwfButton button;
    std::size_t action_at = 0;
    if (code == 34) {
        button.menu = in.U8() & 0x01;
        const std::size_t offset = in.U16();
        // The offset counts from its own field, which lies two bytes back. With the id, the flags
        // and the offset read the position is 5, so an offset of 20 gives 5 - 2 + 20 = 23. An
        // offset of 0 means there are no actions.
        action_at = offset ? in.Pos() - 2 + offset : 0;
    }
    while (!in.Failed()) {
        const int flags = in.U8();
        if (flags == 0) break;
        SwfButtonRecord r;
        r.states = flags & 0x0F;
        r.character = in.U16();
        r.depth = in.U16();
        r.matrix = detail::ReadMatrix(in);
        if (code == 34) r.cxform = detail::ReadCxform(in, true);
        button.records.push_back(r);
        // Too many records drop the whole button, while too many actions further down only end the
        // list.
        if (button.records.size() > kMaxPlacesPerFrame) return std::nullopt;
    }
    if (in.Failed()) return std::nullopt;
    if (code == 7) {
        // The first version has no conditions; its one block runs when the mouse is released over
        // the button.
        button.actions.push_back({kSwfOverDownToOverUp, detail::ReadActionCode(in, state)});
        return button;
    }
    // An offset that points back into the records or past the tag costs the button its actions
    // only. The check also keeps the subtraction below from wrapping, as both sides are unsigned.
    if (action_at == 0 || action_at < in.Pos() || action_at > in.Size()) return button;
    in.Skip(action_at - in.Pos());
    while (in.Left() >= 4 && button.actions.size() < kMaxClipActions) {
        const std::size_t size = in.U16();
        const int conditions = in.U16();
        // The size counts its own four bytes of size and conditions: 20 leaves 16 bytes of code,
        // and 3 leaves none, the inner min keeping the subtraction from wrapping. A size of 0
        // marks the last action, whose code runs to the end of the tag.
        const std::size_t length = size ? std::min(size - std::min<std::size_t>(size, 4), in.Left()) : in.Left();
        SwfBits body(in.Here(), length);
        button.actions.push_back({conditions, detail::ReadActionCode(body, state)});
        in.Skip(length);
        if (size == 0) break;
    }
    return button;
}

// The id comes from the caller, who has read it. The optional fields follow in the order of the
// tests below, so even those not kept must be read past to reach the next.
std::optional<SwfSoundStart> ReadSoundInfo(int id, SwfBits& in) {
    SwfSoundStart start;
    start.id = id;
    const int flags = in.U8();
    start.stop = flags & 0x20;
    start.no_multiple = flags & 0x10;
    if (flags & 0x01) in.U32();  // in point
    if (flags & 0x02) in.U32();  // out point
    // A count of 0 still plays once.
    if (flags & 0x04) start.loops = std::max<int>(1, in.U16());
    if (flags & 0x08) {           // the envelope
        const int points = in.U8();
        // Each point of the envelope takes 8 bytes.
        in.Skip(static_cast<std::size_t>(points) * 8);
    }
    if (in.Failed()) return std::nullopt;
    return start;
}

// A sound's format byte: the codec, the rate's index, 8 or 16 bits, mono or stereo.
void SoundFormat(int flags, int& format, int& rate, int& bits, int& channels) {
    // For example 0x2F is 0010 11 1 1 in bits: format 2, rate index 3, 16 bits, stereo.
    format = flags >> 4;
    rate = (flags >> 2) & 3;
    bits = (flags & 2) ? 16 : 8;
    channels = (flags & 1) ? 2 : 1;
}

// Tags the engine reads, and tags it passes over knowingly because they change nothing
// a viewer shows (protection, debugging, metadata, hints for text smoothing). Any other
// tag is noted as left out. A plain constant, with nothing to destroy: a loaded movie's
// reading thread may still be reading while the program ends.
constexpr int kKnownTags[] = {0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 20,
                              21, 22, 23, 26, 28, 32, 33, 34, 35, 36, 37, 39, 43, 45, 46, 48, 56, 59, 62,
                              75, 83,
                              // passed over
                              3, 24, 40, 41, 58, 63, 64, 65, 66, 69, 73, 74, 77, 88};

// Decides only what is noted as left out. A tag newly handled in Control or Define needs its code
// in the list too, or it is still noted.
bool TagKnown(int code) { return std::find(std::begin(kKnownTags), std::end(kKnownTags), code) != std::end(kKnownTags); }

// One reader serves a whole movie, sprites included, so its counts of tags and of stream bytes are
// limits for the movie and not for each timeline.
class TagReader {
public:
    TagReader(SwfMovie& movie, SwfReadState& state) : m_movie(movie), m_state(state) {}

    // Reads tags until the end tag or the end of `in` into `timeline`. Definitions are
    // taken only on the main timeline. Answers whether the end tag came.
    bool Timeline(SwfBits& in, SwfTimeline& timeline, bool main, int max_frames) {
        SwfFrame current;
        while (in.Left() >= 2) {
            if (++m_tags > kMaxTags) {
                m_state.reporter.Corruption(in.Pos(), "too many tags");
                // Answers true, as if the end tag had come: more data would not help, and ReadSwf
                // would otherwise inflate a larger piece and read it all again.
                return true;
            }
            const std::uint16_t header = in.U16();
            const int code = header >> 6;
            // The upper ten bits are the code and the lower six the length: 0x0243 is tag 9 with 3
            // bytes. A length of 63 means that the real one follows in 32 bits.
            std::size_t length = header & 0x3F;
            if (length == 0x3F) length = in.U32();
            if (in.Failed()) return false;
            if (length > in.Left()) {
                m_state.reporter.Corruption(in.Pos(), "tag longer than the file");
                // False lets ReadSwf try again with more of the body, since a piece inflated up to
                // its limit often stops in the middle of a tag.
                return false;
            }
            // The tag gets a reader of its own, and `in` moves past the tag before it is read.
            // However much or little of it is taken, the next tag starts at the right place.
            SwfBits body(in.Here(), length);
            const std::size_t at = in.Pos();
            in.Skip(length);
            // What was gathered since the last complete frame is dropped with `current`.
            if (code == 0) return true;
            if (code == 1) {
                // Tested when a frame is completed, so the frames up to the limit are kept and the
                // one past it ends the timeline.
                if (static_cast<int>(timeline.frames.size()) >= max_frames) {
                    m_state.reporter.Corruption(at, "too many frames");
                    return true;
                }
                timeline.frames.push_back(std::move(current));
                current = SwfFrame{};
                continue;
            }
            if (!TagKnown(code)) m_movie.left_out_tags.insert(code);
            // Definitions inside a sprite are passed over, a sprite in a sprite among them, so
            // Timeline never nests deeper than one sprite.
            if (!Control(code, body, current, timeline, at, main) && main) Define(code, body, at);
        }
        return false;
    }

private:
    // Answers whether the tag is one that controls a timeline, not whether it was sound: a damaged
    // place is reported here and must not go on to Define.
    bool Control(int code, SwfBits& body, SwfFrame& frame, SwfTimeline& timeline, std::size_t at, bool main) {
        switch (code) {
        case 4: case 5: case 26: case 28:
            if (auto p = ReadPlace(code, body, m_state); p && frame.places.size() < kMaxPlacesPerFrame) {
                frame.places.push_back(std::move(*p));
            } else {
                m_state.reporter.Corruption(at, "damaged place or remove");
            }
            return true;
        case 12:
            frame.actions.push_back(detail::ReadActionCode(body, m_state));
            return true;
        case 59: {
            const int sprite = body.U16();
            frame.init_actions.emplace_back(sprite, detail::ReadActionCode(body, m_state));
            return true;
        }
        case 43: frame.label = detail::SwfStringToUtf8(body.String(), m_state.version); return true;
        case 19:
            // Counted even when the block's data is not kept, so there may be more blocks than
            // entries in stream_data.
            ++frame.stream_blocks;
            // The stream's head must have come earlier in the same timeline, or the block's data
            // is dropped. The byte limit is shared by all timelines.
            if (timeline.stream && m_stream_bytes + body.Left() <= kSwfMaxStreamBytes) {
                m_stream_bytes += body.Left();
                // Format 2 blocks begin with their number of samples. It is read through a copy of
                // `body`, so the data stored below still has those two bytes at its front.
                frame.stream_samples.push_back(timeline.stream->format == 2 && body.Left() >= 4 ? SwfBits(body).U16() : 0);
                frame.stream_data.emplace_back(body.Here(), body.Here() + body.Left());
            }
            return true;
        case 15: {
            const int id = body.U16();
            if (auto start = ReadSoundInfo(id, body)) frame.starts.push_back(*start);
            return true;
        }
        case 18: case 45: {
            // The first byte only advises how to play; the second describes the data itself.
            body.U8();
            const int flags = body.U8();
            SwfStreamHead head;
            SoundFormat(flags, head.format, head.rate, head.bits, head.channels);
            head.samples_per_frame = body.U16();
            timeline.stream = head;
            if (main) m_movie.stream_format = head.format;
            return true;
        }
        default: return false;
        }
    }

    void Add(int id, std::optional<SwfCharacter> c, std::size_t at) {
        // A damaged definition leaves an earlier character of the same id in place.
        if (!c) {
            m_state.reporter.Corruption(at, "damaged character " + std::to_string(id));
            return;
        }
        // A later definition replaces an earlier one. Stored characters are const and shared, so
        // tags that add to one take a copy through Existing, change it and store it here anew.
        m_movie.characters[id] = std::make_shared<const SwfCharacter>(std::move(*c));
    }

    template <typename T>
    static std::optional<SwfCharacter> Wrap(std::optional<T> v) {
        if (!v) return std::nullopt;
        return SwfCharacter{std::move(*v)};
    }

    // A copy of character `id` when it is a T, for a tag that adds to it.
    template <typename T>
    std::optional<T> Existing(int id) const {
        auto it = m_movie.characters.find(id);
        if (it == m_movie.characters.end() || !std::holds_alternative<T>(*it->second)) return std::nullopt;
        return std::get<T>(*it->second);
    }

    void Define(int code, SwfBits& body, std::size_t at) {
        switch (code) {
        case 9: m_movie.background = detail::ReadRgb(body); return;
        // Kept in the shared state, as images of tag 6 leave their tables out and need these; the
        // tag must come before them.
        case 8: m_state.jpeg_tables.assign(body.Here(), body.Here() + body.Left()); return;
        case 2: case 22: case 32: case 83: {
            const int id = body.U16();
            const int version = code == 2 ? 1 : code == 22 ? 2 : code == 32 ? 3 : 4;
            Add(id, Wrap(detail::ReadShape(body, version, m_state)), at);
            return;
        }
        case 46: {
            const int id = body.U16();
            Add(id, Wrap(detail::ReadMorph(body, m_state)), at);
            return;
        }
        case 6: case 21: case 35: case 20: case 36: {
            const int id = body.U16();
            Add(id, Wrap(detail::ReadImage(code, body, m_state)), at);
            return;
        }
        case 10: case 48: case 75: {
            const int id = body.U16();
            Add(id, Wrap(detail::ReadFont(code, body, m_state)), at);
            return;
        }
        case 13: case 62: {
            const int id = body.U16();
            // An id that names no font read so far makes the tag do nothing, without a report.
            if (auto font = Existing<SwfFont>(id)) {
                detail::ReadFontInfo(code, body, *font, m_state.version);
                Add(id, SwfCharacter{std::move(*font)}, at);
            }
            return;
        }
        case 11: case 33: {
            const int id = body.U16();
            Add(id, Wrap(detail::ReadText(code, body, m_state)), at);
            return;
        }
        case 37: {
            const int id = body.U16();
            Add(id, Wrap(detail::ReadEditText(body, m_state.version)), at);
            return;
        }
        case 7: case 34: {
            const int id = body.U16();
            Add(id, Wrap(ReadButton(code, body, m_state)), at);
            return;
        }
        case 17: {  // DefineButtonSound
            const int id = body.U16();
            auto button = Existing<SwfButton>(id);
            if (!button) return;
            for (auto& sound : button->sounds) {
                const int sound_id = body.U16();
                if (body.Failed()) break;
                // An id of 0 has no sound info after it; reading one would take the bytes of the
                // next sound.
                if (sound_id != 0) sound = ReadSoundInfo(sound_id, body);
            }
            Add(id, SwfCharacter{std::move(*button)}, at);
            return;
        }
        case 23: {  // DefineButtonCxform: one transform for every record of a first-version button
            const int id = body.U16();
            auto button = Existing<SwfButton>(id);
            if (!button) return;
            const SwfCxform cx = detail::ReadCxform(body, false);
            for (auto& r : button->records) r.cxform = cx;
            Add(id, SwfCharacter{std::move(*button)}, at);
            return;
        }
        case 39: {
            const int id = body.U16();
            const int count = body.U16();
            SwfSprite sprite;
            // A declared count of 0 still allows one frame. The answer is not used: a sprite
            // without its end tag keeps the frames it completed.
            Timeline(body, sprite, false, std::min(count > 0 ? count : 1, kMaxSpriteFrames));
            Add(id, SwfCharacter{std::move(sprite)}, at);
            return;
        }
        case 56: {  // ExportAssets
            const int count = body.U16();
            for (int i = 0; i < count && !body.Failed(); ++i) {
                const int id = body.U16();
                const std::string name = detail::SwfStringToUtf8(body.String(), m_state.version);
                // Tested again after the reads, so that a name cut short is not stored. A name
                // exported twice keeps the later id.
                if (!body.Failed()) m_movie.exports[name] = id;
            }
            return;
        }
        case 14: {
            const int id = body.U16();
            const int flags = body.U8();
            SwfSound s;
            SoundFormat(flags, s.format, s.rate, s.bits, s.channels);
            s.samples = body.U32();
            // All that follows the id, the format byte and the sample count, 7 bytes in all, is
            // the sound's data.
            s.data.assign(body.Here(), body.Here() + body.Left());
            if (body.Failed()) return;
            Add(id, SwfCharacter{std::move(s)}, at);
            return;
        }
        default: return;  // tags we do not draw
        }
    }

    SwfMovie& m_movie;
    SwfReadState& m_state;
    std::size_t m_tags = 0;
    std::size_t m_stream_bytes = 0;
};

}  // namespace

namespace {

// A room that keeps count of what was taken from it through it, so that a reading given
// up gives back all it took.
class CountedRoom : public SwfRoom {
public:
    explicit CountedRoom(SwfRoom* room) : m_room(room) {}
    ~CountedRoom() override { GiveAll(); }
    CountedRoom(const CountedRoom&) = delete;
    CountedRoom& operator=(const CountedRoom&) = delete;
    bool Take(std::size_t bytes) override {
        // The real room is asked first, so that a refusal leaves the count as it was.
        if (!m_room->Take(bytes)) return false;
        m_taken += bytes;
        return true;
    }
    void Give(std::size_t bytes) override {
        m_room->Give(bytes);
        // No more may be given than was taken through this object, or the unsigned count wraps.
        m_taken -= bytes;
    }
    void GiveAll() { Give(m_taken); }
    // What was taken is kept: the movie read holds it.
    void Keep() { m_taken = 0; }

private:
    // Not owned; it must outlive this object, whose destructor still calls it.
    SwfRoom* m_room;
    std::size_t m_taken = 0;
};

// Reads the header after the first eight bytes, then the tags. Answers whether the end
// tag came.
bool ReadBody(const std::uint8_t* body, std::size_t size, SwfMovie& movie, Reporter& reporter, SwfRoom* room) {
    SwfBits in(body, size);
    detail::ReadRect(in, movie.xmin, movie.xmax, movie.ymin, movie.ymax);
    // The rate is in 256ths of a frame: 0x1880 is 6272, so 24.5 frames a second. A rate of 0
    // becomes 12 below.
    const double rate = in.U16() / 256.0;
    movie.frame_rate = rate > 0 ? rate : 12;
    // Only recorded; the timeline is held to kSwfMaxFrames and not to this count.
    movie.header_frames = in.U16();
    if (in.Failed()) {
        reporter.Corruption(8, "header cut short");
        return false;
    }
    // The version is copied here, so the caller must have set it in the movie before.
    SwfReadState state{reporter, 0, {}, 0, movie.version, &movie.left_out_actions, room};
    const bool ended = TagReader(movie, state).Timeline(in, movie, true, kSwfMaxFrames);
    if (room) room->Give(state.decoding);
    movie.over_room = state.over_room;
    return ended;
}

}  // namespace

std::shared_ptr<const SwfMovie> ReadSwf(const std::uint8_t* data, std::size_t size, Reporter& reporter,
                                        SwfRoom* room) {
    auto movie = std::make_shared<SwfMovie>();
    if (!data || size < 8 || (data[0] != 'F' && data[0] != 'C') || data[1] != 'W' || data[2] != 'S') {
        reporter.Corruption(0, "not a Flash movie");
        // Failures answer an empty movie, never a null pointer; the reporter tells what went
        // wrong.
        return movie;
    }
    movie->version = data[3];
    if (data[0] == 'F') {
        // The whole file is at hand, so there is nothing to try again and the answer is not
        // needed.
        ReadBody(data + 8, size - 8, *movie, reporter, room);
        return movie;
    }
    // A compressed body is inflated a piece at a time, growing until the end tag is read:
    // a small movie that declares a huge size costs only what it holds.
    const std::uint32_t declared = data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<std::uint32_t>(data[7]) << 24);
    // The declared size includes the eight bytes of the header; 8 or less gives a cap of 0 instead
    // of wrapping.
    const std::size_t cap = declared > 8 ? std::min<std::size_t>(declared - 8, kSwfMaxInflated) : 0;
    // Starts at 1 MiB and grows fourfold: with a cap of 10 MiB the tries are 1, 4 and 10 MiB. Each
    // try inflates and reads from the start.
    for (std::size_t limit = std::min<std::size_t>(cap, 1u << 20);; limit = std::min(cap, limit * 4)) {
        // The room holds the body while it is read, and what an attempt given up took.
        std::optional<CountedRoom> counted;
        if (room) {
            counted.emplace(room);
            // Taken before inflating, so that a refusal comes before the memory is used. `counted`
            // ends with each round, which gives back a failed try's share before the next asks for
            // more.
            if (!counted->Take(limit)) {
                movie->over_room = true;
                return movie;
            }
        }
        const auto inflated = detail::Inflate(data + 8, size - 8, limit);
        if (!inflated) {
            reporter.Corruption(8, "compressed body does not inflate");
            return movie;
        }
        // Reports are held back until a try is accepted: a piece that stops too early looks
        // damaged where the whole body is not.
        CollectingReporter attempt;
        auto read = std::make_shared<SwfMovie>();
        read->version = movie->version;
        const bool ended = ReadBody(inflated->data(), inflated->size(), *read, attempt, counted ? &*counted : nullptr);
        // Accepted when the end tag came, when the stream gave less than the limit and so has no
        // more, or when the cap is reached.
        if (ended || inflated->size() < limit || limit >= cap) {
            for (const auto& e : attempt.entries) reporter.Corruption(e.where, e.what);
            if (counted) {
                // This must come before Keep: Keep sets the count to 0, and giving after it would
                // wrap the count and make the destructor give back far too much.
                counted->Give(limit);  // the body goes with this call
                counted->Keep();
            }
            return read;
        }
    }
}

// The limit for an inflated body serves here as the limit for the file itself. A file that cannot
// be read is reported and gives an empty movie.
std::shared_ptr<const SwfMovie> ReadSwfFile(const std::string& path, Reporter& reporter) {
    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(path, bytes, kSwfMaxInflated)) {
        case WholeFile::Read: return ReadSwf(bytes.data(), bytes.size(), reporter);
        case WholeFile::NotOpened: reporter.Corruption(0, "cannot open " + path); break;
        case WholeFile::TooLarge: reporter.Corruption(kSwfMaxInflated, "file too large"); break;
        case WholeFile::Failed: reporter.Corruption(0, "cannot read " + path); break;
    }
    return std::make_shared<SwfMovie>();
}

}  // namespace vek::player
