// Flash 5's Sound object: a sound the movie exports, attached by its name, started some
// seconds in and some times over, stopped; and the volume, pan and transform of the clip
// it was made for (`new Sound(clip)`), or of the whole movie (`new Sound()`), which every
// sound of that clip (and of the clips inside it) is heard through. When an attached
// sound ends, the player calls the object's onSoundComplete (Flash 6).
#include <algorithm>
#include <cmath>

#include "platform/player/flash/detail/SwfObjectKit.h"

namespace vek::player::detail {

namespace {

constexpr double kMaxVolume = 1000;  // percent; Flash amplifies past 100 too
constexpr int kMaxLoops = 1000;

struct TransformMember {
    const char* name;
    double SwfSoundMix::*value;
};
constexpr TransformMember kTransform[] = {
    {"ll", &SwfSoundMix::ll}, {"lr", &SwfSoundMix::lr}, {"rr", &SwfSoundMix::rr}, {"rl", &SwfSoundMix::rl}};

}  // namespace

void InstallSoundObject(SwfObjectKit& kit) {
    SwfActionMachine& m = kit.m;
    SwfScriptObject* proto = m.NewObject();
    kit.Constructor("Sound", proto, [kit, proto](SwfCall& c) {
        auto clip = kit.ClipOf(c.Arg(0));
        SwfScriptObject* sound = kit.Made(proto, clip ? kSwfClipSound : kSwfSound);
        sound->home = clip;
        return SwfValue::Object(sound);
    });
    // The Sound's owner: its clip, or null for the whole movie; a Sound whose clip is
    // gone acts on nothing.
    struct Target {
        SwfScriptObject* self = nullptr;
        std::shared_ptr<SwfScriptClip> clip;
        SwfObjectHost* host = nullptr;
        explicit operator bool() const { return self && host; }
    };
    auto target = [kit](const SwfCall& c) {
        Target t;
        t.self = SwfObjectKit::Self(c, kSwfSound);
        if (!t.self) t.self = SwfObjectKit::Self(c, kSwfClipSound);
        if (!t.self) return t;
        t.clip = t.self->home.lock();
        if (!t.clip && t.self->internal_kind == kSwfClipSound) t.self = nullptr;  // its clip is gone
        t.host = kit.Host();
        return t;
    };
    kit.Method(proto, "attachSound", [kit, target](SwfCall& c) {
        if (Target t = target(c)) {
            const auto clip = t.clip ? t.clip : kit.m.Host().Root();
            t.self->internal = t.host->ExportedSound(clip.get(), kit.Str(c, 0)).value_or(0);
        }
        return SwfValue{};
    });
    kit.Method(proto, "start", [kit, target](SwfCall& c) {
        Target t = target(c);
        if (!t || t.self->internal <= 0) return SwfValue{};
        double offset = kit.Num(c, 0), loops = kit.Num(c, 1);
        offset = std::isfinite(offset) && offset > 0 ? offset : 0;
        loops = std::isfinite(loops) && loops >= 1 ? std::min<double>(loops, kMaxLoops) : 1;
        t.host->StartSound(t.self, t.clip.get(), static_cast<int>(t.self->internal), offset, static_cast<int>(loops));
        return SwfValue{};
    });
    kit.Method(proto, "stop", [kit, target](SwfCall& c) {
        Target t = target(c);
        if (!t) return SwfValue{};
        int id = 0;
        if (!c.Arg(0).IsUndefined()) {
            const auto clip = t.clip ? t.clip : kit.m.Host().Root();
            const auto named = t.host->ExportedSound(clip.get(), kit.Str(c, 0));
            if (!named) return SwfValue{};
            id = *named;
        }
        t.host->StopSound(t.clip.get(), id);
        return SwfValue{};
    });
    kit.Method(proto, "setVolume", [kit, target](SwfCall& c) {
        const double v = kit.Num(c, 0);
        if (Target t = target(c); t && std::isfinite(v)) t.host->MixOf(t.clip.get()).volume = std::clamp(v, 0.0, kMaxVolume);
        return SwfValue{};
    });
    kit.Method(proto, "getVolume", [target](SwfCall& c) {
        Target t = target(c);
        return t ? SwfValue::Number(t.host->MixOf(t.clip.get()).volume) : SwfValue{};
    });
    kit.Method(proto, "setPan", [kit, target](SwfCall& c) {
        const double v = kit.Num(c, 0);
        if (Target t = target(c); t && std::isfinite(v)) t.host->MixOf(t.clip.get()).pan = std::clamp(v, -100.0, 100.0);
        return SwfValue{};
    });
    kit.Method(proto, "getPan", [target](SwfCall& c) {
        Target t = target(c);
        return t ? SwfValue::Number(t.host->MixOf(t.clip.get()).pan) : SwfValue{};
    });
    kit.Method(proto, "setTransform", [kit, target](SwfCall& c) {
        Target t = target(c);
        const SwfValue v = c.Arg(0);
        if (!t || v.type != SwfValue::Type::Object) return SwfValue{};
        SwfSoundMix& mix = t.host->MixOf(t.clip.get());
        for (const auto& member : kTransform) {
            if (const SwfValue* given = v.object->Lookup(member.name)) {
                const double n = kit.Cv().ToNumber(*given);
                if (std::isfinite(n)) mix.*member.value = std::clamp(n, -kMaxVolume, kMaxVolume);
            }
        }
        return SwfValue{};
    });
    kit.Method(proto, "getTransform", [kit, target](SwfCall& c) {
        Target t = target(c);
        if (!t) return SwfValue{};
        const SwfSoundMix& mix = t.host->MixOf(t.clip.get());
        SwfScriptObject* out = kit.m.NewObject();
        for (const auto& member : kTransform) out->Set(member.name, SwfValue::Number(mix.*member.value));
        return SwfValue::Object(out);
    });
}

}  // namespace vek::player::detail
