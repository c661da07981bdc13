// Flash 6's classes and clip methods for buttons, text fields, masks and drawing.
#include "platform/player/flash/SwfMxBuiltins.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/SwfClip.h"
#include "platform/player/flash/SwfTextField.h"
#include "platform/player/flash/detail/SwfInteger.h"

namespace vek::player {

namespace {

// Twips to a pixel. Scripts speak in pixels and the player in twips, so values are multiplied by
// this on the way in and divided by it on the way out: 5 pixels are 100 twips.
constexpr double kTwips = 20;
constexpr double kGradientSquare = 32768;  // twips across a gradient's own square
constexpr double kMaxLine = 255;           // pixels
// Taken from SwfDrawing so that a gradient built here keeps to the drawing's own limit on stops.
constexpr std::size_t kMaxStops = SwfDrawing::kMaxStops;
constexpr double kFieldHeight = 240;       // a new field's text: 12 points

// The natives copy this (a reference to the machine) into themselves: it outlives
// Install's caller.
class MxNatives {
public:
    explicit MxNatives(SwfActionMachine& m) : m(m) {}

    // Puts the Button, TextFormat and TextField classes on the global object, then adds the clip
    // methods to the MovieClip prototype. That prototype has to exist already: without it the clip
    // methods are left out, while the classes stay in place.
    void Install() {
        Class("Button");
        TextFormatClass();  // before the field methods, which copy its prototype
        FieldMethods(Class("TextField"));
        RegisterClassMethod();
        SwfScriptObject* clip = Prototype("MovieClip");
        if (!clip) return;
        // Each lambda holds its own copy of this small object, a reference and a pointer, because
        // the MxNatives that runs Install is a temporary.
        Method(clip, "createTextField", [self = *this](SwfClip& c, SwfCall& call) { self.CreateTextField(c, call); });
        Method(clip, "setMask", [self = *this](SwfClip& c, SwfCall& call) { self.SetMask(c, call.Arg(0)); });
        // Drops the whole drawing, styles included; the next drawing call gets a fresh one from
        // Pen.
        Method(clip, "clear", [](SwfClip& c, SwfCall&) { c.drawing.reset(); });
        Method(clip, "lineStyle", [self = *this](SwfClip& c, SwfCall& call) {
            const double width = self.Num(call, 0);
            std::optional<double> twips;
            // No width and a width of zero are different: undefined or NaN leaves twips empty,
            // while 0 passes zero twips. A width of 300 is held to 255 pixels, which is 5100
            // twips.
            if (!call.Arg(0).IsUndefined() && !std::isnan(width)) twips = std::clamp(width, 0.0, kMaxLine) * kTwips;
            self.Pen(c).LineStyle(twips, self.Colour(call, 1, 2));
        });
        Method(clip, "beginFill", [self = *this](SwfClip& c, SwfCall& call) {
            std::optional<SwfFill> fill;
            // Without a colour the fill stays empty, and BeginFill is still called with it.
            // Gradient hands over an empty fill in the same way when its arguments don't fit.
            if (!call.Arg(0).IsUndefined()) {
                fill = SwfFill{};
                fill->argb = self.Colour(call, 0, 1);
            }
            self.Pen(c).BeginFill(fill);
        });
        Method(clip, "beginGradientFill", [self = *this](SwfClip& c, SwfCall& call) { self.Pen(c).BeginFill(self.Gradient(call)); });
        Method(clip, "endFill", [self = *this](SwfClip& c, SwfCall&) { self.Pen(c).EndFill(); });
        Method(clip, "moveTo", [self = *this](SwfClip& c, SwfCall& call) {
            // The coordinates are checked before Pen is called, so a call with NaN or infinity
            // neither creates a drawing nor reserves memory for one.
            if (self.Finite(call, 2)) self.Pen(c).MoveTo(self.Num(call, 0) * kTwips, self.Num(call, 1) * kTwips);
        });
        Method(clip, "lineTo", [self = *this](SwfClip& c, SwfCall& call) {
            if (self.Finite(call, 2)) self.Pen(c).LineTo(self.Num(call, 0) * kTwips, self.Num(call, 1) * kTwips);
        });
        Method(clip, "curveTo", [self = *this](SwfClip& c, SwfCall& call) {
            // All four numbers must be finite or the whole curve is dropped. They keep the
            // script's order, the control point first and then the end point.
            if (self.Finite(call, 4)) {
                self.Pen(c).CurveTo(self.Num(call, 0) * kTwips, self.Num(call, 1) * kTwips, self.Num(call, 2) * kTwips, self.Num(call, 3) * kTwips);
            }
        });
    }

private:
    double Num(const SwfCall& c, std::size_t i) const { return m.Convert().ToNumber(c.Arg(i)); }
    // Whether the arguments [from, to) are finite numbers.
    bool Finite(const SwfCall& c, std::size_t to, std::size_t from = 0) const {
        // CreateTextField starts at 1 to leave out the name, which need not be a number.
        for (std::size_t i = from; i < to; ++i) {
            if (!std::isfinite(Num(c, i))) return false;
        }
        return true;
    }
    // An RGB argument and a percentage of opacity (100 when left out).
    std::uint32_t Colour(const SwfCall& c, std::size_t rgb, std::size_t alpha) const {
        const double v = Num(c, rgb);
        // The mask keeps the low 24 bits of the 32-bit integer, so -1 gives 0xFFFFFF and 0x1FF0000
        // gives 0xFF0000. A value that is not finite gives black.
        const auto colour = std::isfinite(v) ? static_cast<std::uint32_t>(detail::SwfToInt32(v)) & 0xFFFFFFu : 0u;
        const double a = c.Arg(alpha).IsUndefined() ? 100 : Num(c, alpha);
        // Scales 0 to 100 onto 0 to 255 and rounds: 40 gives 102.5, cut to 102, and 100 gives 255.
        // The clamp keeps the result within the eight bits that the shift moves to the top. A
        // value that is not finite counts as opaque.
        const auto opacity = static_cast<std::uint32_t>(std::isfinite(a) ? std::clamp(a, 0.0, 100.0) * 2.55 + 0.5 : 255);
        return (opacity << 24) | colour;
    }

