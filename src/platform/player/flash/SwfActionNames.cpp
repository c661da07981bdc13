// The action machine's names: variables, paths to clips ("/a/b:v", "_root.a.b", "../"),
// members of clips and objects, and Flash 5's operators on values.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/SwfObjectHost.h"
#include "platform/player/flash/detail/SwfActionContext.h"
#include "platform/player/flash/detail/SwfInteger.h"
#include "platform/player/flash/detail/SwfObjectKit.h"
#include "platform/player/flash/detail/SwfStrings.h"
#include "platform/player/flash/detail/SwfText.h"

namespace vek::player {

namespace {

// The property numbers by name, for GetMember and SetMember on clips.
constexpr const char* kPropertyNames[kSwfPropertyCount] = {
    "_x",     "_y",     "_xscale", "_yscale",    "_currentframe", "_totalframes", "_alpha",   "_visible",
    "_width", "_height", "_rotation", "_target",  "_framesloaded", "_name",        "_droptarget", "_url",
    "_highquality", "_focusrect", "_soundbuftime", "_quality", "_xmouse", "_ymouse"};

bool StartsWith(const std::string& s, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}


// The globals and classes of Flash 5 and 6 by the version that brought them: a movie
// that finds one of them missing hears of it, once for each name.
constexpr std::pair<const char*, int> kFlashGlobals[] = {
    {"XML", 5}, {"XMLNode", 5}, {"XMLSocket", 5}, {"getVersion", 5}, {"updateAfterEvent", 5}, {"targetPath", 5},
    {"escape", 5}, {"unescape", 5}, {"ASSetPropFlags", 5}, {"ASnative", 5}, {"Date", 5}, {"Color", 5}, {"Sound", 5},
    {"Key", 5}, {"Mouse", 5}, {"Selection", 5}, {"Math", 5}, {"MovieClip", 5}, {"getTimer", 5},
    {"Accessibility", 6}, {"AsBroadcaster", 6}, {"Camera", 6}, {"CustomActions", 6}, {"LoadVars", 6},
    {"LocalConnection", 6}, {"Microphone", 6}, {"NetConnection", 6}, {"NetStream", 6}, {"SharedObject", 6},
    {"TextSnapshot", 6}, {"Video", 6}, {"Stage", 6}, {"System", 6}, {"TextFormat", 6}, {"TextField", 6},
    {"Button", 6}, {"setInterval", 6}, {"clearInterval", 6}};

}  // namespace

void SwfActionMachine::ReportMissing(const std::string& name) {
    for (const auto& [global, version] : kFlashGlobals) {
        if (Version() >= version && m_convert.SameName(name, global)) {
            m_host.Report("globale " + std::string(global),
                          "l'oggetto di Flash '" + std::string(global) + "' non è disponibile: vale undefined");
            return;
        }
    }
}

SwfValue SwfActionMachine::Evaluate(const std::string& name, const std::shared_ptr<SwfScriptClip>& clip) {
    Context ctx;
    ctx.original = ctx.target = clip;
    ctx.self = SwfValue::Clip(clip);
    try {
        return GetVariable(ctx, name);
    } catch (const Abort&) {
        return {};
    }
}

std::optional<std::pair<SwfValue, std::string>> SwfActionMachine::FieldBinding(
    const std::string& path, const std::shared_ptr<SwfScriptClip>& clip, SwfFieldHolders holders) {
    // The last separator parts the holder from the variable: ':', else a '.' of Flash 5's
    // dot syntax, else '/'.
    std::size_t cut = path.rfind(':');
    bool dotted = false;
    if (cut == std::string::npos && Version() >= 5) {
        cut = path.rfind('.');
        if (cut == 0) cut = std::string::npos;
        dotted = cut != std::string::npos;
    }
    if (cut == std::string::npos) cut = path.rfind('/');
    if (cut == std::string::npos) {
        if (!clip) return std::nullopt;
        return std::make_pair(SwfValue::Clip(clip), path);
    }
    std::string holder = path.substr(0, cut);
    if (holder.empty() && path[cut] == '/') holder = "/";
    std::string name = path.substr(cut + 1);
    if (auto target = ResolveTarget(holder, clip)) return std::make_pair(SwfValue::Clip(target), std::move(name));
    // A dotted path that names no clip may name a plain object, whose member the field
    // then shows.
    if (!dotted || !clip || holders == SwfFieldHolders::Clips) return std::nullopt;
    SwfValue object = Evaluate(holder, clip);
    if (object.type != SwfValue::Type::Object) return std::nullopt;
    return std::make_pair(std::move(object), std::move(name));
}

std::optional<SwfActionMachine::FieldFound> SwfActionMachine::FieldVariable(
    const std::string& path, const std::shared_ptr<SwfScriptClip>& clip, SwfFieldHolders holders) {
    try {
        auto binding = FieldBinding(path, clip, holders);
        if (!binding) return std::nullopt;
        auto& [holder, name] = *binding;
        SwfValue value = GetMember(holder, name);
        // A name set to undefined is there; one never set (or deleted) is not.
        if (value.IsUndefined()) {
            const auto holder_clip = holder.AsClip();
            SwfScriptObject* variables = holder_clip ? holder_clip->Variables()
                                         : holder.type == SwfValue::Type::Object ? holder.object
                                                                                 : nullptr;
            if (!variables || !variables->Lookup(name)) return FieldFound{std::move(holder), std::nullopt};
        }
        return FieldFound{std::move(holder), std::move(value)};
    } catch (const Abort&) {
        return std::nullopt;
    }
}

void SwfActionMachine::SetFieldVariable(const std::string& path, SwfValue value, const std::shared_ptr<SwfScriptClip>& clip) {
    try {
        if (const auto binding = FieldBinding(path, clip, SwfFieldHolders::ClipsAndObjects)) {
            SetMember(binding->first, binding->second, std::move(value));
        }
    } catch (const Abort&) {
    }
}

// ---- members ----

// A property's getter, setter or watcher counted as running for as long as it runs, by
// the object that holds the property and its name; `entered` is false when one already
// runs.
struct SwfActionMachine::BusyGuard {
    BusyGuard(std::set<BusyName>& busy, BusyName name) : m_busy(busy), m_name(std::move(name)) {
        entered = m_busy.insert(m_name).second;
    }
    ~BusyGuard() {
        if (entered) m_busy.erase(m_name);
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    bool entered = false;

private:
    std::set<BusyName>& m_busy;
    BusyName m_name;
};

std::optional<int> SwfActionMachine::PropertyOf(const std::string& name) const {
    if (name.empty() || name[0] != '_') return std::nullopt;
    for (int i = 0; i < kSwfPropertyCount; ++i) {
        if (m_convert.SameName(name, kPropertyNames[i])) return i;
    }
    return std::nullopt;
}

SwfValue SwfActionMachine::ClipMember(const std::shared_ptr<SwfScriptClip>& clip, const std::string& name) {
    if (auto own = clip->OwnMember(name)) return *own;
    if (const auto property = PropertyOf(name)) return clip->Property(*property);
    if (m_convert.SameName(name, "_parent")) return SwfValue::Clip(clip->Parent());
    if (m_convert.SameName(name, "_root")) return SwfValue::Clip(LevelRootOf(clip));
    const SwfValue self = SwfValue::Clip(clip);
    if (auto v = Fetch(clip->Variables(), name, self)) return *v;
    if (auto child = clip->Child(name)) return SwfValue::Clip(child);
    // A clip's methods, and what the movie added to MovieClip.prototype.
    return Fetch(m_clip_proto, name, self).value_or(SwfValue{});
}

SwfValue SwfActionMachine::GetMember(const SwfValue& object, const std::string& name) {
    switch (object.type) {
    case SwfValue::Type::Clip:
        if (auto clip = object.AsClip()) return ClipMember(clip, name);
        return {};
    case SwfValue::Type::String:
        if (name == "length") {
            Charge(object.string.size() / kSwfTextBytesPerUnit);
            return SwfValue::Number(static_cast<double>(detail::CountCodePoints(object.string)));
        }
        if (const SwfValue* v = m_string_proto->Lookup(name)) return *v;
        return {};
    case SwfValue::Type::Number:
    case SwfValue::Type::Boolean: {
        // A number's and a truth's methods, from their constructors' prototypes.
        SwfScriptObject* proto = object.type == SwfValue::Type::Number ? m_number_proto : m_boolean_proto;
        if (const SwfValue* v = proto ? proto->Lookup(name) : nullptr) return *v;
        return {};
    }
    case SwfValue::Type::Object: {
        SwfScriptObject* o = object.object;
        if (name == "__proto__") return SwfValue::Object(o->proto);
        if (o->IsArray() && name == "length") return SwfValue::Number(static_cast<double>(o->Length()));
        return Fetch(o, name, object).value_or(SwfValue{});
    }
    default: return {};
    }
}

void SwfActionMachine::SetMember(const SwfValue& object, const std::string& name, SwfValue value) {
    if (auto clip = object.AsClip()) {
        if (m_watchers && clip->Kind() == SwfScriptKind::TextField && m_convert.SameName(name, "text")) {
            // Of Flash's own members a watcher hears a text field's text alone, as Flash 6
            // lets it; the holder of the watch is the field's variables.
            SwfScriptObject* variables = clip->Variables();
            const BusyGuard running(m_busy_properties, {variables, m_convert.Key(name)});
            if (running.entered) value = Watched(variables, name, std::move(value), object);
        }
        if (clip->SetOwnMember(name, value)) return;
        if (const auto property = PropertyOf(name)) {
            clip->SetProperty(*property, PropertyValue(*property, value));
            return;
        }
        Store(clip->Variables(), name, std::move(value), object);
        return;
    }
    if (object.type != SwfValue::Type::Object) return;
    SwfScriptObject* o = object.object;
    if (name == "__proto__") {
        // No cycles in a prototype chain.
        SwfScriptObject* p = value.type == SwfValue::Type::Object ? value.object : nullptr;
        for (auto* q = p; q; q = q->proto) {
            if (q == o) return;
        }
        o->proto = p;
        return;
    }
    if (o->IsArray() && name == "length") {
        if (const auto n = detail::SwfInteger(m_convert.ToNumber(value), detail::SwfIntegerUse::Length)) {
            Charge(o->Size());
            o->SetLength(static_cast<std::size_t>(*n));
        }
        return;
    }
    Store(o, name, std::move(value), object);
}

// ---- names and paths ----

std::optional<std::shared_ptr<SwfScriptClip>> SwfActionMachine::Level(const std::string& name) {
    // "_levelN": level 0 is the movie itself; another is the movie loaded there, if any.
    if (!StartsWith(name, "_level") || name.size() == 6) return std::nullopt;
    for (std::size_t i = 6; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
    }
    const std::size_t first = name.find_first_not_of('0', 6);
    if (first == std::string::npos) return m_host.Root();
    constexpr std::size_t kMaxLevelDigits = 4;
    SwfObjectHost* objects = m_host.Objects();
    if (!objects || name.size() - first > kMaxLevelDigits) return nullptr;
    return objects->Level(std::stoi(name.substr(first)));
}

std::shared_ptr<SwfScriptClip> SwfActionMachine::PathStep(const std::shared_ptr<SwfScriptClip>& clip,
                                                          const std::string& segment, Context* ctx) {
    // The absolute steps lead somewhere from anywhere, even from a target that is gone.
    if (m_convert.SameName(segment, "_root")) return LevelRootOf(clip);
    if (auto level = Level(segment)) return *level;
    if (!clip) return nullptr;
    if (segment.empty() || segment == ".") return clip;
    if (segment == ".." || m_convert.SameName(segment, "_parent")) return clip->Parent();
    if (m_convert.SameName(segment, "this")) return ctx ? ctx->self.AsClip() : clip;
    if (auto child = clip->Child(segment)) return child;
    if (const SwfValue* v = clip->Variables()->Lookup(segment)) return v->AsClip();
    return nullptr;
}

std::shared_ptr<SwfScriptClip> SwfActionMachine::ResolveTarget(const std::string& path,
                                                               const std::shared_ptr<SwfScriptClip>& from) {
    if (path.empty()) return from;
    std::shared_ptr<SwfScriptClip> clip = from;
    std::string rest = path;
    const bool slash = path.find('/') != std::string::npos || path == "." || StartsWith(path, "..");
    if (slash && rest[0] == '/') {
        clip = LevelRootOf(from);
        rest.erase(0, 1);
    }
    const char separator = slash ? '/' : '.';
    std::size_t at = 0;
    while (at <= rest.size()) {
        const std::size_t next = std::min(rest.find(separator, at), rest.size());
        clip = PathStep(clip, rest.substr(at, next - at), nullptr);
        if (!clip) return nullptr;
        at = next + 1;
    }
    return clip;
}

SwfActionMachine::FrameRef SwfActionMachine::ResolveFrame(const std::string& text, std::shared_ptr<SwfScriptClip> from,
                                                          int bias) {
    std::string frame = text;
    if (const auto colon = frame.rfind(':'); colon != std::string::npos) {
        from = ResolveTarget(frame.substr(0, colon), from);
        frame = frame.substr(colon + 1);
    }
    if (!from) return {};
    const double n = SwfConvert::ParseNumber(frame);
    if (!std::isnan(n)) return {from, detail::SwfInt(n - 1 + bias, detail::SwfIntegerUse::Frame)};
    return {from, from->FrameOfLabel(frame)};
}

std::optional<SwfValue> SwfActionMachine::Special(Context& ctx, const std::string& name) {
    if (name.empty() || (name[0] != '_' && name[0] != 't' && name[0] != 'T')) return std::nullopt;
    if (m_convert.SameName(name, "this")) return ctx.self;
    if (m_convert.SameName(name, "_root")) return SwfValue::Clip(LevelRootOf(Target(ctx) ? Target(ctx) : ctx.original));
    if (auto level = Level(name)) return SwfValue::Clip(*level);
    // _global came with Flash 6; a Flash 5 movie reads it as a plain name.
    if (Version() >= 6 && m_convert.SameName(name, "_global")) return SwfValue::Object(m_global);
    if (m_convert.SameName(name, "_parent")) {
        auto t = Target(ctx);
        return t ? SwfValue::Clip(t->Parent()) : SwfValue{};
    }
    return std::nullopt;
}

SwfScriptObject* SwfActionMachine::HomeVariables(Context& ctx) {
    if (ctx.captured) {
        for (auto it = ctx.captured->rbegin(); it != ctx.captured->rend(); ++it) {
            if (auto c = it->clip.lock()) return c->Variables();
        }
    }
    auto t = Target(ctx) ? Target(ctx) : ctx.original;
    return t ? t->Variables() : m_global;
}

SwfScriptObject* SwfActionMachine::ScopeHolding(Context& ctx, const std::string& name, SwfValue* self) {
    // A scope's object, or the variables of its clip (which is then `self`).
    auto holds = [&](const SwfScope& scope) -> SwfScriptObject* {
        if (scope.object) {
            if (!scope.object->Own(name)) return nullptr;
            if (self) *self = SwfValue::Object(scope.object);
            return scope.object;
        }
        auto c = scope.clip.lock();
        if (!c || !c->Variables()->Own(name)) return nullptr;
        if (self) *self = SwfValue::Clip(c);
        return c->Variables();
    };
    for (auto it = ctx.withs.rbegin(); it != ctx.withs.rend(); ++it) {
        if (SwfScriptObject* o = holds(it->second)) return o;
    }
    if (ctx.locals) {
        if (SwfScriptObject* o = holds(SwfScope{ctx.locals, {}})) return o;
    }
    if (ctx.captured) {
        for (auto it = ctx.captured->rbegin(); it != ctx.captured->rend(); ++it) {
            if (SwfScriptObject* o = holds(*it)) return o;
        }
    } else if (auto t = Target(ctx)) {
        return holds(SwfScope{nullptr, t});
    }
    return nullptr;
}

std::optional<SwfValue> SwfActionMachine::Fetch(SwfScriptObject* holder, const std::string& name, const SwfValue& self) {
    SwfScriptObject* owner = nullptr;
    const SwfScriptObject::Slot* slot = holder->LookupSlot(name, &owner);
    if (!slot) return std::nullopt;
    if (!slot->getter) return slot->value;
    // Within its own getter, setter or watcher the property is its plain value, as in
    // Flash: a getter that reads it is called once, not again and again.
    const BusyGuard running(m_busy_properties, {owner, m_convert.Key(name)});
    if (!running.entered) return slot->value;
    return Call(SwfValue::Object(slot->getter), self, {}, nullptr);
}

void SwfActionMachine::Store(SwfScriptObject* holder, const std::string& name, SwfValue value, const SwfValue& self) {
    SwfScriptObject* owner = nullptr;
    const SwfScriptObject::Slot* slot = m_accessors ? holder->LookupSlot(name, &owner) : nullptr;
    const bool accessor = slot && slot->getter;
    if (!accessor && !holder->WatchOf(name)) {
        holder->Set(name, std::move(value));
        return;
    }
    // What keeps the property's plain value: the object that holds an addProperty
    // property (a prototype, maybe), else the holder.
    SwfScriptObject* keeper = accessor ? owner : holder;
    // The keeper's addProperty property of the name, while it still has one: a watcher or
    // a setter may take it away.
    auto still_accessor = [&]() -> const SwfScriptObject::Slot* {
        SwfScriptObject* at = nullptr;
        const SwfScriptObject::Slot* now = keeper->LookupSlot(name, &at);
        return now && at == keeper && now->getter ? now : nullptr;
    };
    const BusyGuard running(m_busy_properties, {keeper, m_convert.Key(name)});
    if (running.entered) {
        // The watcher first; its answer goes to the setter, and what the setter sets of the
        // property within itself gives way to that answer.
        value = Watched(holder, name, std::move(value), self);
        if (accessor) {
            const SwfScriptObject::Slot* now = still_accessor();
            if (!now) {
                holder->Set(name, std::move(value));
                return;
            }
            if (!now->setter) return;  // read only: it keeps its value
            Call(SwfValue::Object(now->setter), self, {value}, nullptr);
            if (!still_accessor()) return;
        }
    }
    if (accessor) keeper->SetStored(name, std::move(value));
    else holder->Set(name, std::move(value));
}

SwfValue SwfActionMachine::Watched(SwfScriptObject* holder, const std::string& name, SwfValue value, const SwfValue& self) {
    const SwfScriptObject::Watch* watch = holder->WatchOf(name);
    if (!watch) return value;
    // Copied first: the watcher may unwatch the name, or watch it anew.
    const SwfValue callback = watch->callback, data = watch->data;
    const SwfValue* old = holder->Own(name);
    std::vector<SwfValue> args{SwfValue::String(name), old ? *old : SwfValue{}, std::move(value), data};
    return Call(callback, self, std::move(args), nullptr);
}

std::optional<SwfValue> SwfActionMachine::WithMember(Context& ctx, const std::string& name, SwfValue* holder) {
    for (auto it = ctx.withs.rbegin(); it != ctx.withs.rend(); ++it) {
        const SwfScope& scope = it->second;
        if (scope.object) {
            if (auto v = Fetch(scope.object, name, SwfValue::Object(scope.object))) {
                if (holder) *holder = SwfValue::Object(scope.object);
                return v;
            }
        } else if (auto clip = scope.clip.lock()) {
            // A clip has a name when it is a property, a variable, a child or a method.
            SwfValue v = ClipMember(clip, name);
            if (!v.IsUndefined() || clip->Variables()->Own(name)) {
                if (holder) *holder = SwfValue::Clip(clip);
                return v;
            }
        }
    }
    return std::nullopt;
}

SwfValue SwfActionMachine::LookupName(Context& ctx, const std::string& name) {
    if (auto special = Special(ctx, name)) return *special;
    if (auto v = WithMember(ctx, name, nullptr)) return *v;
    SwfValue self;
    if (SwfScriptObject* o = ScopeHolding(ctx, name, &self)) return Fetch(o, name, self).value_or(SwfValue{});
    // A clip's properties, inherited variables and children by name; then the globals.
    auto t = Target(ctx);
    if (ctx.captured) {
        for (auto it = ctx.captured->rbegin(); it != ctx.captured->rend(); ++it) {
            if (auto c = it->clip.lock()) {
                t = c;
                break;
            }
        }
    }
    // After a tellTarget that named no clip, a name reads on the level's root, the names
    // of properties too (only GetProperty of the target finds none).
    if (t) {
        const SwfValue v = ClipMember(t, name);
        if (!v.IsUndefined()) return v;
    }
    if (auto v = Fetch(m_global, name, SwfValue::Object(m_global))) return *v;
    ReportMissing(name);
    return {};
}

SwfValue SwfActionMachine::GetVariable(Context& ctx, const std::string& name) {
    // "path:name", a slash path to a clip, "a.b.c", or a plain name.
    if (const auto colon = name.rfind(':'); colon != std::string::npos) {
        auto clip = ResolveTarget(name.substr(0, colon), Target(ctx));
        return clip ? ClipMember(clip, name.substr(colon + 1)) : SwfValue{};
    }
    if (name.find('/') != std::string::npos) return SwfValue::Clip(ResolveTarget(name, Target(ctx)));
    if (Version() >= 5 && name.find('.') != std::string::npos && name.front() != '.') {
        std::size_t at = name.find('.');
        SwfValue v = LookupName(ctx, name.substr(0, at));
        while (at < name.size()) {
            const std::size_t next = std::min(name.find('.', at + 1), name.size());
            const std::string part = name.substr(at + 1, next - at - 1);
            if (auto c = v.AsClip(); c && (part == ".." || m_convert.SameName(part, "_parent"))) v = SwfValue::Clip(c->Parent());
            else v = GetMember(v, part);
            at = next;
        }
        return v;
    }
    return LookupName(ctx, name);
}

void SwfActionMachine::SetVariable(Context& ctx, const std::string& name, SwfValue value) {
    if (const auto colon = name.rfind(':'); colon != std::string::npos) {
        auto clip = ResolveTarget(name.substr(0, colon), Target(ctx));
        if (clip) SetMember(SwfValue::Clip(clip), name.substr(colon + 1), std::move(value));
        return;
    }
    if (Version() >= 5 && name.find('.') != std::string::npos && name.front() != '.') {
        const std::size_t last = name.rfind('.');
        const SwfValue holder = GetVariable(ctx, name.substr(0, last));
        SetMember(holder, name.substr(last + 1), std::move(value));
        return;
    }
    SwfValue holder;
    if (WithMember(ctx, name, &holder)) {
        // The innermost `with` that has the name: `with (ball) { _x = 5; }` moves the ball.
        SetMember(holder, name, std::move(value));
        return;
    }
    SwfValue self;
    if (SwfScriptObject* o = ScopeHolding(ctx, name, &self)) {
        Store(o, name, std::move(value), self);
        return;
    }
    auto t = Target(ctx);
    if (!ctx.captured) {
        // Outside a function a name belongs to the current timeline; after a tellTarget
        // that named no clip, a variable goes to the level's root and a property nowhere.
        if (t && !(ctx.lost_target && PropertyOf(name))) SetMember(SwfValue::Clip(t), name, std::move(value));
        return;
    }
    if (SwfScriptObject* home = HomeVariables(ctx)) Store(home, name, std::move(value), SwfValue::Object(home));
}

// ---- operators ----

SwfValue SwfActionMachine::Primitive(const SwfValue& v, Hint hint) {
    // As a number, an object is what its valueOf gives (an object still, when it gives
    // one; undefined without a valueOf). As a text it is what its toString gives, and its
    // type, as Flash writes it, when that is no text.
    if (v.type != SwfValue::Type::Object) return v;
    const SwfValue fn = GetMember(v, hint == Hint::Number ? "valueOf" : "toString");
    SwfValue r;
    if (fn.type == SwfValue::Type::Object && fn.object->IsFunction()) {
        std::vector<SwfValue> none;
        r = Invoke(fn, v, none, nullptr);
    }
    if (hint == Hint::Number || r.type == SwfValue::Type::String) return r;
    return SwfValue::String(v.object->IsFunction() ? "[type Function]" : "[type Object]");
}

double SwfActionMachine::ToNumber(const SwfValue& v) { return m_convert.ToNumber(Primitive(v)); }

std::string SwfActionMachine::ToString(const SwfValue& v) { return m_convert.ToString(Primitive(v, Hint::Text)); }

SwfValue SwfActionMachine::PropertyValue(int index, const SwfValue& v) {
    constexpr int kName = 13, kLastNumbered = 10;
    if (Version() < 5) {
        // Flash 4 takes a text for a position, a scale, the alpha, the visibility, a size
        // or the turn only when all of it is a number ("10x" is none, nor its error text
        // of a division by 0): any other leaves the property as it was.
        constexpr int kWholeTextVersion = 5;
        if (v.type == SwfValue::Type::String && index <= kLastNumbered) {
            return SwfValue::Number(SwfConvert::TextToNumber(v.string, kWholeTextVersion));
        }
        return v;
    }
    // An object gives its valueOf, the visibility's too; the name its text.
    if (v.type != SwfValue::Type::Object) return v;
    if (index == kName) return SwfValue::String(ToString(v));
    return SwfValue::Number(ToNumber(v));
}

SwfValue SwfActionMachine::AddOperand(const SwfValue& v) {
    if (v.type != SwfValue::Type::Object) return v;
    // A Date adds as its text from Flash 6 on.
    const bool date = v.object->internal_kind == detail::kSwfDate && Version() >= 6;
    SwfValue p = Primitive(v, date ? Hint::Text : Hint::Number);
    return p.type == SwfValue::Type::Object ? v : p;
}

SwfValue SwfActionMachine::Add2(const SwfValue& x, const SwfValue& y) {
    // Each operand as its primitive, the right one first, as Flash takes them: a clip,
    // and an object whose valueOf gives an object, stay as they are. A text on either
    // side joins the two as texts (an object by its toString); else they add as numbers,
    // where a clip or an object is no number (and the object's valueOf is asked again).
    const SwfValue b = AddOperand(y);
    const SwfValue a = AddOperand(x);
    if (a.type == SwfValue::Type::String || b.type == SwfValue::Type::String) {
        const std::string left = ToString(a);
        return SwfValue::String(Joined(left, ToString(b)));
    }
    const double left = ToNumber(a);
    return SwfValue::Number(left + ToNumber(b));
}

SwfValue SwfActionMachine::Less2(const SwfValue& x, const SwfValue& y) {
    // Each side as its valueOf gives it; in Flash 5 an object that stays one (a plain
    // object's valueOf gives itself) is then taken as its text, so `{} < "0"` compares
    // two texts and `{} < {}` is false.
    auto primitive = [&](const SwfValue& v) {
        SwfValue p = Primitive(v);
        if (Version() < 6 && p.type == SwfValue::Type::Object) p = Primitive(p, Hint::Text);
        return p;
    };
    const SwfValue a = primitive(x);
    const SwfValue b = primitive(y);
    if (a.type == SwfValue::Type::String && b.type == SwfValue::Type::String) return SwfValue::Bool(a.string < b.string);
    const double na = m_convert.ToNumber(a), nb = m_convert.ToNumber(b);
    if (std::isnan(na) || std::isnan(nb)) return {};
    return SwfValue::Bool(na < nb);
}

bool SwfActionMachine::OneDefinition(const SwfValue& a, const SwfValue& b) {
    if (a.type != SwfValue::Type::Object || b.type != SwfValue::Type::Object) return false;
    const SwfScriptObject* x = a.object;
    const SwfScriptObject* y = b.object;
    return x->IsFunction() && y->IsFunction() && !x->native && !y->native && x->code.bytes &&
           x->code.bytes == y->code.bytes && x->begin == y->begin;
}

bool SwfActionMachine::StrictEquals(const SwfValue& a, const SwfValue& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
    case SwfValue::Type::Undefined:
    case SwfValue::Type::Null: return true;
    case SwfValue::Type::Boolean: return a.boolean == b.boolean;
    case SwfValue::Type::Number: return a.number == b.number;
    case SwfValue::Type::String: return a.string == b.string;
    case SwfValue::Type::Object: return a.object == b.object;
    case SwfValue::Type::Clip: return a.AsClip() == b.AsClip();
    }
    return false;
}

bool SwfActionMachine::Equals2(const SwfValue& a, const SwfValue& b) {
    using T = SwfValue::Type;
    auto is_object = [](const SwfValue& v) { return v.type == T::Object || v.type == T::Clip; };
    // Two objects (clips too) are equal when they are one, whatever their valueOf gives;
    // Flash 5 still asks an object compared with itself its valueOf, on each side. Its
    // functions close over nothing, and two that one definition made are equal.
    if (is_object(a) && is_object(b) && (Version() >= 6 || !StrictEquals(a, b))) {
        return StrictEquals(a, b) || (!Closes() && OneDefinition(a, b));
    }
    SwfValue x, y;
    if (Version() >= 6) {
        // Otherwise each side is taken by its valueOf, the left first, and one that stays
        // an object (a clip always does) equals nothing.
        x = Primitive(a);
        if (is_object(x)) return false;
        y = Primitive(b);
        if (is_object(y)) return false;
    } else {
        // Flash 5 takes both by valueOf, the right first.
        y = Primitive(b);
        x = Primitive(a);
        if (is_object(x) && is_object(y)) return StrictEquals(x, y);
    }
    const bool x_none = x.type == T::Undefined || x.type == T::Null;
    const bool y_none = y.type == T::Undefined || y.type == T::Null;
    if (x_none || y_none) return x_none && y_none;
    if (x.type == T::String && y.type == T::String) return x.string == y.string;
    // In Flash 5 a side that stayed an object is asked its valueOf once more to compare
    // with a number or a text, and is none when it stays one.
    const double right = ToNumber(y);
    return ToNumber(x) == right;
}

std::string SwfActionMachine::TypeOf(const SwfValue& v) const {
    switch (v.type) {
    case SwfValue::Type::Undefined: return "undefined";
    case SwfValue::Type::Null: return "null";
    case SwfValue::Type::Boolean: return "boolean";
    case SwfValue::Type::Number: return "number";
    case SwfValue::Type::String: return "string";
    case SwfValue::Type::Object: return v.object->IsFunction() ? "function" : "object";
    case SwfValue::Type::Clip:
        if (auto clip = v.AsClip()) return clip->Kind() == SwfScriptKind::Clip ? "movieclip" : "object";
        return "undefined";
    }
    return "undefined";
}

}  // namespace vek::player
