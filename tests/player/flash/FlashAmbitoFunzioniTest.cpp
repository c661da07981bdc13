// Where a called function finds its names, by the version of the movie: a Flash 6
// function keeps the scopes it was defined in (the locals of the functions around it, the
// timeline it was defined on), a Flash 5 function keeps none. A Flash 5 function reads
// and sets its names in the clip its `this` names (the calling timeline where `this` is
// no clip), then in the globals, and that clip is its target: `_target`, getProperty("")
// and gotoAndStop, play and stop without a path act on it. Each script below is written
// as the compiler writes it, and what it traces is Flash Player's own output, line by
// line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "player/flash/FlashScena.h"
#include "player/flash/SwfScriptMachine.h"
#include "player/flash/SwfWriter.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

PushValue S(const char* text) { return std::string(text); }

// var `name` = (what `value` pushes)
W Var(const std::string& name, const W& value) { return W().Push({name}).Append(value).Op(0x3C); }

// `holder`.`member` = (what `value` pushes), `holder` a variable.
W SetMemberOf(const std::string& holder, const std::string& member, const W& value) {
    return W().Get(holder).Push({member}).Append(value).Op(0x4F);
}

// function (`params`) { body }, left on the stack.
W Function(const std::vector<std::string>& params, const W& body) { return W().DefineFunction("", params, body); }

// `function`(the values of `args`), its result dropped.
W CallFunction(const std::string& function, const std::vector<std::string>& args) {
    W w;
    for (auto it = args.rbegin(); it != args.rend(); ++it) w.Get(*it);
    return w.Push({static_cast<int>(args.size()), function}).Op(0x3D).Op(0x17);
}

// `object`.`method`(`arg`...), its result dropped (a text argument, or none).
W CallMethod(const std::string& object, const std::string& method, const std::vector<std::string>& texts = {}) {
    W w;
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) w.Push({*it});
    return w.Push({static_cast<int>(texts.size())}).Get(object).Push({method}).Op(0x52).Op(0x17);
}

// `object`.`method`(), its result left on the stack.
W MethodValue(const std::string& object, const std::string& method) {
    return W().Push({0}).Get(object).Push({method}).Op(0x52);
}

// trace(text + (what `value` pushes))
W TraceJoined(const std::string& text, const W& value) { return W().Push({text}).Append(value).Op(0x47).Op(0x26); }

W TraceOf(const W& value) { return W(value).Op(0x26); }

// trace ("Check the function scope chain works");
// Foo = function () {
//   var bla = "inner scope";
//   this.bla = "this";
//   this.func = function () {
//     trace (bla);
//     var bla = "innermost scope";
//     this.func = function () {
//       trace (bla);
//     };
//   };
// };
// bla = "outermost scope";
// x = new Foo ();
// x.func ();
// x.func ();
W FunctionScope() {
    const W innermost = TraceOf(W().Get("bla"));
    const W func = TraceOf(W().Get("bla")) + Var("bla", W().Push({S("innermost scope")})) +
                   SetMemberOf("this", "func", Function({}, innermost));
    const W foo = Var("bla", W().Push({S("inner scope")})) + SetMemberOf("this", "bla", W().Push({S("this")})) +
                  SetMemberOf("this", "func", Function({}, func));
    W w;
    w.Trace("Check the function scope chain works");
    w.Push({S("Foo")}).Append(Function({}, foo)).Op(0x1D);
    w.Set("bla", S("outermost scope"));
    w.Push({S("x"), 0, S("Foo")}).Op(0x40).Op(0x1D);
    return w + CallMethod("x", "func") + CallMethod("x", "func");
}