    // Looks a class up by its global name and returns null when its prototype is not an object, so
    // callers must check.
    SwfScriptObject* Prototype(const char* name) {
        const SwfValue ctor = m.GetMember(SwfValue::Object(m.Global()), name);
        const SwfValue proto = m.GetMember(ctor, "prototype");
        return proto.type == SwfValue::Type::Object ? proto.object : nullptr;
    }
    // Makes a constructor that does nothing itself and links it with a new prototype both ways.
    // The global of that name is overwritten, and the prototype is returned for methods to be
    // added.
    SwfScriptObject* Class(const char* name) {
        SwfScriptObject* proto = m.NewObject();
        SwfScriptObject* ctor = m.NewNative([](SwfCall&) { return SwfValue{}; });
        ctor->Set("prototype", SwfValue::Object(proto));
        proto->Set("constructor", SwfValue::Object(ctor));
        m.Global()->Set(name, SwfValue::Object(ctor));
        return proto;
    }

    // Object.registerClass(symbol, constructor): the clips of the exported symbol are made
    // of that class; null takes the class away. False for anything else.
    void RegisterClassMethod() {
        const SwfValue object = m.GetMember(SwfValue::Object(m.Global()), "Object");
        if (object.type != SwfValue::Type::Object) return;
        SwfActionMachine& machine = m;
        object.object->Set("registerClass", SwfValue::Object(m.NewNative([&machine](SwfCall& c) {
            const SwfValue ctor = c.Arg(1);
            // A missing second argument is undefined and so counts as none: registerClass("ball")
            // acts like passing null. Any other value that is not a function returns false before
            // RegisterClass is reached, which leaves an earlier registration as it was.
            const bool function = ctor.type == SwfValue::Type::Object && ctor.object->IsFunction();
            const bool none = ctor.type == SwfValue::Type::Null || ctor.IsUndefined();
            if (!function && !none) return SwfValue::Bool(false);
            machine.RegisterClass(machine.ToString(c.Arg(0)), ctor);
            return SwfValue::Bool(true);
        })));
    }

    // TextFormat's members in the order of its constructor's arguments.
    static constexpr const char* kFormatMembers[] = {"font", "size", "color", "bold", "italic", "underline", "url",
                                                    "target", "align", "leftMargin", "rightMargin", "indent", "leading"};
    // The position in this list is the number kept in SwfTextFormat's align. FormatOf and
    // FormatObject both rely on it, so the order must not change alone.
    static constexpr const char* kAligns[] = {"left", "right", "center", "justify"};
    // Upper limits in the script's own units, applied before the conversion to twips.
    static constexpr double kMaxPoints = 500, kMaxMarginPixels = 720;

