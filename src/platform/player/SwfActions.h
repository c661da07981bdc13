// The action machine: runs a movie's actions (the Flash 4 and Flash 5/6 byte code) on
// its clips through the interfaces of SwfScript.h. It decodes each action as it reaches
// it, within the bounds of its block: a damaged block stops where it breaks.
//
// Work is bounded: every action spends one unit of the budget its owner sets for a
// frame (natives spend for the elements they walk); a block that finds the budget spent
// stops, and so does every block after it until the owner sets a new budget. The stack,
// texts, calls within calls and the heap are capped too; a block that passes a cap
// stops and the host hears of it once.
//
// UI thread only, as the clips are.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/player/SwfScript.h"

namespace vek::player {

inline constexpr std::size_t kSwfActionBudget = 200000;  // actions a frame
inline constexpr int kSwfMaxCallDepth = 64;
inline constexpr std::size_t kSwfMaxStack = 1u << 16;    // values
inline constexpr std::size_t kSwfMaxText = 4u << 20;     // bytes of one text
inline constexpr std::size_t kSwfMaxObjects = 1u << 20;  // objects alive at once

// Whether the machine runs the action of this code (0x00 to 0xFF).
bool SwfActionRuns(int code);

struct SwfBuiltins;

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

    // The actions left for this frame.
    void SetBudget(std::size_t actions) { m_budget = actions; }
    std::size_t Budget() const { return m_budget; }
    // Spends `n` units; false (and the budget spent) when there are not so many.
    bool Spend(std::size_t n);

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

    // A variable's value as GetVariable finds it from `clip` ("a", "/b:a", "_root.a"),
    // and its setting; for text fields bound to variables.
    SwfValue Evaluate(const std::string& name, const std::shared_ptr<SwfScriptClip>& clip);
    void Assign(const std::string& name, SwfValue value, const std::shared_ptr<SwfScriptClip>& clip);

private:
    struct Context;
    struct Abort {
        std::string key, why;
    };

    // A frame named by text, from `from`: a number counted from 1 (moved by `bias`), a label,
    // or "path:frame"; the clip it lies in (null when the path names none) and its index.
    struct FrameRef {
        std::shared_ptr<SwfScriptClip> clip;
        std::optional<int> frame;
    };
    FrameRef ResolveFrame(const std::string& text, std::shared_ptr<SwfScriptClip> from, int bias);

    void Execute(Context& ctx);
    void Step(Context& ctx, int code, std::size_t payload, std::size_t length);
    SwfValue Invoke(const SwfValue& function, const SwfValue& self, std::vector<SwfValue>& args,
                    const std::shared_ptr<SwfScriptClip>& clip);
    SwfValue Construct(const SwfValue& constructor, std::vector<SwfValue>& args, Context& ctx);
    SwfValue CallMethod(const SwfValue& object, const std::string& name, std::vector<SwfValue>& args, Context& ctx);

    // Names.
    std::shared_ptr<SwfScriptClip> Target(Context& ctx) const;
    SwfValue GetVariable(Context& ctx, const std::string& name);
    void SetVariable(Context& ctx, const std::string& name, SwfValue value);
    std::optional<SwfValue> Special(Context& ctx, const std::string& name);
    SwfValue LookupName(Context& ctx, const std::string& name);
    SwfScriptObject* ScopeHolding(Context& ctx, const std::string& name);
    SwfScriptObject* HomeVariables(Context& ctx);
    std::shared_ptr<SwfScriptClip> PathStep(const std::shared_ptr<SwfScriptClip>& clip, const std::string& segment,
                                            Context* ctx);
    SwfValue ClipMember(const std::shared_ptr<SwfScriptClip>& clip, const std::string& name);

    // Operators.
    SwfValue Add2(const SwfValue& a, const SwfValue& b);
    SwfValue Less2(const SwfValue& a, const SwfValue& b);
    bool Equals2(const SwfValue& a, const SwfValue& b, int depth = 0);
    bool StrictEquals(const SwfValue& a, const SwfValue& b);
    SwfValue Primitive(const SwfValue& v);
    SwfValue Result(bool b) const;  // a comparison's result: a number before Flash 5
    std::string TypeOf(const SwfValue& v) const;

    // The stack.
    void Push(SwfValue v);
    SwfValue Pop();
    double PopNumber() { return m_convert.ToNumber(Pop()); }
    std::string PopString() { return m_convert.ToString(Pop()); }
    std::vector<SwfValue> PopArgs();
    std::pair<SwfValue, SwfValue> PopPair();  // the second operand is on top
    [[noreturn]] void Fail(const std::string& key, const std::string& why) const;

    SwfScriptObject* Make(SwfScriptObject::Kind kind, SwfScriptObject* proto);
    void InstallBuiltins();

    SwfScriptHost& m_host;
    SwfConvert m_convert;
    SwfHeap m_heap;
    SwfScriptObject* m_global = nullptr;
    SwfScriptObject* m_object_proto = nullptr;
    SwfScriptObject* m_array_proto = nullptr;
    SwfScriptObject* m_string_proto = nullptr;
    SwfScriptObject* m_function_proto = nullptr;
    SwfScriptObject* m_clip_proto = nullptr;
    std::vector<SwfValue> m_stack;
    std::size_t m_budget = kSwfActionBudget;
    int m_depth = 0;
    std::shared_ptr<SwfBuiltins> m_builtins;
    std::vector<SwfScriptObject*> m_kept;

    friend struct SwfBuiltins;
};

}  // namespace vek::player
