// The natives of the action machine: the global functions, Math, the methods of strings,
// arrays, functions and movie clips, and the constructors Object, Array, String, Number
// and Boolean. What a movie calls beyond them reads as undefined and is reported once.
#include <algorithm>
#include <cmath>

#include "platform/base/HexDigit.h"
#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/SwfMxBuiltins.h"
#include "platform/player/flash/detail/SwfInteger.h"
#include "platform/player/flash/detail/SwfMergeSort.h"
#include "platform/player/flash/detail/SwfObjectKit.h"
#include "platform/player/flash/detail/SwfSearch.h"
#include "platform/player/flash/detail/SwfStrings.h"
#include "platform/player/flash/detail/SwfText.h"

namespace vek::player {

namespace {

using detail::CodePointsToUtf8;

// A position argument of a string or array method: whole, negative counted from the end
// where `from_end`, and kept within [0, size].
std::size_t Position(double v, std::size_t size, bool from_end) {
    // The result is dereferenced unchecked, so the Position use has to yield a value for whatever
    // double a script passes, NaN included.
    std::int64_t p = *detail::SwfInteger(v, detail::SwfIntegerUse::Position);
    const auto n = static_cast<std::int64_t>(size);
    // With size 5, -2 becomes 3 where `from_end` and 0 otherwise; -9 becomes 0 either way.
    if (p < 0) p = from_end ? std::max<std::int64_t>(0, n + p) : 0;
    // The comparison is made signed, after negatives are gone, so the cast cannot wrap. A position
    // of 9 in a size of 5 becomes 5, one past the last element.
    return static_cast<std::size_t>(std::min(p, n));
}

using detail::SwfInt;
using detail::SwfIntegerUse;

// A text with Flash's case change applied to each code point (ASCII and Latin-1 letters,
// as Flash 5 and 6 change them), read as Utf8ToCodePoints reads it, in one pass.
std::string CaseChanged(const std::string& s, char32_t (*change)(char32_t)) {
    std::string out;
    out.reserve(s.size());
    // The loop has no step of its own: ASCII and the fallback advance i by one byte, while
    // DecodeUtf8At moves it past the whole sequence it decoded.
    for (std::size_t i = 0; i < s.size();) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(change(byte)));
            ++i;
        } else if (const auto c = text::DecodeUtf8At(s, i)) {
            text::AppendUtf8(out, change(*c));
        } else {
            // A byte that starts no valid UTF-8 sequence is read as Windows-1252 and written back
            // as UTF-8, so the result can be longer than the source.
            text::AppendUtf8(out, change(text::CodePointOf1252(byte)));
            ++i;
        }
    }
    return out;
}

char32_t Upper(char32_t ch) {
    // In both ranges a small letter stands 0x20 above its capital: 0xE9 becomes 0xC9. 0xF7 is the
    // division sign and is left out, since 0x20 below it stands the multiplication sign. 0xDF and
    // 0xFF lie outside the range because Latin-1 has no capital for them.
    return (ch >= 'a' && ch <= 'z') || (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) ? ch - 0x20 : ch;
}

char32_t Lower(char32_t ch) {
    // The mirror of Upper, leaving out the multiplication sign 0xD7 for the same reason. 0xDF, a
    // small letter already, lies just past the range.
    return (ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) ? ch + 0x20 : ch;
}

}  // namespace

// Builds the machine's prototypes and global object. Most natives capture `this` to reach the
// machine and the helpers here, so one instance must stay at one address for as long as any native
// can be called.
struct SwfBuiltins {
    SwfActionMachine& m;

    // Two ways to convert: Cv() is used where a native converts its own `self` or a value at hand,
    // while Num and Str go through the machine for arguments. The latter can run a script's
    // valueOf, so the order in which arguments are converted can be seen by a movie.
    const SwfConvert& Cv() const { return m.Convert(); }
    double Num(const SwfCall& c, std::size_t i) const { return m.ToNumber(c.Arg(i)); }
    std::string Str(const SwfCall& c, std::size_t i) const { return m.ToString(c.Arg(i)); }

    // Flash hides what later players added from movies of earlier versions: a Flash 5
    // movie finds no createEmptyMovieClip. setInterval and clearInterval are the
    // exception: Flash 6 runs them in Flash 5 movies too.
    static int Introduced(std::string_view name) {
        // The lookup goes by the exact name alone, whatever object the method is put on. A new
        // native that came after Flash 5 needs an entry here, or movies of every version will find
        // it.
        static constexpr std::pair<std::string_view, int> kLater[] = {
            {"createEmptyMovieClip", 6}, {"createTextField", 6}, {"getDepth", 6}, {"setMask", 6},
            {"beginFill", 6}, {"beginGradientFill", 6}, {"lineStyle", 6}, {"moveTo", 6}, {"lineTo", 6},
            {"curveTo", 6}, {"endFill", 6}, {"clear", 6}, {"getTextSnapshot", 6}, {"apply", 6}, {"call", 6},
            {"sortOn", 6}, {"addProperty", 6}, {"watch", 6}, {"unwatch", 6}, {"registerClass", 6}, {"getInstanceAtDepth", 7}, {"getNextHighestDepth", 7},
            {"getSWFVersion", 7}};
        for (const auto& [later, version] : kLater) {
            if (later == name) return version;
        }
        return 5;
    }

    // The version is checked before the native is made, so a hidden method costs no object and
    // simply is not a member. The global functions and Math's come through here too; constructors
    // do not, and exist for every version.
    void Method(SwfScriptObject* o, const char* name, SwfNative fn) {
        if (m.Version() < Introduced(name)) return;
        o->Set(name, SwfValue::Object(m.NewNative(std::move(fn))));
    }
    // Spends a unit for each element a native walks.
    void Walk(std::size_t n) { m.Charge(n); }

    void Install() {
        // The order matters. The object and function prototypes come straight from the heap and
        // are linked by hand, before anything goes through NewObject or NewNative. The global
        // object must exist before ObjectMethods, because Constructor writes into it.
        m.m_object_proto = m.m_heap.New(SwfScriptObject::Kind::Object);
        m.m_function_proto = m.m_heap.New(SwfScriptObject::Kind::Object);
        m.m_function_proto->proto = m.m_object_proto;
        m.m_array_proto = m.NewObject();
        m.m_string_proto = m.NewObject();
        m.m_clip_proto = m.NewObject();
        m.m_global = m.NewObject();
        ObjectMethods();
        StringMethods();
        ArrayMethods();
        ClipMethods();
        Globals();
        MathObject();
        // The further objects are installed last, when the prototypes, the global object and the
        // core natives are all in place for them to build on.
        SwfInstallMxObjects(m);
        detail::SwfObjectKit kit{m};
        for (auto install : detail::kSwfObjectInstallers) install(kit);
    }

