// The movie in motion: ticks, the action queue and its budget, the pointer's buttons
// and clip events, dragging, intervals, and what goes to the host.
#include "platform/player/flash/SwfPlayback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/player/flash/SwfButtonObject.h"
#include "platform/player/flash/SwfRenderer.h"
#include "platform/player/flash/detail/SwfObjectKit.h"

namespace vek::player {

namespace {

// The clip event each button transition stands for, when a clip takes the pointer.
struct TransitionEvent {
    // Compared for equality with the one transition taking place, unlike a button action's
    // conditions, which are a mask of several.
    int condition;
    std::uint32_t event;
    int sound;  // the button's sound for it, or -1
};
// Transition() looks a row up by condition. A press dragged off a button and let go outside goes
// through DragOut and then ReleaseOutside, both silent here (-1), while the sound columns 0 to 3
// index the button's own sounds.
constexpr TransitionEvent kTransitions[] = {
    {kSwfIdleToOverUp, kSwfEventRollOver, 1},      {kSwfOverUpToIdle, kSwfEventRollOut, 0},
    {kSwfOverUpToOverDown, kSwfEventPress, 2},     {kSwfOverDownToOverUp, kSwfEventRelease, 3},
    {kSwfOutDownToIdle, kSwfEventReleaseOutside, -1}, {kSwfOverDownToOutDown, kSwfEventDragOut, -1},
    {kSwfOutDownToOverDown, kSwfEventDragOver, -1}};

// The handlers Flash 6 scripts set on clips, by event.
struct Handler {
    std::uint32_t event;
    const char* name;
};
// Construct has no row, so RunHandler finds nothing to call for it. MouseEvent also takes from
// here the name it broadcasts to the Mouse listeners.
constexpr Handler kHandlers[] = {
    {kSwfEventLoad, "onLoad"},         {kSwfEventEnterFrame, "onEnterFrame"}, {kSwfEventUnload, "onUnload"},
    {kSwfEventMouseMove, "onMouseMove"}, {kSwfEventMouseDown, "onMouseDown"}, {kSwfEventMouseUp, "onMouseUp"},
    {kSwfEventPress, "onPress"},       {kSwfEventRelease, "onRelease"},
    {kSwfEventReleaseOutside, "onReleaseOutside"}, {kSwfEventRollOver, "onRollOver"},
    {kSwfEventRollOut, "onRollOut"},   {kSwfEventDragOver, "onDragOver"}, {kSwfEventDragOut, "onDragOut"},
    {kSwfEventData, "onData"}};

// Having something to run for one of these makes a clip catch the pointer as a button does. Mouse
// move, down and up are left out because MouseEvent sends them to clips wherever the pointer is.
constexpr std::uint32_t kPointerEvents = kSwfEventPress | kSwfEventRelease | kSwfEventReleaseOutside |
                                         kSwfEventRollOver | kSwfEventRollOut | kSwfEventDragOver |
                                         kSwfEventDragOut;
constexpr int kMaxIntervalRunsPerTick = 8;
constexpr int kSwfFullVersion = 6;  // the newest version read whole
const std::string kFileScheme = "file://";
constexpr std::size_t kMaxIntervals = 256;

// At least two digits, so 7 gives "0x07". The buffer holds five hex digits at most; snprintf cuts
// off longer ones.
std::string Hex(int code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", code);
    return buf;
}

// Null when the object's character is not in this movie or is not a button. The pointer leads into
// the movie's own data, so it lasts no longer than the movie. Character numbers mean something
// only within one movie, so the caller must pass the one the object came from.
const SwfButton* ButtonOf(const SwfMovie& movie, const SwfObject& object) {
    auto it = movie.characters.find(object.character);
    return it == movie.characters.end() ? nullptr : std::get_if<SwfButton>(it->second.get());
}

}  // namespace

SwfPlayback::SwfPlayback() = default;

// Goes through Unload so that the clips are taken down before the machine and the movie, whatever
// order the fields are declared in.
SwfPlayback::~SwfPlayback() { Unload(); }

// The movie must not be null. The first frame is already shown and its actions have run when this
// returns, unless the movie has no frames: then there is a machine but no root, and calls such as
// Advance and the pointer's do nothing.
void SwfPlayback::Load(std::shared_ptr<const SwfMovie> movie, const std::string& url) {
    Unload();
    m_movie = std::move(movie);
    m_url = url;
    if (url.rfind(kFileScheme, 0) == 0) m_folder = std::filesystem::path(url.substr(kFileScheme.size())).parent_path();
    m_machine = std::make_unique<SwfActionMachine>(*this, m_movie->version);
    // Each load makes a new machine, so a clock set earlier has to be handed on again.
    if (m_script_clock) m_machine->SetClock(m_script_clock);
    // What the engine leaves out, once for the movie; a movie past the versions the
    // engine reads whole hears of each tag and action on its own.
    if (m_movie->version > kSwfFullVersion) {
        for (int code : m_movie->left_out_tags) {
            Report("tag " + std::to_string(code), "Flash " + std::to_string(m_movie->version) + ": tag " +
                                                       std::to_string(code) + " non gestito");
        }
        for (int code : m_movie->left_out_actions) {
            Report("azione " + Hex(code), "Flash " + std::to_string(m_movie->version) + ": azione " + Hex(code) +
                                              " non gestita");
        }
    }
    // One line for both lists: tags 46 and 60 with action 0x9F give "tag non gestiti 46 60; azioni
    // non gestite 0x9F". It is reported only for versions up to kSwfFullVersion, as newer movies
    // were reported item by item above.
    std::string left;
    if (!m_movie->left_out_tags.empty()) {
        left += "tag non gestiti";
        for (int code : m_movie->left_out_tags) left += " " + std::to_string(code);
    }
    if (!m_movie->left_out_actions.empty()) {
        left += left.empty() ? "azioni non gestite" : "; azioni non gestite";
        for (int code : m_movie->left_out_actions) left += " " + Hex(code);
    }
    if (!left.empty() && m_movie->version <= kSwfFullVersion) Report("non gestiti", left);
    // Before the root starts, so that the first frame's actions already read the movie's size from
    // Stage.
    UpdateStage();
    if (TotalFrames() == 0) return;
    m_root = std::make_shared<SwfClip>(*this, *m_movie, 0, 0);
    // The root is added to the shared count by hand; MayCreate measures that count against the
    // limit.
    m_root->census = m_census;
    ++*m_census;
    m_root->SetLooping(m_loop);
    // The budget must be set before anything runs. Start fills the queue, RunQueue empties it, and
    // Settle then begins the loads those actions asked for.
    BeginFrame();
    m_root->Start();
    RunQueue();
    Settle();
}

// The root goes before the machine and the movie because it was built on a reference to the movie.
// The rest returns to its starting values, so a second load does not inherit reports, init actions
// or time from the first.
void SwfPlayback::Unload() {
    m_pending.clear();  // reads still going are given up
    m_unloads.clear();
    m_shared_movies.clear();
    m_queue.clear();
    m_intervals.clear();
    m_hover.reset();
    m_pressed.reset();
    m_drag.reset();
    m_root.reset();
    m_clips.clear();
    m_machine.reset();
    m_movie.reset();
    m_sound_starts.clear();
    m_stop_sounds = false;
    m_reported.clear();
    m_initialised.clear();
    m_next_instance = 1;
    m_tick = 0;
    m_ticks_ms = 0;
    m_changed = true;
    m_collect_at = 4096;
    // A fixed seed: the same movie draws the same sequence of random numbers after each load.
    m_random.seed(2002);
    ResetObjects();
}

int SwfPlayback::Frame() const { return m_root ? m_root->CurrentFrame() : 0; }

bool SwfPlayback::Playing() const { return m_root && m_root->Playing(); }

void SwfPlayback::SetPlaying(bool playing) {
    if (m_root) m_root->SetPlaying(playing);
}

// Keeps the root playing or stopped as it was. The picture counts as changed even if the frame is
// the one already shown.
void SwfPlayback::Goto(int frame) {
    if (!m_root) return;
    BeginFrame();
    m_root->GotoFrame(frame, m_root->Playing());
    m_changed = true;
    RunQueue();
    Settle();
}

// One tick, in a fixed order: time, arrivals, the clips' frames, their queued actions, enterFrame
// events, intervals, then unloads held from an earlier tick. Settle comes last, since it picks up
// the loads that all of these asked for.
void SwfPlayback::Advance() {
    if (!m_root) return;
    BeginFrame();
    UpdateStage();
    // The clamp avoids a division by zero and bounds the step: 12 frames a second give 83.3 ms, a
    // rate of 0 gives 10000 ms.
    m_ticks_ms += 1000.0 / std::clamp(m_movie->frame_rate, 0.1, 120.0);
    m_root->SetLooping(m_loop);
    ++m_tick;
    // A snapshot that keeps the clips alive while frames remove them. Clips placed during this
    // tick are not in it, so this tick neither advances them nor sends them enterFrame.
    const auto clips = Clips();
    // What was read since the last tick arrives now, before the clips move on: this
    // tick's actions see it, and a movie that arrived shows its first frame for a tick.
    ApplyArrived();
    // Checked again because applying what arrived may leave no root.
    if (!m_root) return;
    // Clips move on parents first, but what each frame queues runs children first: a
    // clip's frame actions before its parent's (the clips a frame places still start
    // after that frame's own actions, within its parent's share).
    std::vector<std::deque<Queued>> shares;
    // One share for each clip that queued something. With a root holding A and B, and A1 inside A,
    // the clips come as root, A, A1, B, and the shares run as B, A1, A, root. Within a share the
    // order stays as queued.
    shares.reserve(clips.size());
    for (const auto& clip : clips) {
        const int before = clip->CurrentFrame();
        if (!clip->Removed()) clip->Advance();
        if (clip->CurrentFrame() != before) m_changed = true;
        // Taking the queue away leaves it empty, so the next clip's share holds only its own
        // actions.
        if (!m_queue.empty()) shares.push_back(std::exchange(m_queue, {}));
    }
    for (auto it = shares.rbegin(); it != shares.rend(); ++it) {
        for (auto& q : *it) m_queue.push_back(std::move(q));
    }
    // Queued behind all the frame actions, parents first. Whether a clip has a handler is looked
    // up now, before the queue runs, so a clip whose first enterFrame handler is set by this
    // tick's actions hears of it from the next tick.
    for (const auto& clip : clips) {
        if (!clip->Removed()) QueueClipEvent(clip, kSwfEventEnterFrame);
    }
    RunQueue();
    RunIntervals();
    ApplyHeldUnloads();
    Settle();
}

// Sorts the new requests in the order they were asked. An unload is a request for a clip with an
// empty url: it moves to m_unloads, stamped with the current tick. Loads, and anything aimed at a
// level, stay in m_loads for StartLoads, so this must run first.
void SwfPlayback::HoldUnloads() {
    // The last asked for a clip wins: a load after an unload takes its place, and an
    // unload takes the place of the loads before it, read or still asked.
    auto same = [](const SwfLoadRequest& a, const SwfLoadRequest& b) {
        return a.kind == SwfLoadRequest::Kind::Movie && SameTarget(a, b);
    };
    std::vector<SwfLoadRequest> kept;
    for (auto& request : std::exchange(m_loads, {})) {
        const bool of_clip = request.kind == SwfLoadRequest::Kind::Movie && !request.level;
        // A later request for the same clip, load or unload, cancels the held unload, so a clip
        // has at most one waiting.
        if (of_clip) std::erase_if(m_unloads, [&](const HeldUnload& held) { return same(held.request, request); });
        if (!of_clip || !request.url.empty()) {
            kept.push_back(std::move(request));
            continue;
        }
        std::erase_if(kept, [&](const SwfLoadRequest& earlier) { return same(earlier, request); });
        // Reads already under way for the clip are dropped too, or their movie would arrive after
        // the unload and fill the clip again.
        std::erase_if(m_pending, [&](const PendingLoad& p) { return same(p.request, request); });
        m_unloads.push_back({std::move(request), m_tick});
    }
    m_loads = std::move(kept);
}

// An unload asked for in tick 5 is applied near the end of tick 6, after that tick's actions and
// intervals. The due ones are moved out first, so StartLoad never runs while m_unloads is being
// walked.
void SwfPlayback::ApplyHeldUnloads() {
    std::vector<HeldUnload> due;
    std::erase_if(m_unloads, [&](HeldUnload& held) {
        if (held.tick >= m_tick) return false;
        due.push_back(std::move(held));
        return true;
    });
    for (const auto& held : due) StartLoad(held.request);
}

// Only noted here; scripts see the new size at the next UpdateStage. Several changes between two
// ticks end as one resize.
void SwfPlayback::SetViewSize(int width, int height) {
    if (width == m_view_width && height == m_view_height) return;
    m_view_resized = m_view_width > 0;  // the first size is no resize
    m_view_width = width;
    m_view_height = height;
}

void SwfPlayback::UpdateStage() {
    if (!m_machine || !m_movie) return;
    // There are 20 twips to a pixel, so a width of 11000 twips gives 550. The clamp turns a
    // negative extent into 0 and keeps the rounded value within an int.
    const auto pixels = [](double twips) { return static_cast<int>(std::lround(std::clamp(twips / 20, 0.0, 1e6))); };
    // The resize flag is spent by this call even when the movie is not in "noScale", so a movie
    // that switches mode later is not told of an old resize.
    detail::SwfUpdateStage(*m_machine, pixels(m_movie->xmax - m_movie->xmin), pixels(m_movie->ymax - m_movie->ymin),
                           m_view_width, m_view_height, std::exchange(m_view_resized, false));
}

// Depth first, a parent before its children: the root with all it holds, then the levels from the
// lowest up. The stack gives back last what went in first, hence the reverse walks. The shared
// pointers keep the clips alive for callers that run code while going through the list.
std::vector<std::shared_ptr<SwfClip>> SwfPlayback::Clips() const {
    std::vector<std::shared_ptr<SwfClip>> out;
    if (!m_root) return out;
    std::vector<std::shared_ptr<SwfClip>> work;
    for (auto it = m_levels.rbegin(); it != m_levels.rend(); ++it) work.push_back(it->second);
    work.push_back(m_root);
    while (!work.empty()) {
        auto clip = std::move(work.back());
        work.pop_back();
        out.push_back(clip);
        const auto& list = clip->List();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->second->AsClip()) work.push_back(std::static_pointer_cast<SwfClip>(it->second));
            // The clips a button's state shows play too.
            if (const auto* button = dynamic_cast<const SwfButtonObject*>(it->second.get())) {
                const auto& shown = button->Shown();
                for (auto s = shown.rbegin(); s != shown.rend(); ++s) {
                    if (s->second->AsClip()) work.push_back(std::static_pointer_cast<SwfClip>(s->second));
                }
            }
        }
    }
    return out;
}

