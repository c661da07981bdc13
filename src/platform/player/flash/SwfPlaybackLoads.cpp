// The loading actions as the movie in motion does them. A file asked for is read, and
// made a movie (or variables), on a reading thread of its own, never on the UI thread;
// it arrives at the first tick after its read ended, as in Flash, where a load never
// shows in the frame that asked for it. A movie loaded into several levels or clips is
// read once and shared. What a movie being made holds counts against the loading
// movie's one memory bound from the moment its reading thread takes it, picture by
// picture, until the movie is shown or let go, so that the loads of one frame, made or
// not yet applied, hold no more than the bound together with their files; a movie that
// would pass it is refused. The loads make what they read one at a time, in the order
// they were asked for (SwfTurns.h): which of them the bound refuses never depends on
// which read ends first. An unload of a level is done as soon as the actions end; an
// unload of a clip once the next tick's scripts have run (SwfPlayback.cpp).
#include <algorithm>
#include <optional>

#include "platform/player/flash/SwfLoader.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/detail/SwfObjectKit.h"
#include "platform/player/flash/detail/SwfStrings.h"

namespace vek::player {

namespace {

constexpr int kMaxLevel = 1000;
constexpr std::size_t kMaxLoads = 16;  // loads asked for and not yet arrived

}  // namespace

// What a read made of its file: written on the reading thread at the read's end, read on
// the UI thread only once the read ended.
struct SwfPlayback::Arrival {
    detail::SwfHeld held;  // what the movie made holds, against the loading movie's bound
    SwfLoadedMovie movie;
    std::vector<std::pair<std::string, std::string>> variables;
    std::string why;  // the read failed
};

struct SwfPlayback::Reading {
    std::filesystem::path file;
    SwfLoadRequest::Kind kind = SwfLoadRequest::Kind::Movie;
    std::shared_ptr<Arrival> arrival = std::make_shared<Arrival>();
    // The turn its thread makes the file in (none: the movie was there already). A read
    // let go before its turn began is passed over, so that later loads go on.
    std::shared_ptr<detail::SwfTurns> turns;
    std::uint64_t turn = 0;
    std::unique_ptr<detail::MediaRead> read;  // null: the movie was there already
    Reading() = default;
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    ~Reading() {
        if (turns) turns->GiveUp(turn);
    }
    bool Ended() const { return !read || read->Ended(); }
};

namespace {

// Ends a load's turn however its making ends (made, refused, failed, given up).
class TurnEnd {
public:
    TurnEnd(detail::SwfTurns& turns, std::uint64_t turn) : m_turns(turns), m_turn(turn) {}
    ~TurnEnd() { m_turns.End(m_turn); }
    TurnEnd(const TurnEnd&) = delete;
    TurnEnd& operator=(const TurnEnd&) = delete;

private:
    detail::SwfTurns& m_turns;
    std::uint64_t m_turn;
};

}  // namespace

void SwfPlayback::Load(const SwfLoadRequest& request) {
    if (m_loads.size() + m_pending.size() >= kMaxLoads) {
        Report("caricamenti", "più di " + std::to_string(kMaxLoads) + " caricamenti in una volta: i successivi sono saltati");
        return;
    }
    m_loads.push_back(request);
}

std::shared_ptr<SwfScriptClip> SwfPlayback::Level(int level) {
    if (level == 0) return m_root;
    auto it = m_levels.find(level);
    return it == m_levels.end() ? nullptr : it->second;
}

bool SwfPlayback::LoadsReading() const {
    return std::any_of(m_pending.begin(), m_pending.end(), [](const PendingLoad& p) { return !p.reading->Ended(); });
}

void SwfPlayback::AwaitLoads() {
    for (const auto& p : m_pending) {
        if (p.reading->read) p.reading->read->WaitForEnd();
    }
}

bool SwfPlayback::SameTarget(const SwfLoadRequest& a, const SwfLoadRequest& b) {
    if (a.level || b.level) return a.level == b.level;
    return !a.clip.owner_before(b.clip) && !b.clip.owner_before(a.clip);
}

void SwfPlayback::StartLoads() {
    if (m_loads.empty()) return;
    for (const auto& request : std::exchange(m_loads, {})) StartLoad(request);
    m_changed = true;
}

void SwfPlayback::StartLoad(const SwfLoadRequest& request) {
    auto clip = std::dynamic_pointer_cast<SwfClip>(request.clip.lock());
    const bool to_level = !clip && request.level && *request.level >= 0 && *request.level < kMaxLevel;
    if (!clip && !to_level) return;
    std::optional<std::filesystem::path> file;
    if (!request.url.empty()) {
        const auto where = SwfResolveBeside(m_folder, request.url);
        if (const auto* why = std::get_if<std::string>(&where)) {
            Report("carica " + request.url, "il file '" + request.url + "' non viene letto: " + *why);
            return;
        }
        file = std::get<std::filesystem::path>(where);
    }
    // A movie asked for again while it is read shares that read.
    auto reading = file ? ReadingOf(*file, request.kind) : nullptr;
    // The last movie asked for a target is the one that arrives there; variables asked
    // for one target all arrive, in the order asked.
    if (request.kind == SwfLoadRequest::Kind::Movie) {
        std::erase_if(m_pending, [&](const PendingLoad& p) {
            return p.request.kind == request.kind && SameTarget(p.request, request);
        });
    }
    if (!reading) {
        if (request.kind == SwfLoadRequest::Kind::Movie) ApplyUnload(request);
        return;
    }
    m_pending.push_back({request, std::move(reading)});
}

std::shared_ptr<SwfPlayback::Reading> SwfPlayback::ReadingOf(const std::filesystem::path& file, SwfLoadRequest::Kind kind) {
    using Kind = SwfLoadRequest::Kind;
    // A movie read already, or being read, is shared.
    if (kind == Kind::Movie) {
        for (const auto& p : m_pending) {
            if (p.reading->kind == kind && p.reading->file == file) return p.reading;
        }
    }
    auto reading = std::make_shared<Reading>();
    reading->file = file;
    reading->kind = kind;
    if (kind == Kind::Movie) {
        if (auto it = m_shared_movies.find(file); it != m_shared_movies.end()) {
            if (auto movie = it->second.lock()) {
                reading->arrival->movie.movie = std::move(movie);
                return reading;
            }
        }
    }
    auto arrival = reading->arrival;
    if (m_machine) arrival->held = m_machine->Heap().Held();
    const std::size_t room = m_machine ? m_machine->Room() : kSwfMaxMemory;
    const std::size_t cap = kind == Kind::Movie ? std::min(kSwfMaxInflated, room) : kSwfMaxVariablesBytes;
    reading->turns = m_turns;
    reading->turn = m_turns->Take();
    // The callback runs on the reading thread: the file is made a movie (or variables)
    // there too, in its turn, and only the arrival and the turns are touched.
    reading->read = std::make_unique<detail::MediaRead>(
        m_open, file.string(), cap,
        [arrival, kind, turns = m_turns, turn = reading->turn](const std::uint8_t* data, std::size_t filled,
                                                              detail::MediaRead::State state) {
            using State = detail::MediaRead::State;
            if (state == State::Reading) return;
            const TurnEnd end(*turns, turn);
            if (state == State::Stopped) return;
            if (state == State::Empty && kind == Kind::Variables) return;  // no variables
            if (state != State::Whole) {
                arrival->why = state == State::TooLarge && kind == Kind::Movie
                                   ? SwfTooLargeWhy()
                                   : "il file non si legge o è troppo grande";
                arrival->movie.too_large = state == State::TooLarge && kind == Kind::Movie;
                return;
            }
            if (!turns->Begin(turn)) return;  // given up while earlier loads were made
            if (kind == Kind::Variables) {
                // What the pairs hold counts before they are made, until they are set.
                std::string text(data, data + filled);
                if (!arrival->held.TryTake(SwfVariablesBytes(text), kSwfMaxMemory)) {
                    arrival->why = SwfTooLargeWhy();
                    return;
                }
                arrival->variables = SwfParseVariables(text);
            } else {
                arrival->movie = SwfReadLoadedMovie(data, filled, arrival->held);
            }
        });
    return reading;
}

void SwfPlayback::ApplyArrived() {
    if (m_pending.empty()) return;
    // Each arrives in the order it was asked for: a load behind one still read waits.
    std::size_t arrived = 0;
    while (arrived < m_pending.size() && m_pending[arrived].reading->Ended()) ++arrived;
    if (arrived == 0) return;
    std::vector<PendingLoad> in(std::make_move_iterator(m_pending.begin()),
                                std::make_move_iterator(m_pending.begin() + static_cast<std::ptrdiff_t>(arrived)));
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(arrived));
    for (const auto& p : in) {
        auto clip = std::dynamic_pointer_cast<SwfClip>(p.request.clip.lock());
        if (!clip && !p.request.level) continue;  // the clip went meanwhile
        const Arrival& arrival = *p.reading->arrival;
        if (p.request.kind == SwfLoadRequest::Kind::Variables) {
            auto target = clip ? clip : std::dynamic_pointer_cast<SwfClip>(Level(*p.request.level));
            if (!arrival.why.empty()) {
                Report("variabili " + p.request.url, "le variabili di '" + p.request.url + "' non si leggono: " + arrival.why);
            } else if (target) {
                LoadVariables(arrival.variables, target);
            }
            continue;
        }
        ApplyMovie(p.request, *p.reading);
    }
    RunQueue();
    m_changed = true;
}

