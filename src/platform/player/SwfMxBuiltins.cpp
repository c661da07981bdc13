// Flash 6's classes and clip methods for buttons, text fields, masks and drawing.
#include "platform/player/SwfMxBuiltins.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/player/SwfActions.h"
#include "platform/player/SwfClip.h"
#include "platform/player/SwfTextField.h"
#include "platform/player/detail/SwfInteger.h"

namespace vek::player {

namespace {

constexpr double kTwips = 20;
constexpr double kGradientSquare = 32768;  // twips across a gradient's own square
constexpr double kMaxLine = 255;           // pixels
constexpr std::size_t kMaxStops = SwfDrawing::kMaxStops;
constexpr double kFieldHeight = 240;       // a new field's text: 12 points

// The natives copy this (a reference to the machine) into themselves: it outlives
// Install's caller.
class MxNatives {
public:
    explicit MxNatives(SwfActionMachine& m) : m(m) {}

    void Install() {
        Class("Button");
        Class("TextField");
        SwfScriptObject* clip = Prototype("MovieClip");
        if (!clip) return;
        Method(clip, "createTextField", [self = *this](SwfClip& c, SwfCall& call) { self.CreateTextField(c, call); });
        Method(clip, "setMask", [self = *this](SwfClip& c, SwfCall& call) { self.SetMask(c, call.Arg(0)); });
        Method(clip, "clear", [](SwfClip& c, SwfCall&) { c.drawing.reset(); });
        Method(clip, "lineStyle", [self = *this](SwfClip& c, SwfCall& call) {
            const double width = self.Num(call, 0);
            std::optional<double> twips;
            if (!call.Arg(0).IsUndefined() && !std::isnan(width)) twips = std::clamp(width, 0.0, kMaxLine) * kTwips;
            self.Pen(c).LineStyle(twips, self.Colour(call, 1, 2));
        });
        Method(clip, "beginFill", [self = *this](SwfClip& c, SwfCall& call) {
            std::optional<SwfFill> fill;
            if (!call.Arg(0).IsUndefined()) {
                fill = SwfFill{};
                fill->argb = self.Colour(call, 0, 1);
            }
            self.Pen(c).BeginFill(fill);
        });
        Method(clip, "beginGradientFill", [self = *this](SwfClip& c, SwfCall& call) { self.Pen(c).BeginFill(self.Gradient(call)); });
        Method(clip, "endFill", [self = *this](SwfClip& c, SwfCall&) { self.Pen(c).EndFill(); });
        Method(clip, "moveTo", [self = *this](SwfClip& c, SwfCall& call) {
            if (self.Finite(call, 2)) self.Pen(c).MoveTo(self.Num(call, 0) * kTwips, self.Num(call, 1) * kTwips);
        });
        Method(clip, "lineTo", [self = *this](SwfClip& c, SwfCall& call) {
            if (self.Finite(call, 2)) self.Pen(c).LineTo(self.Num(call, 0) * kTwips, self.Num(call, 1) * kTwips);
        });
        Method(clip, "curveTo", [self = *this](SwfClip& c, SwfCall& call) {
            if (self.Finite(call, 4)) {
                self.Pen(c).CurveTo(self.Num(call, 0) * kTwips, self.Num(call, 1) * kTwips, self.Num(call, 2) * kTwips, self.Num(call, 3) * kTwips);
            }
        });
    }

private:
    double Num(const SwfCall& c, std::size_t i) const { return m.Convert().ToNumber(c.Arg(i)); }
    // Whether the arguments [from, to) are finite numbers.
    bool Finite(const SwfCall& c, std::size_t to, std::size_t from = 0) const {
        for (std::size_t i = from; i < to; ++i) {
            if (!std::isfinite(Num(c, i))) return false;
        }
        return true;
    }
    // An RGB argument and a percentage of opacity (100 when left out).
    std::uint32_t Colour(const SwfCall& c, std::size_t rgb, std::size_t alpha) const {
        const double v = Num(c, rgb);
        const auto colour = std::isfinite(v) ? static_cast<std::uint32_t>(detail::SwfToInt32(v)) & 0xFFFFFFu : 0u;
        const double a = c.Arg(alpha).IsUndefined() ? 100 : Num(c, alpha);
        const auto opacity = static_cast<std::uint32_t>(std::isfinite(a) ? std::clamp(a, 0.0, 100.0) * 2.55 + 0.5 : 255);
        return (opacity << 24) | colour;
    }

    SwfScriptObject* Prototype(const char* name) {
        const SwfValue ctor = m.GetMember(SwfValue::Object(m.Global()), name);
        const SwfValue proto = m.GetMember(ctor, "prototype");
        return proto.type == SwfValue::Type::Object ? proto.object : nullptr;
    }
    void Class(const char* name) {
        SwfScriptObject* proto = m.NewObject();
        SwfScriptObject* ctor = m.NewNative([](SwfCall&) { return SwfValue{}; });
        ctor->Set("prototype", SwfValue::Object(proto));
        proto->Set("constructor", SwfValue::Object(ctor));
        m.Global()->Set(name, SwfValue::Object(ctor));
    }
    // A method that acts on the engine's own clips (a stand-in clip ignores it).
    void Method(SwfScriptObject* proto, const char* name, std::function<void(SwfClip&, SwfCall&)> fn) {
        proto->Set(name, SwfValue::Object(m.NewNative([fn = std::move(fn)](SwfCall& c) {
            if (auto target = c.self.AsClip()) {
                if (auto* clip = dynamic_cast<SwfClip*>(target.get())) fn(*clip, c);
            }
            return SwfValue{};
        })));
    }