// ---- the queue ----

void SwfPlayback::BeginFrame() {
    // Each call from the host that can run scripts starts here, so a costly tick does not eat into
    // the budget of the next pointer event.
    if (m_machine) m_machine->SetBudget(kSwfActionBudget);
}

// Event 0 marks plain actions for RunQueue. The queue does not keep the clip alive; if it is gone
// or removed when its turn comes, the code is skipped.
void SwfPlayback::QueueActions(const SwfActionCode& code, const std::shared_ptr<SwfClip>& clip) {
    m_queue.push_back({code, clip, 0, {}});
    m_changed = true;
}

// Runs once per sprite number until the next Unload, and on the root rather than on an instance of
// the sprite.
void SwfPlayback::QueueInitActions(int sprite, const SwfActionCode& code) {
    if (m_initialised.insert(sprite).second) QueueActions(code, m_root);
}

void SwfPlayback::QueueClipEvent(const std::shared_ptr<SwfClip>& clip, std::uint32_t event) {
    // Only clips with something to run for the event take a place in the queue: their
    // own actions, a handler of their own or their class's, or (construct) their class.
    bool any = std::any_of(clip->events.begin(), clip->events.end(), [&](const SwfClipAction& a) { return a.events & event; });
    // Always queued, even with no actions, because RunEvent is where the clip becomes an instance
    // of its class.
    if (event == kSwfEventConstruct) any = true;
    if (!any && clip->HasVariables()) {
        for (const auto& h : kHandlers) {
            if (h.event == event && clip->Variables()->Lookup(h.name)) any = true;
        }
    }
    if (any) m_queue.push_back({{}, clip, event, {}});
}