// a1 = 5;
// addFunc = function(obj) {
//   var a2 = 6;
//   var func = function(obj) {
//     var a3 = 7;
//     var func = function(obj) {
//       var a4 = 8;
//       var func = function(obj) {
//         var a5 = 9;
//         obj.retrieve = function(refName) {
//           var a6 = 10;
//           trace(eval(refName));
//         };
//       };
//       func(obj);
//     };
//     func(obj);
//   };
//   func(obj);
// };
// o = {};
// addFunc(o);
// o.retrieve("a6"); ... o.retrieve("a1");
W JustHowDeep() {
    const W retrieve = Var("a6", W().Push({10})) + TraceOf(W().Get("refName").Op(0x1C));
    W level = Var("a5", W().Push({9})) + SetMemberOf("obj", "retrieve", Function({"refName"}, retrieve));
    const std::pair<const char*, int> outer[] = {{"a4", 8}, {"a3", 7}, {"a2", 6}};
    for (const auto& [local, value] : outer) {
        level = Var(local, W().Push({value})) + Var("func", Function({"obj"}, level)) + CallFunction("func", {"obj"});
    }
    W w;
    w.Set("a1", 5);
    w.Push({S("addFunc")}).Append(Function({"obj"}, level)).Op(0x1D);
    w.Push({S("o"), 0}).Op(0x43).Op(0x1D);
    w.Append(CallFunction("addFunc", {"o"}));
    for (const char* name : {"a6", "a5", "a4", "a3", "a2", "a1"}) w.Append(CallMethod("o", "retrieve", {name}));
    return w;
}

// test = function(obj) {
//   var aVariable_1 = "Hello";
//   var aVariable_2 = "There";
//   var aVariable_3 = "Tim";
//   obj.retrieve = function(refName) {
//     trace(eval(refName));
//   };
// };
// o = new Object();
// test(o);
// o.retrieve("aVariable_1"); o.retrieve("aVariable_2"); o.retrieve("aVariable_3");
W ActivationObjectPersistence() {
    const W retrieve = TraceOf(W().Get("refName").Op(0x1C));
    const W test = Var("aVariable_1", W().Push({S("Hello")})) + Var("aVariable_2", W().Push({S("There")})) +
                   Var("aVariable_3", W().Push({S("Tim")})) +
                   SetMemberOf("obj", "retrieve", Function({"refName"}, retrieve));
    W w;
    w.Push({S("test")}).Append(Function({"obj"}, test)).Op(0x1D);
    w.Push({S("o"), 0, S("Object")}).Op(0x40).Op(0x1D);
    w.Append(CallFunction("test", {"o"}));
    for (const char* name : {"aVariable_1", "aVariable_2", "aVariable_3"}) w.Append(CallMethod("o", "retrieve", {name}));
    return w;
}

// addFunc = function(obj) {
//   var aVariable = new Object();
//   aVariable.txt = "Hello there";
//   obj.theFunc = function() {
//     return aVariable;
//   };
// };
// o1 = new Object();
// o2 = new Object();
// addFunc(o1);
// addFunc(o2);
// trace(o1.theFunc().txt);
// trace(o2.theFunc().txt);
// trace(o1.theFunc == o2.theFunc);
// trace(o1.theFunc() == o2.theFunc());
W OnDuplication() {
    const W the_func = W().Get("aVariable").Op(0x3E);
    const W add = Var("aVariable", W().Push({0, S("Object")}).Op(0x40)) +
                  SetMemberOf("aVariable", "txt", W().Push({S("Hello there")})) +
                  SetMemberOf("obj", "theFunc", Function({}, the_func));
    const W member = W().Push({S("theFunc")}).Op(0x4E);
    W w;
    w.Push({S("addFunc")}).Append(Function({"obj"}, add)).Op(0x1D);
    for (const char* name : {"o1", "o2"}) w.Push({S(name), 0, S("Object")}).Op(0x40).Op(0x1D);
    w.Append(CallFunction("addFunc", {"o1"})).Append(CallFunction("addFunc", {"o2"}));
    for (const char* name : {"o1", "o2"}) w.Append(TraceOf(MethodValue(name, "theFunc").Push({S("txt")}).Op(0x4E)));
    w.Append(TraceOf(W().Get("o1").Append(member).Get("o2").Append(member).Op(0x49)));
    return w + TraceOf(MethodValue("o1", "theFunc").Append(MethodValue("o2", "theFunc")).Op(0x49));
}

