// The action machine: runs a movie's actions (the Flash 4 and Flash 5/6 byte code) on
// its clips through the interfaces of SwfScript.h. It decodes each action as it reaches
// it, within the bounds of its block: a damaged block stops where it breaks.
//
// Work is bounded by time, as Flash bounds it: a frame's scripts may run for
// kSwfFrameTimeMs of the machine's clock (the steady clock unless a test sets another).
// Every action spends one unit of work and every native spends in proportion to what it
// reads and writes; the clock is read every kSwfClockEvery units, and a block that finds
// the frame's time (or its backstop of units) spent stops, and so does every block after
// it until the owner starts a new frame. The stack, texts, calls within calls and the
// heap are capped too, and while scripts run all that they hold (objects, arrays, the
// texts in them, on the stack and in registers) stays under kSwfMaxMemory, with what the
// movie holds outside the heap (SwfHeap::Held: text fields' lines, drawings, a sort's
// copies, loaded movies): a block that passes a cap stops and the host hears of it once.
// Whatever a block throws, the machine's nesting count and stack are as they were before
// it.
//
// A call past kSwfMaxCallDepth calls within calls does what Flash does there: the script
// stops and the movie runs no more actions at all.
//
// UI thread only, as the clips are.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/player/flash/SwfScript.h"

namespace vek::player {

inline constexpr double kSwfFrameTimeMs = 2000;             // what a frame's scripts may take
inline constexpr std::size_t kSwfActionBudget = 50000000;  // units of work a frame, should the clock stand
inline constexpr std::size_t kSwfClockEvery = 1024;        // units of work between readings of the clock
inline constexpr std::size_t kSwfTextBytesPerUnit = 64;    // bytes of text a native reads for a unit of work
// Calls of script functions (and frames called) within calls, as Flash's own default.
inline constexpr int kSwfMaxCallDepth = 256;
// The most bytes of the thread's own stack that scripts may take, natives within natives
// included: under the 8 MB of the interface thread, with room left for the frames below
// the scripts (less where the thread's stack is smaller), and above what kSwfMaxCallDepth
// calls take in the sanitizer build.
inline constexpr std::size_t kSwfMaxNativeStack = 6u << 20;
inline constexpr std::size_t kSwfMaxStack = 1u << 16;    // values
inline constexpr std::size_t kSwfMaxObjects = 1u << 20;  // objects alive at once
inline constexpr std::size_t kSwfMaxMemory = 64u << 20;  // bytes of the texts, arrays and objects scripts hold

// Whether the machine runs the action of this code (0x00 to 0xFF).
bool SwfActionRuns(int code);

struct SwfBuiltins;

// What a text field's variable path may lead to: a clip only, as a field reads it when a
// script asks for its text; or also a plain object's member, as the display shows it.
enum class SwfFieldHolders { Clips, ClipsAndObjects };

class SwfActionMachine {
public:
    SwfActionMachine(SwfScriptHost& host, int version);
    ~SwfActionMachine();
    SwfActionMachine(const SwfActionMachine&) = delete;
    SwfActionMachine& operator=(const SwfActionMachine&) = delete;

    int Version() const { return m_convert.Version(); }
    const SwfConvert& Convert() const { return m_convert; }
    SwfHeap& Heap() { return m_heap; }
    SwfScriptHost& Host() { return m_host; }
    SwfScriptObject* Global() const { return m_global; }

    // Starts a frame: its scripts may run for the frame time and `units` of work.
    void SetBudget(std::size_t units);
    // The units left for this frame; 0 once its time or its units are spent.
    std::size_t Budget() const { return m_budget; }
    // Spends `n` units; false (and the budget spent) when there are not so many or the
    // frame's time is over.
    bool Spend(std::size_t n);
    // Spends `n` units, or stops the script.
    void Charge(std::size_t n);
    // Whether a script runs now: the work of what it calls may then be charged.
    bool Running() const { return m_depth > 0; }
    // Stops the script unless `bytes` more fit under the memory bound of its scripts:
    // for the copies natives make of what they work on.
    void Reserve(std::size_t bytes);
    // The bytes the movie may still take before it reaches the bound: what its scripts
    // hold (the heap, the stack, the registers) and what it holds outside them (text
    // fields' lines, drawings, loaded movies) all count.
    std::size_t Room() const;
    // Something the movie made did not fit under the bound and was cut: a running
    // script stops; between scripts the host hears of it (once, as of a stopped script).
    void OutOfMemory();
    // Runs `body` as a script would run: under the memory bound, a pass of it logged
    // once (the engine's work on a script's behalf, as loaded variables are set).
    void Bounded(const std::function<void()>& body) { Guard(body); }
    // What the host logs of a frame whose scripts were stopped.
    std::string OutOfTime() const;
    // The clock the frame time is measured on, in ms, and the frame time.
    void SetClock(std::function<double()> now_ms);
    void SetFrameTime(double ms) { m_frame_ms = ms; }