// Works from the front until nothing is left, including what the running actions add. An entry is
// one of three things: a button's handler if it names an object, a clip event if it has an event,
// otherwise plain actions.
void SwfPlayback::RunQueue() {
    if (!m_machine) return;
    while (!m_queue.empty()) {
        if (m_machine->Budget() == 0) {
            Report("budget", m_machine->OutOfTime());

            // What is left is dropped, not kept for the next tick; otherwise a runaway script
            // would pile up work without end.
            m_queue.clear();
            break;
        }
        Queued q = std::move(m_queue.front());
        m_queue.pop_front();
        auto clip = q.clip.lock();
        if (!clip) continue;
        if (auto object = q.object.lock()) {
            if (!clip->Removed()) RunHandler(object, q.event, clip);
        } else if (q.event) {
            // Unload is the one event a removed clip still gets, since its removal is what brings
            // it about.
            if (!clip->Removed() || q.event == kSwfEventUnload) RunEvent(clip, q.event);
        } else if (!clip->Removed()) {
            m_machine->Run(q.code, clip);
        }
        m_changed = true;
    }
}

// The order matters: the clip takes on its class first, then its own event actions run, then the
// handler set by script. Variables are checked last, so a handler those actions have just set is
// found.
void SwfPlayback::RunEvent(const std::shared_ptr<SwfClip>& clip, std::uint32_t event) {
    if (event == kSwfEventConstruct) clip->BecomeInstance();
    for (const auto& action : clip->events) {
        if (action.events & event) m_machine->Run(action.code, clip);
    }
    if (clip->HasVariables()) RunHandler(clip, event, clip);
}

