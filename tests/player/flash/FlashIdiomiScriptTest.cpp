// What movies of 2000-2002 write in their scripts: methods of a clip called by their bare
// name, methods that later players added hidden from older movies, objects turned into
// numbers and texts by their own valueOf and toString, each version's conversions and
// comparisons, for...in's order, and paths in slash and dot syntax.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfScriptMachine.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

// name(args) compiled as a call of a bare name: the arguments pushed last first.
W& Bare(W& w, const std::string& name, std::initializer_list<PushValue> args_reversed, int count) {
    // The first argument ends up just below the count, with the name on top, which is the order
    // the call opcode 0x3D pops them. For attachMovie("simbolo", "nuovo", 5) the list is therefore
    // 5, "nuovo", "simbolo". The count is not taken from the list, so the two must be kept in step
    // by hand. The call leaves its result on the stack: callers drop it with 0x17 or store it with
    // SetTop.
    return w.Push(args_reversed).Push({count, name}).Op(0x3D);
}

// The script runs on `clip`, not on the root, so each bare name has to be resolved from a clip
// that is not the main timeline. The variables it sets are then read back under the "clip." path.
TEST(FlashIdiomiTest, BareNamesInAClipsScriptsCallItsMethods) {
    Machine m(6);
    W w;
    // Scripts count frames from 1 and the recorded call counts from 0, so gotoAndStop(3) is
    // expected below as "goto 2 stop".
    Bare(w, "gotoAndStop", {3.0}, 1).Op(0x17);
    Bare(w, "attachMovie", {5.0, std::string("nuovo"), std::string("simbolo")}, 3).Op(0x17);
    // An empty clip reaches the fake clip as an attach without a symbol, which is why the expected
    // text "attach  vuoto 6" has two blanks in a row.
    Bare(w, "createEmptyMovieClip", {6.0, std::string("vuoto")}, 2).Op(0x17);
    Bare(w, "getBytesLoaded", {}, 0).SetTop("caricati");
    // A method the movie gives every clip, called bare, runs on the clip.
    w.Get("MovieClip").Push({std::string("prototype")}).Op(0x4E).Push({std::string("segna")});
    // An unnamed function is left on the stack as a value. It lands above the prototype and the
    // name "segna" already there, so the 0x4F that follows finds object, name and value in the
    // order it stores a member.
    w.DefineFunction("", {"quale"}, W().Push({std::string("segnato")}).Get("quale").Op(0x1D));
    w.Op(0x4F);
    Bare(w, "segna", {std::string("sì")}, 1).Op(0x17);
    // A function defined on the clip reaches the clip's methods as well.
    w.DefineFunction("avanti", {}, W().Push({1, std::string("play")}).Op(0x3D).Op(0x17));
    // Here `play` is looked up from inside a function body rather than from the clip's own
    // actions. The "play" entry that closes the list of calls shows that the lookup still ended at
    // the clip.
    Bare(w, "avanti", {}, 0).Op(0x17);
    m.Run(w, m.clip);
    EXPECT_EQ(m.clip->calls,
              (std::vector<std::string>{"goto 2 stop", "attach simbolo nuovo 5", "attach  vuoto 6", "play"}));
    EXPECT_EQ(m.Var("clip.caricati"), "1");
    EXPECT_EQ(m.Var("clip.segnato"), "sì");
    // A bare call that finds no method is logged, as the Flash 5 case of createEmptyMovieClip
    // further down shows, so an empty list means that the names above were all resolved.
    EXPECT_TRUE(m.host.reports.empty());
}

TEST(FlashIdiomiTest, BareNamesInsideWithBelongToItsObject) {
    Machine m(5);
    W w;
    // The integer on top is the number of name and value pairs that 0x43 takes, so this makes {a:
    // 1}. The member `a` must exist beforehand: it is what sends the later assignment to the
    // object and not to the timeline.
    w.Push({std::string("a"), 1.0, 1}).Op(0x43).SetTop("o");
    W in_clip;
    Bare(in_clip, "gotoAndStop", {3.0}, 1).Op(0x17);
    // The two assignments differ in one point: the clip already has `_x`, but nothing called
    // `nuova`. An assignment inside `with` changes what its object has and otherwise falls through
    // to the timeline running the script, here the root.
    in_clip.Set("_x", 5.0).Set("nuova", 1.0);
    w.Get("clip").With(in_clip);
    w.Get("o").With(W().Set("a", 2.0).Set("b", 3.0));
    m.Run(w, m.root);
    EXPECT_EQ(m.clip->calls, std::vector<std::string>{"goto 2 stop"});
    EXPECT_TRUE(m.root->calls.empty());
    EXPECT_EQ(m.clip->properties[0], 5) << "the clip's own _x";
    EXPECT_EQ(m.Var("nuova"), "1") << "a name the clip lacks is the timeline's";
    EXPECT_EQ(m.Var("o.a"), "2") << "a name the object has is its own";
    EXPECT_EQ(m.Var("b"), "3");
}

