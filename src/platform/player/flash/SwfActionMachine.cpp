// The action machine's loop: decoding, the stack, the actions, calls. Names, paths,
// members and operators are in SwfActionNames.cpp; the natives (Math, String, Array, the
// movie clip's methods) in SwfBuiltins.cpp.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <tuple>
#include <utility>

#include <sys/resource.h>

#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/detail/SwfActionContext.h"
#include "platform/player/flash/detail/SwfBits.h"
#include "platform/player/flash/detail/SwfInteger.h"
#include "platform/player/flash/detail/SwfObjectKit.h"
#include "platform/player/flash/detail/SwfStrings.h"
#include "platform/player/flash/detail/SwfText.h"

namespace vek::player {

namespace {

using detail::SwfBits;
using detail::SwfInt;
using detail::SwfIntegerUse;
using detail::SwfToInt32;

// The actions the machine runs, by code.
constexpr int kRuns[] = {
    // Flash 3 and 4
    0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
    0x17, 0x18, 0x1C, 0x1D, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x30, 0x31, 0x32, 0x33,
    0x34, 0x35, 0x36, 0x37, 0x81, 0x83, 0x8A, 0x8B, 0x8C, 0x8D, 0x96, 0x99, 0x9A, 0x9D, 0x9E, 0x9F,
    // Flash 5
    0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B,
    0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x87, 0x88, 0x94, 0x9B,
    // Flash 6
    0x54, 0x55, 0x66, 0x67, 0x68,
};

// A movie read whole answers "loaded" for every frame Flash could hold and one more, past
// its own last frame too, as Flash does: a preloader that waits for a frame past the end
// goes on.
constexpr std::int64_t kSwfLastFrameLoaded = 16000;  // counted from 0

// Whether a movie read whole has the frame a value names, taken as its text: digits alone
// are a frame counted from 1, read as a 32-bit integer as Flash reads it (so that past
// 2^31 it counts from the least again); any other text is a label, which such a movie
// has loaded wherever it stands, and so are a label it lacks, a negative number and one
// that is not whole.
bool SwfFrameLoaded(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return true;
    std::uint32_t n = 0;
    for (const char c : text) n = n * 10 + static_cast<std::uint32_t>(c - '0');
    return static_cast<std::int32_t>(n - 1) <= kSwfLastFrameLoaded;
}

}  // namespace

bool SwfActionRuns(int code) { return std::find(std::begin(kRuns), std::end(kRuns), code) != std::end(kRuns); }


SwfActionMachine::SwfActionMachine(SwfScriptHost& host, int version)
    : m_host(host), m_convert(version), m_heap(version >= 7) {
    SetBudget(kSwfActionBudget);
    InstallBuiltins();
}

SwfActionMachine::~SwfActionMachine() = default;

namespace {

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void SwfActionMachine::SetClock(std::function<double()> now_ms) {
    m_clock = std::move(now_ms);
    m_frame_start = m_clock ? m_clock() : SteadyMs();
}

void SwfActionMachine::SetBudget(std::size_t units) {
    m_budget = units;
    m_unclocked = 0;
    m_frame_start = m_clock ? m_clock() : SteadyMs();
}

bool SwfActionMachine::Spend(std::size_t n) {
    if (n > m_budget) {
        m_budget = 0;
        return false;
    }
    m_budget -= n;
    m_unclocked += n;
    if (m_unclocked >= kSwfClockEvery) {
        m_unclocked = 0;
        if ((m_clock ? m_clock() : SteadyMs()) - m_frame_start > m_frame_ms) {
            m_budget = 0;
            return false;
        }
    }
    return true;
}

std::string SwfActionMachine::OutOfTime() const {
    return "le azioni in un fotogramma durano oltre " + SwfConvert::NumberToString(m_frame_ms / 1000) +
           " s: le restanti sono saltate e il filmato prosegue";
}

void SwfActionMachine::Charge(std::size_t n) {
    if (!Spend(n)) Fail("budget", OutOfTime());
}

void SwfActionMachine::Fail(const std::string& key, const std::string& why) const { throw Abort{key, why}; }

namespace {

// The stack scripts may take on this thread: kSwfMaxNativeStack, or less where the
// thread's stack (the interface thread's, the process's main one) is smaller.
std::size_t StackAllowance() {
    static const std::size_t allowance = [] {
        constexpr std::size_t kReserve = 2u << 20;  // for the frames below the scripts and a native's last work
        std::size_t limit = 8u << 20;
        rlimit r{};
        if (getrlimit(RLIMIT_STACK, &r) == 0 && r.rlim_cur != RLIM_INFINITY) limit = static_cast<std::size_t>(r.rlim_cur);
        return limit > 2 * kReserve ? std::min(kSwfMaxNativeStack, limit - kReserve) : limit / 2;
    }();
    return allowance;
}

}  // namespace

void SwfActionMachine::CheckStack() const {
    // The stack grows down from where the outermost block began.
    const auto* here = static_cast<const char*>(__builtin_frame_address(0));
    if (m_stack_top && here < m_stack_top && static_cast<std::size_t>(m_stack_top - here) > StackAllowance()) {
        Fail("pila di sistema", "le chiamate annidate degli script occupano oltre " +
                                    std::to_string(StackAllowance() >> 10) + " KB di pila: lo script si ferma");
    }
}

void SwfActionMachine::EnterCall() {
    if (m_calls < kSwfMaxCallDepth) return;
    m_halted = true;
    Fail("chiamate", "oltre " + std::to_string(kSwfMaxCallDepth) +
                         " livelli di chiamate annidate: come Flash, il filmato non esegue più azioni");
}

std::string SwfActionMachine::Text(std::string s) {
    if (s.size() > kSwfMaxText) FailText();
    return s;
}

std::string SwfActionMachine::Joined(const std::string& a, const std::string& b) {
    if (a.size() + b.size() > kSwfMaxText) FailText();
    Charge((a.size() + b.size()) / kSwfTextBytesPerUnit);
    return a + b;
}

void SwfActionMachine::FailText() const { Fail("testo", "un testo oltre " + std::to_string(kSwfMaxText) + " byte"); }

void SwfActionMachine::AddRoots(std::vector<SwfScriptObject*>& roots) const {
    for (auto* o : {m_global, m_object_proto, m_array_proto, m_string_proto, m_number_proto, m_boolean_proto, m_function_proto, m_clip_proto}) {
        roots.push_back(o);
    }
    roots.insert(roots.end(), m_kept.begin(), m_kept.end());
    if (m_classes) roots.push_back(m_classes);
}

void SwfActionMachine::RegisterClass(const std::string& symbol, const SwfValue& constructor) {
    if (constructor.type != SwfValue::Type::Object || !constructor.object->IsFunction()) {
        if (m_classes) m_classes->Delete(symbol);
        return;
    }
    if (!m_classes) m_classes = Make(SwfScriptObject::Kind::Object, nullptr);
    m_classes->Set(symbol, constructor);
}

SwfValue SwfActionMachine::RegisteredClass(const std::string& symbol) const {
    const SwfValue* v = m_classes ? m_classes->Own(symbol) : nullptr;
    return v ? *v : SwfValue{};
}

SwfScriptObject* SwfActionMachine::Make(SwfScriptObject::Kind kind, SwfScriptObject* proto) {
    if (m_heap.Count() >= kSwfMaxObjects) Fail("oggetti", "più di " + std::to_string(kSwfMaxObjects) + " oggetti");
    SwfScriptObject* o = m_heap.New(kind);
    o->proto = proto;
    return o;
}

SwfScriptObject* SwfActionMachine::NewObject() { return Make(SwfScriptObject::Kind::Object, m_object_proto); }

SwfScriptObject* SwfActionMachine::NewArray() { return Make(SwfScriptObject::Kind::Array, m_array_proto); }

SwfScriptObject* SwfActionMachine::NewNative(SwfNative native) {
    SwfScriptObject* o = Make(SwfScriptObject::Kind::Function, m_function_proto);
    o->native = std::move(native);
    return o;
}

// ---- running ----

void SwfActionMachine::Guard(const std::function<void()>& body) {
    // Only the outermost block hears of a stop: an inner one (a called frame, a function,
    // a comparator) passes it on, so the whole script stops. The nesting counter is the
    // guard's, so any exception leaves it as it was.
    const bool outermost = m_depth == 0;
    const std::size_t base = m_stack.size();
    // What scripts build is bounded while they run; the engine's own work between them
    // (a clip's first variables, a text field's) never fails for it.
    struct Limit {
        SwfHeap& heap;
        const char*& stack_top;
        bool set;
        ~Limit() {
            if (!set) return;
            heap.SetLimit(static_cast<std::size_t>(-1));
            stack_top = nullptr;
        }
    } limit{m_heap, m_stack_top, outermost};
    if (outermost) {
        m_heap.SetLimit(kSwfMaxMemory);
        m_stack_top = static_cast<const char*>(__builtin_frame_address(0));
    }
    try {
        body();
    } catch (const Abort& abort) {
        if (!outermost) throw;
        m_host.Report(abort.key, abort.why);
    } catch (const std::bad_alloc&) {
        if (!outermost) throw;
        ReportMemory();
    }
    TrimStack(base);
}

void SwfActionMachine::ReportMemory() {
    m_host.Report("memoria", "gli script del filmato superano " + std::to_string(kSwfMaxMemory >> 20) +
                                 " MB di memoria: lo script si ferma e il filmato prosegue");
}

std::size_t SwfActionMachine::Room() const {
    const std::size_t held = m_heap.Bytes() + m_stack_bytes;
    return held >= kSwfMaxMemory ? 0 : kSwfMaxMemory - held;
}

void SwfActionMachine::OutOfMemory() {
    if (m_depth > 0) throw SwfOutOfMemory();
    ReportMemory();
}

void SwfActionMachine::Run(const SwfActionCode& code, const std::shared_ptr<SwfScriptClip>& clip) {
    if (m_halted || !code.bytes || code.bytes->empty()) return;
    Context ctx;
    ctx.code = code;
    ctx.end = code.bytes->size();
    ctx.original = clip;
    ctx.target = clip;
    ctx.self = SwfValue::Clip(clip);
    Guard([&] {
        const Nesting nesting{m_depth};
        Execute(ctx);
    });
}

SwfValue SwfActionMachine::Call(const SwfValue& function, const SwfValue& self, std::vector<SwfValue> args,
                                const std::shared_ptr<SwfScriptClip>& clip) {
    SwfValue result;
    if (m_halted) return result;
    Guard([&] { result = Invoke(function, self, args, clip); });
    return result;
}

void SwfActionMachine::Execute(Context& ctx) {
    // The block that runs now, until this one ends however it ends.
    struct Running {
        Context*& slot;
        Context* outer;
        ~Running() { slot = outer; }
    } running{m_running, std::exchange(m_running, &ctx)};
    const auto& bytes = ctx.Bytes();
    while (!ctx.done && ctx.pc < ctx.end) {
        while (!ctx.withs.empty() && (ctx.pc >= ctx.withs.back().first)) ctx.withs.pop_back();
        Charge(1);
        const int code = bytes[ctx.pc];
        if (code == 0) break;
        std::size_t payload = ctx.pc + 1, length = 0;
        if (code >= 0x80) {
            if (ctx.pc + 3 > ctx.end) break;
            length = bytes[ctx.pc + 1] | (bytes[ctx.pc + 2] << 8);
            payload = ctx.pc + 3;
            if (payload + length > ctx.end) break;  // a damaged block ends where it breaks
        }
        ctx.pc = payload + length;
        // The calls have their own small step: a call within a call holds its frame on the
        // thread's stack, not the big one of every other action.
        if (IsCall(code)) StepCall(ctx, code);
        else Step(ctx, code, payload, length);
    }
}

void SwfActionMachine::Reserve(std::size_t bytes) {
    const std::size_t held = m_heap.Bytes() + m_stack_bytes;
    if (held > m_heap.Limit() || bytes > m_heap.Limit() - held) throw SwfOutOfMemory();
}

void SwfActionMachine::SetRegister(Context& ctx, int r, SwfValue v) {
    // A register's text is a copy, held for as long as its block runs: blocks nested deep
    // would otherwise hold many copies that no bound sees.
    std::size_t texts = v.string.size();
    for (int i = 0; i < 4; ++i) {
        if (i != r) texts += ctx.registers[i].string.size();
    }
    if (!ctx.held.Bound()) ctx.held = m_heap.Held();
    if (texts > ctx.held.Bytes()) Reserve(texts - ctx.held.Bytes());
    ctx.registers[r] = std::move(v);
    ctx.held.Set(texts);
}

void SwfActionMachine::Push(SwfValue v) {
    if (m_stack.size() >= kSwfMaxStack) Fail("pila", "più di " + std::to_string(kSwfMaxStack) + " valori sulla pila");
    // A text comes on the stack as a copy, or as what an action made: its bytes are work
    // for the frame's time, so that actions that copy long texts read the clock as often
    // as the work they do asks. Texts on the stack count with the heap's towards what one
    // script may hold.
    if (v.string.size() >= kSwfTextBytesPerUnit) Charge(v.string.size() / kSwfTextBytesPerUnit);
    Reserve(v.string.size());
    m_stack_bytes += v.string.size();
    m_stack.push_back(std::move(v));
}

SwfValue SwfActionMachine::Pop() {
    if (m_stack.empty()) return {};
    SwfValue v = std::move(m_stack.back());
    m_stack.pop_back();
    m_stack_bytes -= v.string.size();
    return v;
}

void SwfActionMachine::TrimStack(std::size_t size) {
    while (m_stack.size() > size) Pop();
}

std::pair<SwfValue, SwfValue> SwfActionMachine::PopPair() {
    SwfValue b = Pop();
    SwfValue a = Pop();
    return {std::move(a), std::move(b)};
}

std::vector<SwfValue> SwfActionMachine::PopArgs() {
    const double n = PopNumber();
    const std::size_t count = n > 0 && n < kSwfMaxStack ? static_cast<std::size_t>(n) : 0;
    std::vector<SwfValue> args;
    args.reserve(std::min(count, m_stack.size()));
    for (std::size_t i = 0; i < count; ++i) args.push_back(Pop());
    return args;
}

SwfValue SwfActionMachine::Result(bool b) const { return Version() < 5 ? SwfValue::Number(b ? 1 : 0) : SwfValue::Bool(b); }

std::shared_ptr<SwfScriptClip> SwfActionMachine::Target(Context& ctx) const { return ctx.target; }

std::shared_ptr<SwfScriptClip> SwfActionMachine::LevelRootOf(std::shared_ptr<SwfScriptClip> clip) {
    if (!clip) return m_host.Root();
    constexpr int kMostHops = 256;
    for (int hops = 0; hops < kMostHops; ++hops) {
        auto parent = clip->Parent();
        if (!parent) break;
        clip = std::move(parent);
    }
    // A clip on level 0, or out of every level (one taken away meanwhile), has the
    // movie's own root.
    return clip->LevelNumber() > 0 ? clip : m_host.Root();
}

bool SwfActionMachine::IsCall(int code) {
    return code == 0x3D || code == 0x52 || code == 0x40 || code == 0x53 || code == 0x9E;
}

void SwfActionMachine::StepCall(Context& ctx, int code) {
    // A method's name (undefined: the object itself is called), its object and arguments.
    auto pop_method = [&] {
        const SwfValue name = Pop();
        SwfValue object = Pop();
        std::vector<SwfValue> args = PopArgs();
        return std::make_tuple(std::move(object), name.IsUndefined() ? std::string() : m_convert.ToString(name),
                               std::move(args));
    };
    switch (code) {
    case 0x9E: {  // Call: another frame's actions, now
        const FrameRef ref = ResolveFrame(PopString(), Target(ctx), 0);
        if (!ref.clip || !ref.frame) break;
        CheckStack();
        EnterCall();
        const Nesting call{m_calls};
        for (const auto& block : ref.clip->FrameActions(*ref.frame)) Run(block, ref.clip);
        break;
    }
    case 0x3D: {  // CallFunction
        const std::string name = PopString();
        std::vector<SwfValue> args = PopArgs();
        // Inside `with (clip)` a bare name is the clip's: gotoAndStop(2) moves that clip.
        SwfValue self;
        const auto in_with = WithMember(ctx, name, &self);
        const SwfValue fn = in_with ? *in_with : GetVariable(ctx, name);
        if (fn.type != SwfValue::Type::Object || !fn.object->IsFunction()) {
            m_host.Report("funzione " + m_convert.Key(name), "la funzione '" + name + "' non è disponibile");
            Push({});
            break;
        }
        if (!in_with) self = SwfValue::Clip(Target(ctx) ? Target(ctx) : ctx.original);
        Push(Invoke(fn, self, args, ctx.original));
        break;
    }
    case 0x52: {  // CallMethod
        auto [object, method, args] = pop_method();
        Push(CallMethod(object, method, args, ctx));
        break;
    }
    case 0x40: {  // NewObject
        const std::string name = PopString();
        std::vector<SwfValue> args = PopArgs();
        Push(Construct(GetVariable(ctx, name), args, ctx));
        break;
    }
    case 0x53: {  // NewMethod
        auto [object, method, args] = pop_method();
        Push(Construct(method.empty() ? object : GetMember(object, method), args, ctx));
        break;
    }
    default: break;
    }
}

void SwfActionMachine::Step(Context& ctx, int code, std::size_t payload, std::size_t length) {
    SwfBits in(ctx.Bytes().data() + payload, length);
    const auto& cv = m_convert;
    auto str = [&](SwfBits& b) { return detail::SwfStringToUtf8(b.String(), Version()); };
    auto jump = [&](int offset) {
        const auto to = static_cast<std::int64_t>(ctx.pc) + offset;
        if (to < static_cast<std::int64_t>(ctx.begin) || to > static_cast<std::int64_t>(ctx.end)) {
            ctx.done = true;  // a jump out of its block ends the block
            return;
        }
        ctx.pc = static_cast<std::size_t>(to);
    };
    auto skip_actions = [&](int count) {
        const auto& bytes = ctx.Bytes();
        for (int i = 0; i < count && ctx.pc < ctx.end; ++i) {
            const int c = bytes[ctx.pc];
            std::size_t next = ctx.pc + 1;
            if (c >= 0x80) {
                if (ctx.pc + 3 > ctx.end) break;
                next = ctx.pc + 3 + (bytes[ctx.pc + 1] | (bytes[ctx.pc + 2] << 8));
            }
            ctx.pc = std::min(next, ctx.end);
        }
    };
    auto binary = [&](auto op) {
        const double b = PopNumber(), a = PopNumber();
        Push(SwfValue::Number(op(a, b)));
    };
    // Flash 4's comparisons of numbers, truths and texts.
    auto numbers = [&](auto op) {
        const double b = PopNumber(), a = PopNumber();
        Push(Result(op(a, b)));
    };
    auto truths = [&](auto op) {
        const bool b = cv.ToBoolean(Pop()), a = cv.ToBoolean(Pop());
        Push(Result(op(a, b)));
    };
    auto texts = [&](auto op) {
        const std::string b = PopString(), a = PopString();
        Charge(std::min(a.size(), b.size()) / kSwfTextBytesPerUnit);
        Push(Result(op(a, b)));
    };
    auto values = [&](auto op) {
        const auto [a, b] = PopPair();
        Push(op(a, b));
    };
    auto bits = [&](auto op) {
        const std::int32_t b = SwfToInt32(PopNumber()), a = SwfToInt32(PopNumber());
        Push(SwfValue::Number(static_cast<double>(op(a, b))));
    };
    // A clip a Flash 4 action names: a reference, or a path from the current target
    // ("" the target itself).
    auto clip_of = [&](const SwfValue& target) -> std::shared_ptr<SwfScriptClip> {
        if (auto clip = target.AsClip()) return clip;
        const std::string path = cv.ToString(target);
        if (path.empty()) return ctx.lost_target ? nullptr : Target(ctx);
        return ResolveTarget(path, Target(ctx));
    };
    auto property = [](double index) { return SwfInt(index, SwfIntegerUse::Property).value_or(-1); };
    // The timeline actions act on tellTarget's clip, and on none when it named none.
    auto timeline = [&](auto fn) {
        if (auto t = Target(ctx); t && !ctx.lost_target) fn(*t);
    };
    // A frame named by a value: a number counted from 1, a label, or "path:frame".
    auto goto_value = [&](const SwfValue& frame, bool play, int bias) {
        auto clip = Target(ctx);
        if (frame.type == SwfValue::Type::String) {
            const FrameRef ref = ResolveFrame(frame.string, clip, bias);
            if (ref.clip && ref.frame) ref.clip->GotoFrame(*ref.frame, play);
            return;
        }
        const auto n = SwfInt(cv.ToNumber(frame) - 1 + bias, SwfIntegerUse::Frame);
        if (clip && n) clip->GotoFrame(*n, play);
    };

    switch (code) {
    // ---- timeline ----
    case 0x04: timeline([](SwfScriptClip& c) { c.NextFrame(); }); break;
    case 0x05: timeline([](SwfScriptClip& c) { c.PrevFrame(); }); break;
    case 0x06: timeline([](SwfScriptClip& c) { c.Play(); }); break;
    case 0x07: timeline([](SwfScriptClip& c) { c.Stop(); }); break;
    case 0x08: break;  // ToggleQuality: we draw smoothed always
    case 0x09: m_host.StopSounds(); break;
    // GotoFrame and GotoLabel stop the clip on the frame: gotoAndStop(n) compiles to a
    // lone GotoFrame, gotoAndPlay(n) to GotoFrame and Play. GotoFrame2 has its own flag.
    case 0x81: {
        const int frame = in.U16();
        timeline([&](SwfScriptClip& c) { c.GotoFrame(frame, false); });
        break;
    }
    case 0x8C: {
        const std::string label = str(in);
        timeline([&](SwfScriptClip& c) {
            if (const auto f = c.FrameOfLabel(label)) c.GotoFrame(*f, false);
        });
        break;
    }
    case 0x9F: {
        const int flags = in.U8();
        const int bias = (flags & 0x02) ? in.U16() : 0;
        goto_value(Pop(), flags & 0x01, bias);
        break;
    }
    case 0x8A: {  // WaitForFrame: the frame counted from 0
        const int frame = in.U16();
        const int count = in.U8();
        if (!Target(ctx) || frame > kSwfLastFrameLoaded) skip_actions(count);
        break;
    }
    case 0x8D: {  // WaitForFrame2: the frame named by a value
        const int count = in.U8();
        const SwfValue frame = Pop();
        if (!Target(ctx) || !SwfFrameLoaded(ToString(frame))) skip_actions(count);
        break;
    }
    case 0x8B:    // SetTarget
    case 0x20: {  // SetTarget2
        const SwfValue v = code == 0x8B ? SwfValue::String(str(in)) : Pop();
        ctx.lost_target = false;
        if (auto clip = v.AsClip()) {
            ctx.target = clip;
            break;
        }
        // An object names its clip by its own toString.
        const std::string path = ToString(v);
        ctx.target = path.empty() ? ctx.original : ResolveTarget(path, ctx.original);
        if (!ctx.target) {
            // Flash 4 to 6 send the variables of a tellTarget to a clip that is not there
            // to the root movie of the level the script runs in (a property's name read
            // as a variable reads the root's), and a goto of an expression; its other
            // timeline actions, GetProperty and SetProperty reach no clip.
            ctx.target = LevelRootOf(ctx.original);
            ctx.lost_target = true;
            m_host.Report("destinazione " + path,
                          "tellTarget verso '" + path + "', che non c'è: le sue variabili vanno alla radice del livello, "
                                                        "le altre azioni a nessun clip");
        }
        break;
    }
    case 0x83: {  // GetURL; to "_levelN" it loads a movie
        const std::string url = str(in);
        const std::string target = str(in);
        if (!detail::SwfRouteLoad(*this, url, target, 0, Target(ctx) ? Target(ctx) : ctx.original)) m_host.GetUrl(url, target);
        break;
    }
    case 0x9A: {  // GetURL2; its flags make loadMovie and loadVariables
        const int flags = in.U8();
        const std::string target = PopString();
        const std::string url = PopString();
        if (!detail::SwfRouteLoad(*this, url, target, flags, Target(ctx) ? Target(ctx) : ctx.original)) {
            m_host.GetUrl(url, target);
        }
        break;
    }

    // ---- the stack ----
    case 0x96: {
        while (in.Left() > 0 && !in.Failed()) {
            const int type = in.U8();
            switch (type) {
            case 0: Push(SwfValue::String(Text(str(in)))); break;
            case 1: Push(SwfValue::Number(std::bit_cast<float>(in.U32()))); break;
            case 2: Push(SwfValue::Null()); break;
            case 3: Push({}); break;
            case 4: {
                const int r = in.U8();
                Push(r < 4 ? ctx.registers[r] : SwfValue{});
                break;
            }
            case 5: Push(SwfValue::Bool(in.U8() != 0)); break;
            case 6: {
                const std::uint64_t hi = in.U32(), lo = in.U32();
                Push(SwfValue::Number(std::bit_cast<double>((hi << 32) | lo)));
                break;
            }
            case 7: Push(SwfValue::Number(static_cast<std::int32_t>(in.U32()))); break;
            case 8:
            case 9: {
                const std::size_t index = type == 8 ? in.U8() : in.U16();
                Push(ctx.pool && index < ctx.pool->size() ? SwfValue::String((*ctx.pool)[index]) : SwfValue{});
                break;
            }
            default: return;  // a type we do not know: the rest of the push is not read
            }
        }
        break;
    }
    case 0x17: Pop(); break;
    case 0x4C: {
        SwfValue top = m_stack.empty() ? SwfValue{} : m_stack.back();
        Push(std::move(top));
        break;
    }
    case 0x4D: {
        SwfValue a = Pop(), b = Pop();
        Push(std::move(a));
        Push(std::move(b));
        break;
    }
    case 0x87: {
        const int r = in.U8();
        if (r < 4) SetRegister(ctx, r, m_stack.empty() ? SwfValue{} : m_stack.back());
        break;
    }
    case 0x88: {
        const int count = in.U16();
        auto pool = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < count && !in.Failed(); ++i) pool->push_back(str(in));
        ctx.pool = std::move(pool);
        break;
    }

    // ---- Flash 4 arithmetic, logic and strings ----
    case 0x0A: binary([](double a, double b) { return a + b; }); break;
    case 0x0B: binary([](double a, double b) { return a - b; }); break;
    case 0x0C: binary([](double a, double b) { return a * b; }); break;
    case 0x0D: {
        const double b = PopNumber(), a = PopNumber();
        if (b == 0 && Version() < 5) Push(SwfValue::String("#ERROR#"));
        else Push(SwfValue::Number(a / b));
        break;
    }
    case 0x0E: numbers([](double a, double b) { return a == b; }); break;
    case 0x0F: numbers([](double a, double b) { return a < b; }); break;
    case 0x10: truths([](bool a, bool b) { return a && b; }); break;
    case 0x11: truths([](bool a, bool b) { return a || b; }); break;
    case 0x12: Push(Result(!cv.ToBoolean(Pop()))); break;
    case 0x13: texts([](const std::string& a, const std::string& b) { return a == b; }); break;
    case 0x29: texts([](const std::string& a, const std::string& b) { return a < b; }); break;
    case 0x68: texts([](const std::string& a, const std::string& b) { return a > b; }); break;
    case 0x14:
    case 0x31: {
        const std::string s = PopString();
        Charge(s.size() / kSwfTextBytesPerUnit);
        Push(SwfValue::Number(static_cast<double>(detail::CountCodePoints(s))));
        break;
    }
    case 0x15:
    case 0x35: {
        // Counted from 1; a part out of range gives what lies inside, a negative count
        // the rest of the text.
        const double count = PopNumber(), index = PopNumber();
        const std::string s = PopString();
        const std::int64_t from = std::max<std::int64_t>(0, *detail::SwfInteger(index, SwfIntegerUse::Position) - 1);
        const std::int64_t n = std::isnan(count) ? -1 : *detail::SwfInteger(count, SwfIntegerUse::Position);
        const std::size_t a = detail::SkipCodePoints(s, 0, static_cast<std::size_t>(from));
        const std::size_t b = n < 0 ? s.size() : detail::SkipCodePoints(s, a, static_cast<std::size_t>(n));
        Charge(b / kSwfTextBytesPerUnit);
        Push(SwfValue::String(s.substr(a, b - a)));
        break;
    }
    case 0x21: {
        const std::string b = PopString(), a = PopString();
        Push(SwfValue::String(Joined(a, b)));
        break;
    }
    case 0x18: {
        const double n = PopNumber();
        Push(SwfValue::Number(std::isfinite(n) ? std::trunc(n) : (std::isnan(n) ? 0 : n)));
        break;
    }
    case 0x32:
    case 0x36: {
        // Only the first code point is read, however long the text.
        const std::string s = PopString();
        char32_t c = s.empty() ? 0 : detail::CodePointAt(s, 0);
        if (code == 0x32 && Version() < 6) c = text::ByteOf1252(c).value_or('?');
        Push(SwfValue::Number(c));
        break;
    }
    case 0x33:
    case 0x37: {
        const double n = PopNumber();
        const auto v = std::isfinite(n) ? static_cast<std::uint32_t>(SwfToInt32(n)) & 0x1FFFFF : 0u;
        char32_t c = v;
        if (code == 0x33 && Version() < 6) c = text::CodePointOf1252(static_cast<unsigned char>(v & 0xFF));
        Push(SwfValue::String(c ? detail::CodePointsToUtf8(std::u32string(1, c)) : std::string()));
        break;
    }
    case 0x30: {
        const double max = PopNumber();
        const double n = std::isfinite(max) && max > 0 ? std::floor(m_host.Random() * std::floor(max)) : 0;
        Push(SwfValue::Number(n));
        break;
    }
    case 0x34: Push(SwfValue::Number(std::floor(m_host.TimeMs()))); break;
    case 0x26: {  // Trace: undefined prints as its name in every version
        const SwfValue v = Pop();
        m_host.Trace(v.IsUndefined() ? "undefined" : ToString(v));
        break;
    }

    // ---- variables and properties ----
    case 0x1C: {
        const SwfValue name = Pop();
        Push(GetVariable(ctx, cv.ToString(name)));
        break;
    }
    case 0x1D: {
        SwfValue value = Pop();
        SetVariable(ctx, PopString(), std::move(value));
        break;
    }
    case 0x22: {
        const int i = property(PopNumber());
        auto clip = clip_of(Pop());
        Push(clip && i >= 0 ? clip->Property(i) : SwfValue{});
        break;
    }
    case 0x23: {
        SwfValue value = Pop();
        const int i = property(PopNumber());
        if (auto clip = clip_of(Pop()); clip && i >= 0) clip->SetProperty(i, PropertyValue(i, value));
        break;
    }
    case 0x24: {  // CloneSprite: the depth is the timeline's, 16384 above the scripts'
        const auto depth = SwfInt(PopNumber() - 16384, SwfIntegerUse::Depth);
        const std::string name = PopString();
        auto clip = clip_of(Pop());
        if (clip && depth) clip->Duplicate(name, *depth);
        break;
    }
    case 0x25:
        if (auto clip = clip_of(Pop())) clip->Remove();
        break;
    case 0x27: {  // StartDrag
        const SwfValue target = Pop();
        const bool lock = cv.ToBoolean(Pop());
        const bool constrain = cv.ToBoolean(Pop());
        std::optional<std::array<double, 4>> bounds;
        if (constrain) {
            const double y2 = PopNumber(), x2 = PopNumber(), y1 = PopNumber(), x1 = PopNumber();
            bounds = std::array<double, 4>{x1, y1, x2, y2};
        }
        if (auto clip = clip_of(target)) m_host.StartDrag(clip, lock, bounds);
        break;
    }
    case 0x28: m_host.EndDrag(); break;

    // ---- control ----
    case 0x99: jump(in.S16()); break;
    case 0x9D: {
        const int offset = in.S16();
        if (cv.ToBoolean(Pop())) jump(offset);
        break;
    }

    // ---- Flash 5: operators ----
    case 0x47: values([&](const SwfValue& a, const SwfValue& b) { return Add2(a, b); }); break;
    case 0x48: values([&](const SwfValue& a, const SwfValue& b) { return Less2(a, b); }); break;
    case 0x67: values([&](const SwfValue& a, const SwfValue& b) { return Less2(b, a); }); break;
    case 0x49: values([&](const SwfValue& a, const SwfValue& b) { return SwfValue::Bool(Equals2(a, b)); }); break;
    case 0x66: values([&](const SwfValue& a, const SwfValue& b) { return SwfValue::Bool(StrictEquals(a, b)); }); break;
    case 0x3F: binary([](double a, double b) { return std::fmod(a, b); }); break;
    case 0x50: Push(SwfValue::Number(PopNumber() + 1)); break;
    case 0x51: Push(SwfValue::Number(PopNumber() - 1)); break;
    case 0x4A: Push(SwfValue::Number(PopNumber())); break;
    case 0x4B: Push(SwfValue::String(PopString())); break;
    case 0x44: Push(SwfValue::String(TypeOf(Pop()))); break;
    case 0x60: bits([](std::int32_t a, std::int32_t b) { return a & b; }); break;
    case 0x61: bits([](std::int32_t a, std::int32_t b) { return a | b; }); break;
    case 0x62: bits([](std::int32_t a, std::int32_t b) { return a ^ b; }); break;
    case 0x63: bits([](std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << (b & 31));
    }); break;
    case 0x64: bits([](std::int32_t a, std::int32_t b) { return a >> (b & 31); }); break;
    case 0x65: {
        const std::int32_t b = SwfToInt32(PopNumber()), a = SwfToInt32(PopNumber());
        Push(SwfValue::Number(static_cast<double>(static_cast<std::uint32_t>(a) >> (b & 31))));
        break;
    }
    case 0x45: {
        const SwfValue v = Pop();
        Push(v.AsClip() ? SwfValue::String(cv.ToString(v)) : SwfValue{});
        break;
    }
    case 0x54: {  // InstanceOf
        const SwfValue ctor = Pop(), v = Pop();
        bool is = false;
        if (v.type == SwfValue::Type::Object && ctor.type == SwfValue::Type::Object) {
            const SwfValue proto = GetMember(ctor, "prototype");
            for (auto* p = v.object->proto; p && !is; p = p->proto) is = p == proto.object;
        }
        Push(SwfValue::Bool(is));
        break;
    }