// True if a handler was found and called. For a button, object is the button, which becomes
// "this", and clip is its parent.
bool SwfPlayback::RunHandler(const std::shared_ptr<SwfScriptClip>& object, std::uint32_t event,
                             const std::shared_ptr<SwfClip>& clip) {
    for (const auto& h : kHandlers) {
        if (h.event != event) continue;
        // A handler set on the object itself, or on its class's prototype.
        if (const SwfValue* fn = object->Variables()->Lookup(h.name)) {
            // A copy, because the handler may replace or delete the very member that fn points to
            // while it runs.
            const SwfValue function = *fn;
            m_machine->Call(function, SwfValue::Clip(object), {}, clip);
            return true;
        }
    }
    return false;
}

// Closes each call that ran scripts. The order counts: unloads are sorted out of m_loads before
// StartLoads sees it, texts are synced once the variables have their final values, and collection
// waits until the queue has been worked through.
void SwfPlayback::Settle() {
    HoldUnloads();
    StartLoads();
    if (m_root) m_root->SyncTexts();
    for (const auto& [n, level] : m_levels) level->SyncTexts();
    if (m_machine && m_machine->Heap().Count() > m_collect_at) Collect();
}

// Script objects kept outside the machine must be named as roots here, or they are collected while
// in use: the variables of living clips, each interval's target, function and arguments, and
// whatever AddObjectRoots adds. A new place that stores script values needs its own line.
void SwfPlayback::Collect() {
    std::vector<SwfScriptObject*> roots;
    m_machine->AddRoots(roots);
    std::erase_if(m_clips, [](const std::weak_ptr<SwfScriptClip>& c) { return c.expired(); });
    for (const auto& weak : m_clips) {
        if (auto object = weak.lock()) roots.push_back(object->Variables());
    }
    for (const auto& i : m_intervals) {
        // Values that are not objects may put a null here; the nulls are erased before collecting.
        for (const SwfValue* v : {&i.self, &i.function}) roots.push_back(v->object);
        for (const auto& a : i.args) roots.push_back(a.object);
    }
    AddObjectRoots(roots);
    std::erase(roots, nullptr);
    m_machine->Heap().Collect(roots);
    // Twice what survived, with a floor: 3000 objects left set the next collection at more than
    // 6000, 1000 left set it at more than 4096.
    m_collect_at = std::max<std::size_t>(4096, m_machine->Heap().Count() * 2);
}

