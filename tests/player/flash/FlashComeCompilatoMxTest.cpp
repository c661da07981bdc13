// Flash MX movies as Flash MX's own tool compiles them: each frame's actions open with
// the block's constant pool, names are pushed as constants, integers as 32-bit integers,
// `a <= b` is `!(a > b)` and an `if` jumps over its body on the condition's negation.
// Here: calls within calls up to Flash's own depth, and the Flash MX objects that MX
// movies and MX's components use (Object.registerClass, Stage, System, TextFormat and the
// text field's box members).
#include <gtest/gtest.h>

#include "CpuTime.h"
#include "TempDir.h"
#include "player/flash/FlashScena.h"
#include "player/flash/FlashStage.h"
#include "player/flash/SwfWriter.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;
using C = Constant;

// A movie of Flash 6 with one frame holding `frame1`, and a second one holding `frame2`
// when it has any; 200 x 100 pixels.
std::vector<std::uint8_t> Mx(const W& frame1, const W& frame2 = W()) {
    SwfWriter w(200, 100, 10, 6);
    w.Background(kBack);
    w.Actions(Ended(frame1));
    w.ShowFrame();
    // An empty second script adds no frame at all, so a movie given one script has a single
    // ShowFrame. Each frame's actions go in before the ShowFrame that closes it.
    if (!frame2.Bytes().empty()) {
        w.Actions(Ended(frame2));
        w.ShowFrame();
    }
    return w.Bytes();
}