    // Runs a block of actions for `clip`: its `this` and the timeline its actions drive.
    void Run(const SwfActionCode& code, const std::shared_ptr<SwfScriptClip>& clip);
    // Calls a function value (an event handler, an interval) on `self`; `clip` is the
    // clip it runs for when it is not one of the script's own.
    SwfValue Call(const SwfValue& function, const SwfValue& self, std::vector<SwfValue> args,
                  const std::shared_ptr<SwfScriptClip>& clip);

    // The objects the machine keeps alive itself (the global object and what hangs from
    // it), for the heap's collection; the clips' variables are their owner's to add.
    void AddRoots(std::vector<SwfScriptObject*>& roots) const;
    // Keeps an object alive for the machine's life (a prototype its natives make objects of).
    void KeepAlive(SwfScriptObject* object) { m_kept.push_back(object); }

    // Object.registerClass: the constructor of the clips of an exported symbol (anything
    // but a function takes the registration away), and the one registered for `symbol`.
    void RegisterClass(const std::string& symbol, const SwfValue& constructor);
    SwfValue RegisteredClass(const std::string& symbol) const;

    // What natives use.
    SwfScriptObject* NewObject();
    SwfScriptObject* NewArray();
    SwfScriptObject* NewNative(SwfNative native);
    SwfValue GetMember(const SwfValue& object, const std::string& name);
    void SetMember(const SwfValue& object, const std::string& name, SwfValue value);
    // The clip a target path names from `from` ("/a/b", "../a", "_root.a", "a.b"), or null.
    std::shared_ptr<SwfScriptClip> ResolveTarget(const std::string& path, const std::shared_ptr<SwfScriptClip>& from);
    // A text within the text cap (a block that passes it stops).
    std::string Text(std::string s);
    // `a` then `b`, within the text cap and charged for before they are joined.
    std::string Joined(const std::string& a, const std::string& b);
    // A value as a number or a text; an object's own valueOf or toString (or its
    // prototype's) is called first, as Flash calls them.
    double ToNumber(const SwfValue& v);
    std::string ToString(const SwfValue& v);

    // A variable's value as GetVariable finds it from `clip` ("a", "/b:a", "_root.a").
    SwfValue Evaluate(const std::string& name, const std::shared_ptr<SwfScriptClip>& clip);
    // The variable of a text field by its path from `clip` ("a", "clip.a", "/clip:a",
    // "_root.clip.a", and from Flash 5 on "o.a", a member of a plain object): the clip or
    // object the path leads to and the variable's value there (nullopt when it has no
    // such name), nullopt when the path leads nowhere (or, asked for clips only, to an
    // object); and its setting, nothing then.
    struct FieldFound {
        SwfValue holder;
        std::optional<SwfValue> value;
    };
    std::optional<FieldFound> FieldVariable(const std::string& path, const std::shared_ptr<SwfScriptClip>& clip,
                                            SwfFieldHolders holders);
    void SetFieldVariable(const std::string& path, SwfValue value, const std::shared_ptr<SwfScriptClip>& clip);

private:
    struct Context;
    struct Abort {
        std::string key, why;
    };
    // Counts a block or call in for as long as it runs, whatever way it leaves.
    struct Nesting {
        explicit Nesting(int& depth) : m_depth(depth) { ++m_depth; }
        ~Nesting() { --m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        int& m_depth;
    };
    // Runs `body` as a script: the outermost one reports a stop (or a lack of memory) and
    // returns; the stack is left as it was.
    void Guard(const std::function<void()>& body);
    void ReportMemory();