bool SwfPlayback::MayCreate() {
    if (*m_census < kMaxObjects) return true;
    Report("oggetti", "più di " + std::to_string(kMaxObjects) + " oggetti sulla scena: i successivi non sono creati");
    return false;
}

// ---- what the host hears ----

void SwfPlayback::Report(const std::string& key, const std::string& text) {
    // Each key is logged once until Unload clears the set, which keeps a fault repeated on each
    // tick from flooding the log. The key is used up even if OnLog is not set.
    if (!m_reported.insert(key).second) return;
    if (OnLog) OnLog("Flash '" + m_url + "': " + text);
}

void SwfPlayback::GetUrl(const std::string& url, const std::string& target) {
    // For an fscommand the target carries the command's argument, not a window. Other addresses
    // are only reported.
    if (const auto command = SwfFsCommandOf(url)) {
        if (OnFSCommand) OnFSCommand(*command, target);
        return;
    }
    Report("url " + url, "l'indirizzo '" + url + "' non viene aperto");
}

void SwfPlayback::StartSound(const SwfSoundStart& start) {
    // Starts beyond 1024 are dropped until the host takes the list.
    if (m_sound_starts.size() < 1024) m_sound_starts.push_back(start);
}

// Hands over and clears, like the two below: a second call in a row gets nothing, so one reader
// must own each.
std::vector<SwfSoundStart> SwfPlayback::TakeSoundStarts() { return std::exchange(m_sound_starts, {}); }