TEST(FlashIdiomiTest, MethodsOfLaterPlayersAreHiddenFromOlderMovies) {
    // Each row leaves the typeof of one name on the stack. Asking for the type, and not calling
    // the method, tells a hidden method ("undefined") from a present one ("function") without any
    // effect on the clip.
    const struct {
        const char* what;
        std::function<void(W&)> code;
        const char* flash5;
        const char* flash6;
    } cases[] = {
        {"createEmptyMovieClip", [](W& w) { w.Get("clip").Push({std::string("createEmptyMovieClip")}).Op(0x4E).Op(0x44); },
         "undefined", "function"},
        {"getDepth", [](W& w) { w.Get("clip").Push({std::string("getDepth")}).Op(0x4E).Op(0x44); }, "undefined", "function"},
        {"setInterval, which Flash 6 runs in Flash 5 movies too", [](W& w) { w.Get("setInterval").Op(0x44); },
         "function", "function"},
        {"sortOn", [](W& w) { w.Push({0}).Op(0x42).Push({std::string("sortOn")}).Op(0x4E).Op(0x44); }, "undefined", "function"},
        {"Function.apply", [](W& w) { w.Get("Math").Push({std::string("max")}).Op(0x4E).Push({std::string("apply")}).Op(0x4E).Op(0x44); },
         "undefined", "function"},
        {"_global", [](W& w) { w.Get("_global").Op(0x44); }, "undefined", "object"},
        {"attachMovie stays", [](W& w) { w.Get("clip").Push({std::string("attachMovie")}).Op(0x4E).Op(0x44); },
         "function", "function"},
        {"getNextHighestDepth waits for Flash 7", [](W& w) {
             // This row expects "undefined" from both versions tested. It guards against treating
             // whatever is newer than Flash 5 as available from Flash 6 on.
             w.Get("clip").Push({std::string("getNextHighestDepth")}).Op(0x4E).Op(0x44);
         }, "undefined", "undefined"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Result(5, c.code), c.flash5) << c.what;
        EXPECT_EQ(Result(6, c.code), c.flash6) << c.what;
    }
    // Called by a Flash 5 movie, such a method does nothing and is logged.
    Machine m(5);
    // Bare takes a reference to a writer that can be changed, which a plain temporary cannot bind
    // to. The temporary unique_ptr lives until the end of the whole statement, so the reference
    // Bare returns is still valid while Run reads the script.
    m.Run(Bare(*std::make_unique<W>(), "createEmptyMovieClip", {1.0, std::string("x")}, 2), m.clip);
    EXPECT_TRUE(m.clip->calls.empty());
    // The log holds the name in lower case, although the script wrote it with capitals.
    EXPECT_EQ(m.host.reports, std::vector<std::string>{"funzione createemptymovieclip"});
}

// An object with its own valueOf ("valore") and toString ("testo") functions, as `o`.
void Oggetto(W& w, bool value_of, bool to_string) {
    // The object starts empty and gets just the functions asked for, so that a row can show which
    // of the two a conversion picks and what happens when one is left to the built-in. The results
    // tell them apart: 41 can come from valueOf alone and "oggetto" from toString alone.
    w.Push({0}).Op(0x43).SetTop("o");
    if (value_of) {
        w.Get("o").Push({std::string("valueOf")});
        w.DefineFunction("", {}, W().Push({41.0}).Op(0x3E));
        w.Op(0x4F);
    }
    if (to_string) {
        w.Get("o").Push({std::string("toString")});
        w.DefineFunction("", {}, W().Push({std::string("oggetto")}).Op(0x3E));
        w.Op(0x4F);
    }
}

