// The values Flash movies' actions work with, as the Flash 4 to 6 players had them:
// undefined, null, booleans, numbers, strings, objects (plain, arrays and functions) and
// references to movie clips; the conversions between them; and the heap that owns the
// objects.
//
// Objects live in a SwfHeap and are referred to by plain pointers: scripts make cycles
// (a function's prototype names the function again), so the heap frees what nothing
// reaches with a mark and sweep that its owner starts between frames, when no action
// runs and every live object hangs from the roots it names. A clip is referred to
// weakly: a removed clip reads as undefined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/player/flash/SwfMovie.h"
#include "platform/player/flash/detail/SwfHeld.h"

namespace vek::player {

class SwfScriptObject;
class SwfScriptClip;
class SwfHeap;

struct SwfValue {
    enum class Type : std::uint8_t { Undefined, Null, Boolean, Number, String, Object, Clip };
    Type type = Type::Undefined;
    bool boolean = false;
    double number = 0;
    std::string string;                  // UTF-8
    SwfScriptObject* object = nullptr;
    std::weak_ptr<SwfScriptClip> clip;

    static SwfValue Null() { SwfValue v; v.type = Type::Null; return v; }
    static SwfValue Bool(bool b) { SwfValue v; v.type = Type::Boolean; v.boolean = b; return v; }
    static SwfValue Number(double n) { SwfValue v; v.type = Type::Number; v.number = n; return v; }
    static SwfValue String(std::string s) { SwfValue v; v.type = Type::String; v.string = std::move(s); return v; }
    static SwfValue Object(SwfScriptObject* o);
    static SwfValue Clip(const std::shared_ptr<SwfScriptClip>& c);

    bool IsUndefined() const { return type == Type::Undefined; }
    // The clip referred to, when it still stands.
    std::shared_ptr<SwfScriptClip> AsClip() const { return type == Type::Clip ? clip.lock() : nullptr; }
};

inline constexpr std::size_t kSwfMaxText = 4u << 20;  // bytes of one text

// The conversions differ by the movie's Flash version.
class SwfConvert {
public:
    explicit SwfConvert(int version) : m_version(version) {}
    int Version() const { return m_version; }

    double ToNumber(const SwfValue& v) const;
    std::string ToString(const SwfValue& v) const;
    bool ToBoolean(const SwfValue& v) const;
    // A number as Flash writes it: integers without a point, 15 significant digits.
    static std::string NumberToString(double n);
    // A string's number: decimal with an optional exponent, or hexadecimal after "0x";
    // NaN when the string holds anything else (a frame named by text is a number when
    // this reads one, else a label).
    static double ParseNumber(const std::string& s);
    // A text's number as arithmetic and Number() read it from Flash 5 on: a decimal
    // number after blanks (space, tab, line feed, carriage return), and nothing after it;
    // a Flash 6 movie also reads "0x" and a leading 0 as a hexadecimal and an octal
    // integer of 32 bits. NaN for anything else, a blank text included.
    static double TextToNumber(std::string_view s, int version);
    // The number the longest start of a text reads as, after blanks (decimal only, as
    // parseFloat reads it); NaN when no start does.
    static double LeadingNumber(std::string_view s);
    // Property names compare without regard to case before Flash 7.
    std::string Key(const std::string& name) const;
    bool SameName(const std::string& a, const std::string& b) const { return Key(a) == Key(b); }

private:
    int m_version;
};

// A scope of names: an object (a function's locals, a `with`) or a clip's variables.
struct SwfScope {
    SwfScriptObject* object = nullptr;
    std::weak_ptr<SwfScriptClip> clip;
};

class SwfActionMachine;

// What the heap throws when a script would take what it holds past its limit; a kind of
// std::bad_alloc, so whatever stops a script that runs out of memory stops this one.
struct SwfOutOfMemory : std::bad_alloc {
    const char* what() const noexcept override { return "script memory limit"; }
};

// What a native function gets: the machine, `this` and the arguments (`this` is the
// caller's, not a copy: a long text is not copied for each call of its methods).
struct SwfCall {
    SwfActionMachine& machine;
    const SwfValue& self;
    std::vector<SwfValue>& args;
    SwfValue Arg(std::size_t i) const { return i < args.size() ? args[i] : SwfValue{}; }
};
using SwfNative = std::function<SwfValue(SwfCall&)>;

class SwfScriptObject {
public:
    enum class Kind { Object, Array, Function };
    struct Slot {
        std::string name;  // as first written
        SwfValue value;
        std::size_t order = 0;  // of creation
        bool hidden = false;    // left out of for...in, as Flash leaves out its built-in members
        // A property that addProperty made: `getter` gives its value and `setter` takes a
        // new one (none: it is read only), each called on the object it is reached
        // through; `value` is its plain value, which only they reach (SetStored).
        SwfScriptObject* getter = nullptr;
        SwfScriptObject* setter = nullptr;
    };
    // What Object.watch set on a name: `callback` hears of each setting of it, and what it
    // answers is set.
    struct Watch {
        SwfValue callback, data;
    };

    SwfScriptObject(Kind kind, bool case_sensitive) : m_kind(kind), m_case_sensitive(case_sensitive) {}

