// Flash 5's Color object: a clip's colour transform as scripts set and read it. setRGB
// puts a solid colour in place (the multipliers to 0, the additions to the colour, alpha
// kept); setTransform takes the percentages (ra, ga, ba, aa) and offsets (rb, gb, bb,
// ab) it is given and keeps the others.
#include <algorithm>
#include <cmath>

#include "platform/player/flash/detail/SwfObjectKit.h"
#include "platform/player/flash/detail/SwfInteger.h"

namespace vek::player::detail {

namespace {

// The transform's members as scripts name them: the multiplier (percent) and the
// addition of each channel, red, green, blue, alpha.
constexpr const char* kMultipliers[4] = {"ra", "ga", "ba", "aa"};
constexpr const char* kAdditions[4] = {"rb", "gb", "bb", "ab"};
constexpr double kMaxAddition = 255;

int Channel(double v) { return *detail::SwfInt(std::round(v), detail::SwfIntegerUse::Channel); }

}  // namespace

void InstallColorObject(SwfObjectKit& kit) {
    SwfActionMachine& m = kit.m;
    SwfScriptObject* proto = m.NewObject();
    kit.Constructor("Color", proto, [kit, proto](SwfCall& c) {
        SwfScriptObject* color = kit.Made(proto, kSwfColor);
        color->home = kit.ClipOf(c.Arg(0));
        return SwfValue::Object(color);
    });
    // Runs `fn` on the Color's clip and its transform, when both are there.
    auto on_clip = [kit](const SwfCall& c, auto fn) {
        SwfScriptObject* self = SwfObjectKit::Self(c, kSwfColor);
        auto clip = self ? self->home.lock() : nullptr;
        SwfObjectHost* host = kit.Host();
        if (!clip || !host) return;
        if (auto cx = host->ColorOf(*clip)) fn(*host, *clip, *cx);
    };
    kit.Method(proto, "setRGB", [kit, on_clip](SwfCall& c) {
        const double n = kit.Num(c, 0);
        const auto rgb = std::isfinite(n) ? static_cast<std::uint32_t>(detail::SwfToInt32(n)) & 0xFFFFFF : 0u;
        on_clip(c, [&](SwfObjectHost& host, SwfScriptClip& clip, SwfCxform cx) {
            for (int i = 0; i < 3; ++i) {
                cx.mul[i] = 0;
                cx.add[i] = (rgb >> (16 - 8 * i)) & 0xFF;
            }
            host.SetColorOf(clip, cx);
        });
        return SwfValue{};
    });
    kit.Method(proto, "getRGB", [on_clip](SwfCall& c) {
        double rgb = 0;
        on_clip(c, [&](SwfObjectHost&, SwfScriptClip&, const SwfCxform& cx) {
            rgb = (Channel(cx.add[0]) << 16) | (Channel(cx.add[1]) << 8) | Channel(cx.add[2]);
        });
        return SwfValue::Number(rgb);
    });
    kit.Method(proto, "setTransform", [kit, on_clip](SwfCall& c) {
        const SwfValue t = c.Arg(0);
        if (t.type != SwfValue::Type::Object) return SwfValue{};
        on_clip(c, [&](SwfObjectHost& host, SwfScriptClip& clip, SwfCxform cx) {
            for (int i = 0; i < 4; ++i) {
                if (const SwfValue* v = t.object->Lookup(kMultipliers[i])) {
                    if (const double n = kit.Cv().ToNumber(*v); std::isfinite(n)) cx.mul[i] = detail::SwfMultiplier(n / 100);
                }
                if (const SwfValue* v = t.object->Lookup(kAdditions[i])) {
                    const double n = kit.Cv().ToNumber(*v);
                    if (std::isfinite(n)) cx.add[i] = std::clamp(n, -kMaxAddition, kMaxAddition);
                }
            }
            host.SetColorOf(clip, cx);
        });
        return SwfValue{};
    });
    kit.Method(proto, "getTransform", [kit, on_clip](SwfCall& c) {
        SwfScriptObject* out = kit.m.NewObject();
        on_clip(c, [&](SwfObjectHost&, SwfScriptClip&, const SwfCxform& cx) {
            for (int i = 0; i < 4; ++i) {
                out->Set(kMultipliers[i], SwfValue::Number(cx.mul[i] * 100));
                out->Set(kAdditions[i], SwfValue::Number(cx.add[i]));
            }
        });
        return SwfValue::Object(out);
    });
}

}  // namespace vek::player::detail