// o1 = {a:5};
// o2 = {};
// with (o1) {
//   trace(a);
//   o2.aMethod = function() {
//     trace(a);
//   };
// };
// o2.aMethod();
W WithAndScopeChain() {
    W w;
    w.Push({S("o1"), S("a"), 5, 1}).Op(0x43).Op(0x1D);
    w.Push({S("o2"), 0}).Op(0x43).Op(0x1D);
    w.Get("o1").With(TraceOf(W().Get("a")) + SetMemberOf("o2", "aMethod", Function({}, TraceOf(W().Get("a")))));
    return w + CallMethod("o2", "aMethod");
}

// foo = "root";
// clip.foo = "clip foo";
// function f() {
//   var foo = "f";
//   g = function () {
//     trace("g() this: " + this);
//     trace("g() _target: " + _target);
//     trace("g() foo: " + foo);
//     foo = "g";
//     trace("");
//   };
// }
// f();
// g();
// trace("root foo:"); trace(foo); trace("");
// trace("clip g():"); clip.g = g; clip.g();
// trace("clip foo:"); trace(clip.foo); trace("");
// trace("object g():"); o = new Object(); o.g = g; o.g();
W NoClosure() {
    const W g = TraceJoined("g() this: ", W().Get("this")) + TraceJoined("g() _target: ", W().Get("_target")) +
                TraceJoined("g() foo: ", W().Get("foo")) + W().Set("foo", S("g")).Trace("");
    const W f = Var("foo", W().Push({S("f")})) + W().Push({S("g")}).Append(Function({}, g)).Op(0x1D);
    W w;
    w.Set("foo", S("root"));
    w.Append(SetMemberOf("clip", "foo", W().Push({S("clip foo")})));
    w.DefineFunction("f", {}, f);
    w.Append(CallFunction("f", {})).Append(CallFunction("g", {}));
    w.Trace("root foo:").Append(TraceOf(W().Get("foo"))).Trace("");
    w.Trace("clip g():").Append(SetMemberOf("clip", "g", W().Get("g"))).Append(CallMethod("clip", "g"));
    w.Trace("clip foo:").Append(TraceOf(W().Get("clip").Push({S("foo")}).Op(0x4E))).Trace("");
    w.Trace("object g():").Push({S("o"), 0, S("Object")}).Op(0x40).Op(0x1D);
    return w + SetMemberOf("o", "g", W().Get("g")) + CallMethod("o", "g");
}

struct Recording {
    const char* script;
    int version;
    W (*actions)();
    std::vector<std::string> traced;
};

TEST(FlashAmbitoFunzioniTest, ScriptsTraceWhatFlashPlayerTraced) {
    const std::string undefined = "undefined";
    const Recording cases[] = {
        {"function-scope", 5, FunctionScope,
         {"Check the function scope chain works", "outermost scope", "outermost scope"}},
        {"function-scope", 6, FunctionScope, {"Check the function scope chain works", "inner scope", "innermost scope"}},
        {"scope-chain-just-how-deep", 5, JustHowDeep, {"10", undefined, undefined, undefined, undefined, "5"}},
        {"scope-chain-just-how-deep", 6, JustHowDeep, {"10", "9", "8", "7", "6", "5"}},
        {"scope-chain-on-activation-object-persistance", 5, ActivationObjectPersistence,
         {undefined, undefined, undefined}},
        {"scope-chain-on-activation-object-persistance", 6, ActivationObjectPersistence, {"Hello", "There", "Tim"}},
        {"scope-chain-on-duplication", 5, OnDuplication, {undefined, undefined, "true", "true"}},
        {"scope-chain-on-duplication", 6, OnDuplication, {"Hello there", "Hello there", "false", "false"}},
        {"scope-chain-with-and-scope-chain", 5, WithAndScopeChain, {"5", undefined}},
        {"swf5_no_closure", 5, NoClosure,
         {"g() this: _level0", "g() _target: /", "g() foo: root", "", "root foo:", "g", "", "clip g():",
          "g() this: _level0.clip", "g() _target: /clip", "g() foo: clip foo", "", "clip foo:", "g", "",
          "object g():", "g() this: [object Object]", "g() _target: /", "g() foo: g", ""}},
    };
    for (const auto& c : cases) {
        Machine m(c.version);
        m.Run(c.actions());
        EXPECT_EQ(m.host.traces, c.traced) << c.script << ", Flash " << c.version;
        EXPECT_TRUE(m.host.reports.empty()) << c.script << ", Flash " << c.version;
    }
}