// Matches any part of a logged line, so the tests below look for a short piece of a message and do
// not depend on its full wording.
bool Logged(const Scena& s, const std::string& part) {
    for (const auto& line : s.log) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// ---- calls within calls ----

// The pool of the recursion movies.
enum : int { kF, kN, kR, kO, kValueOf, kThis, kA, kSort, kC, kToString, kCall };
// C{kN} and the like are indexes into this list, so a name added here needs its enumerator at the
// same place above: kThis is 5, and the sixth text is "this". The function bodies bring no pool of
// their own and read the one of the block that defines them.
const std::vector<std::string> kPool = {"f", "n", "r", "o", "valueOf", "this", "a", "sort", "c", "toString", "call"};

// function f(n) { if (n <= 1) { return 1; } return 1 + f(n - 1); }  r = f(depth);
W Depth(int depth) {
    W body;
    // Leaves n > 1 and negates it twice, once for `<=` and once for the jump over the body. With n
    // = 1 the jump is not taken and 1 is returned; with n = 2 it goes to "more".
    body.Push({C{kN}}).Op(0x1C).Push({1}).Op(0x67).Op(0x12).Op(0x12).If("more");
    body.Push({1}).Op(0x3E);
    // The first 1 stays on the stack under the call and is added to its result on the way back.
    // The argument n - 1 is followed by the argument count and the function's name, the order
    // CallFunction takes from the top.
    body.Mark("more").Push({1, C{kN}}).Op(0x1C).Push({1}).Op(0x0B).Push({1, C{kF}}).Op(0x3D).Op(0x47).Op(0x3E);
    W w;
    w.ConstantPool(kPool).DefineFunction("f", {"n"}, body);
    // The name r waits under the call until SetVariable, so r gets a value only if every nested
    // call returns. f(depth) goes down to f(1), which makes exactly `depth` calls within calls.
    w.Push({C{kR}, depth, 1, C{kF}}).Op(0x3D).Op(0x1D);
    return w;
}

TEST(FlashComeCompilatoTest, TwoHundredFiftySixCallsWithinCallsRunAndTheNextStopsTheMovie) {
    // The second frame sets dopo = 1 only to show whether the movie still runs actions after the
    // first frame's script.
    Scena deepest(Mx(Depth(256), W().Push({std::string("dopo"), 1}).Op(0x1D)));
    EXPECT_EQ(deepest.Var("r"), "256");
    deepest.Tick();
    EXPECT_EQ(deepest.Var("dopo"), "1");
    EXPECT_FALSE(Logged(deepest, "annidate"));

    // One more stops the script, and the movie runs no more actions, as Flash's does.
    Scena past(Mx(Depth(257), W().Push({std::string("dopo"), 1}).Op(0x1D)));
    // The 257th call stops the script before its SetVariable, so r was never set and reads as an
    // empty text.
    EXPECT_EQ(past.Var("r"), "");
    past.Tick();
    EXPECT_EQ(past.Var("dopo"), "") << "no more actions run in the movie";
    EXPECT_TRUE(Logged(past, "256 livelli")) << "logged";
}

TEST(FlashComeCompilatoTest, EndlessRecursionThroughConversionsAndComparatorsStops) {
    // Ten times the CPU time the slowest case takes under the sanitizer on a quiet machine
    // (0.05 s), which a busy machine hardly changes: an endless recursion passes it by far.
    constexpr double kMostCpuSeconds = 0.5;
    // o = new Object(); o.valueOf = function () { return this + 1; }; r = o + 1;
    W value_of;
    value_of.ConstantPool(kPool).Push({C{kO}, 0, std::string("Object")}).Op(0x40).Op(0x1D);
    // A function defined with an empty name is left on the stack as a value, and SetMember then
    // stores it as o.valueOf. Its own `this + 1` needs the number of the same object, which calls
    // valueOf again without end.
    value_of.Push({C{kO}}).Op(0x1C).Push({C{kValueOf}})
        .DefineFunction("", {}, W().Push({C{kThis}}).Op(0x1C).Push({1}).Op(0x47).Op(0x3E)).Op(0x4F);
    // The addition starts the recursion; the assignment after it must never be reached.
    value_of.Push({C{kR}, C{kO}}).Op(0x1C).Push({1}).Op(0x47).Op(0x1D);
    // o.toString = function () { return "" + this; }; r = String(o);
    W to_string;
    to_string.ConstantPool(kPool).Push({C{kO}, 0, std::string("Object")}).Op(0x40).Op(0x1D);
    // Joining `this` to a text asks for the object's text, so toString calls itself through the
    // conversion and not through a call written in the script.
    to_string.Push({C{kO}}).Op(0x1C).Push({C{kToString}})
        .DefineFunction("", {}, W().Push({std::string("")}).Push({C{kThis}}).Op(0x1C).Op(0x47).Op(0x3E)).Op(0x4F);
    to_string.Push({C{kR}, C{kO}}).Op(0x1C).Push({1, std::string("String")}).Op(0x3D).Op(0x1D);
    // function c(x, y) { a.sort(c); return 0; }  a = [2, 1]; a.sort(c); r = 1;
    W comparator;
    // The comparator sorts the same array with itself as comparator, so each comparison opens
    // another sort. Its return of 0 is never reached.
    comparator.ConstantPool(kPool)
        .DefineFunction("c", {"x", "y"}, W().Push({C{kC}}).Op(0x1C).Push({1, C{kA}}).Op(0x1C).Push({C{kSort}}).Op(0x52)
                                             .Op(0x17).Push({0}).Op(0x3E));
    // InitArray takes the count 2 from the top and then the elements, the first one nearest the
    // top: pushing 1, 2, 2 gives [2, 1]. Two elements are needed for the sort to have something to
    // compare.
    comparator.Push({C{kA}, 1, 2, 2}).Op(0x42).Op(0x1D);
    comparator.Push({C{kC}}).Op(0x1C).Push({1, C{kA}}).Op(0x1C).Push({C{kSort}}).Op(0x52).Op(0x17);
    // Unlike in the other cases r does not depend on the call's result; it is a separate statement
    // after the sort, which shows that the whole script stops and not only the sort.
    comparator.Push({C{kR}, 1}).Op(0x1D);
    // function f() { return f.call(this); }  r = f();  (a native between the calls)
    W through_call;
    // Each level passes through the native `call` before it reaches the script function again, so
    // the depth has to be counted across natives too.
    through_call.ConstantPool(kPool)
        .DefineFunction("f", {}, W().Push({C{kThis}}).Op(0x1C).Push({1, C{kF}}).Op(0x1C).Push({C{kCall}}).Op(0x52).Op(0x3E));
    through_call.Push({C{kR}, 0, C{kF}}).Op(0x3D).Op(0x1D);
    const struct {
        const char* what;
        W code;
    } cases[] = {
        {"valueOf", value_of},
        {"toString", to_string},
        {"a sort's comparator", comparator},
        {"Function.call", through_call},
    };
    for (const auto& c : cases) {
        // The first frame's actions run while the Scena is built, so the clock is read just around
        // its construction. CPU time of this thread is taken, not time on the wall.
        const double start = vek::test::ThreadCpuSeconds();
        Scena s(Mx(c.code));
        const double took = vek::test::ThreadCpuSeconds() - start;
        EXPECT_LT(took, kMostCpuSeconds) << c.what << ": " << took << " CPU s";
        EXPECT_EQ(s.Var("r"), "") << c.what << ": the script stopped";
        EXPECT_TRUE(Logged(s, "256 livelli")) << c.what;
    }
}

TEST(FlashComeCompilatoTest, AnArrayThatHoldsItselfIsNoNumber) {
    // a = [0]; a[0] = a; _root._x = a;  b = 7; for (i = 0; i < 1000; i++) b = [b]; _root._y = b;
    W w;
    w.ConstantPool(kPool).Push({C{kA}, 0, 1}).Op(0x42).Op(0x1D);
    // Stores the array as its own element 0, so turning it into a number by following its elements
    // would never come to an end.
    w.Push({C{kA}}).Op(0x1C).Push({0, C{kA}}).Op(0x1C).Op(0x4F);
    w.Push({std::string("_root")}).Op(0x1C).Push({std::string("_x"), C{kA}}).Op(0x1C).Op(0x4F);
    w.Push({std::string("b"), 7}).Op(0x1D).Push({std::string("i"), 0}).Op(0x1D);
    // The condition i < 1000 is negated so that the jump leaves the loop; i goes from 0 to 999 and
    // b is wrapped 1000 times.
    w.Mark("loop").Push({std::string("i")}).Op(0x1C).Push({1000}).Op(0x48).Op(0x12).If("done");
    // The name b is pushed twice: the upper one is replaced by its value, which becomes the single
    // element of a new array, and the lower one is the variable that receives it.
    w.Push({std::string("b"), std::string("b")}).Op(0x1C).Push({1}).Op(0x42).Op(0x1D);
    w.Push({std::string("i"), std::string("i")}).Op(0x1C).Op(0x50).Op(0x1D).Jump("loop");
    w.Mark("done").Push({std::string("_root")}).Op(0x1C).Push({std::string("_y"), std::string("b")}).Op(0x1C).Op(0x4F);
    // Set last, so that r = 1 proves neither conversion stopped the script, though the arrays are
    // nested far deeper than the 256 levels allowed to calls.
    w.Push({C{kR}, 1}).Op(0x1D);
    Scena s(Mx(w));
    EXPECT_EQ(s.Var("r"), "1");
    EXPECT_EQ(s.Var("_root._x"), "0") << "no number: the clip stays";
    EXPECT_EQ(s.Var("_root._y"), "7") << "an array of one element, however deep, is its element";
}

// ---- Flash MX's objects ----

// object.member, `object` a variable
W Member(const std::string& object, const std::string& member) { return W().Get(object).Push({member}).Op(0x4E); }

TEST(FlashComeCompilatoTest, RegisterClassMakesAnExportedSymbolsClipsOfTheClass) {
    // function Palla() { this.fatto = "si"; }  Palla.prototype = new MovieClip();
    // Palla.prototype.saluta = function () { return "ciao"; };
    // Object.registerClass("Palla", Palla);  attachMovie("Palla", "p", 1);
    // r = p.saluta(); f = p.fatto;  and on frame 2 the timeline places "q".
    W w;
    w.ConstantPool({"Palla", "prototype", "saluta", "fatto", "this"});
    w.DefineFunction("Palla", {}, W().Push({C{4}}).Op(0x1C).Push({C{3}, std::string("si")}).Op(0x4F));
    // The prototype is replaced before saluta is added to it; in the other order the method would
    // be left on the discarded object and p.saluta() would find nothing.
    w.Push({C{0}}).Op(0x1C).Push({C{1}, 0, std::string("MovieClip")}).Op(0x40).Op(0x4F);
    w.Push({C{0}}).Op(0x1C).Push({C{1}}).Op(0x4E).Push({C{2}})
        .DefineFunction("", {}, W().Push({std::string("ciao")}).Op(0x3E)).Op(0x4F);
    // The arguments go last first: the function's value, then the symbol's name, then the count 2.
    // The result is on the stack before the name "registrata" is pushed, so 0x4D swaps the two
    // into the order SetVariable needs.
    w.Push({C{0}}).Op(0x1C).Push({C{0}, 2, std::string("Object")}).Op(0x1C).Push({std::string("registerClass")})
        .Op(0x52).Push({std::string("registrata")}).Op(0x4D).Op(0x1D);
    // Comes after the registration, as the class has to be known when the clip is made. The result
    // of attachMovie is not used and is popped.
    w.Push({1, std::string("p"), C{0}, 3, std::string("_root")}).Op(0x1C).Push({std::string("attachMovie")}).Op(0x52).Op(0x17);
    w.Push({std::string("r"), 0, std::string("p")}).Op(0x1C).Push({C{2}}).Op(0x52).Op(0x1D);
    w.Push({std::string("f")}).Append(Member("p", "fatto")).Op(0x1D);

    SwfWriter movie(200, 100, 10, 6);
    movie.Background(kBack);
    movie.RectShape(1, {0, 0, 10, 10}, kRed);
    movie.Sprite(2, 1, 1, 0);
    // The exported name is the link between the symbol and the class: registerClass and
    // attachMovie both name the symbol by this text.
    movie.Export(2, "Palla");
    movie.Actions(Ended(w));
    movie.ShowFrame();
    // Placed after the first ShowFrame, so "q" appears in frame 2, when the registration made by
    // frame 1's script is already in force.
    movie.PlaceEx(5, 2, "q");
    movie.ShowFrame();
    Scena s(movie.Bytes());
    EXPECT_EQ(s.Var("registrata"), "true");
    EXPECT_EQ(s.Var("r"), "ciao") << "the class's method";
    EXPECT_EQ(s.Var("f"), "si") << "its constructor ran on the clip";
    s.Tick();
    EXPECT_EQ(s.Var("q.fatto"), "si") << "a clip the timeline places";
    EXPECT_EQ(s.Var("q._name"), "q");
}

TEST(FlashComeCompilatoTest, AComponentsInitClipRegistersItsClassBeforeTheFramesActions) {
    // As Flash MX writes a component: the symbol's #initclip (DoInitAction) defines the
    // class and registers it; the frame placing an instance reads what its constructor set.
    W init;
    init.ConstantPool({"Palla", "prototype", "fatto", "this"});
    init.DefineFunction("Palla", {}, W().Push({C{3}}).Op(0x1C).Push({C{2}, std::string("si")}).Op(0x4F));
    // Copies the constructor into _global, under the same name, so that scripts outside the init
    // block can reach it too.
    init.Push({std::string("_global")}).Op(0x1C).Push({C{0}, C{0}}).Op(0x1C).Op(0x4F);
    init.Push({C{0}}).Op(0x1C).Push({C{1}, 0, std::string("MovieClip")}).Op(0x40).Op(0x4F);
    init.Push({C{0}}).Op(0x1C).Push({C{0}, 2, std::string("Object")}).Op(0x1C).Push({std::string("registerClass")})
        .Op(0x52).Op(0x17);
    // DoInitAction opens with the sprite's id as 16 bits, low byte first, so {2, 0} is symbol 2;
    // the actions follow it.
    std::vector<std::uint8_t> init_tag = {2, 0};
    const auto init_bytes = Ended(init);
    init_tag.insert(init_tag.end(), init_bytes.begin(), init_bytes.end());

    SwfWriter movie(200, 100, 10, 6);
    movie.Background(kBack);
    movie.RectShape(1, {0, 0, 10, 10}, kRed);
    movie.Sprite(2, 1, 1, 0);
    movie.Export(2, "Palla");
    // Tag 59 is DoInitAction. It stands after the export, since registerClass needs the symbol's
    // name, and before the instance is placed.
    movie.RawTag(59, init_tag);
    movie.PlaceEx(5, 2, "q");
    // Reads q.fatto in the very frame that places q; it would be undefined if the constructor ran
    // only after the frame's actions.
    movie.Actions(Ended(W().Push({std::string("visto")}).Append(Member("q", "fatto")).Op(0x1D)));
    movie.ShowFrame();
    Scena s(movie.Bytes());
    EXPECT_EQ(s.Var("visto"), "si") << "the constructor ran before the frame's actions";
    EXPECT_EQ(s.Var("q.fatto"), "si");
}

TEST(FlashComeCompilatoTest, StageReportsTheMovieAndTellsItsListenersOfAResize) {
    // l = new Object(); l.onResize = function () { volte++; }; Stage.addListener(l);
    W listen;
    listen.Push({std::string("volte"), 0}).Op(0x1D);
    listen.Push({std::string("l"), 0, std::string("Object")}).Op(0x40).Op(0x1D);
    // The function runs as a method of the listener, so the counter is named by its path from the
    // main timeline, "/:volte", and plain.Var("volte") finds it.
    listen.Get("l").Push({std::string("onResize")})
        .DefineFunction("", {}, W().Push({std::string("/:volte"), std::string("/:volte")}).Op(0x1C).Op(0x50).Op(0x1D))
        .Op(0x4F);
    listen.Get("l").Push({1, std::string("Stage")}).Op(0x1C).Push({std::string("addListener")}).Op(0x52).Op(0x17);
    const W no_scale = W().Get("Stage").Push({std::string("scaleMode"), std::string("noScale")}).Op(0x4F);

    Scena plain(Mx(listen));
    EXPECT_EQ(plain.Var("Stage.width"), "200");
    EXPECT_EQ(plain.Var("Stage.height"), "100");
    EXPECT_EQ(plain.Var("Stage.scaleMode"), "showAll");
    EXPECT_EQ(plain.Var("Stage.align"), "");
    EXPECT_EQ(plain.Var("Stage.showMenu"), "true");
    plain.playback.SetViewSize(400, 300);
    plain.Tick();
    // A second size is needed: the first one never counts as a resize, so on its own it could not
    // show that showAll keeps onResize from being called.
    plain.playback.SetViewSize(500, 300);
    plain.Tick();
    EXPECT_EQ(plain.Var("Stage.width"), "200") << "shown to fit, the movie keeps its size";
    EXPECT_EQ(plain.Var("volte"), "0") << "onResize comes in noScale only";

    Scena s(Mx(listen + no_scale));
    s.playback.SetViewSize(400, 300);
    s.Tick();
    EXPECT_EQ(s.Var("Stage.width"), "400");
    EXPECT_EQ(s.Var("Stage.height"), "300");
    EXPECT_EQ(s.Var("volte"), "0") << "the first size is no resize";
    // Width and height change together, and this still makes one call of onResize.
    s.playback.SetViewSize(500, 320);
    s.Tick();
    EXPECT_EQ(s.Var("Stage.width"), "500");
    EXPECT_EQ(s.Var("volte"), "1");
    s.Tick();
    EXPECT_EQ(s.Var("volte"), "1") << "once for each resize";
}

TEST(FlashComeCompilatoTest, SystemCapabilitiesAsFlashPlayer6ForLinux) {
    const struct {
        const char* member;
        const char* value;
    } cases[] = {
        {"os", "Linux"},
        {"version", "LNX 6,0,79,0"},
        {"manufacturer", "Macromedia Linux"},
        {"hasAudio", "true"},
        {"hasMP3", "true"},
        {"isDebugger", "false"},
        {"screenColor", "color"},
        {"screenDPI", "72"},
        {"input", "point"},
        {"language", "it"},
    };
    Scena s(Mx(W()));
    for (const auto& c : cases) EXPECT_EQ(s.Var(std::string("System.capabilities.") + c.member), c.value) << c.member;
    const std::string server = s.Var("System.capabilities.serverString");
    EXPECT_NE(server.find("OS=Linux"), std::string::npos) << server;
    // The same version text as above, escaped for a URL: the space becomes %20 and each comma %2C.
    EXPECT_NE(server.find("V=LNX%206%2C0%2C79%2C0"), std::string::npos) << server;
    EXPECT_EQ(s.Var("System.useCodepage"), "false");

    SwfWriter flash5(200, 100, 10, 5);
    flash5.Actions(Ended(W().Push({std::string("tipo"), std::string("System")}).Op(0x1C).Op(0x44).Op(0x1D)));
    flash5.ShowFrame();
    Scena old(flash5.Bytes());
    EXPECT_EQ(old.Var("tipo"), "undefined") << "Flash 5 had no System";
}

TEST(FlashComeCompilatoTest, AGlobalOfFlashThatIsNotBuiltIsLoggedOnceByName) {
    const W touch = W().Push({std::string("a"), std::string("Stage")}).Op(0x1C).Op(0x1D)
                        .Push({std::string("b"), std::string("System")}).Op(0x1C).Op(0x1D);
    const W xml = W().Push({std::string("x"), 0, std::string("XML")}).Op(0x40).Op(0x1D)
                      .Push({std::string("y"), 0, std::string("XML")}).Op(0x40).Op(0x1D);
    Scena built(Mx(touch));
    EXPECT_FALSE(Logged(built, "Stage"));
    EXPECT_FALSE(Logged(built, "System"));
    Scena missing(Mx(xml));
    int lines = 0;
    // Each line holding the name in quotes adds 1. The script asks for XML twice, so a count of 2
    // would mean that the message is repeated.
    for (const auto& line : missing.log) lines += line.find("'XML'") != std::string::npos;
    EXPECT_EQ(lines, 1) << "once, by name";
    // The assignment comes before the two `new XML`, so the name is found among the movie's own
    // variables and nothing is reported as not built.
    Scena own(Mx(W().Push({std::string("XML"), 1}).Op(0x1D) + xml));
    EXPECT_FALSE(Logged(own, "'XML'")) << "a variable of the movie's own by that name";
}

// A field "t" a script makes at (10, 10), 150 x 40, showing `text`, then `code`.
std::vector<std::uint8_t> Field(const std::string& text, const W& code) {
    // The text is set before `code` runs, so what `code` does to formats or size meets a field
    // that already has its text.
    return Mx(CallOn("_root", "createTextField", {std::string("t"), 1, 10, 10, 150, 40}) +
              W().Get("t").Push({std::string("text"), text}).Op(0x4F) + code);
}

W SetMember(const std::string& object, const std::string& member, PushValue value) {
    return W().Get(object).Push({member, value}).Op(0x4F);
}

TEST(FlashComeCompilatoTest, ATextFieldsBoxMembers) {
    const struct {
        const char* what;
        W code;
        int x, y;
        std::uint32_t shown;
        const char* read;
        const char* value;
    } cases[] = {
        {"no background", W(), 100, 45, kBack, "t.background", "false"},
        {"a background", SetMember("t", "background", true), 100, 45, 0xFFFFFFFF, "t.backgroundColor", "16777215"},
        {"its colour", SetMember("t", "background", true) + SetMember("t", "backgroundColor", 0x00FF00), 100, 45, kGreen,
         "t.background", "true"},
        {"a border", SetMember("t", "border", true) + SetMember("t", "borderColor", 0xFF0000), 10, 30, kRed, "t.border",
         "true"},
        {"inside the border: no background unless asked", SetMember("t", "border", true) + SetMember("t", "borderColor", 0xFF0000),
         100, 45, kBack, "t.borderColor", "16711680"},
    };
    for (const auto& c : cases) {
        // The box covers x 10 to 160 and y 10 to 50: (100, 45) lies inside it and (10, 30) on its
        // left edge. The text is empty so that no letter can cover the pixel read.
        Scena s(Field("", c.code));
        EXPECT_EQ(s.Pixel(c.x, c.y), Rgb(c.shown)) << c.what;
        EXPECT_EQ(s.Var(c.read), c.value) << c.what;
    }
}

TEST(FlashComeCompilatoTest, AutoSizeFitsTheBoxToTheText) {
    const struct {
        PushValue mode;
        const char* read;
    } cases[] = {{std::string("left"), "left"}, {true, "left"}, {std::string("center"), "center"},
                 {std::string("right"), "right"}, {false, "none"}, {std::string("sideways"), "none"}};
    for (const auto& c : cases) {
        Scena s(Field("Ciao", SetMember("t", "autoSize", c.mode)));
        EXPECT_EQ(s.Var("t.autoSize"), c.read);
        const double width = std::stod(s.Var("t._width"));
        // Without autoSize the width stays the 150 given to createTextField; otherwise only a
        // range is checked, as the exact width depends on the font.
        if (std::string(c.read) == "none") {
            EXPECT_EQ(width, 150) << c.read;
        } else {
            EXPECT_LT(width, 100) << c.read << ": four letters are narrower than the box";
            EXPECT_GT(width, 10) << c.read;
        }
    }
}

TEST(FlashComeCompilatoTest, RemoveTextFieldRemovesOnlyAFieldAScriptMade) {
    // The typeof is taken in the same script, right after the removal, so the name must be gone at
    // once and not at the next frame.
    Scena made(Field("Ciao", CallOn("t", "removeTextField", {}) + W().Push({std::string("tipo"), std::string("t")})
                                                                      .Op(0x1C).Op(0x44).Op(0x1D)));
    EXPECT_EQ(made.Var("tipo"), "undefined");

    SwfWriter w(200, 100, 10, 6);
    w.Background(kBack);
    w.SquareFont2(1, "Quadri", "AB", true);
    w.EditField(2, 1, {0, 75, 100, 100}, 20, kBlue, "AB", "", true);
    w.PlaceEx(1, 2, "campo");
    w.Actions(Ended(CallOn("campo", "removeTextField", {})));
    w.ShowFrame();
    Scena placed(w.Bytes());
    EXPECT_EQ(placed.Var("campo.text"), "AB") << "a field the timeline placed stays";
}

// f = new TextFormat(); f.member = value;
W Format(const std::vector<std::pair<std::string, PushValue>>& members) {
    W w;
    w.Push({std::string("f"), 0, std::string("TextFormat")}).Op(0x40).Op(0x1D);
    for (const auto& [name, value] : members) w = w + SetMember("f", name, value);
    return w;
}

// r = t.getTextFormat(args).member
W ReadFormat(const std::string& into, const std::vector<PushValue>& args, const std::string& member) {
    W w;
    // The variable's name goes in first and stays at the bottom until the last SetVariable. The
    // arguments are then pushed from the last to the first: (0, 2) puts 2 and then 0 under the
    // count.
    w.Push({into});
    for (auto it = args.rbegin(); it != args.rend(); ++it) w.Push({*it});
    w.Push({static_cast<int>(args.size())}).Get("t").Push({std::string("getTextFormat")}).Op(0x52);
    return w.Push({member}).Op(0x4E).Op(0x1D);
}

TEST(FlashComeCompilatoTest, TextFormatRestylesRangesOfAField) {
    const W red = Format({{"color", 0xFF0000}, {"bold", true}});
    // t.setTextFormat(0, 2, f)
    const W first_two = red + W().Get("f").Push({2, 0, 3}).Get("t").Push({std::string("setTextFormat")}).Op(0x52).Op(0x17);
    const W whole = red + W().Get("f").Push({1}).Get("t").Push({std::string("setTextFormat")}).Op(0x52).Op(0x17);
    // Pushes f, then the index 3, then the count 2: setTextFormat(3, f), which restyles only the
    // last letter of "Ciao".
    const W one = red + W().Get("f").Push({3, 2}).Get("t").Push({std::string("setTextFormat")}).Op(0x52).Op(0x17);
    // The new format applies to text set afterwards, hence the assignment of "Nuovo" after it; the
    // last case below leaves that out and still reads size 12.
    const W bigger = Format({{"size", 30}}) + W().Get("f").Push({1}).Get("t").Push({std::string("setNewTextFormat")})
                                                  .Op(0x52).Op(0x17) + SetMember("t", "text", std::string("Nuovo"));
    const struct {
        const char* what;
        W code;
        std::vector<PushValue> range;
        const char* member;
        const char* value;
    } cases[] = {
        {"a new format", Format({}), {}, "color", "0"},
        {"the constructor leaves members null", Format({}) + W().Push({std::string("r")}).Append(Member("f", "size")).Op(0x1D),
         {}, "", "null"},
        {"the first two: the first", first_two, {0}, "color", "16711680"},
        {"the first two: bold", first_two, {1}, "bold", "true"},
        {"the first two: the third", first_two, {2}, "color", "0"},
        {"the whole text differs", first_two, {}, "color", "null"},
        {"the whole text restyled", whole, {}, "color", "16711680"},
        {"one character by its index", one, {3}, "bold", "true"},
        {"beside it", one, {2}, "bold", "false"},
        {"the new text's format", bigger, {}, "size", "30"},
        {"the new format leaves the old text", Format({{"size", 30}}) +
             W().Get("f").Push({1}).Get("t").Push({std::string("setNewTextFormat")}).Op(0x52).Op(0x17), {}, "size", "12"},
    };
    for (const auto& c : cases) {
        // An empty member marks a case whose own code already sets r; any other case has r read
        // from the field's format. A member that differs within the range reads null, as colour
        // does over the whole text when two letters are red.
        const W read = std::string(c.member).empty() ? W() : ReadFormat("r", c.range, c.member);
        Scena s(Field("Ciao", c.code + read));
        EXPECT_EQ(s.Var("r"), c.value) << c.what;
    }
}

TEST(FlashComeCompilatoTest, ATextFormatIsDrawn) {
    // The square font's field of blue "AB" at (0, 75), its colour set by a TextFormat.
    auto movie = [](const W& code) {
        SwfWriter w(200, 100, 10, 6);
        w.Background(kBack);
        w.SquareFont2(1, "Quadri", "AB", true);
        w.EditField(2, 1, {0, 75, 100, 100}, 20, kBlue, "AB", "", true);
        w.PlaceEx(1, 2, "t");
        w.Actions(Ended(code));
        w.ShowFrame();
        return w.Bytes();
    };
    // setTextFormat(1, f): the 1 is the index of the second character and the 2 above it the count
    // of arguments.
    const W red_second = Format({{"color", 0xFF0000}}) +
                         W().Get("f").Push({1, 2}).Get("t").Push({std::string("setTextFormat")}).Op(0x52).Op(0x17);
    Scena plain(movie(W()));
    Scena s(movie(red_second));
    // The unstyled movie shows that this point is blue by default, so the red found there below
    // can come only from the format.
    EXPECT_EQ(plain.Pixel(30, 88), Rgb(kBlue));
    EXPECT_EQ(s.Pixel(10, 88), Rgb(kBlue)) << "the first square as it was";
    EXPECT_EQ(s.Pixel(30, 88), Rgb(kRed)) << "the second square red";
}

TEST(FlashComeCompilatoTest, UseCodepageReadsLoadedVariablesInTheSystemsCodePage) {
    // "Città" written in UTF-8: a Flash 6 movie reads it so, unless it asks for the code
    // page, where its two bytes are two characters of Windows-1252.
    vek::test::TempDir dir;
    vek::test::WriteText(dir.Path() / "dati.txt", "citta=Citt%C3%A0");
    const struct {
        bool codepage;
        // The bytes C3 A0 are one letter in UTF-8. Read as Windows-1252 they are two characters,
        // U+00C3 and U+00A0, which written back in UTF-8 are C3 83 and C2 A0.
        const char* read;
    } cases[] = {{false, "Citt\xC3\xA0"}, {true, "Citt\xC3\x83\xC2\xA0"}};
    for (const auto& c : cases) {
        W w;
        // Set before the load is asked for, so that the choice is in force when the file's text is
        // decoded.
        w.Get("System").Push({std::string("useCodepage"), c.codepage}).Op(0x4F);
        w.Push({std::string("dati.txt"), 1, std::string("_root")}).Op(0x1C).Push({std::string("loadVariables")}).Op(0x52).Op(0x17);
        SwfWriter movie(100, 100, 10, 6);
        movie.Actions(Ended(w));
        movie.ShowFrame();
        const auto bytes = movie.Bytes();
        // The movie is written beside dati.txt because the script names the file by a relative
        // path.
        vek::test::WriteText(dir.Path() / "principale.swf", std::string(bytes.begin(), bytes.end()));
        FlashStage s(dir.Path() / "principale.swf", 100, 100);
        // The variables come from a file and are not there when the first frame's script ends;
        // they are read only after the load has arrived.
        s.Arrive();
        EXPECT_EQ(s.Var("citta"), c.read) << "useCodepage " << c.codepage;
    }
}

}  // namespace
}  // namespace vek::player::test