bool SwfPlayback::TakeStopSounds() { return std::exchange(m_stop_sounds, false); }

bool SwfPlayback::TakeChanged() { return std::exchange(m_changed, false); }

// The result holds raw pointers to clips and their timelines, good only while those clips exist,
// so it must be used before anything can remove them. Stopped clips are listed too.
std::vector<SwfStreamState> SwfPlayback::Streams() {
    std::vector<SwfStreamState> out;
    for (const auto& clip : Clips()) {
        if (!clip->Timeline().stream) continue;
        out.push_back({static_cast<SwfScriptClip*>(clip.get()), &clip->Timeline(), clip->CurrentFrame(), clip->Playing(), clip->TakeJumped()});
    }
    return out;
}

// Without a host clock, time moves only in Advance, so intervals keep step with the ticks.
double SwfPlayback::TimeMs() { return m_clock ? m_clock() : m_ticks_ms; }

double SwfPlayback::Random() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_random); }

void SwfPlayback::Trace(const std::string& text) { Report("trace " + text, "trace: " + text); }

SwfValue SwfPlayback::Variable(const std::string& name) {
    return m_machine && m_root ? m_machine->Evaluate(name, m_root) : SwfValue{};
}

std::string SwfPlayback::VariableText(const std::string& name) {
    return m_machine ? m_machine->Convert().ToString(Variable(name)) : std::string();
}

// ---- intervals ----

int SwfPlayback::SetInterval(SwfValue self, SwfValue function, std::vector<SwfValue> args, double interval_ms) {
    if (m_intervals.size() >= kMaxIntervals) {
        Report("intervalli", "più di " + std::to_string(kMaxIntervals) + " intervalli attivi");
        return 0;
    }
    // At least 10 ms: a period of 0 would never move the next run past the present. The first run
    // comes one full period from now.
    const double period = std::max(interval_ms, 10.0);
    m_intervals.push_back({m_next_interval, std::move(self), std::move(function), std::move(args), period, TimeMs() + period});
    return m_next_interval++;
}

void SwfPlayback::ClearInterval(int id) {
    std::erase_if(m_intervals, [id](const Interval& i) { return i.id == id; });
}

void SwfPlayback::RunIntervals() {
    const double now = TimeMs();
    // A copy: an interval may set or clear intervals.
    const auto due = m_intervals;
    // Intervals set by these calls are not in the copy and wait for a later tick.
    for (const auto& i : due) {
        for (int runs = 0; runs < kMaxIntervalRunsPerTick; ++runs) {
            // Found again by id before each run, since the call may have cleared the interval or
            // moved the vector's contents.
            auto it = std::find_if(m_intervals.begin(), m_intervals.end(), [&](const Interval& x) { return x.id == i.id; });
            if (it == m_intervals.end() || it->next > now) break;
            // Moved on before the call, while the iterator is still good, and from the due time
            // rather than from now, so that a late tick does not shift the rhythm.
            it->next += it->period;
            m_machine->Call(i.function, i.self, i.args, m_root);
            m_changed = true;
        }
        auto it = std::find_if(m_intervals.begin(), m_intervals.end(), [&](const Interval& x) { return x.id == i.id; });
        // With a 10 ms period first due at 10 and a tick at 100, eight runs cover 10 to 80. The
        // next, due at 90, is already late, so it is moved to 110 and the runs for 90 and 100 are
        // lost.
        if (it != m_intervals.end() && it->next <= now) it->next = now + it->period;  // behind: no catching up
    }
}

// ---- the pointer ----

bool SwfPlayback::Enabled(SwfObject& object) {
    if (auto* button = dynamic_cast<SwfButtonObject*>(&object)) return button->Enabled();
    SwfClip* clip = object.AsClip();
    if (!clip || !clip->HasVariables()) return true;
    // A clip without its own "enabled" counts as enabled.
    const SwfValue* enabled = clip->Variables()->Own("enabled");
    return !enabled || m_machine->Convert().ToBoolean(*enabled);
}

bool SwfPlayback::Interactive(const SwfClip& clip) const {
    if (std::any_of(clip.events.begin(), clip.events.end(), [](const SwfClipAction& a) { return a.events & kPointerEvents; })) {
        return true;
    }
    if (!clip.HasVariables()) return false;
    const auto* self = const_cast<SwfClip&>(clip).Variables();
    for (const auto& h : kHandlers) {
        if ((h.event & kPointerEvents) && self->Own(h.name)) return true;
    }
    return false;
}