    // ---- Flash 5: objects, members and locals ----
    case 0x4E: {
        const std::string name = PopString();
        const SwfValue object = Pop();
        Push(GetMember(object, name));
        break;
    }
    case 0x4F: {
        SwfValue value = Pop();
        const std::string name = PopString();
        const SwfValue object = Pop();
        SetMember(object, name, std::move(value));
        break;
    }
    case 0x3A: {
        const std::string name = PopString();
        const SwfValue object = Pop();
        bool done = false;
        if (object.type == SwfValue::Type::Object) done = object.object->Delete(name);
        else if (auto clip = object.AsClip()) done = clip->Variables()->Delete(name);
        Push(SwfValue::Bool(done));
        break;
    }
    case 0x3B: {
        const std::string name = PopString();
        SwfScriptObject* holder = ScopeHolding(ctx, name);
        Push(SwfValue::Bool(holder && holder->Delete(name)));
        break;
    }
    case 0x3C: {
        SwfValue value = Pop();
        const std::string name = PopString();
        (ctx.locals ? ctx.locals : HomeVariables(ctx))->Set(name, std::move(value));
        break;
    }
    case 0x41: {
        const std::string name = PopString();
        SwfScriptObject* scope = ctx.locals ? ctx.locals : HomeVariables(ctx);
        if (scope && !scope->Own(name)) scope->Set(name, {});
        break;
    }
    case 0x42: {
        SwfScriptObject* array = NewArray();
        for (auto& v : PopArgs()) array->Push(std::move(v));
        Push(SwfValue::Object(array));
        break;
    }
    case 0x43: {
        const double n = PopNumber();
        const std::size_t count = n > 0 && n < kSwfMaxStack ? static_cast<std::size_t>(n) : 0;
        SwfScriptObject* object = NewObject();
        for (std::size_t i = 0; i < count; ++i) {
            SwfValue value = Pop();
            object->Set(PopString(), std::move(value));
        }
        Push(SwfValue::Object(object));
        break;
    }
    case 0x46:
    case 0x55: {  // Enumerate: undefined, as Flash marks the end, then every name
        const SwfValue v = Pop();
        const std::vector<std::string> names = Enumeration(code == 0x46 ? GetVariable(ctx, cv.ToString(v)) : v);
        // The loop takes the names from the top: the first to meet goes last.
        Push({});
        Charge(names.size());
        for (auto it = names.rbegin(); it != names.rend(); ++it) Push(SwfValue::String(*it));
        break;
    }
    case 0x94: {  // With
        const std::size_t size = in.U16();
        const SwfValue v = Pop();
        SwfScope scope;
        if (v.type == SwfValue::Type::Object) scope.object = v.object;
        else if (auto clip = v.AsClip()) scope.clip = clip;
        else break;
        if (ctx.withs.size() < 16) ctx.withs.emplace_back(std::min(ctx.pc + size, ctx.end), scope);
        break;
    }