    // The clip's drawing, counted on the movie's memory bound, with room under it for
    // what one call adds (or the script stops).
    SwfDrawing& Pen(SwfClip& clip) const {
        if (!clip.drawing) clip.drawing = std::make_shared<SwfDrawing>();
        if (!clip.drawing->Counted()) clip.drawing->CountOn(m.Heap().Held());
        m.Reserve(SwfDrawing::kMaxStepBytes);
        return *clip.drawing;
    }

    void CreateTextField(SwfClip& clip, SwfCall& c) const {
        if (!Finite(c, 6, 1)) return;
        const double depth = Num(c, 1);
        if (std::fabs(depth) > 1 << 20) return;
        SwfEditText field;
        field.xmax = std::max(0.0, Num(c, 4)) * kTwips;
        field.ymax = std::max(0.0, Num(c, 5)) * kTwips;
        field.height = kFieldHeight;
        auto object = std::make_shared<SwfTextField>(static_cast<SwfClipHost&>(ClipHost(clip)), field);
        object->character = -1;
        object->name = m.Convert().ToString(c.Arg(0));
        object->matrix.tx = Num(c, 2) * kTwips;
        object->matrix.ty = Num(c, 3) * kTwips;
        clip.PutScripted(object, static_cast<int>(depth));
    }

    void SetMask(SwfClip& clip, const SwfValue& target) const {
        if (auto old = clip.mask.lock()) old->masks_clip = false;
        clip.mask.reset();
        auto script = target.AsClip();
        if (!script) return;  // null: no mask
        std::shared_ptr<SwfObject> object = std::dynamic_pointer_cast<SwfClip>(script);
        if (!object) object = std::dynamic_pointer_cast<SwfScriptedObject>(script);
        if (!object || object.get() == static_cast<SwfObject*>(&clip)) return;
        object->masks_clip = true;
        clip.mask = object;
    }

    // beginGradientFill(type, colours, alphas, ratios, matrix): a box
    // {matrixType: "box", x, y, w, h, r} or the 3x3 {a, b, d, e, g, h} over a unit square.
    std::optional<SwfFill> Gradient(SwfCall& c) const {
        const std::string type = m.Convert().ToString(c.Arg(0));
        SwfFill fill;
        if (type == "linear") fill.kind = SwfFill::Kind::Linear;
        else if (type == "radial") fill.kind = SwfFill::Kind::Radial;
        else return std::nullopt;
        const SwfValue colours = c.Arg(1), alphas = c.Arg(2), ratios = c.Arg(3);
        auto array = [](const SwfValue& v) { return v.type == SwfValue::Type::Object && v.object->IsArray() ? v.object : nullptr; };
        SwfScriptObject *cs = array(colours), *as = array(alphas), *rs = array(ratios);
        if (!cs || !as || !rs) return std::nullopt;
        const std::size_t n = std::min({cs->Length(), as->Length(), rs->Length(), kMaxStops});
        const SwfConvert& cv = m.Convert();
        for (std::size_t i = 0; i < n; ++i) {
            const double rgb = cv.ToNumber(cs->At(i)), a = cv.ToNumber(as->At(i)), r = cv.ToNumber(rs->At(i));
            const auto colour = std::isfinite(rgb) ? static_cast<std::uint32_t>(detail::SwfToInt32(rgb)) & 0xFFFFFFu : 0u;
            const auto opacity = static_cast<std::uint32_t>(std::isfinite(a) ? std::clamp(a, 0.0, 100.0) * 2.55 + 0.5 : 255);
            fill.stops.push_back({std::isfinite(r) ? std::clamp(r, 0.0, 255.0) / 255 : 0, (opacity << 24) | colour});
        }
        const SwfValue mx = c.Arg(4);
        auto member = [&](const char* name) { return cv.ToNumber(m.GetMember(mx, name)); };
        const double unit = kTwips / kGradientSquare;
        if (cv.ToString(m.GetMember(mx, "matrixType")) == "box") {
            const double x = member("x"), y = member("y"), w = member("w"), h = member("h");
            const double r = std::isfinite(member("r")) ? member("r") : 0;
            fill.matrix = {w * unit * std::cos(r), w * unit * std::sin(r), -h * unit * std::sin(r), h * unit * std::cos(r),
                           (x + w / 2) * kTwips, (y + h / 2) * kTwips};
        } else {
            fill.matrix = {member("a") * unit, member("b") * unit, member("d") * unit, member("e") * unit,
                           member("g") * kTwips, member("h") * kTwips};
        }
        for (double v : {fill.matrix.a, fill.matrix.b, fill.matrix.c, fill.matrix.d, fill.matrix.tx, fill.matrix.ty}) {
            if (!std::isfinite(v)) return std::nullopt;
        }
        return fill;
    }

    static SwfClipHost& ClipHost(SwfClip& clip) { return clip.Host(); }

    SwfActionMachine& m;
};

}  // namespace

void SwfInstallMxObjects(SwfActionMachine& machine) {
    if (machine.Version() >= 6) MxNatives(machine).Install();
}

}  // namespace vek::player