    // Ties the three together: the constructor's `prototype`, the prototype's `constructor` and
    // the global name. The constructor is returned so that callers can hang static members on it,
    // as Number does with its constants and String with fromCharCode.
    SwfScriptObject* Constructor(const char* name, SwfScriptObject* proto, SwfNative fn) {
        SwfScriptObject* ctor = m.NewNative(std::move(fn));
        ctor->Set("prototype", SwfValue::Object(proto));
        proto->Set("constructor", SwfValue::Object(ctor));
        m.m_global->Set(name, SwfValue::Object(ctor));
        return ctor;
    }

    void ObjectMethods() {
        Method(m.m_object_proto, "toString", [this](SwfCall& c) { return SwfValue::String(Cv().ToString(c.self)); });
        // Hands back `self` unconverted, so an object stays an object; the conversion is left to
        // whoever asked.
        Method(m.m_object_proto, "valueOf", [](SwfCall& c) { return c.self; });
        Method(m.m_object_proto, "hasOwnProperty", [this](SwfCall& c) {
            // Anything but a plain object, a clip included, answers false, and then the name
            // argument is not even converted.
            return SwfValue::Bool(c.self.type == SwfValue::Type::Object && c.self.object->Own(Str(c, 0)));
        });
        // Flash MX's properties of getters and setters, and its watchers, on an object or a
        // clip's variables.
        Method(m.m_object_proto, "addProperty", [this](SwfCall& c) {
            SwfScriptObject* o = Holder(c.self);
            const std::string name = Str(c, 0);
            const SwfValue getter = c.Arg(1), setter = c.Arg(2);
            // A null or undefined setter makes the property read-only. Any other value that is not
            // a function makes the whole call fail with false, leaving the object as it was.
            const bool read_only = setter.type == SwfValue::Type::Null || setter.IsUndefined();
            if (!o || name.empty() || !IsFunction(getter) || (!read_only && !IsFunction(setter))) return SwfValue::Bool(false);
            o->SetAccessor(name, getter.object, read_only ? nullptr : setter.object);
            // A flag for the whole machine, raised with the first accessor; nothing here lowers it
            // again.
            m.m_accessors = true;
            return SwfValue::Bool(true);
        });
        Method(m.m_object_proto, "watch", [this](SwfCall& c) {
            SwfScriptObject* o = Holder(c.self);
            const std::string name = Str(c, 0);
            if (!o || name.empty() || !IsFunction(c.Arg(1))) return SwfValue::Bool(false);
            // The callback must be a function, but the third argument is stored as it is, whatever
            // its type.
            o->SetWatch(name, c.Arg(1), c.Arg(2));
            // Raised with the first watch, as with accessors. unwatch takes the watch away but
            // leaves this flag standing.
            m.m_watchers = true;
            return SwfValue::Bool(true);
        });
        Method(m.m_object_proto, "unwatch", [this](SwfCall& c) {
            SwfScriptObject* o = Holder(c.self);
            const std::string name = Str(c, 0);
            // False where `self` has no holder, such as a number or a text, as well as where
            // Unwatch reports failure.
            return SwfValue::Bool(o && o->Unwatch(name));
        });
        Method(m.m_function_proto, "call", [this](SwfCall& c) {
            // `self` is the function to call and the first argument its `this`, so f.call(o, 1, 2)
            // passes 1 and 2 on. The size test keeps begin() + 1 from being formed on an empty
            // list.
            std::vector<SwfValue> rest(c.args.size() > 1 ? c.args.begin() + 1 : c.args.end(), c.args.end());
            return m.Call(c.self, c.Arg(0), std::move(rest), nullptr);
        });
        Method(m.m_function_proto, "apply", [this](SwfCall& c) {
            std::vector<SwfValue> rest;
            const SwfValue list = c.Arg(1);
            // A second argument that is not an array is ignored, and the function is called with
            // no arguments.
            if (list.type == SwfValue::Type::Object && list.object->IsArray()) rest = Elements(list.object);
            return m.Call(c.self, c.Arg(0), std::move(rest), nullptr);
        });
        Constructor("Object", m.m_object_proto, [this](SwfCall& c) {
            // An object argument comes back as itself, not as a copy. Everything else, clips and
            // primitives included, gives a new empty object.
            if (c.Arg(0).type == SwfValue::Type::Object) return c.Arg(0);
            return SwfValue::Object(m.NewObject());
        });
        // Calling it yields undefined; what it provides is the global name through which scripts
        // reach the function prototype.
        Constructor("Function", m.m_function_proto, [](SwfCall&) { return SwfValue{}; });
        m.m_boolean_proto = m.NewObject();
        // Gives a primitive rather than a wrapping object, as Number and String do too.
        Constructor("Boolean", m.m_boolean_proto, [this](SwfCall& c) { return SwfValue::Bool(Cv().ToBoolean(c.Arg(0))); });
        Method(m.m_boolean_proto, "toString", [this](SwfCall& c) { return SwfValue::String(Cv().ToString(c.self)); });
        Method(m.m_boolean_proto, "valueOf", [](SwfCall& c) { return c.self; });
        m.m_number_proto = m.NewObject();
        SwfScriptObject* number = Constructor("Number", m.m_number_proto, [this](SwfCall& c) {
            // Number() gives 0, whereas Number(undefined) goes through the conversion, so the test
            // is on the argument count and not on the value.
            return SwfValue::Number(c.args.empty() ? 0 : Num(c, 0));
        });
        Method(m.m_number_proto, "valueOf", [](SwfCall& c) { return c.self; });
        Method(m.m_number_proto, "toString", [this](SwfCall& c) {
            // In another radix than 10 Flash writes the whole part, with its sign.
            const double n = Cv().ToNumber(c.self);
            const auto radix = c.args.empty() ? 10 : *SwfInt(Num(c, 0), SwfIntegerUse::Radix);
            // A radix outside 2 to 36 falls back to the ordinary decimal text, as do NaN and the
            // infinities, whose digits the loop below could not produce.
            if (radix < 2 || radix > 36 || radix == 10 || !std::isfinite(n)) return SwfValue::String(Cv().ToString(c.self));
            // The fraction is dropped and the sign set aside, so the loop works on a whole number
            // of zero or more.
            double whole = std::trunc(std::fabs(n));
            std::string digits;
            // The lowest digit comes out first and is put in front. For 255 in radix 16, 255
            // leaves 15 and gives f, then 15 gives another f: "ff". The body runs at least once,
            // so that 0 still writes "0".
            do {
                digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[static_cast<int>(std::fmod(whole, radix))]);
                // Division in doubles keeps numbers beyond any integer type workable. The largest
                // double has 1024 binary digits, so the limit of 1100 cuts no result short.
                whole = std::floor(whole / radix);
            } while (whole > 0 && digits.size() < 1100);
            // A number such as -0.5 has a whole part of 0 and is written without a minus sign.
            return SwfValue::String((n < 0 && digits != "0" ? "-" : "") + digits);
        });
        // Fifteen digits, just under the largest double. Rounding the last digit up would pass the
        // range and overflow.
        number->Set("MAX_VALUE", SwfValue::Number(1.79769313486231e+308));
        // The smallest positive double there is, a subnormal one.
        number->Set("MIN_VALUE", SwfValue::Number(4.94065645841247e-324));
        number->Set("NaN", SwfValue::Number(NAN));
        number->Set("POSITIVE_INFINITY", SwfValue::Number(INFINITY));
        number->Set("NEGATIVE_INFINITY", SwfValue::Number(-INFINITY));
    }

    // The type is tested first, because the object pointer is used only for values of type Object.
    static bool IsFunction(const SwfValue& v) { return v.type == SwfValue::Type::Object && v.object->IsFunction(); }
    // The object whose members a method on `self` works on: an object's own, a clip's
    // variables.
    static SwfScriptObject* Holder(const SwfValue& self) {
        // Null for every value that is neither object nor clip; callers must test for it before
        // use.
        if (self.type == SwfValue::Type::Object) return self.object;
        if (auto clip = self.AsClip()) return clip->Variables();
        return nullptr;
    }

    // ---- strings ----

    static SwfValue Text(const std::u32string& s) { return SwfValue::String(CodePointsToUtf8(s)); }

    // The text a string method works on: its own, uncopied, when it is one.
    const std::string& SelfText(const SwfCall& c, std::string& scratch) const {
        // The reference returned points into `c.self` or into the caller's `scratch`. Both must
        // outlive its use and stay unchanged, which is why each caller declares its scratch string
        // first.
        if (c.self.type == SwfValue::Type::String) return c.self.string;
        scratch = Cv().ToString(c.self);
        return scratch;
    }
    // Spends for the bytes of text a native reads or writes.
    void WalkText(std::size_t bytes) { Walk(1 + bytes / kSwfTextBytesPerUnit); }
    // Spends, before a native walks a text from its start to a position `code_points` on,
    // for the bytes it will pass: at least one a code point, at most the whole text.
    void Ahead(const std::string& s, std::size_t code_points) { WalkText(std::min(s.size(), code_points)); }
    // Spends for a search of `what` in `s` before it is made, and holds its table within
    // the memory bound.
    void Searching(const std::string& s, const std::string& what) {
        // Call this before a SwfSearch is constructed, since the constructor is where the memory
        // for the needle is needed.
        WalkText(s.size() + what.size());
        m.Reserve(what.size() * detail::kSwfSearchBytesPerNeedleByte);
    }
    // A position's whole part, at least `low` (huge ones stand past any text's end).
    static std::size_t Whole(double v, std::int64_t low) {
        // The maximum is taken while the number is still signed. Cast first, a -3 would turn into
        // a huge position instead of 0.
        return static_cast<std::size_t>(std::max(low, *detail::SwfInteger(v, SwfIntegerUse::Position)));
    }
    // A position that counts from the end when negative; the text's length is counted
    // only then.
    std::size_t FromEnd(const std::string& s, double v) {
        const std::int64_t p = *detail::SwfInteger(v, SwfIntegerUse::Position);
        // A position of zero or more is returned unbounded and may lie past the end; the
        // SkipCodePoints calls that follow stop at the text's end.
        if (p >= 0) return static_cast<std::size_t>(p);
        WalkText(s.size());
        // For "hello", -2 gives 5 - 2 = 3, and -9 gives 0.
        return static_cast<std::size_t>(std::max<std::int64_t>(0, static_cast<std::int64_t>(detail::CountCodePoints(s)) + p));
    }
    // The byte where argument `i`'s code point starts, when it lies within the text.
    std::optional<std::size_t> At(const SwfCall& c, const std::string& s, std::size_t i) {
        // Scripts count code points while the strings are UTF-8 bytes, and this turns the one into
        // the other. In a text of a two-byte letter followed by "a", position 1 is byte 2.
        const std::int64_t p = *detail::SwfInteger(Num(c, i), SwfIntegerUse::Position);
        if (p < 0) return std::nullopt;
        WalkText(static_cast<std::size_t>(std::min<std::int64_t>(p, static_cast<std::int64_t>(s.size()))));
        const std::size_t at = detail::SkipCodePoints(s, 0, static_cast<std::size_t>(p));
        // A skip that reaches the end means that no code point stands there, which also covers the
        // empty text.
        return at < s.size() ? std::optional<std::size_t>(at) : std::nullopt;
    }
    // The code points before byte `at`.
    static double Count(const std::string& s, std::size_t at) {
        // The way back from a search's byte offset to the position a script expects: byte 2 after
        // one two-byte letter is position 1.
        return static_cast<double>(detail::CountCodePoints(std::string_view(s).substr(0, at)));
    }
    // Takes byte offsets, which must satisfy `from` <= `to`, as the difference is unsigned, and
    // must fall on code point boundaries or a letter would be cut in two.
    SwfValue Part(const std::string& s, std::size_t from, std::size_t to) {
        WalkText(to - from);
        return SwfValue::String(s.substr(from, to - from));
    }

    void StringMethods() {
        SwfScriptObject* p = m.m_string_proto;
        Method(p, "toString", [this](SwfCall& c) { return SwfValue::String(Cv().ToString(c.self)); });
        Method(p, "valueOf", [this](SwfCall& c) { return SwfValue::String(Cv().ToString(c.self)); });
        Method(p, "charAt", [this](SwfCall& c) {
            std::string scratch;
            const std::string& s = SelfText(c, scratch);
            const auto at = At(c, s, 0);
            // Out of range gives an empty text here, where charCodeAt gives NaN.
            if (!at) return SwfValue::String("");
            // The distance to the next code point is the length in bytes, so a letter of several
            // bytes comes out whole.
            return SwfValue::String(s.substr(*at, detail::SkipCodePoints(s, *at, 1) - *at));
        });
        Method(p, "charCodeAt", [this](SwfCall& c) {
            std::string scratch;
            const std::string& s = SelfText(c, scratch);
            const auto at = At(c, s, 0);
            return SwfValue::Number(at ? static_cast<double>(detail::CodePointAt(s, *at)) : NAN);
        });
        Method(p, "indexOf", [this](SwfCall& c) {
            std::string scratch;
            const std::string& s = SelfText(c, scratch);
            const std::string what = Str(c, 0);
            // A negative start counts as 0, not from the end.
            const std::size_t from = c.args.size() > 1 ? Whole(Num(c, 1), 0) : 0;
            Searching(s, what);
            const auto at = detail::SwfSearch(what).First(s, detail::SkipCodePoints(s, 0, from));
            // The search works on bytes, so a hit is turned back into a count of code points; a
            // miss is -1.
            return SwfValue::Number(at ? Count(s, *at) : -1);
        });
        Method(p, "lastIndexOf", [this](SwfCall& c) {
            std::string scratch;
            const std::string& s = SelfText(c, scratch);
            const std::string what = Str(c, 0);
            // The default start is the length in bytes. A text never has more code points than
            // bytes, so this always reaches the end; the methods below use it in the same way.
            const std::size_t from = c.args.size() > 1 ? Whole(Num(c, 1), 0) : s.size();
            Searching(s, what);
            const auto at = detail::SwfSearch(what).Last(s, detail::SkipCodePoints(s, 0, from));
            return SwfValue::Number(at ? Count(s, *at) : -1);
        });
        Method(p, "substr", [this](SwfCall& c) {
            std::string scratch;
            const std::string& s = SelfText(c, scratch);
            // The second argument is a length, not an end. "flash".substr(-3, 2) starts at 5 - 3 =
            // 2 and takes two code points: "as".
            const std::size_t from = FromEnd(s, Num(c, 0));
            const std::size_t count = c.args.size() > 1 ? Whole(Num(c, 1), 0) : s.size();
            Ahead(s, from + count);
            const std::size_t a = detail::SkipCodePoints(s, 0, from);
            // Continues from `a`, so the text before it is not walked a second time.
            const std::size_t b = detail::SkipCodePoints(s, a, count);
            return Part(s, a, b);
        });
        Method(p, "substring", [this](SwfCall& c) {
            std::string scratch;
            const std::string& s = SelfText(c, scratch);
            std::size_t a = Whole(Num(c, 0), 0);
            std::size_t b = c.args.size() > 1 ? Whole(Num(c, 1), 0) : s.size();
            // Bounds in the wrong order are swapped after negatives have become 0.
            // "flash".substring(3, -1) turns into 3 and 0, then 0 and 3, and gives "fla".
            if (a > b) std::swap(a, b);
            Ahead(s, b);
            const std::size_t from = detail::SkipCodePoints(s, 0, a);
            return Part(s, from, detail::SkipCodePoints(s, from, b - a));
        });
        Method(p, "slice", [this](SwfCall& c) {
            std::string scratch;
            const std::string& s = SelfText(c, scratch);
            const std::size_t a = FromEnd(s, Num(c, 0));
            const std::size_t b = c.args.size() > 1 ? FromEnd(s, Num(c, 1)) : s.size();
            // Unlike substring, crossed bounds are not swapped but give an empty text. The test
            // also keeps b - a below from wrapping. "flash".slice(-3, -1) has the bounds 2 and 4
            // and gives "as".
            if (a >= b) return SwfValue::String("");
            Ahead(s, b);
            const std::size_t from = detail::SkipCodePoints(s, 0, a);
            return Part(s, from, detail::SkipCodePoints(s, from, b - a));
        });
        Method(p, "toUpperCase", [this](SwfCall& c) { return Changed(c, Upper); });
        Method(p, "toLowerCase", [this](SwfCall& c) { return Changed(c, Lower); });
        Method(p, "concat", [this](SwfCall& c) {
            std::string s = Cv().ToString(c.self);
            // Append charges and checks the cap for each argument, so an overlong result is caught
            // before the piece that would make it so is added.
            for (std::size_t i = 0; i < c.args.size(); ++i) Append(s, Str(c, i));
            return SwfValue::String(std::move(s));
        });
        Method(p, "split", [this](SwfCall& c) {
            std::string scratch;
            const std::string& s = SelfText(c, scratch);
            SwfScriptObject* parts = m.NewArray();
            // With no separator the whole text becomes the only element; the word "undefined" is
            // not searched for.
            if (c.Arg(0).IsUndefined()) {
                WalkText(s.size());
                parts->Push(SwfValue::String(s));
                return SwfValue::Object(parts);
            }
            const std::string sep = Str(c, 0);
            // The search twice (to count the parts, then to make them), a unit for each
            // part it may make and room for their values, before any is made.
            Searching(s, sep);
            WalkText(s.size());
            // An upper bound on the parts: "a,b,c" with a separator of one byte is charged 5 / 1 +
            // 1 = 6 units for its 3 parts. The maximum avoids dividing by zero for an empty
            // separator.
            Walk(s.size() / std::max<std::size_t>(sep.size(), 1) + 1);
            if (sep.empty()) {
                // An empty separator makes one element for each code point, so room is taken for
                // exactly that many. An empty text then gives an empty array.
                m.Reserve(detail::CountCodePoints(s) * sizeof(SwfValue));
                for (std::size_t at = 0; at < s.size();) {
                    const std::size_t next = detail::SkipCodePoints(s, at, 1);
                    parts->Push(SwfValue::String(s.substr(at, next - at)));
                    at = next;
                }
                return SwfValue::Object(parts);
            }
            const detail::SwfSearch search(sep);
            // Separators stand between parts, so there is one part more than there are matches.
            // Even a text without any match gives one part.
            std::size_t count = 1;
            search.Scan(s, 0, false, [&](std::size_t) {
                ++count;
                return true;
            });
            m.Reserve(count * sizeof(SwfValue));
            std::size_t at = 0;
            search.Scan(s, 0, false, [&](std::size_t next) {
                // The matches must come in order and without overlap, since `next - at` is
                // unsigned. For "a,b" the match at 1 gives "a" and moves `at` to 2.
                parts->Push(SwfValue::String(s.substr(at, next - at)));
                at = next + sep.size();
                return true;
            });
            // What follows the last separator. For "a," `at` equals the size, which substr
            // accepts, and the last part is empty.
            parts->Push(SwfValue::String(s.substr(at)));
            return SwfValue::Object(parts);
        });
        SwfScriptObject* ctor = Constructor("String", p, [this](SwfCall& c) {
            // String() gives an empty text, while String(undefined) gives the text that undefined
            // converts to.
            return SwfValue::String(c.args.empty() ? std::string() : Str(c, 0));
        });
        Method(ctor, "fromCharCode", [this](SwfCall& c) {
            std::u32string s;
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                const double n = Num(c, i);
                // Zero, negatives, NaN and numbers past the last Unicode code point are dropped
                // without a trace: the codes 72, 0, 105 give "Hi". Fractions are cut off by the
                // cast, so 65.9 gives "A".
                if (std::isfinite(n) && n > 0 && n < 0x110000) s.push_back(static_cast<char32_t>(n));
            }
            return Text(s);
        });
    }

    // A string method's text with each code point's case changed, spent for before.
    SwfValue Changed(const SwfCall& c, char32_t (*change)(char32_t)) {
        std::string scratch;
        const std::string& s = SelfText(c, scratch);
        WalkText(2 * s.size());  // read, and written again
        // The text goes through the machine's Text because its final length is known only now: a
        // lone Windows-1252 byte grows to two or three bytes of UTF-8.
        return SwfValue::String(m.Text(CaseChanged(s, change)));
    }

    // ---- arrays ----

    static SwfScriptObject* ArrayOf(const SwfCall& c) {
        // The guard for all array methods: null when one is called on something else, which most
        // of them answer with undefined.
        return c.self.type == SwfValue::Type::Object && c.self.object->IsArray() ? c.self.object : nullptr;
    }

    // Adds `part` to a text a native makes, within the text cap.
    void Append(std::string& out, std::string_view part) {
        // The sum is tested before the copy, so the text does not first grow past the cap.
        if (out.size() + part.size() > kSwfMaxText) m.FailText();
        WalkText(part.size());
        out += part;
    }

    std::string Join(SwfScriptObject* a, const std::string& sep) {
        Walk(a->Length());
        std::string out;
        for (std::size_t i = 0; i < a->Length(); ++i) {
            if (i) Append(out, sep);
            const SwfValue v = a->At(i);
            // An array that holds itself would recurse without end, so that element is left empty.
            // Its separator is already written: [1, itself, 2] joins to "1,,2".
            if (v.type == SwfValue::Type::Object && v.object == a) continue;
            Append(out, Cv().ToString(v));
        }
        return out;
    }

    // What a copy of an array's elements holds: the values and their texts.
    static std::size_t CopyBytes(const std::vector<SwfValue>& v) {
        std::size_t bytes = v.size() * sizeof(SwfValue);
        for (const auto& e : v) bytes += e.string.size();
        return bytes;
    }

    // A sort's copies (the elements and the merge's two buffers), texts and all, counted
    // against the memory bound while it sorts: its comparator's scripts see them.
    detail::SwfHeld HoldCopies(const std::vector<SwfValue>& v) {
        const std::size_t bytes = 3 * CopyBytes(v);
        m.Reserve(bytes);
        // The caller must keep the returned holder in a local until the sort is done, as it is
        // what keeps the bytes counted.
        detail::SwfHeld held = m.Heap().Held();
        held.Set(bytes);
        return held;
    }

    std::vector<SwfValue> Elements(SwfScriptObject* a) {
        Walk(a->Length());
        // Room for the values is asked for before the vector allocates it; the texts they carry
        // are added one by one below.
        m.Reserve(a->Length() * sizeof(SwfValue));
        std::vector<SwfValue> v;
        v.reserve(a->Length());
        std::size_t texts = 0;
        for (std::size_t i = 0; i < a->Length(); ++i) {
            // Each text is a copy: it counts before it is made.
            const SwfValue* e = a->Own(std::to_string(i));
            if (e && !e->string.empty()) {
                // The sum covers the texts copied so far, this one, and the slots from here to the
                // end, so many long texts are weighed together and not each alone.
                m.Reserve(texts + e->string.size() + (a->Length() - i) * sizeof(SwfValue));
                texts += e->string.size();
            }
            // A gap in the array becomes undefined, so that every later element keeps its index.
            v.push_back(e ? *e : SwfValue{});
        }
        return v;
    }

    void Refill(SwfScriptObject* a, std::vector<SwfValue> v) {
        // The array is emptied first because Push adds at the end. Working on a copy and refilling
        // keeps the same object, so every reference a script holds sees the change.
        a->SetLength(0);
        for (auto& e : v) a->Push(std::move(e));
    }

    void ArrayMethods() {
        SwfScriptObject* p = m.m_array_proto;
        Method(p, "push", [](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            if (!a) return SwfValue{};
            for (auto& v : c.args) a->Push(v);
            return SwfValue::Number(static_cast<double>(a->Length()));
        });
        Method(p, "pop", [](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            if (!a || a->Length() == 0) return SwfValue{};
            // Copied before the length is cut, since the cut drops the element.
            SwfValue last = a->At(a->Length() - 1);
            a->SetLength(a->Length() - 1);
            return last;
        });
        Method(p, "shift", [this](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            if (!a || a->Length() == 0) return SwfValue{};
            // Taking from the front moves every element, so this costs a walk over the whole
            // array, where pop touches only the last.
            auto v = Elements(a);
            SwfValue first = v.front();
            v.erase(v.begin());
            Refill(a, std::move(v));
            return first;
        });
        Method(p, "unshift", [this](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            if (!a) return SwfValue{};
            auto v = Elements(a);
            // Inserted as one block, so the arguments keep their order: [3].unshift(1, 2) leaves
            // [1, 2, 3] and returns 3.
            v.insert(v.begin(), c.args.begin(), c.args.end());
            Refill(a, std::move(v));
            return SwfValue::Number(static_cast<double>(a->Length()));
        });
        Method(p, "join", [this](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            return a ? SwfValue::String(Join(a, c.Arg(0).IsUndefined() ? "," : Str(c, 0))) : SwfValue{};
        });
        Method(p, "toString", [this](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            // On something that is not an array this falls back to the ordinary conversion instead
            // of undefined.
            return a ? SwfValue::String(Join(a, ",")) : SwfValue::String(Cv().ToString(c.self));
        });
        Method(p, "reverse", [this](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            if (!a) return SwfValue{};
            auto v = Elements(a);
            std::reverse(v.begin(), v.end());
            Refill(a, std::move(v));
            // The array is reversed in place and returned itself, not as a new one; sort and
            // sortOn do the same.
            return c.self;
        });
        Method(p, "slice", [this](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            if (!a) return SwfValue{};
            const std::size_t from = Position(Num(c, 0), a->Length(), true);
            const std::size_t to = c.args.size() > 1 ? Position(Num(c, 1), a->Length(), true) : a->Length();
            SwfScriptObject* out = m.NewArray();
            // The difference is unsigned, so crossed bounds must be charged as 0. [10, 20, 30,
            // 40].slice(-3, -1) has the bounds 1 and 3 and gives [20, 30].
            Walk(to > from ? to - from : 0);
            for (std::size_t i = from; i < to; ++i) out->Push(a->At(i));
            return SwfValue::Object(out);
        });
        Method(p, "concat", [this](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            SwfScriptObject* out = m.NewArray();
            if (a) {
                for (auto& v : Elements(a)) out->Push(std::move(v));
            }
            for (auto& arg : c.args) {
                // Array arguments are opened one level deep: [1].concat([2, [3]], 4) gives [1, 2,
                // [3], 4]. Neither the array itself nor its arguments are changed.
                if (arg.type == SwfValue::Type::Object && arg.object->IsArray()) {
                    for (auto& v : Elements(arg.object)) out->Push(std::move(v));
                } else {
                    out->Push(arg);
                }
            }
            return SwfValue::Object(out);
        });
        Method(p, "splice", [this](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            if (!a) return SwfValue{};
            auto v = Elements(a);
            const std::size_t from = Position(Num(c, 0), v.size(), true);
            // The count is held to what remains after `from`, a negative one is 0, and without one
            // everything to the end goes. [1, 2, 3, 4, 5].splice(-3, 2, 9) has from 2 and count 2,
            // returns [3, 4] and leaves [1, 2, 9, 5].
            const std::size_t count =
                c.args.size() > 1 ? Position(Num(c, 1), v.size() - from, false) : v.size() - from;
            SwfScriptObject* removed = m.NewArray();
            // Must come before the erase, which destroys these values.
            for (std::size_t i = 0; i < count; ++i) removed->Push(v[from + i]);
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(from + count));
            if (c.args.size() > 2) v.insert(v.begin() + static_cast<std::ptrdiff_t>(from), c.args.begin() + 2, c.args.end());
            Refill(a, std::move(v));
            return SwfValue::Object(removed);
        });
        Method(p, "sort", [this](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            if (!a) return SwfValue{};
            auto v = Elements(a);
            // Kept alive to the end of the call, so the copies stay counted while the comparator's
            // scripts run and allocate.
            const auto held = HoldCopies(v);
            const SwfValue compare = c.Arg(0);
            const bool by_function = compare.type == SwfValue::Type::Object && compare.object->IsFunction();
            // The test answers whether x belongs after y. The sort works on the copy, so whatever
            // the comparator does to the array itself is overwritten by Refill.
            detail::SwfMergeSort(v, [&](const SwfValue& x, const SwfValue& y) {
                Walk(1);
                // Only a result above zero puts x behind y; zero, negatives and NaN count as in
                // order.
                if (by_function) return Cv().ToNumber(m.Call(compare, {}, {x, y}, nullptr)) > 0;
                // Without a function the order is that of the texts, byte by byte, so 10 comes
                // before 9.
                return Cv().ToString(y) < Cv().ToString(x);
            });
            Refill(a, std::move(v));
            return c.self;
        });
        Method(p, "sortOn", [this](SwfCall& c) {
            SwfScriptObject* a = ArrayOf(c);
            if (!a) return SwfValue{};
            auto v = Elements(a);
            const auto held = HoldCopies(v);
            const std::string field = Str(c, 0);
            detail::SwfMergeSort(v, [&](const SwfValue& x, const SwfValue& y) {
                Walk(1);
                // The field is read anew at every comparison and compared as text, so numbers sort
                // here as they do in sort without a function.
                return Cv().ToString(m.GetMember(y, field)) < Cv().ToString(m.GetMember(x, field));
            });
            Refill(a, std::move(v));
            return c.self;
        });
        Constructor("Array", p, [this](SwfCall& c) {
            SwfScriptObject* a = m.NewArray();
            // One number alone is a length: Array(5) has five empty places, while Array("5") has
            // one element. A number that SwfInteger refuses as a length leaves the array empty.
            if (c.args.size() == 1 && c.args[0].type == SwfValue::Type::Number) {
                if (const auto n = detail::SwfInteger(c.args[0].number, SwfIntegerUse::Length)) {
                    a->SetLength(static_cast<std::size_t>(*n));
                }
            } else {
                for (auto& v : c.args) a->Push(v);
            }
            return SwfValue::Object(a);
        });
    }

    // ---- movie clips ----

    void ClipMethod(const char* name, std::function<SwfValue(SwfScriptClip&, SwfCall&)> fn) {
        // Wraps a clip native so that it receives the clip itself. Called on anything that is not
        // a clip, the method gives undefined and `fn` does not run.
        Method(m.m_clip_proto, name, [fn = std::move(fn)](SwfCall& c) {
            auto clip = c.self.AsClip();
            return clip ? fn(*clip, c) : SwfValue{};
        });
    }

    // A frame argument: a number counted from 1, or a label.
    void Goto(SwfScriptClip& clip, const SwfValue& frame, bool play) {
        // Only a text that does not read as a number is a label, so "3" means frame 3. An unknown
        // label leaves the clip where it is.
        if (frame.type == SwfValue::Type::String && std::isnan(SwfConvert::ParseNumber(frame.string))) {
            if (const auto f = clip.FrameOfLabel(frame.string)) clip.GotoFrame(*f, play);
            return;
        }
        // Scripts count frames from 1 and the clip from 0, so gotoAndStop(1) goes to frame 0. A
        // number that gives no usable frame does nothing.
        if (const auto n = SwfInt(Cv().ToNumber(frame) - 1, SwfIntegerUse::Frame)) clip.GotoFrame(*n, play);
    }

    void ClipMethods() {
        ClipMethod("play", [](SwfScriptClip& clip, SwfCall&) { clip.Play(); return SwfValue{}; });
        ClipMethod("stop", [](SwfScriptClip& clip, SwfCall&) { clip.Stop(); return SwfValue{}; });
        ClipMethod("nextFrame", [](SwfScriptClip& clip, SwfCall&) { clip.NextFrame(); return SwfValue{}; });
        ClipMethod("prevFrame", [](SwfScriptClip& clip, SwfCall&) { clip.PrevFrame(); return SwfValue{}; });
        ClipMethod("gotoAndPlay", [this](SwfScriptClip& clip, SwfCall& c) { Goto(clip, c.Arg(0), true); return SwfValue{}; });
        ClipMethod("gotoAndStop", [this](SwfScriptClip& clip, SwfCall& c) { Goto(clip, c.Arg(0), false); return SwfValue{}; });
        ClipMethod("duplicateMovieClip", [this](SwfScriptClip& clip, SwfCall& c) {
            const std::string name = Str(c, 0);
            const auto depth = SwfInt(Num(c, 1), SwfIntegerUse::Depth);
            // A depth that does not convert gives undefined, and no clip is made; attachMovie and
            // createEmptyMovieClip keep the same rule.
            return depth ? SwfValue::Clip(clip.Duplicate(name, *depth)) : SwfValue{};
        });
        ClipMethod("attachMovie", [this](SwfScriptClip& clip, SwfCall& c) {
            const std::string symbol = Str(c, 0);
            const std::string name = Str(c, 1);
            const auto depth = SwfInt(Num(c, 2), SwfIntegerUse::Depth);
            return depth ? SwfValue::Clip(clip.Attach(symbol, name, *depth)) : SwfValue{};
        });
        ClipMethod("createEmptyMovieClip", [this](SwfScriptClip& clip, SwfCall& c) {
            const std::string name = Str(c, 0);
            const auto depth = SwfInt(Num(c, 1), SwfIntegerUse::Depth);
            return depth ? SwfValue::Clip(clip.Attach("", name, *depth)) : SwfValue{};
        });
        ClipMethod("removeMovieClip", [](SwfScriptClip& clip, SwfCall&) { clip.Remove(); return SwfValue{}; });
        ClipMethod("swapDepths", [this](SwfScriptClip& clip, SwfCall& c) {
            // Of another clip only its depth is used. The number branch is reached just when the
            // argument is not a clip, and ignores one that gives no depth.
            if (auto other = c.Arg(0).AsClip()) clip.SwapDepths(other->Depth());
            else if (const auto d = SwfInt(Num(c, 0), SwfIntegerUse::Depth)) clip.SwapDepths(*d);
            return SwfValue{};
        });
        ClipMethod("getDepth", [](SwfScriptClip& clip, SwfCall&) { return SwfValue::Number(clip.Depth()); });
        // Loaded and total are both 1, so a movie that waits for them to be equal goes on at once,
        // and one that divides them gets 1 and not 0 / 0.
        ClipMethod("getBytesLoaded", [](SwfScriptClip&, SwfCall&) { return SwfValue::Number(1); });
        ClipMethod("getBytesTotal", [](SwfScriptClip&, SwfCall&) { return SwfValue::Number(1); });
        ClipMethod("hitTest", [this](SwfScriptClip& clip, SwfCall& c) {
            if (auto other = c.Arg(0).AsClip()) {
                // Bounds against bounds, through the other's position.
                return SwfValue::Bool(clip.HitTest(Cv().ToNumber(other->Property(0)), Cv().ToNumber(other->Property(1))));
            }
            const double x = Num(c, 0);
            const double y = Num(c, 1);
            return SwfValue::Bool(clip.HitTest(x, y));
        });
        ClipMethod("startDrag", [this](SwfScriptClip&, SwfCall& c) {
            const bool lock = Cv().ToBoolean(c.Arg(0));
            std::optional<std::array<double, 4>> bounds;
            // The bounds count only when all four follow the lock flag; with fewer the drag is
            // free. The braces fix the conversion order from left to right.
            if (c.args.size() >= 5) bounds = std::array<double, 4>{Num(c, 1), Num(c, 2), Num(c, 3), Num(c, 4)};
            auto self = c.self.AsClip();
            m.Host().StartDrag(self, lock, bounds);
            return SwfValue{};
        });
        // Takes no clip: it ends the host's current drag, whichever clip it is called on.
        ClipMethod("stopDrag", [this](SwfScriptClip&, SwfCall&) { m.Host().EndDrag(); return SwfValue{}; });
        ClipMethod("getURL", [this](SwfScriptClip&, SwfCall& c) {
            const std::string url = Str(c, 0);
            const std::string window = Str(c, 1);
            m.Host().GetUrl(url, window);
            return SwfValue{};
        });
        // Creates no clip. It gives scripts the name through which they can add methods to all
        // clips' prototype.
        Constructor("MovieClip", m.m_clip_proto, [](SwfCall&) { return SwfValue{}; });
    }

    // ---- the global functions and Math ----

    void Global(const char* name, SwfNative fn) { Method(m.m_global, name, std::move(fn)); }

    void Globals() {
        m.m_global->Set("NaN", SwfValue::Number(NAN));
        m.m_global->Set("Infinity", SwfValue::Number(INFINITY));
        Global("isNaN", [this](SwfCall& c) { return SwfValue::Bool(std::isnan(Num(c, 0))); });
        Global("isFinite", [this](SwfCall& c) { return SwfValue::Bool(std::isfinite(Num(c, 0))); });
        Global("parseFloat", [this](SwfCall& c) {
            const std::string s = Str(c, 0);
            WalkText(s.size());
            return SwfValue::Number(SwfConvert::LeadingNumber(s));
        });
        Global("parseInt", [this](SwfCall& c) {
            std::string s = Str(c, 0);
            WalkText(s.size());
            std::size_t i = 0;
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            double sign = 1;
            // The index moves past the sign only when there is one, so the prefix test below works
            // for "-0x1F" too.
            if (i < s.size() && (s[i] == '-' || s[i] == '+')) sign = s[i++] == '-' ? -1 : 1;
            // A radix of 0 stands for none given and is settled below.
            auto radix = c.args.size() > 1 ? *SwfInt(Num(c, 1), SwfIntegerUse::Radix) : 0;
            // The prefix is skipped only where the radix allows it: "0x1F" gives 31, but with
            // radix 10 it stops at the x and gives 0. Comparing at the very end of the text is
            // allowed and simply fails.
            if ((radix == 0 || radix == 16) && s.compare(i, 2, "0x") == 0 ) {
                radix = 16;
                i += 2;
            }
            // A leading zero alone does not mean octal: "010" gives 10.
            if (radix == 0) radix = 10;
            if (radix < 2 || radix > 36) return SwfValue::Number(NAN);
            double v = 0;
            bool any = false;
            for (; i < s.size(); ++i) {
                const int ch = std::tolower(static_cast<unsigned char>(s[i]));
                // Letters count on from 10 for a, and everything else becomes 99, which is above
                // every radix and so ends the loop.
                const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'z' ? ch - 'a' + 10 : 99;
                if (d >= radix) break;
                // Summed in a double, so long digit strings lose precision instead of overflowing
                // an integer.
                v = v * radix + d;
                any = true;
            }
            // `any` tells "0" from a text without digits: "12px" gives 12, "px" gives NaN.
            return SwfValue::Number(any ? sign * v : NAN);
        });
        Global("escape", [this](SwfCall& c) {
            static const char* kHex = "0123456789ABCDEF";
            const std::string s = Str(c, 0);
            // Read twice and written as much as three times; the size is known before
            // anything is written, so a text past the cap costs no copy.
            WalkText(5 * s.size());
            auto kept = [](unsigned char ch) { return std::isalnum(ch) != 0; };
            const auto plain = static_cast<std::size_t>(std::count_if(s.begin(), s.end(), kept));
            // A byte that is kept stays one and every other becomes three: "a b" has 2 plain bytes
            // and needs 2 + 3 = 5, for "a%20b".
            if (plain + 3 * (s.size() - plain) > kSwfMaxText) m.FailText();
            std::string out;
            out.reserve(plain + 3 * (s.size() - plain));
            // The byte is taken unsigned, as a negative char would index outside kHex. Letters
            // beyond ASCII are escaped byte by byte, so one may become several escapes.
            for (unsigned char ch : s) {
                if (kept(ch)) {
                    out.push_back(static_cast<char>(ch));
                } else {
                    const char escaped[3] = {'%', kHex[ch >> 4], kHex[ch & 15]};
                    out.append(escaped, 3);
                }
            }
            return SwfValue::String(std::move(out));
        });
        Global("unescape", [this](SwfCall& c) {
            const std::string s = Str(c, 0);
            // Read, then each byte made UTF-8 (at most three bytes) as the movie's texts are.
            WalkText(5 * s.size());
            std::string out;
            out.reserve(s.size());
            for (std::size_t i = 0; i < s.size(); ++i) {
                // Two more characters must follow the percent sign. A sequence cut short or with a
                // wrong digit is kept as it stands, percent sign and all.
                const int high = s[i] == '%' && i + 2 < s.size() ? text::HexDigitValue(s[i + 1]) : -1;
                const int low = high >= 0 ? text::HexDigitValue(s[i + 2]) : -1;
                if (low >= 0) {
                    out.push_back(static_cast<char>(high * 16 + low));
                    // Skips the two digits; the loop's own step passes the percent sign.
                    i += 2;
                } else {
                    out.push_back(s[i]);
                }
            }
            // Decoding waits until all bytes are in place, because one character may be spread
            // over several escapes: %C3%A9 puts down two bytes that must be read together.
            return SwfValue::String(m.Text(detail::SwfStringToUtf8(out, m.Version())));
        });
        Global("setInterval", [this](SwfCall& c) {
            // setInterval(function, ms, args...) or setInterval(object, "method", ms, args...)
            SwfValue self, fn = c.Arg(0);
            // The index of the delay, with the callback's arguments starting right after it. For
            // setInterval(o, "tick", 100, 7) it becomes 2, the delay is 100 and the rest is [7].
            std::size_t at = 1;
            if (!(fn.type == SwfValue::Type::Object && fn.object->IsFunction())) {
                self = c.Arg(0);
                // The method is looked up now and the function itself is handed on, so the host
                // receives a value and not a name.
                fn = m.GetMember(self, Str(c, 1));
                at = 2;
            }
            const double ms = Num(c, at);
            // The size test keeps the start from lying past the end when no further arguments are
            // given.
            std::vector<SwfValue> rest(c.args.size() > at + 1 ? c.args.begin() + static_cast<std::ptrdiff_t>(at + 1) : c.args.end(),
                                       c.args.end());
            // Without a function to call or a finite delay no timer is set, and the movie gets
            // undefined for an id.
            if (!(fn.type == SwfValue::Type::Object && fn.object->IsFunction()) || !std::isfinite(ms)) return SwfValue{};
            return SwfValue::Number(m.Host().SetInterval(self, fn, std::move(rest), ms));
        });
        Global("clearInterval", [this](SwfCall& c) {
            // An argument that gives no valid id is ignored.
            if (const auto id = SwfInt(Num(c, 0), SwfIntegerUse::IntervalId)) m.Host().ClearInterval(*id);
            return SwfValue{};
        });
        // Takes its arguments and does nothing, so movies that call it find a function.
        Global("ASSetPropFlags", [](SwfCall&) { return SwfValue{}; });
    }

    void MathObject() {
        SwfScriptObject* math = m.NewObject();
        m.m_global->Set("Math", SwfValue::Object(math));
        const std::pair<const char*, double> constants[] = {
            {"PI", M_PI}, {"E", M_E}, {"LN2", M_LN2}, {"LN10", M_LN10}, {"LOG2E", M_LOG2E}, {"LOG10E", M_LOG10E},
            {"SQRT1_2", M_SQRT1_2}, {"SQRT2", M_SQRT2}};
        for (const auto& [name, value] : constants) math->Set(name, SwfValue::Number(value));
        // The standard functions are overloaded, so each sits in a lambda that picks the double
        // version and converts to a plain pointer. round takes halves upward: 2.5 gives 3 and -2.5
        // gives -2.
        const std::pair<const char*, double (*)(double)> unary[] = {
            {"abs", [](double x) { return std::fabs(x); }},   {"acos", [](double x) { return std::acos(x); }},
            {"asin", [](double x) { return std::asin(x); }},  {"atan", [](double x) { return std::atan(x); }},
            {"ceil", [](double x) { return std::ceil(x); }},  {"cos", [](double x) { return std::cos(x); }},
            {"exp", [](double x) { return std::exp(x); }},    {"floor", [](double x) { return std::floor(x); }},
            {"log", [](double x) { return std::log(x); }},    {"sin", [](double x) { return std::sin(x); }},
            {"sqrt", [](double x) { return std::sqrt(x); }},  {"tan", [](double x) { return std::tan(x); }},
            {"round", [](double x) { return std::floor(x + 0.5); }}};
        // Each of Math's natives reads exactly its first two arguments as numbers, from
        // the first, whether it uses them or not (an object's valueOf is called for each
        // one passed), and never a third, as Flash does: a function's arguments would be
        // evaluated in no set order, so each goes into a named local first.
        for (const auto& [name, fn] : unary) {
            // `fn` is captured by an explicit copy, so the native does not depend on the loop
            // variable or on the local table, which is gone when it runs.
            Method(math, name, [this, fn = fn](SwfCall& c) {
                const double x = Num(c, 0);
                // The value is thrown away; the call is made for what the conversion may run.
                Num(c, 1);
                return SwfValue::Number(fn(x));
            });
        }
        // NaN is tested for by hand in max and min because the standard ones compare with <, which
        // is false for NaN: std::max(1, NaN) would give 1. atan2 takes y before x.
        const std::pair<const char*, double (*)(double, double)> binary[] = {
            {"atan2", [](double y, double x) { return std::atan2(y, x); }},
            {"pow", [](double base, double exponent) { return std::pow(base, exponent); }},
            {"max", [](double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : std::max(a, b); }},
            {"min", [](double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : std::min(a, b); }}};
        for (const auto& [name, fn] : binary) {
            Method(math, name, [this, fn = fn](SwfCall& c) {
                const double a = Num(c, 0);
                const double b = Num(c, 1);
                return SwfValue::Number(fn(a, b));
            });
        }
        Method(math, "random", [this](SwfCall& c) {
            // Both arguments are converted although unused, to keep the rule that Math's natives
            // share. The number itself comes from the host.
            Num(c, 0);
            Num(c, 1);
            return SwfValue::Number(m.Host().Random());
        });
    }
};

void SwfActionMachine::InstallBuiltins() {
    // The natives keep pointing at the builtins, so the machine keeps them.
    m_builtins = std::make_shared<SwfBuiltins>(SwfBuiltins{*this});
    m_builtins->Install();
    // Flash leaves its own members out of for...in; what scripts add later is given.
    m_heap.HideMembers();
}

}  // namespace vek::player