    void TextFormatClass() {
        SwfScriptObject* proto = m.NewObject();
        // The constructor below and FormatObject hold this prototype as a raw pointer, and a
        // script may overwrite the TextFormat global that leads to it. It must stay alive
        // regardless.
        m.KeepAlive(proto);
        m_format_proto = proto;
        SwfActionMachine& machine = m;
        SwfScriptObject* ctor = m.NewNative([&machine, proto](SwfCall& c) {
            // The members left out are null, as Flash leaves them.
            SwfScriptObject* o = machine.NewObject();
            // The constructor returns an object of its own making, so it has to link the prototype
            // itself.
            o->proto = proto;
            for (std::size_t i = 0; i < std::size(kFormatMembers); ++i) {
                // new TextFormat("_sans", 12) sets font and size and leaves the other eleven
                // members of the list null.
                o->Set(kFormatMembers[i], c.Arg(i).IsUndefined() ? SwfValue::Null() : c.Arg(i));
            }
            for (const char* rest : {"blockIndent", "bullet", "tabStops"}) o->Set(rest, SwfValue::Null());
            return SwfValue::Object(o);
        });
        ctor->Set("prototype", SwfValue::Object(proto));
        proto->Set("constructor", SwfValue::Object(ctor));
        m.Global()->Set("TextFormat", SwfValue::Object(ctor));
    }

    // A script's TextFormat as the fields take it: what is null, undefined or out of
    // range sets nothing.
    SwfTextFormat FormatOf(const SwfValue& v) const {
        // Starts with nothing set and fills in only the members that yield a usable value, so the
        // field can tell "leave as it is" from a real setting.
        SwfTextFormat f;
        auto member = [&](const char* name) -> std::optional<SwfValue> {
            SwfValue x = m.GetMember(v, name);
            if (x.IsUndefined() || x.type == SwfValue::Type::Null) return std::nullopt;
            return x;
        };
        auto number = [&](const char* name, double low, double high) -> std::optional<double> {
            const auto x = member(name);
            if (!x) return std::nullopt;
            const double n = m.ToNumber(*x);
            // Only a value that is not finite is dropped. A finite one beyond the limits is
            // clamped and still set: a size of 900 becomes 500 points, or 10000 twips.
            if (!std::isfinite(n)) return std::nullopt;
            return std::clamp(n, low, high);
        };
        auto truth = [&](const char* name) -> std::optional<bool> {
            const auto x = member(name);
            // An absent member stays unset and does not turn into false, which would be a setting
            // of its own.
            return x ? std::optional<bool>(m.Convert().ToBoolean(*x)) : std::nullopt;
        };
        if (const auto x = member("font")) f.font = m.ToString(*x);
        if (const auto n = number("size", 0, kMaxPoints)) f.size = *n * kTwips;
        if (const auto x = member("color")) {
            const double n = m.ToNumber(*x);
            if (std::isfinite(n)) f.rgb = static_cast<std::uint32_t>(detail::SwfToInt32(n)) & 0xFFFFFFu;
        }
        f.bold = truth("bold");
        f.italic = truth("italic");
        f.underline = truth("underline");
        if (const auto x = member("align")) {
            const std::string a = m.ToString(*x);
            for (int i = 0; i < 4; ++i) {
                // A name that matches none of the four leaves the alignment unset.
                if (m.Convert().SameName(a, kAligns[i])) f.align = i;
            }
        }
        // The four share one range and one unit, so a table of member pointers serves them all: a
        // leftMargin of 10 is stored as 200 twips.
        const std::pair<const char*, std::optional<double> SwfTextFormat::*> margins[] = {
            {"leftMargin", &SwfTextFormat::left_margin}, {"rightMargin", &SwfTextFormat::right_margin},
            {"indent", &SwfTextFormat::indent}, {"leading", &SwfTextFormat::leading}};
        for (const auto& [name, field] : margins) {
            if (const auto n = number(name, 0, kMaxMarginPixels)) f.*field = *n * kTwips;
        }
        return f;
    }