void SwfPlayback::ApplyMovie(const SwfLoadRequest& request, const Reading& reading) {
    const SwfLoadedMovie& loaded = reading.arrival->movie;
    std::shared_ptr<const SwfMovie> movie;
    if (auto it = m_shared_movies.find(reading.file); it != m_shared_movies.end()) movie = it->second.lock();
    if (!movie && loaded.movie) {
        // The movie counts against the bound for as long as a level or a clip shows it:
        // it keeps the share its making took.
        struct Counted {
            std::shared_ptr<const SwfMovie> movie;
            detail::SwfHeld held;
        };
        auto counted = std::make_shared<Counted>(Counted{loaded.movie, std::move(reading.arrival->held)});
        movie = std::shared_ptr<const SwfMovie>(counted, counted->movie.get());
        std::erase_if(m_shared_movies, [](const auto& entry) { return entry.second.expired(); });
        m_shared_movies[reading.file] = movie;
    }
    if (!movie) {
        const std::string& why = reading.arrival->why.empty() ? loaded.why : reading.arrival->why;
        if (loaded.too_large) {
            Report("memoria caricamenti", "il file '" + request.url + "' non viene caricato: " + why);
        } else {
            Report("carica " + request.url, "il file '" + request.url + "' non viene caricato: " + why);
        }
        return;
    }
    auto clip = std::dynamic_pointer_cast<SwfClip>(request.clip.lock());
    if (!clip || clip == m_root) {
        const int level = clip ? 0 : *request.level;
        if (!MayCreate()) return;
        auto root = std::make_shared<SwfClip>(*this, *movie, 0, 0, movie);
        root->census = m_census;
        ++*m_census;
        root->SetLooping(true);
        root->SetLevelNumber(level);
        if (level == 0) {
            if (m_root) m_root->Unload();
            m_root = root;
        } else {
            if (auto it = m_levels.find(level); it != m_levels.end()) it->second->Unload();
            m_levels[level] = root;
        }
        root->Start();
        return;
    }
    if (auto loaded_clip = clip->ReplaceWith(movie)) QueueClipEvent(loaded_clip, kSwfEventData);
}