    // A frame named by text, from `from`: a number counted from 1 (moved by `bias`), a label,
    // or "path:frame"; the clip it lies in (null when the path names none) and its index.
    struct FrameRef {
        std::shared_ptr<SwfScriptClip> clip;
        std::optional<int> frame;
    };
    FrameRef ResolveFrame(const std::string& text, std::shared_ptr<SwfScriptClip> from, int bias);

    void Execute(Context& ctx);
    // Every action but the calls; kept out of line, since its frame is large (the more so
    // in the sanitizer build) and a call within a call must not hold it.
    [[gnu::noinline]] void Step(Context& ctx, int code, std::size_t payload, std::size_t length);
    // The actions that call: CallFunction, CallMethod, NewObject, NewMethod and Call.
    static bool IsCall(int code);
    void StepCall(Context& ctx, int code);
    // Calls a function on `self`; `clip` is the calling timeline.
    SwfValue Invoke(const SwfValue& function, const SwfValue& self, std::vector<SwfValue>& args,
                    const std::shared_ptr<SwfScriptClip>& clip);
    // Whether script functions close over where they were defined: from Flash 6 on.
    bool Closes() const { return Version() >= 6; }
    SwfValue Construct(const SwfValue& constructor, std::vector<SwfValue>& args, Context& ctx);
    SwfValue CallMethod(const SwfValue& object, const std::string& name, std::vector<SwfValue>& args, Context& ctx);

    // Names.
    std::shared_ptr<SwfScriptClip> Target(Context& ctx) const;
    // The root movie of the level `clip` stands in, which "_root" and a path from "/"
    // name (the host's root without a clip).
    std::shared_ptr<SwfScriptClip> LevelRootOf(std::shared_ptr<SwfScriptClip> clip);
    SwfValue GetVariable(Context& ctx, const std::string& name);
    void SetVariable(Context& ctx, const std::string& name, SwfValue value);
    std::optional<SwfValue> Special(Context& ctx, const std::string& name);
    // "_levelN" names a level: the movie's own for 0, none for the others.
    std::optional<std::shared_ptr<SwfScriptClip>> Level(const std::string& name);
    SwfValue LookupName(Context& ctx, const std::string& name);
    // A name found nowhere: when it names one of Flash's own globals, the host hears that
    // the engine lacks it.
    void ReportMissing(const std::string& name);
    // The clip (or object) a text field's variable path leads to, and the variable's name
    // there.
    std::optional<std::pair<SwfValue, std::string>> FieldBinding(const std::string& path,
                                                                 const std::shared_ptr<SwfScriptClip>& clip,
                                                                 SwfFieldHolders holders);
    // The value of `name` in the innermost `with` that has it, and that with's object.
    std::optional<SwfValue> WithMember(Context& ctx, const std::string& name, SwfValue* holder);
    // The scope that holds `name` as its own, and in `self` what its getters and setters
    // run on (the clip, for a clip's variables).
    SwfScriptObject* ScopeHolding(Context& ctx, const std::string& name, SwfValue* self = nullptr);
    // A member of `holder` (own or inherited) as a script reads it through `self`: its
    // value, or what the getter of an addProperty property gives when called on `self`;
    // nullopt when it has none.
    std::optional<SwfValue> Fetch(SwfScriptObject* holder, const std::string& name, const SwfValue& self);
    // Its setting: the value as a watcher of the name on `holder` answers it, then, for an
    // addProperty property, its setter called on `self` with that (a read-only one keeps
    // its value). The property's plain value becomes the value so set, whatever the
    // setter set within itself. Within a property's own getter, setter or watcher, its
    // reading and setting are plain, as in Flash: none of the three is called within
    // another, or within itself.
    void Store(SwfScriptObject* holder, const std::string& name, SwfValue value, const SwfValue& self);
    // What a setting of `name` on `holder` (through `self`) sets once the name's watcher,
    // if it has one, has answered it: the watcher hears the name, the holder's own value
    // of it, `value` and its own data.
    SwfValue Watched(SwfScriptObject* holder, const std::string& name, SwfValue value, const SwfValue& self);
    using BusyName = std::pair<const SwfScriptObject*, std::string>;
    struct BusyGuard;
    SwfScriptObject* HomeVariables(Context& ctx);
    std::shared_ptr<SwfScriptClip> PathStep(const std::shared_ptr<SwfScriptClip>& clip, const std::string& segment,
                                            Context* ctx);
    SwfValue ClipMember(const std::shared_ptr<SwfScriptClip>& clip, const std::string& name);
    // The number of a clip property by its name ("_x" 0, ...), when the name is one.
    std::optional<int> PropertyOf(const std::string& name) const;