// The object rows follow from valueOf giving 41: times 2 is 82, plus 1 is 42, less than 50 is
// true. The Flash 4 rows for equality and less use the old opcodes 0x0E, 0x0F and 0x29, whose
// answers are 1 and 0. With "10" and "9", the numeric 0x0F gives 0 while 0x29, comparing
// characters, gives 1.
TEST(FlashIdiomiTest, ConversionsAndComparisonsAsEachVersionMakesThem) {
    const struct {
        const char* what;
        int version;
        std::function<void(W&)> code;
        const char* expected;
    } cases[] = {
        {"valueOf for a number", 6, [](W& w) { Oggetto(w, true, true); w.Get("o").Push({2.0}).Op(0x0C); }, "82"},
        {"valueOf for add", 6, [](W& w) { Oggetto(w, true, false); w.Get("o").Push({1.0}).Op(0x47); }, "42"},
        {"toString for add when no valueOf", 6, [](W& w) { Oggetto(w, false, true); w.Get("o").Push({std::string("!")}).Op(0x47); },
         "oggetto!"},
        {"toString for a text", 6, [](W& w) { Oggetto(w, true, true); w.Push({std::string("è ")}).Get("o").Op(0x21); },
         "è oggetto"},
        {"toString for String()", 5, [](W& w) { Oggetto(w, true, true); w.Get("o").Push({1, std::string("String")}).Op(0x3D); },
         "oggetto"},
        {"toString for a native's argument", 6, [](W& w) {
             Oggetto(w, false, true);
             w.Set("s", std::string("un oggetto"));
             // The object is the argument, below the count, and the text `s` is what the method is
             // called on. The native must turn the object into "oggetto" before searching: in "un
             // oggetto" that text begins at position 3, after "un" and a blank.
             w.Get("o").Push({1}).Get("s").Push({std::string("indexOf")}).Op(0x52);
         }, "3"},
        {"valueOf for a comparison", 6, [](W& w) { Oggetto(w, true, false); w.Get("o").Push({50.0}).Op(0x48); }, "true"},
        {"valueOf for equality", 6, [](W& w) { Oggetto(w, true, false); w.Get("o").Push({41.0}).Op(0x49); }, "true"},
        {"a plain object as text", 6, [](W& w) { Oggetto(w, false, false); w.Get("o").Op(0x4B); }, "[object Object]"},
        {"Flash 4 reads the number a text starts with", 4, [](W& w) { w.Push({std::string("12.34A"), 1.0}).Op(0x0A); }, "13.34"},
        {"Flash 4 reads blanks and a sign", 4, [](W& w) { w.Push({std::string("  -2e1x"), 0.0}).Op(0x0A); }, "-20"},
        {"Flash 5 does not", 5, [](W& w) { w.Push({std::string("12.34A"), 1.0}).Op(0x0A); }, "NaN"},
        {"Flash 4 equality of texts as numbers", 4, [](W& w) { w.Push({std::string("abc"), 0.0}).Op(0x0E); }, "1"},
        {"Flash 4 undefined equals 0", 4, [](W& w) { w.Push({Undefined{}, 0.0}).Op(0x0E); }, "1"},
        {"Flash 4 less of numbers", 4, [](W& w) { w.Push({std::string("10"), std::string("9")}).Op(0x0F); }, "0"},
        {"Flash 4 less of texts", 4, [](W& w) { w.Push({std::string("10"), std::string("9")}).Op(0x29); }, "1"},
        {"undefined is not 0", 6, [](W& w) { w.Push({Undefined{}, 0.0}).Op(0x49); }, "false"},
        {"null is not 0", 5, [](W& w) { w.Push({Null{}, 0.0}).Op(0x49); }, "false"},
        {"null equals undefined", 5, [](W& w) { w.Push({Null{}, Undefined{}}).Op(0x49); }, "true"},
        {"NaN is not NaN", 6, [](W& w) { w.Push({NAN, NAN}).Op(0x49); }, "false"},
        {"NaN is not itself strictly", 6, [](W& w) { w.Push({NAN, NAN}).Op(0x66); }, "false"},
        {"a comparison with NaN is undefined", 6, [](W& w) { w.Push({NAN, 1.0}).Op(0x48).Op(0x44); }, "undefined"},
        {"undefined as a number before Flash 7", 6, [](W& w) { w.Push({Undefined{}, 1.0}).Op(0x47); }, "1"},
        {"undefined as a number in Flash 7", 7, [](W& w) { w.Push({Undefined{}, 1.0}).Op(0x47); }, "NaN"},
        {"a blank text is no number", 6, [](W& w) { w.Push({std::string(" "), 0.0}).Op(0x49); }, "false"},
        {"a number's toString in base 16", 5, [](W& w) { w.Push({16.0, 1, 255.0, std::string("toString")}).Op(0x52); }, "ff"},
        {"a negative number's toString in base 2", 6, [](W& w) { w.Push({2.0, 1, -5.0, std::string("toString")}).Op(0x52); }, "-101"},
        {"a number's toString", 6, [](W& w) { w.Push({0, 12.5, std::string("toString")}).Op(0x52); }, "12.5"},
        {"a truth's toString", 5, [](W& w) { w.Push({0, true, std::string("toString")}).Op(0x52); }, "true"},
        {"true as text in Flash 4", 4, [](W& w) { w.Push({true, std::string("")}).Op(0x21); }, "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Result(c.version, c.code), c.expected) << c.what;
}

// `name` = {<member>: function () { body }}
void Holding(W& w, const std::string& name, const std::string& member, const W& body) {
    // The variable's name goes in first and waits at the bottom of the stack. 0x43 consumes the
    // member name, the function and the count of 1 above it and leaves the object, so the closing
    // 0x1D finds the name and value it needs.
    w.Push({name, member});
    w.DefineFunction("", {}, body);
    w.Push({1}).Op(0x43).Op(0x1D);
}

// `name` = {valueOf: function () { ordine += "<name>"; return <n>; }}
void Segnato(W& w, const std::string& name, PushValue n) {
    // Each call of valueOf appends the object's name to `ordine`, which turns the order of
    // conversions into a text a test can compare. The function declares no local of that name, so
    // the text outlives the call. A test that reads `ordine` has to set it to an empty text first,
    // after making the objects or before, but ahead of the operation it measures.
    Holding(w, name, "valueOf", W().Push({std::string("ordine")}).Get("ordine").Push({name}).Op(0x21).Op(0x1D).Push({n}).Op(0x3E));
}

// `o` an object of its own, and `uno` and `altro` objects whose valueOf gives 1.
W ObjectsToCompare() {
    // This returns script code, not live objects. Tests append it to the start of each case, so
    // every run makes its own objects and no case sees what another did to them.
    W w;
    w.Push({0}).Op(0x43).SetTop("o");
    Segnato(w, "uno", 1);
    Segnato(w, "altro", 1);
    return w;
}

// Number(text)
std::function<void(W&)> NumberOf(const std::string& text) {
    // The text is captured by value because the returned function is kept in a table and run long
    // after this call has ended. The same holds for the other helpers below that return a
    // function.
    return [text](W& w) { w.Push({text, 1, std::string("Number")}).Op(0x3D); };
}

// a <op> b, each pushed by its own code.
std::function<void(W&)> Between(std::function<void(W&)> a, int op, std::function<void(W&)> b) {
    // The code of `a` runs first, so its value lies under that of `b` and is the left operand:
    // with 0x0B, "5" and "2" give 3 and not -3. The captured functions are copies, so one row does
    // not depend on another.
    return [=](W& w) {
        a(w);
        b(w);
        w.Op(op);
    };
}

std::function<void(W&)> Value(PushValue v) {
    return [v](W& w) { w.Push({v}); };
}

std::function<void(W&)> Var(const std::string& name) {
    // The name is looked up when the script runs, not when the table is built, so the code that
    // makes the variable has to be appended ahead of it.
    return [name](W& w) { w.Get(name); };
}

// Number texts are where the two versions part most. "0x12" is NaN in Flash 5 and 18 in Flash 6;
// "010" is 10 in Flash 5 and, read as octal, 8 in Flash 6; "08" stays 8 in both, since 8 is no
// octal digit. "0xFFFFFFFF" fills 32 bits and reads as a signed number, hence -1.
TEST(FlashIdiomiTest, ComparisonsEqualityAndArithmeticAsFlash5And6PrintThem) {
    // Each row runs in a Flash 5 and in a Flash 6 movie, with `o` an object of its own, `uno`
    // and `altro` objects whose valueOf gives 1, `testo` one whose toString gives "x", and
    // `clip` a clip.
    const W setup = [] {
        W w = ObjectsToCompare();
        Holding(w, "testo", "toString", W().Push({std::string("x")}).Op(0x3E));
        // `finto` has a toString that gives the number 5. Joined to a text it is neither "5" nor
        // the "[object Object]" of an object left to the built-in toString: the row for it expects
        // "[type Object]".
        Holding(w, "finto", "toString", W().Push({5}).Op(0x3E));
        return w;
    }();
    const std::string nan = "NaN";
    const struct {
        const char* what;
        std::function<void(W&)> code;
        // The word "undefined" in these columns means the value undefined, not a text. The loop
        // below translates it, because the value does not print as that word when converted to
        // text in these two versions.
        std::string flash5, flash6;
    } cases[] = {
        // Texts as numbers.
        {"Number(\"12\")", NumberOf("12"), "12", "12"},
        {"Number(\"0x12\")", NumberOf("0x12"), nan, "18"},
        {"Number(\"0X1a\")", NumberOf("0X1a"), nan, "26"},
        {"Number(\"0xFFFFFFFF\"): 32 bits", NumberOf("0xFFFFFFFF"), nan, "-1"},
        {"Number(\"-0x12\")", NumberOf("-0x12"), nan, nan},
        {"Number(\"0x\")", NumberOf("0x"), nan, nan},
        {"Number(\"010\")", NumberOf("010"), "10", "8"},
        {"Number(\"-010\")", NumberOf("-010"), "-10", "-8"},
        {"Number(\"08\")", NumberOf("08"), "8", "8"},
        {"Number(\"\\t\\r12\")", NumberOf("\t\r12"), "12", "12"},
        {"Number(\" 12\")", NumberOf(" 12"), "12", "12"},
        {"Number(\"12 \")", NumberOf("12 "), nan, nan},
        {"Number(\"\")", NumberOf(""), nan, nan},
        {"Number(\" \")", NumberOf(" "), nan, nan},
        {"Number(\"-1.5e3\")", NumberOf("-1.5e3"), "-1500", "-1500"},
        {"Number(\"12abc\")", NumberOf("12abc"), nan, nan},
        {"Number(\"Infinity\")", NumberOf("Infinity"), nan, nan},
        // Arithmetic.
        {"\"5\" - \"2\"", Between(Value(std::string("5")), 0x0B, Value(std::string("2"))), "3", "3"},
        {"\"0x10\" * 2", Between(Value(std::string("0x10")), 0x0C, Value(2)), nan, "32"},
        {"1 + undefined", Between(Value(1), 0x47, Value(Undefined{})), "1", "1"},
        {"\"a\" + undefined", Between(Value(std::string("a")), 0x47, Value(Undefined{})), "a", "a"},
        {"null + 1", Between(Value(Null{}), 0x47, Value(1)), "1", "1"},
        {"true + 1", Between(Value(true), 0x47, Value(1)), "2", "2"},
        {"\"1\" + true", Between(Value(std::string("1")), 0x47, Value(true)), "1true", "1true"},
        {"o + 1", Between(Var("o"), 0x47, Value(1)), nan, nan},
        {"o + \"!\"", Between(Var("o"), 0x47, Value(std::string("!"))), "[object Object]!", "[object Object]!"},
        {"clip + 1", Between(Var("clip"), 0x47, Value(1)), nan, nan},
        {"clip + \"!\"", Between(Var("clip"), 0x47, Value(std::string("!"))), "_level0.clip!", "_level0.clip!"},
        {"uno + altro", Between(Var("uno"), 0x47, Var("altro")), "2", "2"},
        {"testo + 1: no valueOf of its own", Between(Var("testo"), 0x47, Value(1)), nan, nan},
        {"testo + \"!\"", Between(Var("testo"), 0x47, Value(std::string("!"))), "x!", "x!"},
        {"finto + \"!\": a toString that gives no text", Between(Var("finto"), 0x47, Value(std::string("!"))),
         "[type Object]!", "[type Object]!"},
        {"testo * 2", Between(Var("testo"), 0x0C, Value(2)), nan, nan},
        {"typeof (new Date(1000) + 1): a date adds as its text from Flash 6 on",
         [](W& w) { w.Push({1000, 1, std::string("Date")}).Op(0x40).Push({1}).Op(0x47).Op(0x44); }, "number", "string"},
        // Equality.
        {"\"0x10\" == 16", Between(Value(std::string("0x10")), 0x49, Value(16)), "false", "true"},
        {"\"10\" == 10", Between(Value(std::string("10")), 0x49, Value(10)), "true", "true"},
        {"\"\" == 0", Between(Value(std::string("")), 0x49, Value(0)), "false", "false"},
        {"null == 0", Between(Value(Null{}), 0x49, Value(0)), "false", "false"},
        {"undefined == null", Between(Value(Undefined{}), 0x49, Value(Null{})), "true", "true"},
        {"\"1\" == true", Between(Value(std::string("1")), 0x49, Value(true)), "true", "true"},
        {"\"true\" == true", Between(Value(std::string("true")), 0x49, Value(true)), "false", "false"},
        {"NaN == NaN", Between(Value(NAN), 0x49, Value(NAN)), "false", "false"},
        {"uno == altro: two objects compare as objects", Between(Var("uno"), 0x49, Var("altro")), "false", "false"},
        {"uno == uno", Between(Var("uno"), 0x49, Var("uno")), "true", "true"},
        {"uno == 1", Between(Var("uno"), 0x49, Value(1)), "true", "true"},
        {"testo == \"x\": no toString", Between(Var("testo"), 0x49, Value(std::string("x"))), "false", "false"},
        {"clip == clip", Between(Var("clip"), 0x49, Var("clip")), "true", "true"},
        {"clip == \"_level0.clip\"", Between(Var("clip"), 0x49, Value(std::string("_level0.clip"))), "false", "false"},
        {"o == undefined", Between(Var("o"), 0x49, Value(Undefined{})), "false", "false"},
        // Comparisons.
        {"\"10\" < \"9\"", Between(Value(std::string("10")), 0x48, Value(std::string("9"))), "true", "true"},
        {"\"10\" < 9", Between(Value(std::string("10")), 0x48, Value(9)), "false", "false"},
        {"\"0x10\" > 9", Between(Value(std::string("0x10")), 0x67, Value(9)), "undefined", "true"},
        {"undefined < 1", Between(Value(Undefined{}), 0x48, Value(1)), "true", "true"},
        {"\"abc\" < 1", Between(Value(std::string("abc")), 0x48, Value(1)), "undefined", "undefined"},
        {"uno < 2", Between(Var("uno"), 0x48, Value(2)), "true", "true"},
        {"clip < 1", Between(Var("clip"), 0x48, Value(1)), "undefined", "undefined"},
        {"testo < 1: no toString", Between(Var("testo"), 0x48, Value(1)), "undefined", "undefined"},
    };
    for (const auto& c : cases) {
        for (const int version : {5, 6}) {
            const std::string got = Result(version, [&](W& w) {
                // The setup goes in before the row's own code, so `o`, `uno`, `altro`, `testo` and
                // `finto` exist by the time the row looks them up.
                w.Append(setup);
                c.code(w);
                w.Op(0x4B);  // as String() writes it: undefined reads "undefined" below
            });
            const std::string expected = version == 5 ? c.flash5 : c.flash6;
            // Undefined turned into text is empty in Flash 5 and 6, so a row such as "abc" < 1 is
            // compared with an empty text. The other expected values are compared as they are
            // written.
            EXPECT_EQ(got, expected == "undefined" ? "" : expected) << c.what << ", Flash " << version;
        }
    }
    // Which operand each operator asks first: Add2 the right one, the comparisons the left
    // one (">" takes them the other way round); equality asks neither of two objects.
    const struct {
        const char* what;
        // The rows use the same two operands in the same places, so a different text in `ordine`
        // can come from the opcode alone. "altrouno" means that altro's valueOf ran first and
        // uno's second; an empty text means that neither ran.
        int op;
        const char* flash5;
        const char* flash6;
    } orders[] = {
        {"uno + altro", 0x47, "altrouno", "altrouno"},
        {"uno == altro", 0x49, "", ""},
        {"uno < altro", 0x48, "unoaltro", "unoaltro"},
        {"uno > altro", 0x67, "altrouno", "altrouno"},
    };
    for (const auto& o : orders) {
        for (const int version : {5, 6}) {
            Machine m(version);
            W w;
            // `ordine` is emptied after the objects are made and just before the operands are
            // pushed, so it records this one operation. The result is dropped with 0x17, since its
            // value is checked by the table above.
            w.Append(setup).Set("ordine", std::string("")).Get("uno").Get("altro").Op(o.op).Op(0x17);
            m.Run(w);
            EXPECT_EQ(m.Var("ordine"), version == 5 ? o.flash5 : o.flash6) << o.what << ", Flash " << version;
        }
    }
}

TEST(FlashIdiomiTest, Flash5ReadsNumbersAfterBlanksAndComparesObjectsAsItPrints) {
    // `o` an object of its own, `uno` and `altro` objects whose valueOf gives 1, and
    // `gemello1` and `gemello2` objects whose valueOf gives `o`, both.
    const W setup = [] {
        W w = ObjectsToCompare();
        // The two twins are different objects whose valueOf gives the very same `o`. If equality
        // compared what valueOf gives, they would be equal; the row expecting "false" shows that
        // the twins themselves are compared.
        for (const char* name : {"gemello1", "gemello2"}) Holding(w, name, "valueOf", W().Get("o").Op(0x3E));
        return w;
    }();
    // The code makes a new object each time it runs, so {} < {} compares two distinct objects.
    // Both become "[object Object]", and equal texts are neither less nor greater, hence "false"
    // both ways. Against "0" the result is "false" because "[" comes after "0" in character order.
    auto empty_object = [](W& w) { w.Push({0}).Op(0x43); };
    const std::string nan = "NaN";
    const struct {
        const char* what;
        std::function<void(W&)> code;
        std::string flash5;
    } cases[] = {
        // Blanks before a number are skipped; after it, or alone, they are no number.
        {"Number(\"\\t\\r12\")", NumberOf("\t\r12"), "12"},
        {"Number(\" 5\")", NumberOf(" 5"), "5"},
        {"Number(\"\\n7\")", NumberOf("\n7"), "7"},
        {"Number(\" +010\"): decimal", NumberOf(" +010"), "10"},
        {"int(\" 2\")", [](W& w) { w.Push({std::string(" 2")}).Op(0x18); }, "2"},
        {"1 * \" 2\"", Between(Value(1), 0x0C, Value(std::string(" 2"))), "2"},
        {"Number(\"\\r12\\r\")", NumberOf("\r12\r"), nan},
        {"Number(\" 0x12\")", NumberOf(" 0x12"), nan},
        {"Number(\"\")", NumberOf(""), nan},
        {"Number(\"\\t\")", NumberOf("\t"), nan},
        // An object compared as its text when its valueOf gives an object.
        {"{} < \"0\"", Between(empty_object, 0x48, Value(std::string("0"))), "false"},
        {"{} < {}", Between(empty_object, 0x48, empty_object), "false"},
        {"{} > {}", Between(empty_object, 0x67, empty_object), "false"},
        // Two objects are equal when they are one.
        {"uno == altro", Between(Var("uno"), 0x49, Var("altro")), "false"},
        {"gemello1 == gemello2: one object from both valueOf", Between(Var("gemello1"), 0x49, Var("gemello2")), "false"},
        {"gemello1 == gemello1", Between(Var("gemello1"), 0x49, Var("gemello1")), "true"},
        {"uno == 1", Between(Var("uno"), 0x49, Value(1)), "true"},
    };
    // No row here expects undefined, so the text that 0x4B leaves can be compared directly,
    // without the translation the two-version table needs.
    for (const auto& c : cases) {
        const std::string got = Result(5, [&](W& w) {
            w.Append(setup);
            c.code(w);
            w.Op(0x4B);
        });
        EXPECT_EQ(got, c.flash5) << c.what;
    }
}

TEST(FlashIdiomiTest, Flash5AsksAnObjectsValueOfOnEachSideOfAnEqualityAsItPrints) {
    // o = {valueOf: function () { trace("valueOf: "); return this; }};
    // trace("== \"hi\": " + (o == "hi")); trace("== 1: " + (o == 1)); trace("== self: " + (o == o));
    Machine m(5);
    W w;
    // The function traces before it returns, so the number of "valueOf: " lines shows how often an
    // equality asked the object. It returns the object itself, so the conversion never gets a
    // plain value from it.
    Holding(w, "o", "valueOf", W().Trace("valueOf: ").Push({std::string("this")}).Op(0x1C).Op(0x3E));
    const struct {
        const char* what;
        // The third case compares the object with itself. That object exists only once the script
        // runs, so the table names register 1, which the script fills before the comparisons
        // start.
        PushValue other;
    } sides[] = {{"== \"hi\": ", std::string("hi")}, {"== 1: ", 1}, {"== self: ", Register{1}}};
    // Storing in a register leaves the value on the stack as well, so it is popped to leave the
    // stack empty for the loop.
    w.Get("o").StoreRegister(1).Op(0x17);
    // The label goes in first and stays at the bottom: 0x49 replaces the two operands with a
    // truth, 0x47 joins it to the label, and 0x26 traces the line. The comparison is over before
    // that trace, so its "valueOf: " lines come ahead of the result.
    for (const auto& side : sides) w.Push({std::string(side.what)}).Get("o").Push({side.other}).Op(0x49).Op(0x47).Op(0x26);
    m.Run(w);
    // Two calls are expected for each comparison, even where the other side is "hi" or 1 and there
    // is a single object to ask.
    EXPECT_EQ(m.host.traces, (std::vector<std::string>{"valueOf: ", "valueOf: ", "== \"hi\": false",
                                                       "valueOf: ", "valueOf: ", "== 1: false",
                                                       "valueOf: ", "valueOf: ", "== self: true"}));
}

TEST(FlashIdiomiTest, PropertiesTakeAnObjectByItsValueOfAndTellTargetByItsToString) {
    Machine m(6);
    W w;
    Segnato(w, "quanto", 42);
    // dove = {toString: function () { return "/clip"; }}
    Holding(w, "dove", "toString", W().Push({std::string("/clip")}).Op(0x3E));
    w.Set("ordine", std::string(""));
    // The value 42 is reached by two routes, the SetProperty opcode with index 0 and a member
    // assignment by name. Both have to convert the object before the clip stores a number.
    w.Push({std::string("clip"), 0}).Get("quanto").Op(0x23);            // setProperty("clip", _x, quanto)
    w.Get("clip").Push({std::string("_alpha")}).Get("quanto").Op(0x4F);  // clip._alpha = quanto
    // 0x20 takes the target from the stack, where there is an object and not a path. Its toString
    // has to give "/clip" for the stop to reach the clip; the checks below also make sure that the
    // root received nothing.
    w.Get("dove").Op(0x20).Op(0x07).SetTarget("");                      // tellTarget(dove) { stop(); }
    m.Run(w);
    EXPECT_EQ(m.clip->properties[0], 42);
    EXPECT_EQ(m.clip->properties[6], 42);
    // The name appears twice for two assignments, so each one asks valueOf exactly once. A
    // conversion repeated on the way to the clip would lengthen this text.
    EXPECT_EQ(m.Var("ordine"), "quantoquanto");
    EXPECT_EQ(m.clip->calls, std::vector<std::string>{"stop"});
    EXPECT_TRUE(m.root->calls.empty());
    EXPECT_TRUE(m.host.reports.empty());
}

// The names for...in gives over what `object` leaves on the stack, each followed by a blank.
std::string ForIn(Machine& m, const std::function<void(W&)>& object) {
    W w;
    // The same machine is used for several calls, so the list has to be emptied or the names of
    // the previous walk would stay in front.
    w.Set("nomi", std::string(""));
    object(w);
    w.Op(0x55);
    // 0x55 leaves the names on the stack above a null that marks the end. Each item is duplicated
    // because the comparison consumes its operands and the name is still needed after it.
    w.Mark("giro").Op(0x4C).Push({Null{}}).Op(0x49).If("fine");
    w.StoreRegister(0).Op(0x17);
    // The two 0x21 join from the top down: first the name with its blank, then the list so far
    // with that. With "terzo " in the list and "secondo" in the register, `nomi` becomes "terzo
    // secondo ".
    w.Push({std::string("nomi")}).Get("nomi").Push({Register{0}, std::string(" ")}).Op(0x21).Op(0x21).Op(0x1D);
    w.Jump("giro");
    // The null that ended the loop is still there, since the test consumed its duplicate, and is
    // dropped so that the stack ends balanced.
    w.Mark("fine").Op(0x17);
    m.Run(w);
    return m.Var("nomi");
}

TEST(FlashIdiomiTest, ForInGivesTheNewestNameFirstThenThePrototypes) {
    for (const int version : {5, 6}) {
        Machine m(version);
        W w;
        w.Push({std::string("ereditato"), 1.0, 1}).Op(0x43).SetTop("base");
        w.Push({0}).Op(0x43).SetTop("o");
        // The members are added one by one in a known order, because that order is what the walk
        // is expected to reverse.
        for (const char* name : {"primo", "secondo", "terzo"}) w.Get("o").Push({std::string(name), 1.0}).Op(0x4F);
        m.Run(w);
        EXPECT_EQ(ForIn(m, [](W& x) { x.Get("o"); }), "terzo secondo primo ") << version;
        // Giving `o` a prototype adds "ereditato" after its own names. The link itself must not be
        // listed, though it was the member assigned last and would otherwise come first.
        m.Run(W().Get("o").Push({std::string("__proto__")}).Get("base").Op(0x4F));
        EXPECT_EQ(ForIn(m, [](W& x) { x.Get("o"); }), "terzo secondo primo ereditato ") << version;

        // An object a constructor made: its own names and its class's methods, not the
        // links between them nor the built-in methods.
        W classe;
        // The constructor sets x on the new object, while `sposta` goes on the prototype, so the
        // expected "x sposta " has one name from each.
        classe.DefineFunction("Punto", {}, W().Push({std::string("this")}).Op(0x1C).Push({std::string("x"), 1.0}).Op(0x4F));
        classe.Get("Punto").Push({std::string("prototype")}).Op(0x4E).Push({std::string("sposta")});
        classe.DefineFunction("", {}, W());
        classe.Op(0x4F);
        classe.Push({0, std::string("Punto")}).Op(0x40).SetTop("p");
        m.Run(classe);
        EXPECT_EQ(ForIn(m, [](W& x) { x.Get("p"); }), "x sposta ") << version;
    }
    // A clip gives its variables and its named children.
    Machine m(6);
    m.Run(W().Set("clip.valore", 1.0));
    EXPECT_EQ(ForIn(m, [](W& x) { x.Get("clip"); }), "valore inner ");
}

TEST(FlashIdiomiTest, PathsInSlashAndDotSyntaxFromEveryClip) {
    // Each row holds the clip the path starts from, the path, and the dotted path from the root to
    // the same variable. From `inner`, "../../:b" climbs past `clip` to the root and so meets
    // plain `b`. The row with "_PARENT" shows that capitals do not matter there.
    ExpectPathsMeet({
        {"inner", "/:a", "a"},
        {"inner", "../../:b", "b"},
        {"inner", "_parent._parent.c", "c"},
        {"inner", "_level0.d", "d"},
        {"inner", "_level0/clip:e", "clip.e"},
        {"inner", "_root/clip/inner:f", "clip.inner.f"},
        {"clip", "this.g", "clip.g"},
        {"clip", "inner/:h", "clip.inner.h"},
        {"clip", "./inner:i", "clip.inner.i"},
        {"inner", "_PARENT.j", "clip.j"},
        {"", "clip.inner._parent.k", "clip.k"},
    });
    // tellTarget by every kind of path.
    const struct {
        const char* path;
        // A pointer to a member says which of the machine's clips should stop. The table cannot
        // point at a clip itself, because each path gets a new machine with its own clips.
        std::shared_ptr<FakeClip> Machine::*stopped;
    } targets[] = {
        {"..", &Machine::clip}, {"_parent", &Machine::clip}, {"/clip", &Machine::clip}, {"_root.clip", &Machine::clip},
        {"_level0", &Machine::root}, {"/", &Machine::root}, {"../..", &Machine::root}, {"this", &Machine::inner},
    };
    for (const auto& t : targets) {
        Machine m(6);
        m.Run(W().SetTarget(t.path).Op(0x07).SetTarget(""), m.inner);
        // The parentheses are needed because -> binds more tightly than .* does.
        EXPECT_EQ((m.*t.stopped)->calls, std::vector<std::string>{"stop"}) << t.path;
    }
}

TEST(FlashIdiomiTest, ATellTargetToNoClipSendsOnlyItsVariablesAndGotosOfExpressionsToTheLevelsRoot) {
    // Flash 4 to 6: inside a tellTarget to a clip that is not there, the variables (those
    // named like a property too) and a goto of an expression act on the root movie of the
    // level; the other timeline actions, GetProperty and SetProperty act on no clip.
    for (const char* path : {"/nessuno", "_level3", "nessuno.sotto"}) {
        Machine m(6);
        m.root->properties[0] = 5;
        W w;
        // These are the plain timeline actions: stop, play, goto by number and by label, next and
        // previous frame. None may appear in any clip's list of calls.
        w.SetTarget(path).Op(0x07).Op(0x06).GotoFrame(3).GotoLabel("fine").Op(0x04).Op(0x05);
        w.Set("dentro", 1.0);
        // The same property is asked for in two ways that must differ: GetProperty finds no clip
        // and gives undefined, while the name `_x` is read as a variable and finds the root's 5.
        // Taking typeof turns both answers into words that can be told apart.
        w.Push({std::string(""), 0.0}).Op(0x22).Op(0x44).SetTop("per_numero");
        w.Get("_x").Op(0x44).SetTop("per_nome");
        w.Push({std::string(""), 0.0, 9.0}).Op(0x23).Set("_y", 9.0);
        // The frame comes from the stack as the text "5", which makes this a goto of an
        // expression. Counted from 0 it is frame 4, and false means stopping there, hence "goto 4
        // stop".
        w.Push({std::string("5")}).GotoFrame2(false);
        w.SetTarget("").Set("fuori", 1.0);
        // The root gets the label before the script runs, so the goto by label would have a frame
        // to go to if it reached the root. Its absence from the calls is then due to the missing
        // target and not to an unknown label.
        m.root->labels["fine"] = 8;
        // The script belongs to `inner`, not to the root, so the checks can tell a fall back to
        // the level's root from one to the script's own timeline.
        m.Run(w, m.inner);
        EXPECT_EQ(m.root->calls, std::vector<std::string>{"goto 4 stop"}) << path << ": only the goto of an expression";
        EXPECT_TRUE(m.clip->calls.empty()) << path;
        EXPECT_TRUE(m.inner->calls.empty()) << path;
        EXPECT_EQ(m.root->properties, (std::map<int, double>{{0, 5}})) << path << ": no property was set";
        EXPECT_TRUE(m.inner->properties.empty()) << path;
        EXPECT_EQ(m.Var("per_numero"), "undefined") << path;
        EXPECT_EQ(m.Var("per_nome"), "number") << path << ": the root's _x, read by name";
        EXPECT_EQ(m.Var("dentro"), "1") << path;
        EXPECT_EQ(m.Var("clip.inner.dentro"), "") << path;
        EXPECT_EQ(m.Var("clip.inner.fuori"), "1") << path << ": the clip's own timeline again";
        EXPECT_EQ(m.host.reports, std::vector<std::string>{std::string("destinazione ") + path});
    }
}

TEST(FlashIdiomiTest, PropertyIndexesAsFlashReadsThem) {
    const struct {
        PushValue index;
        int property;
    } cases[] = {
        {0.0, 0}, {1.9, 1}, {std::string("2"), 2}, {std::string("3.5"), 3}, {10, 10}, {21.99, 21},
    };
    for (const auto& c : cases) {
        Machine m(5);
        m.Run(W().Push({std::string("clip"), c.index, 33.0}).Op(0x23));
        // This has to be an ASSERT: the next line reads the first entry of the map, which must not
        // be done when the map is empty.
        ASSERT_EQ(m.clip->properties.size(), 1u);
        EXPECT_EQ(m.clip->properties.begin()->first, c.property);
        // The value is read back with the index as written, not with the whole number it came to.
        // Writing with 1.9 and reading with 1.9 must both arrive at property 1, or the 33 would
        // not be found.
        m.Run(W().Push({std::string("/clip"), c.index}).Op(0x22).SetTop("r"));
        EXPECT_EQ(m.Var("r"), "33") << c.property;
    }
    // An index no property has sets nothing; undefined reads as 0 before Flash 7.
    const struct {
        PushValue index;
        // The count tells the two outcomes apart: 0 when the index is refused, 1 when it names a
        // property. 22 is the first index past the end, while 21.99 above still drops to 21. The
        // text "x" gives no number and is refused.
        std::size_t set;
    } edges[] = {{-1.0, 0}, {22.0, 0}, {std::string("x"), 0}, {Undefined{}, 1}};
    for (const auto& e : edges) {
        Machine m(5);
        m.Run(W().Push({std::string("clip"), e.index, 33.0}).Op(0x23));
        EXPECT_EQ(m.clip->properties.size(), e.set) << e.index.index();
    }
}

}  // namespace
}  // namespace vek::player::test