// Brings m_hover, or the pressed object, up to date with what lies under the pointer, and queues
// the events that follow. It must run after whatever moves the pointer or the objects.
void SwfPlayback::Hover() {
    if (!m_root) return;
    // The levels loaded above the movie first, the highest on top.
    std::shared_ptr<SwfObject> target;
    for (auto it = m_levels.rbegin(); it != m_levels.rend() && !target; ++it) {
        target = SwfHitTest(*m_movie, it->second, m_pointer.first, m_pointer.second,
                            [this](const SwfClip& c) { return Interactive(c); });
    }
    if (!target) {
        target = SwfHitTest(*m_movie, m_root, m_pointer.first, m_pointer.second,
                            [this](const SwfClip& c) { return Interactive(c); });
    }
    // A disabled object still covers what is beneath it: the result is no target, not the next one
    // down.
    if (target && !Enabled(*target)) target.reset();
    // While the button is held, the pressed object keeps the pointer. Only going in or out of it
    // counts, and nothing else gets a rollover until release.
    if (m_pressed) {
        const bool inside = target == m_pressed;
        if (inside != m_pressed_inside) {
            m_pressed_inside = inside;
            Transition(m_pressed, inside ? kSwfOutDownToOverDown : kSwfOverDownToOutDown,
                       inside ? SwfButtonState::Down : SwfButtonState::Over);
        }
        return;
    }
    if (target == m_hover) return;
    // The old target is told it was left before the new one is told it was entered.
    if (m_hover) Transition(m_hover, kSwfOverUpToIdle, SwfButtonState::Up);
    m_hover = target;
    if (m_hover) Transition(m_hover, kSwfIdleToOverUp, SwfButtonState::Over);
}

void SwfPlayback::Transition(const std::shared_ptr<SwfObject>& object, int condition, SwfButtonState state) {
    if (object->state != state) m_changed = true;
    object->state = state;
    auto owner = object->parent.lock();
    // The button's definition is looked up in the movie its parent came from, as a loaded movie
    // numbers its characters separately.
    if (const SwfButton* button = ButtonOf(owner ? owner->Source() : *m_movie, *object)) {
        auto parent = object->parent.lock();
        if (!parent || parent->Removed()) return;
        auto* shown = dynamic_cast<SwfButtonObject*>(object.get());
        if (shown) shown->ShowState(*parent, state);
        // The button's own actions run on its parent clip, and are queued ahead of any script
        // handler for the same transition.
        for (const auto& action : button->actions) {
            if (action.conditions & condition) QueueActions(action.code, parent);
        }
        for (const auto& t : kTransitions) {
            if (t.condition != condition) continue;
            // A loaded movie's sounds are not played (SwfSounds reads the movie's own).
            if (t.sound >= 0 && button->sounds[t.sound] && &parent->Source() == m_movie.get()) {
                StartSound(*button->sounds[t.sound]);
            }
            // Flash 6 handlers set on the button (or Button.prototype).
            if (shown && m_movie->version >= 6) {
                // Naming the object sends this entry to RunHandler, with the button as "this".
                m_queue.push_back({{}, parent, t.event, std::static_pointer_cast<SwfScriptedObject>(object)});
            }
        }
        return;
    }
    if (object->AsClip()) {
        for (const auto& t : kTransitions) {
            if (t.condition == condition) QueueClipEvent(std::static_pointer_cast<SwfClip>(object), t.event);
        }
    }
}

void SwfPlayback::MouseEvent(std::uint32_t event) {
    for (const auto& clip : Clips()) {
        if (!clip->Removed()) QueueClipEvent(clip, event);
    }
    for (const auto& h : kHandlers) {
        if (h.event == event) Broadcast("Mouse", h.name);
    }
}

// The pointer in the twips of `clip`'s parent.
std::pair<double, double> SwfPlayback::PointerIn(const SwfClip& clip) const {
    double px = m_pointer.first, py = m_pointer.second;
    if (auto parent = clip.parent.lock()) {
        // Undoes the parent's stage matrix. With a scale of 2 and tx of 100, a pointer at 300
        // gives dx 200, det 4 and px 2 * 200 / 4 = 100. A matrix with no inverse leaves the stage
        // position as it is.
        const SwfMatrix p = parent->ToStage();
        const double det = p.a * p.d - p.b * p.c;
        if (det != 0) {
            const double dx = px - p.tx, dy = py - p.ty;
            px = (p.d * dx - p.c * dy) / det;
            py = (-p.b * dx + p.a * dy) / det;
        }
    }
    return {px, py};
}

