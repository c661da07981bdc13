// Movie clips in motion: frames entered and their places applied, gotos that rebuild
// the list, objects made and removed, and the properties scripts read and set.
#include "platform/player/flash/SwfClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/SwfButtonObject.h"
#include "platform/player/flash/SwfScriptedObject.h"
#include "platform/player/flash/SwfTextField.h"

namespace vek::player {

namespace {

constexpr std::size_t kRebuildBudget = std::size_t{1} << 26;
constexpr int kMaxBoundsNesting = 16;
// A jump's work in actions' worth: rebuilding a display list and queueing a frame cost
// far more than an action, and a movie whose frames jump to each other must spend its
// frame's budget at the pace of its time.
constexpr std::size_t kJumpCost = 256;
// The first version whose scripts reach buttons and text fields as objects.
constexpr int kFirstScriptedObjectVersion = 6;

// The work of applying frames `first` to `last` of a timeline: their places, and one for
// each frame.
std::size_t PlacesBetween(const std::vector<SwfFrame>& frames, int first, int last) {
    std::size_t n = 0;
    for (int f = std::max(first, 0); f <= last && f < static_cast<int>(frames.size()); ++f) {
        n += frames[static_cast<std::size_t>(f)].places.size() + 1;
    }
    return std::min(n, kRebuildBudget);
}

const SwfSprite& EmptyTimeline() {
    static const SwfSprite empty;
    return empty;
}

std::optional<SwfRect> CharacterBounds(const SwfMovie& movie, int id, double ratio, int level) {
    auto it = movie.characters.find(id);
    if (it == movie.characters.end() || level > kMaxBoundsNesting) return std::nullopt;
    const SwfCharacter& c = *it->second;
    if (const auto* shape = std::get_if<SwfShape>(&c)) return SwfRect{shape->xmin, shape->xmax, shape->ymin, shape->ymax};
    if (const auto* morph = std::get_if<SwfMorph>(&c)) {
        auto lerp = [ratio](double a, double b) { return a + (b - a) * ratio; };
        return SwfRect{lerp(morph->start.xmin, morph->end.xmin), lerp(morph->start.xmax, morph->end.xmax),
                       lerp(morph->start.ymin, morph->end.ymin), lerp(morph->start.ymax, morph->end.ymax)};
    }
    if (const auto* text = std::get_if<SwfText>(&c)) return SwfRect{text->xmin, text->xmax, text->ymin, text->ymax};
    if (const auto* edit = std::get_if<SwfEditText>(&c)) return SwfRect{edit->xmin, edit->xmax, edit->ymin, edit->ymax};
    if (const auto* button = std::get_if<SwfButton>(&c)) {
        std::optional<SwfRect> all;
        for (const auto& r : button->records) {
            if (!(r.states & 1)) continue;
            if (auto b = CharacterBounds(movie, r.character, 0, level + 1)) {
                const SwfRect in = b->Through(r.matrix);
                if (all) all->Add(in);
                else all = in;
            }
        }
        return all;
    }
    return std::nullopt;
}

}  // namespace

void SwfRect::Add(const SwfRect& r) {
    xmin = std::min(xmin, r.xmin);
    xmax = std::max(xmax, r.xmax);
    ymin = std::min(ymin, r.ymin);
    ymax = std::max(ymax, r.ymax);
}

SwfRect SwfRect::Through(const SwfMatrix& m) const {
    double xs[4], ys[4];
    m.Apply(xmin, ymin, xs[0], ys[0]);
    m.Apply(xmax, ymin, xs[1], ys[1]);
    m.Apply(xmin, ymax, xs[2], ys[2]);
    m.Apply(xmax, ymax, xs[3], ys[3]);
    return {*std::min_element(xs, xs + 4), *std::max_element(xs, xs + 4), *std::min_element(ys, ys + 4),
            *std::max_element(ys, ys + 4)};
}

namespace {

// Whether the movie exports the character under some name (a class may be registered for it).
bool Exported(const SwfMovie& movie, int character) {
    return std::any_of(movie.exports.begin(), movie.exports.end(), [&](const auto& e) { return e.second == character; });
}

}  // namespace

std::optional<SwfRect> ObjectBounds(const SwfMovie& movie, const SwfObject& object) {
    if (const SwfClip* clip = object.AsClip()) return clip->ContentBounds();
    if (auto own = object.OwnBounds()) return own;
    return CharacterBounds(movie, object.character, object.ratio, 0);
}

SwfClip::SwfClip(SwfClipHost& host, const SwfTimeline& timeline, int character_id, int level,
                 std::shared_ptr<const SwfMovie> source)
    : m_host(host), m_timeline(timeline), m_level(level), m_keep(std::move(source)) {
    character = character_id;
    m_source = m_keep ? m_keep.get() : &host.Movie();
}

SwfRect ShapeBounds(const SwfShape& shape) { return {shape.xmin, shape.xmax, shape.ymin, shape.ymax}; }

std::optional<SwfRect> SwfClip::ContentBounds() const {
    std::optional<SwfRect> all;
    if (m_level > kMaxBoundsNesting * 2) return all;
    if (drawing && !drawing->Empty()) all = ShapeBounds(drawing->Shape());
    for (const auto& [d, obj] : m_list) {
        if (obj->clip_depth) continue;  // masks cover, they do not show
        if (auto b = ObjectBounds(*m_source, *obj)) {
            const SwfRect in = b->Through(obj->matrix);
            if (all) all->Add(in);
            else all = in;
        }
    }
    return all;
}

SwfMatrix SwfClip::ToStage() const {
    SwfMatrix m = matrix;
    int hops = 0;
    for (auto p = parent.lock(); p && hops < 64; p = p->parent.lock(), ++hops) m = m.Then(p->matrix);
    return m;
}

bool SwfClip::TakeJumped() { return std::exchange(m_jumped, false); }

std::shared_ptr<SwfScriptClip> SwfClip::Parent() {
    // A Flash 5 movie sees a state's clip in the clip that holds the button; from Flash 6
    // on, under the button.
    if (auto b = button.lock(); b && m_host.Machine().Version() >= kFirstScriptedObjectVersion) return b;
    return parent.lock();
}

std::shared_ptr<SwfScriptClip> SwfClip::PathParent() {
    if (auto b = button.lock()) return b;
    return parent.lock();
}

SwfScriptObject* SwfClip::Variables() {
    if (!m_variables) {
        m_variables = m_host.Machine().Heap().New();
        m_host.Keep(weak_from_this());
    }
    return m_variables;
}

// ---- the timeline ----

void SwfClip::Start() {
    if (m_started) return;
    m_started = true;
    m_jumped = true;
    if (TotalFrames() == 0 || m_level > kSwfMaxNesting) {
        m_playing = false;
        return;
    }
    m_frame = 0;
    Apply(m_timeline.frames[0], 0);
    QueueFrame(0);
}

void SwfClip::Advance() {
    if (!m_playing || m_removed || !m_started || TotalFrames() == 0) return;
    if (m_frame + 1 < TotalFrames()) {
        ++m_frame;
        Apply(m_timeline.frames[static_cast<std::size_t>(m_frame)], m_frame);
        QueueFrame(m_frame);
    } else if (TotalFrames() > 1 && m_loops) {
        Enter(0);
    } else if (character == 0) {
        m_playing = false;  // the main timeline halts on its last frame
    }
}

void SwfClip::Enter(int frame) {
    // A jump is work for the frame's action budget too, so that frames whose actions jump
    // to each other spend it before long. It is spent before the jump is made: once the
    // frame's time or budget is over the clip stays where it is, and a script that asked
    // for the jump stops at its next action.
    const int first = frame == m_frame + 1 ? frame : 0;
    if (!m_host.Machine().Spend(kJumpCost + PlacesBetween(m_timeline.frames, first, frame))) return;
    if (frame == m_frame + 1) {
        Apply(m_timeline.frames[static_cast<std::size_t>(frame)], frame);
    } else {
        Rebuild(frame);
    }
    m_frame = frame;
    m_jumped = true;
    QueueFrame(frame);
}

void SwfClip::GotoFrame(int frame, bool play) {
    if (m_removed || TotalFrames() == 0 || !m_started) return;
    frame = std::clamp(frame, 0, TotalFrames() - 1);
    if (frame != m_frame) {
        // Going on skips the frames between; their places still apply.
        if (frame > m_frame) {
            if (!m_host.Machine().Spend(kJumpCost + PlacesBetween(m_timeline.frames, m_frame + 1, frame))) return;
            for (int f = m_frame + 1; f < frame; ++f) Apply(m_timeline.frames[static_cast<std::size_t>(f)], f);
            Apply(m_timeline.frames[static_cast<std::size_t>(frame)], frame);
            m_frame = frame;
            m_jumped = true;
            QueueFrame(frame);
        } else {
            Enter(frame);
        }
    }
    m_playing = play;
}

void SwfClip::NextFrame() {
    if (m_frame + 1 < TotalFrames()) GotoFrame(m_frame + 1, false);
    else m_playing = false;
}

void SwfClip::PrevFrame() {
    if (m_frame > 0) GotoFrame(m_frame - 1, false);
    else m_playing = false;
}

std::optional<int> SwfClip::FrameOfLabel(const std::string& label) {
    const SwfConvert lower(6);  // labels compare without regard to case in every version
    for (int f = 0; f < TotalFrames(); ++f) {
        const std::string& l = m_timeline.frames[static_cast<std::size_t>(f)].label;
        if (!l.empty() && lower.SameName(l, label)) return f;
    }
    return std::nullopt;
}

std::vector<SwfActionCode> SwfClip::FrameActions(int frame) {
    if (frame < 0 || frame >= TotalFrames()) return {};
    return m_timeline.frames[static_cast<std::size_t>(frame)].actions;
}

void SwfClip::QueueFrame(int frame) {
    const SwfFrame& f = m_timeline.frames[static_cast<std::size_t>(frame)];
    auto self = shared_from_this();
    for (const auto& [sprite, code] : f.init_actions) m_host.QueueInitActions(sprite, code);
    // The clips this frame places run their initialize events, then those of an
    // exported symbol become instances of the class the initialisation actions above
    // may register, before the frame's own actions.
    for (const auto& weak : m_pending) {
        auto obj = weak.lock();
        if (!obj || !obj->AsClip()) continue;
        const auto clip = std::static_pointer_cast<SwfClip>(obj);
        m_host.QueueClipEvent(clip, kSwfEventInitialize);
        if (Exported(*m_source, clip->character)) m_host.QueueClipEvent(clip, kSwfEventConstruct);
    }
    for (const auto& code : f.actions) m_host.QueueActions(code, self);
    // The sounds are the host movie's: a loaded movie's sounds are not played.
    if (m_source == &m_host.Movie()) {
        for (auto start : f.starts) {
            start.owner = static_cast<SwfScriptClip*>(this);
            m_host.StartSound(start);
        }
    }
    // The clips this frame placed start after the frame's own actions, so that their
    // first frame sees what those set.
    for (const auto& weak : std::exchange(m_pending, {})) {
        auto obj = weak.lock();
        if (obj && m_list.count(obj->depth) && m_list.at(obj->depth) == obj) StartChild(obj);
    }
}

void SwfClip::Apply(const SwfFrame& frame, int index) {
    for (const SwfPlace& p : frame.places) {
        const int d = p.depth + kSwfTimelineDepthBase;
        if (p.remove) {
            RemoveAt(d);
            continue;
        }
        auto it = m_list.find(d);
        std::shared_ptr<SwfObject> obj = it == m_list.end() ? nullptr : it->second;
        bool fresh = false;
        if (!obj) {
            if (!p.character) continue;  // a move of nothing, or a place without a character
            obj = Create(*p.character, d, index);
            if (!obj) continue;
            fresh = true;
        } else if (!p.move) {
            continue;  // the depth is taken: Flash keeps the object there
        } else if (p.character && *p.character != obj->character &&
                   SwapsInPlace(*m_source, obj->character, *p.character)) {
            obj->character = *p.character;
        }
        const bool timeline_moves = fresh || !obj->scripted;
        if (p.matrix && timeline_moves) obj->matrix = *p.matrix;
        if (p.cxform && timeline_moves) obj->cxform = *p.cxform;
        if (p.ratio) obj->ratio = *p.ratio;
        if (p.clip_depth) obj->clip_depth = *p.clip_depth + kSwfTimelineDepthBase;
        if (p.name) obj->name = *p.name;
        if (fresh) {
            obj->events = p.clip_actions;
            Put(obj, Starts::AfterFrame);
        }
    }
}

void SwfClip::Rebuild(int frame) {
    std::size_t budget = kRebuildBudget;
    const SwfPlan plan = PlanAt(m_timeline.frames, frame, budget, *m_source);  // spent for by Enter
    // The timeline's objects that the frame does not hold as they were placed go.
    std::vector<int> gone;
    for (const auto& [d, obj] : m_list) {
        if (obj->placed_frame < 0) continue;  // a script's
        auto it = plan.find(d - kSwfTimelineDepthBase);
        if (it == plan.end() || it->second.placed_frame != obj->placed_frame) {
            gone.push_back(d);
        } else if (it->second.character != obj->character) {
            if (SwapsInPlace(*m_source, obj->character, it->second.character)) obj->character = it->second.character;
            else gone.push_back(d);
        }
    }
    for (int d : gone) RemoveAt(d);
    for (const auto& [fd, planned] : plan) {
        const int d = fd + kSwfTimelineDepthBase;
        if (auto it = m_list.find(d); it != m_list.end()) {
            SwfObject& obj = *it->second;
            if (obj.placed_frame < 0) continue;
            if (!obj.scripted) {
                obj.matrix = planned.matrix;
                obj.cxform = planned.cxform;
            }
            obj.ratio = planned.ratio;
            continue;
        }
        auto obj = Create(planned.character, d, planned.placed_frame);
        if (!obj) continue;
        obj->matrix = planned.matrix;
        obj->cxform = planned.cxform;
        obj->ratio = planned.ratio;
        if (planned.clip_depth) obj->clip_depth = *planned.clip_depth + kSwfTimelineDepthBase;
        obj->name = planned.name;
        if (planned.events) obj->events = *planned.events;
        Put(obj, Starts::AfterFrame);
    }
}

// ---- objects ----

std::shared_ptr<SwfObject> SwfClip::Create(int id, int at, int placed_frame) {
    const SwfMovie& movie = *m_source;
    auto it = movie.characters.find(id);
    if (it == movie.characters.end() || !m_host.MayCreate()) return nullptr;
    std::shared_ptr<SwfObject> obj;
    if (const auto* sprite = std::get_if<SwfSprite>(it->second.get())) {
        obj = std::make_shared<SwfClip>(m_host, *sprite, id, m_level + 1, m_keep);
    } else if (const auto* button = std::get_if<SwfButton>(it->second.get())) {
        obj = std::make_shared<SwfButtonObject>(m_host, *button);
    } else if (const auto* field = std::get_if<SwfEditText>(it->second.get())) {
        obj = std::make_shared<SwfTextField>(m_host, *field);
    } else {
        obj = std::make_shared<SwfObject>();
    }
    obj->character = id;
    obj->depth = at;
    obj->placed_frame = placed_frame;
    obj->parent = weak_from_this();
    obj->census = m_host.Census();
    ++*obj->census;
    return obj;
}

void SwfClip::Put(std::shared_ptr<SwfObject> object, Starts starts) {
    // What a timeline places unnamed gets a name of Flash's making, so that its paths
    // (_target, `this`) lead to it and not to its parent.
    if (starts == Starts::AfterFrame && object->name.empty() && object->AsScript()) {
        object->name = m_host.NextInstanceName();
    }
    RemoveAt(object->depth);
    m_list[object->depth] = object;
    if (auto* field = dynamic_cast<SwfTextField*>(object.get())) field->Bind(*this);
    if (object->AsClip() || dynamic_cast<SwfButtonObject*>(object.get())) {
        if (starts == Starts::AfterFrame) m_pending.push_back(object);
        else StartChild(object, true);
    }
}

bool SwfClip::PutScripted(std::shared_ptr<SwfObject> object, int at) {
    if (m_removed || !m_host.MayCreate()) return false;
    object->depth = at;
    object->placed_frame = -1;
    object->parent = weak_from_this();
    object->census = m_host.Census();
    ++*object->census;
    Put(std::move(object), Starts::Now);
    return true;
}

std::shared_ptr<SwfObject> SwfClip::MakeChild(int id, int at) { return Create(id, at, -1); }

SwfValue SwfClip::RegisteredClass() {
    if (character < 0) return {};
    SwfActionMachine& machine = m_host.Machine();
    for (const auto& [exported, id] : m_source->exports) {
        if (id != character) continue;
        const SwfValue ctor = machine.RegisteredClass(exported);
        if (ctor.type == SwfValue::Type::Object) return ctor;
    }
    return {};
}

void SwfClip::StartChild(const std::shared_ptr<SwfObject>& object, bool construct_now) {
    if (auto* button = dynamic_cast<SwfButtonObject*>(object.get())) {
        button->ShowState(*this, SwfButtonState::Up);
        return;
    }
    if (!object->AsClip()) return;
    auto clip = std::static_pointer_cast<SwfClip>(object);
    if (clip->Removed()) return;
    // A clip a script made runs its initialize event before its first frame's actions
    // (one the timeline placed has it queued with its frame, QueueFrame).
    if (construct_now) m_host.QueueClipEvent(clip, kSwfEventInitialize);
    clip->Start();
    if (construct_now) clip->BecomeInstance();
    m_host.QueueClipEvent(clip, kSwfEventLoad);
}

void SwfClip::BecomeInstance() {
    const SwfValue ctor = RegisteredClass();
    if (ctor.type != SwfValue::Type::Object) return;
    SwfActionMachine& machine = m_host.Machine();
    const SwfValue proto = machine.GetMember(ctor, "prototype");
    if (proto.type == SwfValue::Type::Object) Variables()->proto = proto.object;
    const auto self = shared_from_this();
    machine.Call(ctor, SwfValue::Clip(self), {}, self);
}

void SwfClip::UnloadObject(SwfObject& object) {
    if (SwfClip* clip = object.AsClip()) clip->Unload();
    else if (auto* button = dynamic_cast<SwfButtonObject*>(&object)) button->Unload();
}

void SwfClip::RemoveAt(int at) {
    auto it = m_list.find(at);
    if (it == m_list.end()) return;
    const auto obj = it->second;
    m_list.erase(it);
    UnloadObject(*obj);
}

void SwfClip::Unload() {
    if (m_removed) return;
    m_removed = true;
    m_playing = false;
    m_host.QueueClipEvent(shared_from_this(), kSwfEventUnload);
    for (const auto& [d, obj] : m_list) UnloadObject(*obj);
}

void SwfClip::SyncTexts() {
    for (const auto& [d, obj] : m_list) {
        if (SwfClip* clip = obj->AsClip()) clip->SyncTexts();
        else if (auto* field = dynamic_cast<SwfTextField*>(obj.get())) field->Sync(*this);
    }
}

std::shared_ptr<SwfScriptClip> SwfClip::Child(const std::string& child) {
    const SwfConvert& cv = m_host.Machine().Convert();
    for (const auto& [d, obj] : m_list) {
        if (obj->name.empty() || !cv.SameName(obj->name, child)) continue;
        if (obj->AsClip()) return std::static_pointer_cast<SwfClip>(obj);
        // Flash 6 reaches named buttons and text fields as objects too. A Flash 5 button
        // is no object of its own: its name reaches the clip that holds it, where its
        // actions run.
        if (cv.Version() >= kFirstScriptedObjectVersion) {
            if (auto scripted = std::dynamic_pointer_cast<SwfScriptedObject>(obj)) return scripted;
        } else if (dynamic_cast<const SwfButtonObject*>(obj.get())) {
            return shared_from_this();
        }
    }
    return nullptr;
}

std::vector<std::string> SwfClip::ChildNames() {
    std::vector<std::string> names;
    for (auto it = m_list.rbegin(); it != m_list.rend(); ++it) {
        if (it->second->AsClip() && !it->second->name.empty()) names.push_back(it->second->name);
    }
    return names;
}

std::shared_ptr<SwfScriptClip> SwfClip::Duplicate(const std::string& new_name, int at) {
    auto p = parent.lock();
    if (!p || m_removed) return nullptr;
    auto copy = p->Create(character, at, -1);
    if (!copy) return nullptr;
    copy->matrix = matrix;
    copy->scale_turn = scale_turn;
    copy->cxform = cxform;
    copy->visible = visible;
    copy->scripted = true;
    copy->name = new_name;
    copy->events = events;
    p->Put(copy, Starts::Now);
    return std::static_pointer_cast<SwfClip>(copy);
}

std::shared_ptr<SwfScriptClip> SwfClip::Attach(const std::string& symbol, const std::string& new_name, int at) {
    if (m_removed) return nullptr;
    if (symbol.empty()) {
        auto empty = std::make_shared<SwfClip>(m_host, EmptyTimeline(), -1, m_level + 1, m_keep);
        empty->name = new_name;
        return PutScripted(empty, at) ? empty : nullptr;
    }
    std::shared_ptr<SwfObject> obj;
    const SwfConvert& cv = m_host.Machine().Convert();
    for (const auto& [exported, id] : m_source->exports) {
        if (cv.SameName(exported, symbol)) obj = Create(id, at, -1);
    }
    if (!obj || !obj->AsClip()) return nullptr;
    obj->name = new_name;
    Put(obj, Starts::Now);
    return std::static_pointer_cast<SwfClip>(obj);
}

std::shared_ptr<SwfClip> SwfClip::ReplaceWith(std::shared_ptr<const SwfMovie> movie) {
    auto p = parent.lock();
    if (!p || m_removed) return nullptr;
    const SwfTimeline& timeline = movie ? static_cast<const SwfTimeline&>(*movie) : EmptyTimeline();
    auto clip = std::make_shared<SwfClip>(m_host, timeline, character, m_level, movie ? movie : m_keep);
    clip->matrix = matrix;
    clip->scale_turn = scale_turn;
    clip->cxform = cxform;
    clip->ratio = ratio;
    clip->clip_depth = clip_depth;
    clip->name = name;
    clip->visible = visible;
    clip->scripted = scripted;
    clip->events = events;
    const int placed = placed_frame;  // the timeline still owns the place
    if (!p->PutScripted(clip, depth)) return nullptr;
    clip->placed_frame = placed;
    return clip;
}

void SwfClip::RemoveChild(const SwfObject& object) {
    if (auto it = m_list.find(object.depth); it != m_list.end() && it->second.get() == &object) RemoveAt(object.depth);
}

void SwfClip::Remove() {
    // Only a clip a script made, and only from where it stands in its parent's list (a
    // clip in a button's state stands in none).
    auto p = parent.lock();
    if (!p || depth < 0) return;
    if (auto it = p->m_list.find(depth); it != p->m_list.end() && it->second.get() == this) p->RemoveAt(depth);
}

void SwfClip::SwapDepths(int to) {
    auto p = parent.lock();
    if (!p || to == depth || m_removed) return;
    auto at = p->m_list.find(depth);
    if (at == p->m_list.end() || at->second.get() != this) return;
    auto self = at->second;
    p->m_list.erase(at);
    if (auto it = p->m_list.find(to); it != p->m_list.end()) {
        auto other = it->second;
        other->depth = depth;
        other->placed_frame = -1;
        p->m_list[depth] = other;
    }
    depth = to;
    placed_frame = -1;
    p->m_list[to] = self;
}

bool SwfClip::HitTest(double x, double y) {
    const auto b = ContentBounds();
    if (!b) return false;
    const SwfRect r = b->Through(ToStage());
    return x * 20 >= r.xmin && x * 20 <= r.xmax && y * 20 >= r.ymin && y * 20 <= r.ymax;
}

// ---- properties ----

SwfValue SwfClip::Property(int index) {
    const SwfConvert& cv = m_host.Machine().Convert();
    if (auto v = SwfGeometryProperty(*this, [this] { return ContentBounds(); }, index, cv)) return *v;
    auto mouse = [&](bool x) {
        const auto [px, py] = m_host.Pointer();
        SwfMatrix m = ToStage();
        const double det = m.a * m.d - m.b * m.c;
        if (det == 0) return 0.0;
        const double dx = px - m.tx, dy = py - m.ty;
        return (x ? (m.d * dx - m.c * dy) / det : (-m.b * dx + m.a * dy) / det) / 20;
    };
    switch (index) {
    case 4: return SwfValue::Number(m_frame + 1);
    case 5:
    case 12: return SwfValue::Number(TotalFrames());
    case 11: return SwfValue::String(SwfTargetOf(shared_from_this()));
    case 14: return SwfValue::String("");
    case 15: return SwfValue::String(m_host.Url());
    case 16:
    case 17: return SwfValue::Number(1);
    case 18: return SwfValue::Number(5);
    case 19: return SwfValue::String("HIGH");
    case 20: return SwfValue::Number(mouse(true));
    case 21: return SwfValue::Number(mouse(false));
    default: return {};
    }
}

void SwfClip::SetProperty(int index, const SwfValue& value) {
    // The others read only, or are the player's own settings.
    SwfSetGeometryProperty(*this, [this] { return ContentBounds(); }, index, value, m_host.Machine().Convert());
}

}  // namespace vek::player