    // The way back from FormatOf: twips become pixels or points again, and what is unset becomes
    // null. A script can hand the result to setTextFormat, where the null members again set
    // nothing.
    SwfValue FormatObject(const SwfTextFormat& f) const {
        SwfScriptObject* o = m.NewObject();
        // Gives the object the same prototype as one made by new TextFormat. It was copied into
        // the field methods when they were created, which is why TextFormatClass runs first.
        o->proto = m_format_proto;
        auto set = [&](const char* name, std::optional<SwfValue> v) { o->Set(name, v ? *v : SwfValue::Null()); };
        auto num = [](const std::optional<double>& n, double unit) {
            return n ? std::optional<SwfValue>(SwfValue::Number(*n / unit)) : std::nullopt;
        };
        auto truth = [](const std::optional<bool>& b) { return b ? std::optional<SwfValue>(SwfValue::Bool(*b)) : std::nullopt; };
        set("font", f.font ? std::optional<SwfValue>(SwfValue::String(*f.font)) : std::nullopt);
        set("size", num(f.size, kTwips));
        set("color", f.rgb ? std::optional<SwfValue>(SwfValue::Number(*f.rgb)) : std::nullopt);
        set("bold", truth(f.bold));
        set("italic", truth(f.italic));
        set("underline", truth(f.underline));
        set("url", SwfValue::String(""));
        set("target", SwfValue::String(""));
        set("align", f.align && *f.align >= 0 && *f.align < 4 ? std::optional<SwfValue>(SwfValue::String(kAligns[*f.align]))
                                                               : std::nullopt);
        set("leftMargin", num(f.left_margin, kTwips));
        set("rightMargin", num(f.right_margin, kTwips));
        set("indent", num(f.indent, kTwips));
        set("leading", num(f.leading, kTwips));
        for (const char* rest : {"blockIndent", "bullet", "tabStops"}) o->Set(rest, SwfValue::Null());
        return SwfValue::Object(o);
    }

    // The characters a format method's leading arguments name: none, the whole text; one,
    // that character; two, from the first to before the second.
    std::pair<std::size_t, std::size_t> Range(const SwfCall& c, std::size_t indices, std::size_t length) const {
        // Rounds an index down and holds it between 0 and the length: in a text of 10 characters
        // 3.7 gives 3, -2 gives 0 and 99 gives 10. NaN and infinity give 0. Clamping before the
        // cast keeps the conversion to an unsigned type defined.
        auto at = [&](std::size_t i) {
            const double n = Num(c, i);
            return std::isfinite(n) ? static_cast<std::size_t>(std::clamp(std::floor(n), 0.0, static_cast<double>(length)))
                                    : std::size_t{0};
        };
        if (indices == 0) return {0, length};
        // The end is exclusive, so index 4 gives the pair 4 and 5.
        if (indices == 1) return {at(0), at(0) + 1};
        return {at(0), at(1)};
    }

    // A method of the text fields (a stand-in ignores it), charged for the text it walks
    // before it runs.
    void FieldMethod(SwfScriptObject* proto, const char* name, std::function<SwfValue(SwfTextField&, SwfCall&)> fn) {
        // The lambda captures the machine itself, as the MxNatives behind the member m will be
        // gone when a script calls the method.
        SwfActionMachine& machine = m;
        proto->Set(name, SwfValue::Object(m.NewNative([&machine, fn = std::move(fn)](SwfCall& c) {
            // target holds the field for the length of the call, so removeTextField can detach it
            // from its parent while fn is still using it.
            if (auto target = c.self.AsClip()) {
                if (auto* field = dynamic_cast<SwfTextField*>(target.get())) {
                    // The 1 makes a call on an empty field cost something too.
                    machine.Charge(1 + field->text.size() / kSwfTextBytesPerUnit);
                    return fn(*field, c);
                }
            }
            return SwfValue{};
        })));
    }

