// Flash MX's properties made of a getter and a setter (Object.addProperty), on objects and
// on the prototypes of classes as MX's components define them, and its watchers
// (Object.watch and unwatch), in movies whose frames a collection of the heap separates:
// what the first frame sets up, the second uses.
#include <gtest/gtest.h>

#include "player/flash/FlashScena.h"
#include "player/flash/FlashScript.h"
#include "player/flash/SwfScriptMachine.h"
#include "player/flash/SwfWriter.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

// A movie of Flash `version` whose first frame runs `first` and then makes enough garbage
// for the heap to collect after it, and whose second frame runs `second` and stops.
std::vector<std::uint8_t> TwoFrames(const W& first, const W& second, int version = 6) {
    W then_garbage = first;
    SwfWriter w(100, 100, 10, version);
    w.Actions(Block(Garbage(then_garbage)));
    w.ShowFrame();
    w.Actions(Block(W(second).Op(0x07)));
    w.ShowFrame();
    return w.Bytes();
}

// object.addProperty(name, function () { getter }, function (v) { setter }), its answer
// left on the stack; without a setter, null stands for it.
W& AddProperty(W& w, const std::string& object, const std::string& name, const W& getter, const W* setter) {
    if (setter) w.DefineFunction("", {"v"}, *setter);
    else w.Push({Null{}});
    w.DefineFunction("", {}, getter);
    return w.Push({name, 3}).Get(object).Push({std::string("addProperty")}).Op(0x52);
}

// this.<member>
W& This(W& w, const std::string& member) { return w.Push({std::string("this")}).Op(0x1C).Push({member}).Op(0x4E); }

// target.member = value; and name = target.member;
W& SetMember(W& w, const std::string& target, const std::string& member, PushValue value) {
    return w.Get(target).Push({member, value}).Op(0x4F);
}
W& ReadMember(W& w, const std::string& name, const std::string& target, const std::string& member) {
    return w.Push({name}).Get(target).Push({member}).Op(0x4E).Op(0x1D);
}

// A piece of a traced expression: a text in quotes, or a variable or member by its path
// ("p1", "o1.prop").
struct Piece {
    bool text;
    std::string s;
};
Piece Txt(std::string s) { return {true, std::move(s)}; }
Piece Ref(std::string s) { return {false, std::move(s)}; }

// trace(piece + piece + ...)
W& TraceOf(W& w, const std::vector<Piece>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.text) {
            w.Push({p.s});
        } else if (const auto dot = p.s.find('.'); dot != std::string::npos) {
            w.Get(p.s.substr(0, dot)).Push({p.s.substr(dot + 1)}).Op(0x4E);
        } else {
            w.Get(p.s);
        }
        if (i > 0) w.Op(0x47);
    }
    return w.Op(0x26);
}

// object.addProperty(name, function (p1, p2) { getter }, function (p1, p2) { setter });
W& AddPropertyOf(W& w, const std::string& object, const std::string& name, const W& getter, const W& setter) {
    w.DefineFunction("", {"p1", "p2"}, setter).DefineFunction("", {"p1", "p2"}, getter);
    return w.Push({name, 3}).Get(object).Push({std::string("addProperty")}).Op(0x52).Op(0x17);
}

// var name = {};
W& NewObject(W& w, const std::string& name) { return w.Push({name, 0}).Op(0x43).Op(0x3C); }