    // ---- Flash 5: functions ----
    case 0x9B: {
        const std::string name = str(in);
        const int count = in.U16();
        std::vector<std::string> params;
        for (int i = 0; i < count && !in.Failed(); ++i) params.push_back(str(in));
        const std::size_t size = in.U16();
        if (in.Failed()) break;
        const std::size_t body = ctx.pc;
        const std::size_t body_end = std::min(body + size, ctx.end);
        ctx.pc = body_end;
        SwfScriptObject* fn = Make(SwfScriptObject::Kind::Function, m_function_proto);
        fn->code = ctx.code;
        fn->begin = body;
        fn->end = body_end;
        fn->params = std::move(params);
        fn->pool = ctx.pool;
        // From Flash 6 on its timeline is the one it is defined on, and it closes over
        // the defining function's scopes and locals, or over that timeline's variables. A
        // Flash 5 function keeps nothing of where it was defined (see Invoke).
        if (Closes()) {
            fn->home = ctx.original;
            if (ctx.captured) fn->scopes = *ctx.captured;
            else fn->scopes.push_back(SwfScope{nullptr, ctx.original});
            if (ctx.locals) fn->scopes.push_back(SwfScope{ctx.locals, {}});
            for (const auto& w : ctx.withs) fn->scopes.push_back(w.second);
        }
        SwfScriptObject* proto = NewObject();
        proto->Set("constructor", SwfValue::Object(fn));
        fn->Set("prototype", SwfValue::Object(proto));
        if (name.empty()) {
            Push(SwfValue::Object(fn));
        } else if (SwfScriptObject* scope = ctx.locals ? ctx.locals : HomeVariables(ctx)) {
            scope->Set(name, SwfValue::Object(fn));
        }
        break;
    }
    case 0x3E: ctx.result = Pop(); ctx.done = true; break;
    default: break;  // left out; the reader noted it for the log
    }
}