    void FieldMethods(SwfScriptObject* proto) {
        FieldMethod(proto, "setTextFormat", [self = *this](SwfTextField& field, SwfCall& c) {
            // The format is the last argument: after no, one or two indices.
            const std::size_t n = std::min<std::size_t>(c.args.size(), 3);
            // The test for no arguments has to come first, since n - 1 would wrap around at zero.
            // Arguments after the third are ignored.
            if (n == 0 || c.Arg(n - 1).type != SwfValue::Type::Object) return SwfValue{};
            // With setTextFormat(2, 5, format) n is 3, so two indices are read and the range is 2
            // up to but not including 5.
            const auto [begin, end] = self.Range(c, n - 1, field.Length());
            field.SetTextFormat(self.FormatOf(c.Arg(n - 1)), begin, end);
            return SwfValue{};
        });
        FieldMethod(proto, "getTextFormat", [self = *this](SwfTextField& field, SwfCall& c) {
            // There is no format argument here, so up to two arguments are all indices.
            const auto [begin, end] = self.Range(c, std::min<std::size_t>(c.args.size(), 2), field.Length());
            return self.FormatObject(field.GetTextFormat(begin, end));
        });
        FieldMethod(proto, "setNewTextFormat", [self = *this](SwfTextField& field, SwfCall& c) {
            // Anything but an object is ignored and leaves the field's format for new text alone.
            if (c.Arg(0).type == SwfValue::Type::Object) field.SetNewTextFormat(self.FormatOf(c.Arg(0)));
            return SwfValue{};
        });
        FieldMethod(proto, "getNewTextFormat", [self = *this](SwfTextField& field, SwfCall&) {
            return self.FormatObject(field.NewTextFormat());
        });
        // Only a field a script made goes, as in Flash.
        FieldMethod(proto, "removeTextField", [](SwfTextField& field, SwfCall&) {
            // The parent comes as a more general type and is cast, because removal goes through
            // SwfClip's RemoveChild. A field without such a parent stays where it is.
            auto parent = std::dynamic_pointer_cast<SwfClip>(field.Parent());
            if (field.made_by_script && parent) parent->RemoveChild(field);
            return SwfValue{};
        });
    }
    // A method that acts on the engine's own clips (a stand-in clip ignores it).
    void Method(SwfScriptObject* proto, const char* name, std::function<void(SwfClip&, SwfCall&)> fn) {
        // Wraps fn as a native whose result is undefined in every case. The target is held while
        // fn runs, and a caller that is no SwfClip is passed over silently.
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
        // Drawings are made on first use, so clips that are never drawn on carry none.
        if (!clip.drawing) clip.drawing = std::make_shared<SwfDrawing>();
        // The check keeps a drawing from being put on the machine's count a second time when later
        // calls come through here.
        if (!clip.drawing->Counted()) clip.drawing->CountOn(m.Heap().Held());
        // The room is reserved before the drawing is handed out, so callers should take it from
        // Pen for each step and not keep it for several.
        m.Reserve(SwfDrawing::kMaxStepBytes);
        return *clip.drawing;
    }

    void CreateTextField(SwfClip& clip, SwfCall& c) const {
        // The arguments are name, depth, x, y, width and height. The five numbers must all be
        // finite, or no field is made.
        if (!Finite(c, 6, 1)) return;
        const double depth = Num(c, 1);
        // The limit of 1048576 either way also keeps the cast to int below in range. That cast
        // drops a fraction, so a depth of 2.9 becomes 2.
        if (std::fabs(depth) > 1 << 20) return;
        SwfEditText field;
        // A negative width or height becomes zero; a width of 100 pixels gives 2000 twips.
        field.xmax = std::max(0.0, Num(c, 4)) * kTwips;
        field.ymax = std::max(0.0, Num(c, 5)) * kTwips;
        field.height = kFieldHeight;
        auto object = std::make_shared<SwfTextField>(static_cast<SwfClipHost&>(ClipHost(clip)), field);
        object->character = -1;
        // removeTextField tests this mark and leaves fields without it in place.
        object->made_by_script = true;
        object->name = m.Convert().ToString(c.Arg(0));
        // The position goes into the matrix, while the field's box above carries only its size.
        object->matrix.tx = Num(c, 2) * kTwips;
        object->matrix.ty = Num(c, 3) * kTwips;
        clip.PutScripted(object, static_cast<int>(depth));
    }

    void SetMask(SwfClip& clip, const SwfValue& target) const {
        // The clip refers to its mask weakly, so the mask may already be gone. If it is still
        // there, its mark is cleared first; otherwise it would go on being treated as a mask after
        // the link is cut.
        if (auto old = clip.mask.lock()) old->masks_clip = false;
        clip.mask.reset();
        auto script = target.AsClip();
        if (!script) return;  // null: no mask
        // A mask may be a clip or another scripted object, hence two casts. Both keep shared
        // ownership, which the weak reference stored below needs.
        std::shared_ptr<SwfObject> object = std::dynamic_pointer_cast<SwfClip>(script);
        if (!object) object = std::dynamic_pointer_cast<SwfScriptedObject>(script);
        // A clip can't mask itself. The old mask has been released by now, so a refused target
        // leaves the clip without one.
        if (!object || object.get() == static_cast<SwfObject*>(&clip)) return;
        // The mark on the mask and the link from the clip belong together and must be set and
        // cleared as a pair.
        object->masks_clip = true;
        clip.mask = object;
    }