// MovieClip.prototype.move = function () {
//   trace("// trace(_target)");
//   trace(getProperty("", _target));
// };
// and on the second frame of the clip "circle": move();
TEST(FlashAmbitoFunzioniTest, AFlash5MethodOfEveryClipReadsTheTargetOfTheClipThatCallsIt) {
    Machine m(5);
    const auto circle = m.root->Add("circle");
    const W move = W().Trace("// trace(_target)").Push({S(""), 11}).Op(0x22).Op(0x26);
    m.Run(W().Get("MovieClip").Push({S("prototype")}).Op(0x4E).Push({S("move")}).Append(Function({}, move)).Op(0x4F));
    m.Run(CallFunction("move", {}), circle);
    EXPECT_EQ(m.host.traces, (std::vector<std::string>{"// trace(_target)", "/circle"}));
}

// A Flash 5 function kept on the main timeline and called on a clip moves that clip's
// timeline: gotoAndStop(3), play() and stop() without a path.
TEST(FlashAmbitoFunzioniTest, AFlash5FunctionCalledOnAClipDrivesThatClipsTimeline) {
    const struct {
        const char* script;
        W body;
        std::vector<std::string> calls;
    } cases[] = {
        {"gotoAndStop(3)", W().GotoFrame(2), {"goto 2 stop"}},
        {"play()", W().Op(0x06), {"play"}},
        {"stop()", W().Op(0x07), {"stop"}},
    };
    for (const auto& c : cases) {
        for (const int version : {5, 6}) {
            Machine m(version);
            m.Run(W().DefineFunction("muovi", {}, c.body) + SetMemberOf("clip", "muovi", W().Get("muovi")) +
                  CallMethod("clip", "muovi"));
            const auto& driven = version == 5 ? m.clip : m.root;
            const auto& still = version == 5 ? m.root : m.clip;
            EXPECT_EQ(driven->calls, c.calls) << c.script << ", Flash " << version;
            EXPECT_TRUE(still->calls.empty()) << c.script << ", Flash " << version;
        }
    }
}

// What a reader meets: a Flash 5 movie of three frames keeps on MovieClip.prototype
//   MovieClip.prototype.ferma = function () { trace(getProperty("", _target)); stop(); };
// and its clip "circle", of three frames too, calls ferma() on its second frame: the
// circle stops there, and the movie plays on.
TEST(FlashAmbitoFunzioniTest, AFlash5ClipThatCallsAMethodOfEveryClipStopsItselfAndNotTheMovie) {
    SwfWriter circle(200, 100, 10, 5);
    circle.Place(1, 1);
    circle.ShowFrame();
    circle.Actions(CallFunction("ferma", {}).Bytes());
    circle.ShowFrame();
    circle.ShowFrame();
    SwfWriter w(200, 100, 10, 5);
    w.RectShape(1, {0, 0, 20, 20}, kRed);
    w.Sprite(2, circle);
    w.PlaceEx(1, 2, "circle");
    const W ferma = W().Push({S(""), 11}).Op(0x22).Op(0x26).Op(0x07);
    w.Actions(W().Get("MovieClip").Push({S("prototype")}).Op(0x4E).Push({S("ferma")}).Append(Function({}, ferma))
                  .Op(0x4F)
                  .Bytes());
    for (int f = 0; f < 3; ++f) w.ShowFrame();
    Scena s(w.Bytes());
    s.Tick(4);
    EXPECT_EQ(s.traces, (std::vector<std::string>{"/circle"}));
    EXPECT_EQ(s.Var("circle._currentframe"), "2");
    EXPECT_TRUE(s.playback.MainClip()->IsPlaying());
}

}  // namespace
}  // namespace vek::player::test