// ---- for...in ----

std::vector<std::string> SwfActionMachine::Enumeration(const SwfValue& value) {
    // Flash gives an object's own names, the newest first, then its prototype's, and so
    // on, each name once; a clip's variables, then its named children. What Flash marks
    // as not to enumerate stays out: the built-in members (a built-in function that a
    // script puts in a member of its own is given like any value) and the links between
    // constructors and prototypes.
    std::vector<std::string> out;
    std::set<std::string> seen;
    auto add = [&](const std::string& name, bool enumerable) {
        if (!seen.insert(m_convert.Key(name)).second) return;
        if (name == "constructor" || name == "prototype" || name == "__proto__" || name == "__constructor__") return;
        if (enumerable) out.push_back(name);
    };
    auto add_chain = [&](SwfScriptObject* o) {
        for (int hops = 0; o && hops < 64; ++hops, o = o->proto) {
            const auto names = o->Names();
            for (auto it = names.rbegin(); it != names.rend(); ++it) add(*it, o->Enumerable(*it));
        }
    };
    if (value.type == SwfValue::Type::Object) {
        add_chain(value.object);
    } else if (auto clip = value.AsClip()) {
        add_chain(clip->Variables());
        for (const auto& child : clip->ChildNames()) add(child, true);
    }
    return out;
}

