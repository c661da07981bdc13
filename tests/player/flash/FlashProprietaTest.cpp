// Flash MX's properties made of a getter and a setter (Object.addProperty), on objects and
// on the prototypes of classes as MX's components define them, and its watchers
// (Object.watch and unwatch), in movies whose frames a collection of the heap separates:
// what the first frame sets up, the second uses.
#include <gtest/gtest.h>

#include "player/flash/FlashScena.h"
#include "player/flash/FlashScript.h"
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
    // A text field's text: Flash's own properties are not watched.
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
    EXPECT_EQ(s.Var("chiamate"), "1");
    EXPECT_EQ(s.Var("testo"), "ciao");
    EXPECT_EQ(s.Var("dopo"), "sì") << "the movie's actions go on";
    EXPECT_TRUE(s.log.empty()) << s.log.front();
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