    // The names for...in gives, in the order it gives them.
    std::vector<std::string> Enumeration(const SwfValue& value);

    // Operators.
    SwfValue Add2(const SwfValue& a, const SwfValue& b);
    // An operand of Add2 as it adds: its primitive, or itself when that is an object.
    SwfValue AddOperand(const SwfValue& v);
    SwfValue Less2(const SwfValue& a, const SwfValue& b);
    bool Equals2(const SwfValue& a, const SwfValue& b);
    bool StrictEquals(const SwfValue& a, const SwfValue& b);
    // Whether both are script functions that one definition made.
    static bool OneDefinition(const SwfValue& a, const SwfValue& b);
    // An object's primitive value: by valueOf as a number, by toString as a text.
    enum class Hint { Number, Text };
    SwfValue Primitive(const SwfValue& v, Hint hint = Hint::Number);
    // A value set to property `index` as Flash converts it: from Flash 5 on an object
    // through its valueOf (its toString for _name); a Flash 4 movie calls neither, and
    // takes a text for a numbered property only when all of it is a number.
    SwfValue PropertyValue(int index, const SwfValue& v);
    SwfValue Result(bool b) const;  // a comparison's result: a number before Flash 5
    std::string TypeOf(const SwfValue& v) const;

    // The stack.
    void Push(SwfValue v);
    SwfValue Pop();
    double PopNumber() { return ToNumber(Pop()); }
    std::string PopString() { return ToString(Pop()); }
    std::vector<SwfValue> PopArgs();
    std::pair<SwfValue, SwfValue> PopPair();  // the second operand is on top
    void TrimStack(std::size_t size);
    void SetRegister(Context& ctx, int r, SwfValue v);
    [[noreturn]] void Fail(const std::string& key, const std::string& why) const;
    // Before a call within a call: stops the script when the thread's stack holds more
    // than scripts may take.
    void CheckStack() const;
    // A script function's or a called frame's call: past kSwfMaxCallDepth the movie stops
    // running actions, as Flash's does.
    void EnterCall();
    [[noreturn]] void FailText() const;

    SwfScriptObject* Make(SwfScriptObject::Kind kind, SwfScriptObject* proto);
    void InstallBuiltins();

    SwfScriptHost& m_host;
    SwfConvert m_convert;
    SwfHeap m_heap;
    SwfScriptObject* m_global = nullptr;
    SwfScriptObject* m_object_proto = nullptr;
    SwfScriptObject* m_array_proto = nullptr;
    SwfScriptObject* m_string_proto = nullptr;
    SwfScriptObject* m_number_proto = nullptr;
    SwfScriptObject* m_boolean_proto = nullptr;
    SwfScriptObject* m_function_proto = nullptr;
    SwfScriptObject* m_clip_proto = nullptr;
    std::vector<SwfValue> m_stack;
    std::size_t m_stack_bytes = 0;  // of the texts on it
    std::size_t m_budget = kSwfActionBudget;
    std::size_t m_unclocked = 0;  // units spent since the clock was last read
    std::function<double()> m_clock;
    double m_frame_ms = kSwfFrameTimeMs;
    double m_frame_start = 0;
    int m_depth = 0;   // blocks and calls (natives too) running within one another
    int m_calls = 0;   // of those, the calls of script functions and frames
    Context* m_running = nullptr;  // the innermost block that runs
    bool m_halted = false;  // past kSwfMaxCallDepth: no more actions run
    const char* m_stack_top = nullptr;  // the thread's stack where the outermost block began
    std::shared_ptr<SwfBuiltins> m_builtins;
    std::vector<SwfScriptObject*> m_kept;
    SwfScriptObject* m_classes = nullptr;  // Object.registerClass's, by symbol
    // Whether a script made a property of addProperty: only then does a setting look for
    // a setter along the prototype chain.
    bool m_accessors = false;
    // Whether a script watched a name: only then does a text field's text look for a
    // watcher.
    bool m_watchers = false;
    // The properties whose getter, setter or watcher runs now: Flash counts the three
    // alike, by the object that holds the property and its name.
    std::set<BusyName> m_busy_properties;

    friend struct SwfBuiltins;
};

}  // namespace vek::player