// ---- calls ----

SwfValue SwfActionMachine::Invoke(const SwfValue& function, const SwfValue& self, std::vector<SwfValue>& args,
                                  const std::shared_ptr<SwfScriptClip>& clip) {
    if (function.type != SwfValue::Type::Object || !function.object->IsFunction()) return {};
    SwfScriptObject* fn = function.object;
    CheckStack();
    const Nesting nesting{m_depth};
    if (fn->native) {
        SwfCall call{*this, self, args};
        return fn->native(call);
    }
    if (!fn->code.bytes) return {};
    EnterCall();
    const Nesting call{m_calls};
    Context ctx;
    ctx.code = fn->code;
    ctx.begin = ctx.pc = std::min(fn->begin, fn->code.bytes->size());
    ctx.end = std::min(fn->end, fn->code.bytes->size());
    ctx.pool = fn->pool;
    ctx.self = self;
    if (Closes()) {
        ctx.captured = &fn->scopes;
        ctx.original = fn->home.lock();
        if (!ctx.original) ctx.original = clip;
    } else {
        // A Flash 5 function runs as a block of the clip `this` names, or of the calling
        // timeline where `this` is no clip: its names are its locals, that clip's and
        // the globals, and that clip is its target.
        ctx.original = self.AsClip();
        if (!ctx.original) ctx.original = clip;
        if (!ctx.original && m_running) ctx.original = m_running->original;
        if (!ctx.original) ctx.original = m_host.Root();
    }
    ctx.target = ctx.original;
    ctx.locals = NewObject();
    SwfScriptObject* arguments = NewArray();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i < fn->params.size()) ctx.locals->Set(fn->params[i], args[i]);
        arguments->Push(args[i]);
    }
    ctx.locals->Set("arguments", SwfValue::Object(arguments));
    ctx.locals->Set("this", self);
    const std::size_t base = m_stack.size();
    // The function's own objects hang from the scopes of this call, which the heap does
    // not see; nothing collects while actions run.
    Execute(ctx);
    TrimStack(base);
    return ctx.result;
}