// Trace lines without the blanks at their end, which the recordings of Flash's traces
// leave out.
std::vector<std::string> Trimmed(std::vector<std::string> lines) {
    for (auto& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    return lines;
}

// What a Flash 6 script traces, each line as often as it says it (a movie's log says a
// line once).
std::vector<std::string> Traced(const W& script) {
    Machine m(6);
    m.Run(script);
    return Trimmed(m.host.traces);
}

// What a Flash 6 movie whose one frame runs `script` traces.
std::vector<std::string> TracedInMovie(const W& script) {
    SwfWriter w(100, 100, 10, 6);
    w.Actions(Block(W(script).Op(0x07)));
    w.ShowFrame();
    Scena s(w.Bytes());
    s.Tick();
    return Trimmed(s.traces);
}

TEST(FlashProprietaTest, AddPropertyMakesGettersAndSettersOnObjectsAndPrototypes) {
    W first;
    New(first, "Object").SetTop("o");
    // o.addProperty("x", function () { return this._v * 2; }, function (v) { this._v = v; });
    W doubled;
    This(doubled, "_v").Push({2}).Op(0x0C).Op(0x3E);
    const W keep_v = W().Push({std::string("this")}).Op(0x1C).Push({std::string("_v")}).Get("v").Op(0x4F);
    AddProperty(first, "o", "x", doubled, &keep_v).SetTop("fatto");
    // function C() {}  C.prototype.addProperty("nome", function () { return "<" + this.n + ">"; },
    //                                           function (v) { this.n = v; });
    first.DefineFunction("C", {}, W());
    W framed;
    framed.Push({std::string("<")});
    This(framed, "n").Op(0x47).Push({std::string(">")}).Op(0x47).Op(0x3E);
    const W keep_n = W().Push({std::string("this")}).Op(0x1C).Push({std::string("n")}).Get("v").Op(0x4F);
    AddProperty(first, "C.prototype", "nome", framed, &keep_n).Op(0x17);
    // o.addProperty("fisso", function () { return 7; }, null);
    AddProperty(first, "o", "fisso", W().Push({7}).Op(0x3E), nullptr).Op(0x17);
    // What addProperty refuses: no name, a getter or a setter that is no function.
    AddProperty(first, "o", "", W().Push({1}).Op(0x3E), nullptr).SetTop("senza_nome");
    first.Push({Null{}, 5, std::string("y"), 3}).Get("o").Push({std::string("addProperty")}).Op(0x52).SetTop("getter_5");
    first.Push({5}).DefineFunction("", {}, W()).Push({std::string("z"), 3}).Get("o").Push({std::string("addProperty")})
        .Op(0x52).SetTop("setter_5");

    W second;
    SetMember(second, "o", "x", 5);
    ReadMember(second, "x", "o", "x");
    ReadMember(second, "v", "o", "_v");
    New(second, "C").SetTop("prima");
    SetMember(second, "prima", "nome", std::string("a"));
    ReadMember(second, "nome", "prima", "nome");
    Call(second, "prima", "hasOwnProperty", {std::string("n")}).SetTop("proprio");
    second.Push({std::string("del_prototipo")}).Get("C.prototype").Push({std::string("n")}).Op(0x4E).Op(0x44).Op(0x1D);
    New(second, "C").SetTop("seconda");
    ReadMember(second, "altro_nome", "seconda", "nome");
    SetMember(second, "o", "fisso", 9);
    ReadMember(second, "fisso", "o", "fisso");
    // with (o) { letto_con = x; }
    second.Get("o").With(W().Push({std::string("/:letto_con")}).Get("x").Op(0x1D));
    Scena s(TwoFrames(first, second));
    s.Tick();
    EXPECT_EQ(s.Var("fatto"), "true");
    EXPECT_EQ(s.Var("x"), "10") << "the setter kept 5, the getter doubles it";
    EXPECT_EQ(s.Var("v"), "5");
    EXPECT_EQ(s.Var("nome"), "<a>") << "a prototype's property, on the instance";
    EXPECT_EQ(s.Var("proprio"), "true") << "its setter ran on the instance";
    EXPECT_EQ(s.Var("del_prototipo"), "undefined");
    EXPECT_EQ(s.Var("altro_nome"), "<>") << "each instance its own";
    EXPECT_EQ(s.Var("fisso"), "7") << "without a setter the property is read only";
    EXPECT_EQ(s.Var("letto_con"), "10") << "a name inside with";
    for (const char* refused : {"senza_nome", "getter_5", "setter_5"}) EXPECT_EQ(s.Var(refused), "false") << refused;
    EXPECT_TRUE(s.log.empty()) << s.log.front();
}

TEST(FlashProprietaTest, AWatcherHearsEachSettingAndWhatItAnswersIsSet) {
    // f = function (prop, vecchio, nuovo, dato) {
    //         registro += prop + ":" + vecchio + ">" + nuovo + dato + ";"; return nuovo * 10; };
    W body;
    body.Push({std::string("/:registro")}).Get("/:registro");
    for (const char* part : {"prop", ":", "vecchio", ">", "nuovo", "dato", ";"}) {
        const std::string p = part;
        if (p.size() == 1) body.Push({p});
        else body.Get(p);
        body.Op(0x47);
    }
    body.Op(0x1D).Get("nuovo").Push({10}).Op(0x0C).Op(0x3E);
    W first;
    first.Set("registro", std::string(""));
    first.Push({std::string("f")}).DefineFunction("", {"prop", "vecchio", "nuovo", "dato"}, body).Op(0x1D);
    first.Push({std::string("o"), std::string("n"), 1, 1}).Op(0x43).Op(0x1D);
    // o.watch("n", f, "!");
    first.Push({std::string("!")}).Get("f").Push({std::string("n"), 3}).Get("o").Push({std::string("watch")}).Op(0x52)
        .SetTop("guardato");

    W second;
    SetMember(second, "o", "n", 2);
    ReadMember(second, "n", "o", "n");
    SetMember(second, "o", "m", 3);
    ReadMember(second, "m", "o", "m");
    // o.watch("nuovo", f, "?"): a name not set yet.
    second.Push({std::string("?")}).Get("f").Push({std::string("nuovo"), 3}).Get("o").Push({std::string("watch")}).Op(0x52)
        .Op(0x17);
    SetMember(second, "o", "nuovo", 4);
    ReadMember(second, "nuovo", "o", "nuovo");
    Call(second, "o", "unwatch", {std::string("n")}).SetTop("tolto");
    SetMember(second, "o", "n", 5);
    ReadMember(second, "dopo", "o", "n");
    Call(second, "o", "unwatch", {std::string("n")}).SetTop("tolto_ancora");
    // _root.watch("v", f, "#"); v = 6;  a clip's variable, set by name on its timeline
    second.Push({std::string("#")}).Get("f").Push({std::string("v"), 3}).Get("_root").Push({std::string("watch")}).Op(0x52)
        .Op(0x17);
    second.Set("v", 6);
    // A watch of something that is no function is refused.
    Call(second, "o", "watch", {std::string("k"), 5}).SetTop("rifiutato");
    Scena s(TwoFrames(first, second));
    s.Tick();
    EXPECT_EQ(s.Var("guardato"), "true");
    EXPECT_EQ(s.Var("n"), "20") << "what the watcher answered";
    EXPECT_EQ(s.Var("m"), "3") << "a name no one watches";
    EXPECT_EQ(s.Var("nuovo"), "40");
    EXPECT_EQ(s.Var("tolto"), "true");
    EXPECT_EQ(s.Var("dopo"), "5") << "unwatched";
    EXPECT_EQ(s.Var("tolto_ancora"), "false");
    EXPECT_EQ(s.Var("v"), "60");
    EXPECT_EQ(s.Var("rifiutato"), "false");
    EXPECT_EQ(s.Var("registro"), "n:1>2!;nuovo:>4?;v:>6#;");
}

// /:counter += 1
W& Count(W& w, const std::string& counter) {
    return w.Push({"/:" + counter}).Get("/:" + counter).Op(0x50).Op(0x1D);
}

TEST(FlashProprietaTest, AGetterOrSetterOfItsOwnPropertyIsCalledOnceAndReachesItsPlainValue) {
    // o.addProperty("x", function () { letture++; return this.x; },
    //                    function (v) { scritture++; this.x = v; });
    W first;
    first.Set("letture", 0).Set("scritture", 0);
    New(first, "Object").SetTop("o");
    W getter;
    Count(getter, "letture");
    This(getter, "x").Op(0x3E);
    W setter;
    Count(setter, "scritture");
    setter.Push({std::string("this")}).Op(0x1C).Push({std::string("x")}).Get("v").Op(0x4F);
    AddProperty(first, "o", "x", getter, &setter).Op(0x17);
    // p.addProperty("y", function () { this.y = 3; return this.y * 2; }, null): a read-only
    // property whose getter sets its plain value.
    New(first, "Object").SetTop("p");
    W sets_itself;
    sets_itself.Push({std::string("this")}).Op(0x1C).Push({std::string("y"), 3}).Op(0x4F);
    This(sets_itself, "y").Push({2}).Op(0x0C).Op(0x3E);
    AddProperty(first, "p", "y", sets_itself, nullptr).Op(0x17);

    W second;
    SetMember(second, "o", "x", 5);
    ReadMember(second, "letto", "o", "x");
    ReadMember(second, "y", "p", "y");
    second.Set("dopo", std::string("sì"));
    Scena s(TwoFrames(first, second));
    s.Tick();
    EXPECT_EQ(s.Var("letto"), "5") << "the setter kept 5 as the plain value, which the getter read";
    EXPECT_EQ(s.Var("scritture"), "1");
    EXPECT_EQ(s.Var("letture"), "1");
    EXPECT_EQ(s.Var("y"), "6");
    EXPECT_EQ(s.Var("dopo"), "sì") << "the movie's actions go on";
    EXPECT_TRUE(s.log.empty()) << s.log.front();
}

TEST(FlashProprietaTest, AWatcherThatSetsItsOwnPropertyIsCalledOnceAndWhatItAnswersIsSet) {
    // f = function (prop, vecchio, nuovo) { chiamate++; this[prop] = nuovo + 1;
    //                                      this.watch(prop, f); this[prop] = nuovo + 2;
    //                                      return nuovo * 10; }
    // It sets the property it watches, and watches it anew, within itself.
    W body;
    Count(body, "chiamate");
    body.Push({std::string("this")}).Op(0x1C).Get("prop").Get("nuovo").Push({1}).Op(0x47).Op(0x4F);
    body.Get("/:f").Get("prop").Push({2, std::string("this")}).Op(0x1C).Push({std::string("watch")}).Op(0x52).Op(0x17);
    body.Push({std::string("this")}).Op(0x1C).Get("prop").Get("nuovo").Push({2}).Op(0x47).Op(0x4F);
    body.Get("nuovo").Push({10}).Op(0x0C).Op(0x3E);
    W first;
    first.Set("chiamate", 0);
    first.Push({std::string("f")}).DefineFunction("", {"prop", "vecchio", "nuovo"}, body).Op(0x1D);
    New(first, "Object").SetTop("o");
    first.Get("f").Push({std::string("n"), 2}).Get("o").Push({std::string("watch")}).Op(0x52).Op(0x17);
    // A text field's text: of Flash's own properties Flash 6 watches this one.
    first.Push({10, 10, 0, 0, 5, std::string("campo"), 6}).Get("_root").Push({std::string("createTextField")})
        .Op(0x52).Op(0x17);
    first.Get("f").Push({std::string("text"), 2}).Get("campo").Push({std::string("watch")}).Op(0x52).Op(0x17);

    W second;
    SetMember(second, "o", "n", 2);
    ReadMember(second, "n", "o", "n");
    SetMember(second, "campo", "text", std::string("ciao"));
    ReadMember(second, "testo", "campo", "text");
    second.Set("dopo", std::string("sì"));
    Scena s(TwoFrames(first, second));
    s.Tick();
    EXPECT_EQ(s.Var("n"), "20") << "what the watcher answered";
    EXPECT_EQ(s.Var("chiamate"), "2") << "once for o.n, once for the field's text";
    EXPECT_EQ(s.Var("testo"), "NaN") << "what the watcher answered: \"ciao\" * 10";
    EXPECT_EQ(s.Var("dopo"), "sì") << "the movie's actions go on";
    EXPECT_TRUE(s.log.empty()) << s.log.front();
}

TEST(FlashProprietaTest, ASetterThatSetsItsOwnPropertyLeavesTheValuePassedAsFlashPrintsIt) {
    // var o1 = {};
    // o1.addProperty("prop", function (p1, p2) { trace("o1.prop getter: " + p1 + "," + p2); return o1.prop; },
    //                        function (p1, p2) { trace("o1.prop setter: " + p1 + "," + p2); return o1.prop = "f"; });
    // o1.prop = "b";
    // trace("Done: o1.prop: " + o1.prop);
    W script;
    NewObject(script, "o1");
    W getter1;
    TraceOf(getter1, {Txt("o1.prop getter: "), Ref("p1"), Txt(","), Ref("p2")}).Get("o1").Push({std::string("prop")}).Op(0x4E).Op(0x3E);
    W setter1;
    TraceOf(setter1, {Txt("o1.prop setter: "), Ref("p1"), Txt(","), Ref("p2")});
    setter1.Get("o1").Push({std::string("prop"), std::string("f")}).StoreRegister(0).Op(0x4F).Push({Register{0}}).Op(0x3E);
    AddPropertyOf(script, "o1", "prop", getter1, setter1);
    SetMember(script, "o1", "prop", std::string("b"));
    TraceOf(script, {Txt("Done: o1.prop: "), Ref("o1.prop")});
    // var o2 = {};
    // o2.addProperty("prop", function (p1, p2) { trace("o2.prop getter: " + p1 + "," + p2); o2.prop = "h"; return "e"; },
    //                        function (p1, p2) { trace("o2.prop setter: " + p1 + "," + p2); return o2.prop; });
    // o2.prop = "b";
    // trace("Done: o2.prop: " + o2.prop);
    NewObject(script, "o2");
    W getter2;
    TraceOf(getter2, {Txt("o2.prop getter: "), Ref("p1"), Txt(","), Ref("p2")});
    SetMember(getter2, "o2", "prop", std::string("h")).Push({std::string("e")}).Op(0x3E);
    W setter2;
    TraceOf(setter2, {Txt("o2.prop setter: "), Ref("p1"), Txt(","), Ref("p2")}).Get("o2").Push({std::string("prop")}).Op(0x4E).Op(0x3E);
    AddPropertyOf(script, "o2", "prop", getter2, setter2);
    SetMember(script, "o2", "prop", std::string("b"));
    TraceOf(script, {Txt("Done: o2.prop: "), Ref("o2.prop")});
    EXPECT_EQ(Traced(script), (std::vector<std::string>{"o1.prop setter: b,", "o1.prop getter: ,", "Done: o1.prop: b",
                                                        "o2.prop setter: b,", "o2.prop getter: ,", "Done: o2.prop: e"}));
}

TEST(FlashProprietaTest, AWatcherOfItsOwnPropertyAndOfAnAddPropertyOneAsFlashPrintsThem) {
    // The watcher of `o`.prop: function (p1, p2, p3, p4) {
    //     trace("<o>.prop changed"); trace("  <o>.prop: " + <o>.prop);
    //     trace("  p: " + p1 + "," + p2 + "," + p3 + "," + p4);
    //     <o>.prop = "c"; trace("Set to c, returning d"); trace("  <o>.prop: " + <o>.prop); return "d"; }
    auto watcher = [](const std::string& o) {
        W w;
        TraceOf(w, {Txt(o + ".prop changed")});
        TraceOf(w, {Txt("  " + o + ".prop: "), Ref(o + ".prop")});
        TraceOf(w, {Txt("  p: "), Ref("p1"), Txt(","), Ref("p2"), Txt(","), Ref("p3"), Txt(","), Ref("p4")});
        SetMember(w, o, "prop", std::string("c"));
        TraceOf(w, {Txt("Set to c, returning d")});
        TraceOf(w, {Txt("  " + o + ".prop: "), Ref(o + ".prop")});
        return w.Push({std::string("d")}).Op(0x3E);
    };
    // <o>.watch("prop", watcher); <o>.prop = "b"; trace("Done"); trace("  <o>.prop: " + <o>.prop);
    auto watch_and_set = [&](W& w, const std::string& o) {
        w.DefineFunction("", {"p1", "p2", "p3", "p4"}, watcher(o));
        w.Push({std::string("prop"), 2}).Get(o).Push({std::string("watch")}).Op(0x52).Op(0x17);
        SetMember(w, o, "prop", std::string("b"));
        TraceOf(w, {Txt("Done")});
        TraceOf(w, {Txt("  " + o + ".prop: "), Ref(o + ".prop")});
    };
    // var o1 = {}; o1.prop = "a"; ...
    W script;
    NewObject(script, "o1");
    SetMember(script, "o1", "prop", std::string("a"));
    watch_and_set(script, "o1");
    // var o2 = {};
    // o2.addProperty("prop", function (p1, p2) { trace("o2.prop getter"); trace("  p: " + p1 + "," + p2); return "e"; },
    //                        function (p1, p2) { trace("o2.prop setter"); trace("  p: " + p1 + "," + p2); return "f"; });
    NewObject(script, "o2");
    auto accessor = [](const std::string& what, const std::string& answer) {
        W w;
        TraceOf(w, {Txt("o2.prop " + what)});
        TraceOf(w, {Txt("  p: "), Ref("p1"), Txt(","), Ref("p2")});
        return w.Push({answer}).Op(0x3E);
    };
    AddPropertyOf(script, "o2", "prop", accessor("getter", "e"), accessor("setter", "f"));
    watch_and_set(script, "o2");
    EXPECT_EQ(Traced(script), (std::vector<std::string>{
                                  "o1.prop changed", "  o1.prop: a", "  p: prop,a,b,", "Set to c, returning d",
                                  "  o1.prop: c", "Done", "  o1.prop: d",
                                  "o2.prop changed", "  o2.prop:", "  p: prop,,b,", "Set to c, returning d",
                                  "  o2.prop: c", "o2.prop setter", "  p: d,", "Done", "o2.prop getter", "  p: ,",
                                  "  o2.prop: e"}));
}

TEST(FlashProprietaTest, AWatcherOrASetterThatDeletesThePropertyEndsTheSettingSafely) {
    // o.addProperty("prop", function () { return "e"; }, function (p1, p2) { <setter> });
    // o.watch("prop", function (p1, p2, p3, p4) { <watcher> }); o.prop = "b"; letto = o.prop;
    // delete o.prop: the watcher's answer, or the setter's own setting, is then a plain value.
    const W remove = W().Get("o").Push({std::string("prop")}).Op(0x3A).Op(0x17);
    const W answer_z = W().Push({std::string("z")}).Op(0x3E);
    const W keep_p3 = W().Get("p3").Op(0x3E);
    const struct {
        const char* what;
        W watcher, setter;
        const char* read;
    } cases[] = {
        {"the watcher deletes it and answers z", remove + answer_z, W(), "z"},
        {"the setter deletes it", keep_p3, remove, ""},
        {"the setter deletes it and sets it plain", keep_p3, remove + W().Get("o").Push({std::string("prop")}).Get("p1").Op(0x4F),
         "b"},
    };
    for (const auto& c : cases) {
        W script;
        NewObject(script, "o");
        AddPropertyOf(script, "o", "prop", W().Push({std::string("e")}).Op(0x3E), c.setter);
        script.DefineFunction("", {"p1", "p2", "p3", "p4"}, c.watcher);
        script.Push({std::string("prop"), 2}).Get("o").Push({std::string("watch")}).Op(0x52).Op(0x17);
        SetMember(script, "o", "prop", std::string("b"));
        ReadMember(script, "letto", "o", "prop");
        script.Set("dopo", std::string("sì"));
        Machine m(6);
        m.Run(script);
        EXPECT_EQ(m.Var("letto"), c.read) << c.what;
        EXPECT_EQ(m.Var("dopo"), "sì") << c.what;
    }
}

TEST(FlashProprietaTest, Flash6CallsAWatcherOfATextFieldsTextAsItPrintsIt) {
    // createTextField("text_field", 1, 0, 0, 100, 20);
    // function callback(prop, oldVal, newVal) {
    //     trace("called callback"); trace("prop"); trace(prop); trace("oldVal"); trace(oldVal);
    //     trace("newVal"); trace(newVal); trace("this"); trace(this); return newVal; }
    W script;
    script.Push({20, 100, 0, 0, 1, std::string("text_field"), 6}).Get("_root").Push({std::string("createTextField")})
        .Op(0x52).Op(0x17);
    W callback;
    callback.Trace("called callback");
    for (const char* name : {"prop", "oldVal", "newVal"}) callback.Trace(name).Get(name).Op(0x26);
    callback.Trace("this").Push({std::string("this")}).Op(0x1C).Op(0x26).Get("newVal").Op(0x3E);
    script.DefineFunction("callback", {"prop", "oldVal", "newVal"}, callback);
    // trace(text_field.watch("text", callback)); text_field.text = "hello";
    script.Trace("// text_field.watch(\"text\", callback)");
    script.Get("callback").Push({std::string("text"), 2}).Get("text_field").Push({std::string("watch")}).Op(0x52).Op(0x26);
    script.Trace("// text_field.text = \"hello\"");
    SetMember(script, "text_field", "text", std::string("hello"));
    EXPECT_EQ(TracedInMovie(script), (std::vector<std::string>{"// text_field.watch(\"text\", callback)", "true",
                                                        "// text_field.text = \"hello\"", "called callback", "prop",
                                                        "text", "oldVal", "undefined", "newVal", "hello", "this",
                                                        "_level0.text_field"}));
}

TEST(FlashProprietaTest, AFlash5MovieHasNeitherAddPropertyNorWatch) {
    for (const int version : {5, 6}) {
        W w;
        New(w, "Object").SetTop("o");
        for (const char* method : {"addProperty", "watch", "unwatch"}) {
            w.Push({std::string(method)}).Get("o").Push({std::string(method)}).Op(0x4E).Op(0x44).Op(0x1D);
        }
        Scena s(TwoFrames(w, W(), version));
        for (const char* method : {"addProperty", "watch", "unwatch"}) {
            EXPECT_EQ(s.Var(method), version == 5 ? "undefined" : "function") << method << ", Flash " << version;
        }
    }
}

}  // namespace
}  // namespace vek::player::test