void SwfPlayback::ApplyUnload(const SwfLoadRequest& request) {
    auto clip = std::dynamic_pointer_cast<SwfClip>(request.clip.lock());
    if (!clip && request.level && *request.level == 0) {
        if (m_root) m_root->Unload();
        m_root.reset();
        m_levels.clear();
    } else if (!clip && request.level) {
        if (auto it = m_levels.find(*request.level); it != m_levels.end()) {
            it->second->Unload();
            m_levels.erase(it);
        }
    } else if (clip == m_root) {
        m_root->Unload();
        m_root.reset();
    } else if (clip) {
        clip->ReplaceWith(nullptr);
    }
}

void SwfPlayback::LoadVariables(const std::vector<std::pair<std::string, std::string>>& pairs,
                                const std::shared_ptr<SwfClip>& clip) {
    // System.useCodepage reads the file in the system's code page, as a Flash 5 movie does.
    const int version = detail::SwfUsesCodepage(*m_machine) ? 5 : m_machine->Version();
    // Set as a script sets them: under the movie's memory bound.
    m_machine->Bounded([&] {
        for (const auto& [name, value] : pairs) {
            m_machine->SetMember(SwfValue::Clip(clip), detail::SwfStringToUtf8(name, version),
                                 SwfValue::String(detail::SwfStringToUtf8(value, version)));
        }
    });
    QueueClipEvent(clip, kSwfEventData);
}

}  // namespace vek::player