SwfValue SwfActionMachine::Construct(const SwfValue& constructor, std::vector<SwfValue>& args, Context& ctx) {
    if (constructor.type != SwfValue::Type::Object || !constructor.object->IsFunction()) {
        if (ctx.original) m_host.Report("costruttore", "un oggetto di una classe non disponibile");
        return {};
    }
    const SwfValue proto = GetMember(constructor, "prototype");
    if (constructor.object->native) {
        // A native constructor makes its own object (Array, Object) or gives a value.
        SwfValue made = Invoke(constructor, {}, args, ctx.original);
        if (made.type == SwfValue::Type::Object || made.type == SwfValue::Type::Clip) return made;
        SwfScriptObject* o = NewObject();
        if (proto.type == SwfValue::Type::Object) o->proto = proto.object;
        return SwfValue::Object(o);
    }
    SwfScriptObject* o = NewObject();
    if (proto.type == SwfValue::Type::Object) o->proto = proto.object;
    const SwfValue self = SwfValue::Object(o);
    const SwfValue result = Invoke(constructor, self, args, ctx.original);
    return result.type == SwfValue::Type::Object ? result : self;
}

SwfValue SwfActionMachine::CallMethod(const SwfValue& object, const std::string& name, std::vector<SwfValue>& args,
                                      Context& ctx) {
    if (name.empty()) return Invoke(object, {}, args, ctx.original);
    SwfValue fn;
    if (auto clip = object.AsClip()) {
        fn = ClipMember(clip, name);
        // A variable that is no function does not hide the clip's method of its name;
        // buttons and fields have their own class.
        const bool is_clip = clip->Kind() == SwfScriptKind::Clip;
        if (is_clip && (fn.type != SwfValue::Type::Object || !fn.object->IsFunction())) {
            if (const SwfValue* m = m_clip_proto->Lookup(name)) fn = *m;
        }
    } else {
        fn = GetMember(object, name);
    }
    if (fn.type != SwfValue::Type::Object || !fn.object->IsFunction()) {
        m_host.Report("metodo " + m_convert.Key(name), "il metodo '" + name + "' non è disponibile");
        return {};
    }
    return Invoke(fn, object, args, ctx.original);
}

}  // namespace vek::player