void SwfPlayback::FollowDrag() {
    if (!m_drag) return;
    auto clip = m_drag->clip.lock();
    if (!clip || clip->Removed()) {
        m_drag.reset();
        return;
    }
    const auto [px, py] = PointerIn(*clip);
    double x = px - m_drag->dx, y = py - m_drag->dy;
    if (m_drag->bounds) {
        const auto& b = *m_drag->bounds;
        // Bounds are in pixels and may come reversed, while clamp needs the low end first: edges
        // 100 and 0 become 0 to 2000 twips, so 2500 is held at 2000.
        x = std::clamp(x, std::min(b[0], b[2]) * 20, std::max(b[0], b[2]) * 20);
        y = std::clamp(y, std::min(b[1], b[3]) * 20, std::max(b[1], b[3]) * 20);
    }
    if (clip->matrix.tx != x || clip->matrix.ty != y) m_changed = true;
    clip->matrix.tx = x;
    clip->matrix.ty = y;
    clip->scripted = true;
}

void SwfPlayback::StartDrag(const std::shared_ptr<SwfScriptClip>& target, bool lock_center,
                            std::optional<std::array<double, 4>> bounds) {
    auto clip = std::dynamic_pointer_cast<SwfClip>(target);
    // The root and anything that is not a clip are refused, and a drag already going carries on.
    // Otherwise the new drag replaces it, as there is one at a time.
    if (!clip || clip == m_root) return;
    Drag drag{clip, lock_center, bounds, 0, 0};
    if (!lock_center) {
        // Keeps the offset between the pointer and the clip's origin.
        const auto [px, py] = PointerIn(*clip);
        // With the pointer at 500 and the clip at 300 the offset is 200, so a pointer at 600 puts
        // the clip at 400. With lock_center it stays 0 and the clip's origin sits on the pointer.
        drag.dx = px - clip->matrix.tx;
        drag.dy = py - clip->matrix.ty;
    }
    m_drag = drag;
    // Applied at once, so centring and bounds take hold before the pointer next moves.
    FollowDrag();
}

void SwfPlayback::EndDrag() { m_drag.reset(); }

void SwfPlayback::PointerMove(double x, double y) {
    if (!m_root) return;
    BeginFrame();
    m_pointer = {x, y};
    // The dragged clip moves first, so Hover tests against its new place.
    FollowDrag();
    Hover();
    MouseEvent(kSwfEventMouseMove);
    RunQueue();
    Settle();
}

void SwfPlayback::PointerDown() {
    if (!m_root) return;
    BeginFrame();
    m_focus = InputFieldAt(m_pointer.first, m_pointer.second);
    MouseEvent(kSwfEventMouseDown);
    // Refreshed before the press, since objects may have moved under a still pointer since the
    // last event.
    Hover();
    if (m_hover) {
        m_pressed = m_hover;
        m_pressed_inside = true;
        Transition(m_pressed, kSwfOverUpToOverDown, SwfButtonState::Down);
    }
    RunQueue();
    Settle();
}

void SwfPlayback::PointerUp() {
    if (!m_root) return;
    BeginFrame();
    MouseEvent(kSwfEventMouseUp);
    // Cleared before Hover runs below, which would otherwise still treat the object as held.
    if (auto pressed = std::exchange(m_pressed, nullptr)) {
        if (m_pressed_inside) {
            Transition(pressed, kSwfOverDownToOverUp, SwfButtonState::Over);
        } else {
            Transition(pressed, kSwfOutDownToIdle, SwfButtonState::Up);
            // The object has just gone idle with ReleaseOutside; left in m_hover, it would also
            // get a RollOut from Hover.
            if (m_hover == pressed) m_hover.reset();
        }
    }
    Hover();
    RunQueue();
    Settle();
}

void SwfPlayback::PointerLeave() {
    if (!m_root) return;
    BeginFrame();
    // Far from the stage, so the hit tests miss and the hovered object rolls out. A pressed one is
    // dragged out instead and stays pressed until PointerUp. No mouse move is sent and a dragged
    // clip stays where it is.
    m_pointer = {-1e9, -1e9};
    Hover();
    RunQueue();
    Settle();
}

}  // namespace vek::player