    // beginGradientFill(type, colours, alphas, ratios, matrix): a box
    // {matrixType: "box", x, y, w, h, r} or the 3x3 {a, b, d, e, g, h} over a unit square.
    std::optional<SwfFill> Gradient(SwfCall& c) const {
        const std::string type = m.Convert().ToString(c.Arg(0));
        SwfFill fill;
        // The type must match exactly, letter case included; another word gives no fill.
        if (type == "linear") fill.kind = SwfFill::Kind::Linear;
        else if (type == "radial") fill.kind = SwfFill::Kind::Radial;
        else return std::nullopt;
        const SwfValue colours = c.Arg(1), alphas = c.Arg(2), ratios = c.Arg(3);
        auto array = [](const SwfValue& v) { return v.type == SwfValue::Type::Object && v.object->IsArray() ? v.object : nullptr; };
        SwfScriptObject *cs = array(colours), *as = array(alphas), *rs = array(ratios);
        // All three lists must be real arrays, because they are read by position below.
        if (!cs || !as || !rs) return std::nullopt;
        // The shortest list decides: three colours with two alphas and three ratios make two
        // stops. kMaxStops bounds the loop however long the script's arrays are.
        const std::size_t n = std::min({cs->Length(), as->Length(), rs->Length(), kMaxStops});
        const SwfConvert& cv = m.Convert();
        for (std::size_t i = 0; i < n; ++i) {
            const double rgb = cv.ToNumber(cs->At(i)), a = cv.ToNumber(as->At(i)), r = cv.ToNumber(rs->At(i));
            // The same conversion as in Colour, repeated because these values come from array
            // elements and not from the call's arguments.
            const auto colour = std::isfinite(rgb) ? static_cast<std::uint32_t>(detail::SwfToInt32(rgb)) & 0xFFFFFFu : 0u;
            const auto opacity = static_cast<std::uint32_t>(std::isfinite(a) ? std::clamp(a, 0.0, 100.0) * 2.55 + 0.5 : 255);
            // Ratios run from 0 to 255 in the script and from 0 to 1 in the fill, so 51 becomes
            // 0.2. One that is not finite goes to 0.
            fill.stops.push_back({std::isfinite(r) ? std::clamp(r, 0.0, 255.0) / 255 : 0, (opacity << 24) | colour});
        }
        const SwfValue mx = c.Arg(4);
        auto member = [&](const char* name) { return cv.ToNumber(m.GetMember(mx, name)); };
        // Turns a size in pixels into a scale of the gradient's square. A width of 200 gives 200 *
        // 20 / 32768, about 0.122, and the square's 32768 twips then span 4000 twips, or 200
        // pixels.
        const double unit = kTwips / kGradientSquare;
        if (cv.ToString(m.GetMember(mx, "matrixType")) == "box") {
            const double x = member("x"), y = member("y"), w = member("w"), h = member("h");
            // The angle is in radians, as cos and sin take it, and counts as zero when it is not
            // finite.
            const double r = std::isfinite(member("r")) ? member("r") : 0;
            // Scale and rotation are combined, and the translation is the middle of the box, so
            // the gradient turns about its centre. With x 10 and w 200 the centre lies at 110
            // pixels, or 2200 twips.
            fill.matrix = {w * unit * std::cos(r), w * unit * std::sin(r), -h * unit * std::sin(r), h * unit * std::cos(r),
                           (x + w / 2) * kTwips, (y + h / 2) * kTwips};
        } else {
            // In this form a, b, d and e are the scale and rotation part, given in pixels, and g
            // and h are the translation.
            fill.matrix = {member("a") * unit, member("b") * unit, member("d") * unit, member("e") * unit,
                           member("g") * kTwips, member("h") * kTwips};
        }
        // One entry that is not finite, from a bad member or an overflow, rejects the whole fill
        // before it can reach the drawing.
        for (double v : {fill.matrix.a, fill.matrix.b, fill.matrix.c, fill.matrix.d, fill.matrix.tx, fill.matrix.ty}) {
            if (!std::isfinite(v)) return std::nullopt;
        }
        return fill;
    }

    static SwfClipHost& ClipHost(SwfClip& clip) { return clip.Host(); }

    SwfActionMachine& m;
    // Null until TextFormatClass runs. Copies of this object taken earlier keep the null, as they
    // don't share the member.
    SwfScriptObject* m_format_proto = nullptr;
};

}  // namespace

// Movies below version 6 get none of these classes or methods. The temporary may go once Install
// returns, since the natives keep copies, but the machine must outlive them.
void SwfInstallMxObjects(SwfActionMachine& machine) {
    if (machine.Version() >= 6) MxNatives(machine).Install();
}

}  // namespace vek::player