    Kind GetKind() const { return m_kind; }
    bool IsArray() const { return m_kind == Kind::Array; }
    bool IsFunction() const { return m_kind == Kind::Function; }

    // Own properties only; `Lookup` follows the prototype chain too.
    const SwfValue* Own(const std::string& name) const;
    const SwfValue* Lookup(const std::string& name) const;
    // The slot of `name`, own or along the prototype chain (null: none), and in `owner`
    // the object that holds it.
    const Slot* LookupSlot(const std::string& name) const;
    const Slot* LookupSlot(const std::string& name, SwfScriptObject** owner);
    // A plain value: it takes the place of a property addProperty made.
    void Set(const std::string& name, SwfValue value);
    // addProperty's property (`setter` null: read only).
    void SetAccessor(const std::string& name, SwfScriptObject* getter, SwfScriptObject* setter);
    // The plain value of an own property, which stays addProperty's if it is one: what its
    // getter and setter reach of it within themselves.
    void SetStored(const std::string& name, SwfValue value);
    bool Delete(const std::string& name);
    // Object.watch and unwatch on an own name, whether or not it has a value yet.
    void SetWatch(const std::string& name, SwfValue callback, SwfValue data);
    bool Unwatch(const std::string& name);
    Watch* WatchOf(const std::string& name);
    // Own property names, in their order of creation.
    std::vector<std::string> Names() const;
    // Whether an own property is one that for...in gives (the built-in members are not).
    bool Enumerable(const std::string& name) const;
    std::size_t Size() const { return m_slots.size(); }

    // Arrays: the element count, which element writes raise and "length" writes cut.
    std::size_t Length() const { return m_length; }
    void SetLength(std::size_t length);
    SwfValue At(std::size_t i) const;
    void Push(SwfValue v);

    SwfScriptObject* proto = nullptr;

    // Functions: either native, or a body of actions with its parameters and (from Flash 6
    // on) the scopes it was defined in.
    SwfNative native;
    SwfActionCode code;
    std::size_t begin = 0, end = 0;  // the body within code's bytes
    std::vector<std::string> params;
    std::vector<SwfScope> scopes;
    std::shared_ptr<const std::vector<std::string>> pool;  // the constant pool at definition
    std::weak_ptr<SwfScriptClip> home;                     // the clip it was defined on, from Flash 6 on

    // A built-in object's own state, which scripts do not see: what it is (a Date, a
    // Sound, a Color; 0 a plain object) and a number it keeps (a Date's time, a Sound's
    // sound); the clip a Sound or a Color acts on is its `home`.
    int internal_kind = 0;
    double internal = 0;

private:
    friend class SwfHeap;
    std::string KeyOf(const std::string& name) const;
    // Adds to what the object holds, first asking the heap's leave for a growth.
    void Account(std::ptrdiff_t delta);

    Kind m_kind;
    bool m_case_sensitive;
    std::map<std::string, Slot> m_slots;  // by key
    std::unique_ptr<std::map<std::string, Watch>> m_watches;  // by key; made at the first watch
    std::size_t m_length = 0;
    std::size_t m_order = 0;  // the next slot's place in the order of creation
    bool m_marked = false;
    SwfHeap* m_heap = nullptr;
    std::size_t m_bytes = 0;  // what its slots hold, roughly, with its own size
};

class SwfHeap {
public:
    explicit SwfHeap(bool case_sensitive) : m_case_sensitive(case_sensitive) {}
    ~SwfHeap() { m_account->Remove(m_bytes); }
    SwfHeap(const SwfHeap&) = delete;
    SwfHeap& operator=(const SwfHeap&) = delete;

    SwfScriptObject* New(SwfScriptObject::Kind kind = SwfScriptObject::Kind::Object);
    std::size_t Count() const { return m_objects.size(); }
    // Roughly what the objects hold, in bytes (their texts included), with what the
    // movie holds outside the heap against the same bound (Held, its loads' reading
    // threads included), and the most that objects may grow to: a growth past it throws
    // SwfOutOfMemory and is not made.
    std::size_t Bytes() const { return m_account->Used(); }
    // A holder's share of the bound, for what the movie holds outside the heap; it may
    // be handed to another thread.
    detail::SwfHeld Held() const { return detail::SwfHeld(m_account); }
    void SetLimit(std::size_t bytes) { m_limit = bytes; }
    std::size_t Limit() const { return m_limit; }
    // Frees every object that the roots do not reach. No pointer to an object may be held
    // outside the heap's objects and the roots while it runs.
    void Collect(const std::vector<SwfScriptObject*>& roots);
    // Marks every member of every object now in the heap as built in: for...in leaves
    // them out, and a script that sets one again keeps it so.
    void HideMembers();

private:
    friend class SwfScriptObject;

    bool m_case_sensitive;
    std::vector<std::unique_ptr<SwfScriptObject>> m_objects;
    std::size_t m_bytes = 0;  // the objects' share of the account
    std::shared_ptr<detail::SwfAccount> m_account = std::make_shared<detail::SwfAccount>();
    std::size_t m_limit = static_cast<std::size_t>(-1);
};

}  // namespace vek::player
