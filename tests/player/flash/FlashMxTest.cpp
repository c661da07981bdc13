// Flash 6 display objects as scripts see them: named buttons with handlers and
// `enabled`, clips' handlers, text fields with their members, fields scripts make,
// masks and the drawing methods; and HTML fields shown formatted, whichever way their
// HTML comes.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "player/flash/FlashScena.h"
#include "player/flash/SwfWriter.h"
#include "platform/player/flash/SwfHtmlText.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

// A button "btn" (red, green, blue by state) at (50, 20) to (100, 70), a clip "clip"
// (a red square at (150, 20) to (170, 40)), and a field "campo" of the square font
// bound to "v", showing "AB" in blue at (0, 75); then the frame's `actions`.
std::vector<std::uint8_t> Movie(int version, const W& actions) {
    SwfWriter w(200, 100, 10, version);
    w.Background(kBack);
    w.RectShape(1, {50, 20, 100, 70}, kRed);
    w.RectShape(2, {50, 20, 100, 70}, kGreen);
    w.RectShape(3, {50, 20, 100, 70}, kBlue);
    w.RectShape(4, {150, 20, 170, 40}, kRed);
    w.Sprite(6, 4, 1, 0);
    // The first three shape numbers are what the button shows up, under the pointer and pressed,
    // so one pixel inside it tells a test its state: red, green or blue.
    w.ButtonWith(5, 1, 2, 3, 1, {});
    w.SquareFont2(7, "Quadri", "AB", true);
    w.EditField(8, 7, {0, 75, 100, 100}, 20, kBlue, "AB", "v", true);
    w.PlaceEx(1, 5, "btn");
    w.PlaceEx(2, 6, "clip");
    w.PlaceEx(3, 8, "campo");
    // `ordine` is made before the given actions, so the handlers have a string to append to and a
    // run in which nothing was heard reads as "". Actions passed in must not clear it again after
    // the handlers have begun to write.
    w.Actions(Ended(W().Set("ordine", std::string("")) + actions));
    w.ShowFrame();
    return w.Bytes();
}

// In moves the pointer onto the target and Out moves it off; Down and Up are the button alone and
// carry no position.
enum Step { In, Out, Down, Up };

// Plays the steps in order on one scene. The default point is the middle of "btn"; for "clip" the
// callers pass (160, 30). Out goes to (5, 5), which lies outside the button, the clip and the
// field. Down and Up act wherever the last In or Out left the pointer, so Down, Out, Up is a press
// inside and a release outside.
void Walk(Scena& s, const std::vector<Step>& steps, int x = 75, int y = 45) {
    for (Step step : steps) {
        switch (step) {
        case In: s.Pointer(x, y); break;
        case Out: s.Pointer(5, 5); break;
        case Down: s.playback.PointerDown(); break;
        case Up: s.playback.PointerUp(); break;
        }
    }
}

// Builds the script that gives `target` all seven pointer handlers, each adding its own mark to
// `ordine`. The string read afterwards is therefore the exact order of the events, and a handler
// that runs twice or out of turn changes it.
W AllHandlers(const std::string& target) {
    W w;
    const std::pair<const char*, const char*> handlers[] = {
        {"onRollOver", "over"},   {"onRollOut", "out"},       {"onPress", "press"},
        {"onRelease", "release"}, {"onReleaseOutside", "fuori"}, {"onDragOut", "dragout"},
        {"onDragOver", "dragover"}};
    for (const auto& [member, mark] : handlers) {
        W body = AppendTo("ordine", mark);
        // onPress also stores this._name in the main timeline's `chi`: the slash path names the
        // variable from the root, whatever object the handler runs on. The name is pushed before
        // the value because 0x1D (SetVariable) takes the value from the top of the stack and the
        // name from beneath it.
        if (std::string(member) == "onPress") body = body + W().Push({std::string("/:chi")}).Get("this._name").Op(0x1D);
        w = w + Handler(target, member, body);
    }
    return w;
}

// Each row gives a walk, the marks it must leave in order, and the colour the button must end in.
// Both objects have to hear the same marks; the colour is checked for the button alone, as the
// clip has no states. After a drag out the button shows its over state, green, since the press is
// still held; only the release outside brings back red.
TEST(FlashMxTest, HandlersOfNamedButtonsAndClipsRunOnTheirTransitions) {
    const struct {
        const char* what;
        std::vector<Step> steps;
        const char* heard;
        std::uint32_t button_shows;
    } cases[] = {
        {"roll over", {In}, "over ", kGreen},
        {"roll out", {In, Out}, "over out ", kRed},
        {"press", {In, Down}, "over press ", kBlue},
        {"release", {In, Down, Up}, "over press release ", kGreen},
        {"drag out", {In, Down, Out}, "over press dragout ", kGreen},
        {"drag over", {In, Down, Out, In}, "over press dragout dragover ", kBlue},
        {"release outside", {In, Down, Out, Up}, "over press dragout fuori ", kRed},
    };
    for (const auto& c : cases) {
        // Each target of each row gets a movie of its own, so `ordine` starts empty and no pressed
        // state carries over from the row before.
        for (const char* target : {"btn", "clip"}) {
            Scena s(Movie(6, AllHandlers(target)));
            const bool button = std::string(target) == "btn";
            Walk(s, c.steps, button ? 75 : 160, button ? 45 : 30);
            EXPECT_EQ(s.Var("ordine"), c.heard) << c.what << " on " << target;
            if (button) {
                EXPECT_EQ(s.Pixel(75, 45), Rgb(c.button_shows)) << c.what;
            }
            // `chi` is written by onPress alone, so it is checked only where the second step is a
            // press. The size test comes first because "roll over" has a single step.
            if (c.steps.size() > 1 && c.steps[1] == Down) {
                EXPECT_EQ(s.Var("chi"), target) << "this is the object";
            }
        }
    }
}

TEST(FlashMxTest, AClipsMouseAndFrameHandlersRunForEveryClip) {
    // Unlike the button events, these are heard without the pointer being over the clip: the move
    // goes to (5, 5), and the press and release come with no position given at all.
    const W handlers = Handler("clip", "onMouseMove", AppendTo("ordine", "muove")) +
                       Handler("clip", "onMouseDown", AppendTo("ordine", "giu")) +
                       Handler("clip", "onMouseUp", AppendTo("ordine", "su")) +
                       Handler("clip", "onEnterFrame", AppendTo("ordine", "giro"));
    const struct {
        const char* what;
        // One act on a fresh scene. The rows also fix what must not be heard: the move, press and
        // release rows expect no "giro", so building the scene may not run onEnterFrame, and one
        // tick has to run it exactly once.
        std::function<void(Scena&)> act;
        const char* heard;
    } cases[] = {
        {"a move anywhere", [](Scena& s) { s.Pointer(5, 5); }, "muove "},
        {"a press anywhere", [](Scena& s) { s.playback.PointerDown(); }, "giu "},
        {"a release", [](Scena& s) { s.playback.PointerUp(); }, "su "},
        {"a frame", [](Scena& s) { s.Tick(); }, "giro "},
        {"two frames", [](Scena& s) { s.Tick(2); }, "giro giro "},
    };
    for (const auto& c : cases) {
        Scena s(Movie(6, handlers));
        c.act(s);
        EXPECT_EQ(s.Var("ordine"), c.heard) << c.what;
    }
}

TEST(FlashMxTest, AClipsInitializeEventRunsBeforeItsLoadInTheSameFrame) {
    // An unnamed clip with onClipEvent(initialize) and onClipEvent(load), each tracing
    //   _root._currentframe + ": <event> " + this
    // written in either order; the main timeline has a second frame.
    auto tracing = [](const std::string& event) {
        W w;
        // On the stack: _root and "_currentframe" become the frame number by 0x4E (GetMember),
        // then 0x47 (Add2) joins the label to it. The next line joins `this` in the same way and
        // 0x26 traces the result, such as "1: init _level0.instance1".
        w.Get("_root").Push({std::string("_currentframe")}).Op(0x4E).Push({": " + event + " "}).Op(0x47);
        return w.Get("this").Op(0x47).Op(0x26).Bytes();
    };
    const SwfWriter::ClipEvent init{kSwfEventInitialize, tracing("init")}, load{kSwfEventLoad, tracing("load")};
    // The order in which the events are written into the file must make no difference, so both
    // orders expect the same two traces.
    for (const bool init_first : {true, false}) {
        SwfWriter inner(200, 100, 10, 6);
        inner.ShowFrame();
        SwfWriter w(200, 100, 10, 6);
        w.Sprite(2, inner);
        // The empty name is deliberate in the expected text: a clip placed without a name is given
        // instance1 by the player, and that is how `this` prints.
        w.PlaceEx(1, 2, "", 0, 0, std::nullopt,
                  init_first ? std::vector<SwfWriter::ClipEvent>{init, load} : std::vector<SwfWriter::ClipEvent>{load, init});
        w.ShowFrame();
        // The second frame stops the movie (0x07). Were it to loop back to its first frame, the
        // clip could be placed again and trace more than the two lines expected. Both traces must
        // say 1, which shows that they ran before the playhead reached this frame.
        w.Actions(Ended(W().Op(0x07)));
        w.ShowFrame();
        Scena s(w.Bytes());
        s.Tick(2);
        EXPECT_EQ(s.traces, (std::vector<std::string>{"1: init _level0.instance1", "1: load _level0.instance1"}))
            << (init_first ? "initialize written first" : "load written first");
    }
}

TEST(FlashMxTest, AButtonsHandlerSpeaksToTheHost) {
    // A URL that starts with "FSCommand:" opens no page: what follows the colon is the command and
    // the target is its argument, so the host receives the pair ("apri", "voce").
    Scena s(Movie(6, Handler("btn", "onRelease", W().Trace("premuto").GetUrl("FSCommand:apri", "voce"))));
    Walk(s, {In, Down});
    EXPECT_TRUE(s.commands.empty()) << "not before the release";
    Walk(s, {Up});
    // The count is asserted rather than expected, because the next line reads element 0 and must
    // not run on an empty list.
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0], std::make_pair(std::string("apri"), std::string("voce")));
    EXPECT_EQ(s.traces, std::vector<std::string>{"premuto"});
}

TEST(FlashMxTest, AFlash5ButtonIsNoObject) {
    // Its name reaches the clip that holds it, where its handlers do nothing.
    Scena s(Movie(5, AllHandlers("btn") + W().Push({std::string("tipo")}).Get("btn").Op(0x44).Op(0x1D)));
    // The walk is the one that leaves "over press release " in a Flash 6 movie, so an empty
    // `ordine` shows that the handlers were never called, not that the pointer missed. The type
    // reads "movieclip" because "btn" leads to the holding clip.
    Walk(s, {In, Down, Up});
    EXPECT_EQ(s.Var("ordine"), "");
    EXPECT_EQ(s.Var("tipo"), "movieclip");
}

TEST(FlashMxTest, ADisabledButtonOrClipTakesNoPointer) {
    for (const char* target : {"btn", "clip"}) {
        const bool button = std::string(target) == "btn";
        // A movie left as it is, to read the value before any script sets it: a button has
        // `enabled` from the start as true, while on a clip it is undefined and reads as "".
        // Setting it to false must nevertheless silence both.
        Scena before(Movie(6, AllHandlers(target)));
        EXPECT_EQ(before.Var(std::string(target) + ".enabled"), button ? "true" : "") << target;
        Scena s(Movie(6, AllHandlers(target) + W().Set(std::string(target) + ".enabled", false)));
        Walk(s, {In, Down, Up}, button ? 75 : 160, button ? 45 : 30);
        EXPECT_EQ(s.Var("ordine"), "") << target;
        if (button) {
            // Had the button taken the same walk it would end green, as in the "release" row of
            // the transitions test.
            EXPECT_EQ(s.Pixel(75, 45), Rgb(kRed)) << "its state stays up";
        }
    }
}

// Each row runs its script in the first frame, then checks one pixel and one member, so a property
// has to be both drawn and read back. Moving the button by 100 puts it at x 150 to 200; the probe
// (160, 45) lies below the clip's red square, which ends at y 40, so the red there is the
// button's.
TEST(FlashMxTest, ButtonsAndFieldsMoveAndHideAsClipsDo) {
    const struct {
        const char* what;
        W code;
        int x, y;
        std::uint32_t shown;
        const char* read;
        const char* value;
    } cases[] = {
        {"a button moved", W().Set("btn._x", 100.0), 160, 45, kRed, "btn._x", "100"},
        {"where it was", W().Set("btn._x", 100.0), 75, 45, kBack, "btn._y", "0"},
        {"a button hidden", W().Set("btn._visible", false), 75, 45, kBack, "btn._visible", "false"},
        {"a button faded", W().Set("btn._alpha", 0.0), 75, 45, kBack, "btn._alpha", "0"},
        {"a field moved", W().Set("campo._x", 100.0), 110, 88, kBlue, "campo._x", "100"},
        {"a field hidden", W().Set("campo._visible", false), 10, 88, kBack, "campo._visible", "false"},
        {"a field's type", W().Push({std::string("tipo")}).Get("campo").Op(0x44).Op(0x1D), 10, 88, kBlue, "tipo", "object"},
        {"a button's type", W().Push({std::string("tipo")}).Get("btn").Op(0x44).Op(0x1D), 75, 45, kRed, "tipo", "object"},
        {"a field's name", W(), 10, 88, kBlue, "campo._name", "campo"},
    };
    for (const auto& c : cases) {
        Scena s(Movie(6, c.code));
        EXPECT_EQ(s.Pixel(c.x, c.y), Rgb(c.shown)) << c.what;
        EXPECT_EQ(s.Var(c.read), c.value) << c.what;
    }
}

// The binding runs both ways: writing `text` changes `v`, and writing `v` changes `text`. Colours
// read back as decimal numbers without alpha, so blue 0x0000FF is "255" and red 0xFF0000 is
// "16711680". In the last row `w` already has a value when the field is bound to it, and the field
// takes that value.
TEST(FlashMxTest, AFieldsMembersAndItsVariableFollowEachOther) {
    const struct {
        const char* what;
        W code;
        const char* read;
        const char* value;
    } cases[] = {
        {"text set: the variable follows", W().Set("campo.text", std::string("BA")), "v", "BA"},
        {"text set: read back", W().Set("campo.text", std::string("BA")), "campo.text", "BA"},
        {"the variable set: the text follows", W().Set("v", std::string("AAB")), "campo.text", "AAB"},
        {"the variable's name", W(), "campo.variable", "v"},
        {"a plain field's htmlText", W(), "campo.htmlText", "AB"},
        {"not HTML", W(), "campo.html", "false"},
        {"its colour", W(), "campo.textColor", "255"},
        {"a colour set", W().Set("campo.textColor", 0xFF0000), "campo.textColor", "16711680"},
        {"another variable", W().Set("w", std::string("BBB")).Set("campo.variable", std::string("w")), "campo.text", "BBB"},
    };
    for (const auto& c : cases) {
        Scena s(Movie(6, c.code));
        EXPECT_EQ(s.Var(c.read), c.value) << c.what;
    }
    // The table checks only the number read back. Here (10, 88) lies in the first letter, which
    // the file makes blue, so red there shows that the new colour reaches the drawing.
    Scena red(Movie(6, W().Set("campo.textColor", 0xFF0000)));
    EXPECT_EQ(red.Pixel(10, 88), Rgb(kRed)) << "drawn in the colour set";
}

// Appends to `uscita` `label` and what `push` leaves, joined, and a line end: the line
// trace(label + value) prints, kept in order however often it repeats (the player logs
// each line once).
W Say(const std::string& label, const std::function<void(W&)>& push = {}) {
    W w;
    // The variable's name goes down first and stays at the bottom for the closing SetVariable,
    // with its present value above it. The label, joined to the pushed value if there is one, is
    // then added to that value, followed by the line end.
    w.Push({std::string("uscita")}).Get("uscita").Push({label});
    // Without `push` there is only the label to add, so the joining 0x47 must be left out too or
    // it would take one value too many from the stack. An empty label makes an empty line.
    if (push) {
        push(w);
        w.Op(0x47);
    }
    return w.Op(0x47).Push({std::string("\n")}).Op(0x47).Op(0x1D);
}

TEST(FlashMxTest, BoundFieldsAsFlashBindsThem) {
    // Fields of a device font on the main timeline: "text1" (and "text2", below it)
    // showing `text`, bound to `variable`; the frames' actions as given, their lines
    // said to `uscita`.
    struct Frame {
        // Runs in this frame, after the clip has been placed or removed for it.
        W actions;
        bool clip = false;  // the clip "mc" stands on the main timeline
    };
    auto says = [](std::initializer_list<const char*> names) {
        W w;
        // Each name becomes one line, "name: value". The lambda holds `name` by reference, which
        // is sound because Say calls it before returning.
        for (const std::string name : names) w.Append(Say(name + ": ", [&](W& v) { v.Get(name); }));
        return w;
    };
    auto set = [](const std::string& name, const std::string& value) {
        // The line is said before the assignment is made, so in `uscita` it stands ahead of the
        // values the assignment brings about.
        return Say(name + " = '" + value + "'") + W().Set(name, value);
    };
    const auto all = says({"theVar", "text1.text", "text2.text"});
    const auto all_mc = says({"mc.theVar", "text1.text", "text2.text"});
    // A row is one whole movie: the binding and own text of the field, whether a second field
    // shares them, the frames, and each line that must be said, in order. A change in when a
    // binding is made or dropped shows up as a different value on one of those lines.
    const struct {
        const char* what;
        std::string variable, text;
        bool two_fields;
        std::vector<Frame> frames;
        std::vector<std::string> said;
    } cases[] = {
        {"a field without text makes no variable",
         "someOtherVar",
         "",
         false,
         {{Say("Empty text field does not set variable value:") + Say("someOtherVar:") +
           Say("", [](W& w) { w.Get("someOtherVar").Op(0x44); })}},
         {"Empty text field does not set variable value:", "someOtherVar:", "undefined"}},
        // theVar = 'Test1'; text1.text = 'Test2'; text1.variable = 'foo'; foo never set:
        // the field given another variable shows the text it was made with again, and
        // gives it to that variable; the other field keeps what it showed.
        {"a field given another variable starts again from its own text",
         "theVar",
         "Hello",
         true,
         {{Say("Initial value set by text field:") + all + Say("") + set("theVar", "Test1") + all + Say("") +
           set("text1.text", "Test2") + all + Say("") + says({"text1.variable"}) + set("text1.variable", "foo") +
           says({"text1.variable", "foo", "text1.text", "text2.text"})}},
         {"Initial value set by text field:", "theVar: Hello", "text1.text: Hello", "text2.text: Hello", "",
          "theVar = 'Test1'", "theVar: Test1", "text1.text: Test1", "text2.text: Test1", "",
          "text1.text = 'Test2'", "theVar: Test2", "text1.text: Test2", "text2.text: Test2", "",
          "text1.variable: theVar", "text1.variable = 'foo'", "text1.variable: foo", "foo: Hello", "text1.text: Hello",
          "text2.text: Test2"}},
        // The field bound to the clip's variable; the clip placed, taken away, placed again.
        {"a field bound to a clip placed again keeps the text the variable gave it",
         "mc.myVar",
         "",
         false,
         {{W().Set("mc.myVar", std::string("Reset")), true}, {W()}, {says({"text1.text"}), true}},
         {"text1.text: Reset"}},
        // Both fields bound to the clip's variable; text1.text = 'Reset', then, in the
        // same script, the clip taken away and placed again (a jump over a frame without
        // it): reading text1 gives the new clip no variable, and text2 keeps the text it
        // showed.
        {"reading a field writes nothing to a clip placed again",
         "mc.theVar",
         "",
         true,
         {{W().Set("mc.theVar", std::string("mc theVar")) + Say("Initial text set by variable:") + all_mc + Say("") +
               set("mc.theVar", "Test1") + all_mc + Say("") + set("text1.text", "Test2") + all_mc + Say("") +
               set("text1.text", "Reset") + Say("") + W().GotoFrame(2).Op(0x07) + Say("Movie clip recreated:") + all_mc,
           true},
          {W()},
          {W(), true}},
         {"Initial text set by variable:", "mc.theVar: mc theVar", "text1.text: mc theVar", "text2.text: mc theVar", "",
          "mc.theVar = 'Test1'", "mc.theVar: Test1", "text1.text: Test1", "text2.text: Test1", "",
          "text1.text = 'Test2'", "mc.theVar: Test2", "text1.text: Test2", "text2.text: Test2", "",
          "text1.text = 'Reset'", "", "Movie clip recreated:", "mc.theVar: ", "text1.text: Reset", "text2.text: Test2"}},
    };
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10, 6);
        w.DeviceFont(1, "_sans");
        // One field character is used for both places below, so "text1" and "text2" have the same
        // text and variable to begin with and differ only in what scripts do to them later.
        w.EditField(2, 1, {0, 0, 100, 20}, 12, 0xFF000000, c.text, c.variable, false);
        SwfWriter empty(200, 100, 10, 6);
        empty.ShowFrame();
        w.Sprite(3, empty);
        w.PlaceEx(1, 2, "text1");
        if (c.two_fields) w.PlaceEx(2, 2, "text2", 0, 30);
        // Whether "mc" stands after the frames written so far. Place and remove tags go out only
        // when this changes: with true, false, true the clip is placed in the first frame, removed
        // in the second and placed as a new one in the third.
        bool clip = false;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            if (f.clip && !clip) w.PlaceEx(3, 3, "mc");
            if (!f.clip && clip) w.Remove(3);
            clip = f.clip;
            // `uscita` is emptied in the first frame only, so lines from later frames are added to
            // the earlier ones.
            w.Actions(Ended(i == 0 ? W().Set("uscita", std::string("")) + f.actions : f.actions));
            w.ShowFrame();
        }
        // An extra frame that stops the movie. Looping back would run the first frame again, which
        // empties `uscita` and says its lines anew.
        w.Actions(Ended(W().Op(0x07)));
        w.ShowFrame();
        Scena s(w.Bytes());
        // One tick for each of the row's frames carries the playhead from the first frame to the
        // stopping one. In the row that jumps, GotoFrame counts from 0, so 2 is the third frame,
        // and the script stops there itself.
        s.Tick(static_cast<int>(c.frames.size()));
        EXPECT_EQ(LinesOf(s.Var("uscita")), c.said) << c.what;
    }
}

// With two rows visible out of five, the last scroll that still fills the box is 5 - 2 + 1 = 4,
// which is `maxscroll`. Scroll counts from 1, and values out of range are held to the nearest end:
// 99 becomes 4 and -3 becomes 1.
TEST(FlashMxTest, ScrollShowsTheRowsFromItsRowOn) {
    // Five rows of one to five squares in a field two rows high.
    const struct {
        W code;
        const char* scroll;
        bool fourth_square;  // the first row shown has four squares or more
    } cases[] = {
        {W(), "1", false},
        {W().Set("campo.scroll", 4), "4", true},
        {W().Set("campo.scroll", 99), "4", true},
        {W().Set("campo.scroll", -3), "1", false},
    };
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10, 6);
        w.Background(kBack);
        w.SquareFont2(1, "Quadri", "A", true);
        w.EditField(2, 1, {0, 0, 120, 50}, 20, kBlue, "A\rAA\rAAA\rAAAA\rAAAAA", "", true);
        w.PlaceEx(1, 2, "campo");
        w.Actions(Ended(c.code));
        w.ShowFrame();
        Scena s(w.Bytes());
        EXPECT_EQ(s.Var("campo.maxscroll"), "4");
        EXPECT_EQ(s.Var("campo.scroll"), c.scroll);
        // Letters are squares about 20 wide, so x 70 falls in the fourth. At scroll 4 the top row
        // is "AAAA" and covers it; at scroll 1 the top row is a single "A" and leaves the
        // background.
        EXPECT_EQ(s.Pixel(70, 15), c.fourth_square ? Rgb(kBlue) : Rgb(kBack)) << "scroll " << c.scroll;
        EXPECT_EQ(s.Pixel(10, 58), Rgb(kBack)) << "the third row shown lies below the box, scroll " << c.scroll;
        EXPECT_EQ(s.Pixel(10, 35), Rgb(kBlue)) << "the second row, scroll " << c.scroll;
    }
}

TEST(FlashMxTest, CreateTextFieldMakesAFieldScriptsFill) {
    // The arguments are name, depth, x, y, width and height, so the field covers (20, 30) to (170,
    // 70), the same area `dark` counts in.
    const W make = CallOn("_root", "createTextField", {std::string("nuovo"), 10, 20, 30, 150, 40});
    auto dark = [](Scena& s) { return s.Count(20, 30, 170, 70, Scena::Dark); };
    Scena empty(Movie(6, make));
    // A field without text must draw nothing dark. This also shows that the button, clip and field
    // beneath add nothing to the count, so the dark pixels of the next scene are its text.
    EXPECT_EQ(dark(empty), 0);
    Scena s(Movie(6, make + W().Set("nuovo.text", std::string("Ciao")) +
                         W().Push({std::string("tipo")}).Get("nuovo").Op(0x44).Op(0x1D)));
    EXPECT_GT(dark(s), 20) << "the text in the field's black";
    EXPECT_EQ(s.Var("tipo"), "object");
    EXPECT_EQ(s.Var("nuovo._x"), "20");
    EXPECT_EQ(s.Var("nuovo.text"), "Ciao");
    Scena flash5(Movie(5, make));
    EXPECT_EQ(flash5.Var("nuovo"), "") << "a Flash 5 movie has no such method";
}

// Fills a rectangle through the drawing methods. The mask drops the alpha byte of the colour,
// since beginFill takes a plain RGB number and a separate alpha in percent. Only three sides are
// drawn; endFill closes the fourth.
W Square(const std::string& clip, std::uint32_t rgb, int x0, int y0, int x1, int y1) {
    return CallOn(clip, "beginFill", {static_cast<int>(rgb & 0xFFFFFF), 100}) + CallOn(clip, "moveTo", {x0, y0}) +
           CallOn(clip, "lineTo", {x1, y0}) + CallOn(clip, "lineTo", {x1, y1}) + CallOn(clip, "lineTo", {x0, y1}) +
           CallOn(clip, "endFill", {});
}

TEST(FlashMxTest, TheDrawingMethodsDrawIntoTheClip) {
    const W make = CallOn("_root", "createEmptyMovieClip", {std::string("d"), 5});
    // A gradient box across the stage, red to blue.
    W gradient;
    // 0x42 (InitArray) takes the count and then the elements from the top of the stack, so they
    // are pushed last first: this gives [0xFF0000, 255], red then blue. The name is pushed
    // afterwards and swapped beneath the array by 0x4D, as SetVariable needs it there.
    gradient.Push({255, 0xFF0000, 2}).Op(0x42).Push({std::string("colori")}).Op(0x4D).Op(0x1D);
    gradient.Push({100, 100, 2}).Op(0x42).Push({std::string("alfa")}).Op(0x4D).Op(0x1D);
    // Pushed last first as well, so the ratios are [0, 255]: red at the start of the box and blue
    // at its end.
    gradient.Push({255, 0, 2}).Op(0x42).Push({std::string("rapporti")}).Op(0x4D).Op(0x1D);
    // 0x43 (InitObject) takes six pairs of name and value. They describe a box as large as the
    // stage, 200 by 100 and not rotated, so the colours run from left to right.
    gradient.Push({std::string("matrixType"), std::string("box"), std::string("x"), 0, std::string("y"), 0,
                   std::string("w"), 200, std::string("h"), 100, std::string("r"), 0, 6})
        .Op(0x43)
        .Push({std::string("scatola")})
        .Op(0x4D)
        .Op(0x1D);
    // Arguments of a method call are pushed last first: matrix, ratios, alphas, colours, then
    // "linear" and their count, 5. The object and the method's name follow for 0x52 (CallMethod),
    // and 0x17 drops the result, which would otherwise stay on the stack.
    gradient.Get("scatola").Get("rapporti").Get("alfa").Get("colori").Push({std::string("linear"), 5}).Get("d")
        .Push({std::string("beginGradientFill")}).Op(0x52).Op(0x17);
    gradient = gradient + CallOn("d", "moveTo", {0, 0}) + CallOn("d", "lineTo", {200, 0}) +
               CallOn("d", "lineTo", {200, 100}) + CallOn("d", "lineTo", {0, 100}) + CallOn("d", "endFill", {});
    // The curve runs from (180, 60) back to (100, 10), pulled towards (100, 60). Its middle is
    // near (120, 48), so (105, 55) is outside although a rectangle with the same corners would
    // cover it, and (150, 30) is inside.
    const W curve = CallOn("d", "beginFill", {0x00FF00}) + CallOn("d", "moveTo", {100, 10}) +
                    CallOn("d", "lineTo", {180, 10}) + CallOn("d", "lineTo", {180, 60}) +
                    CallOn("d", "curveTo", {100, 60, 100, 10}) + CallOn("d", "endFill", {});
    const W line = CallOn("d", "lineStyle", {4, 0x0000FF, 100}) + CallOn("d", "moveTo", {10, 90}) +
                   CallOn("d", "lineTo", {190, 90});
    const struct {
        const char* what;
        int version;
        W code;
        int x, y;
        // A predicate rather than a colour, because the ends of a gradient are only nearly pure:
        // red above 0xE0 with blue below 0x20, or the reverse. The shift by 16 relies on the pixel
        // having no alpha in its top byte.
        std::function<bool(std::uint32_t)> expect;
    } cases[] = {
        {"a filled square", 6, Square("d", kRed, 10, 10, 60, 60), 35, 35, [](std::uint32_t c) { return c == Rgb(kRed); }},
        {"outside it", 6, Square("d", kRed, 10, 10, 60, 60), 5, 5, [](std::uint32_t c) { return c == Rgb(kBack); }},
        {"a fill closed by itself", 6,
         CallOn("d", "beginFill", {0xFF0000}) + CallOn("d", "moveTo", {10, 10}) + CallOn("d", "lineTo", {60, 10}) +
             CallOn("d", "lineTo", {60, 60}) + CallOn("d", "endFill", {}),
         50, 20, [](std::uint32_t c) { return c == Rgb(kRed); }},
        {"inside a curve", 6, curve, 150, 30, [](std::uint32_t c) { return c == Rgb(kGreen); }},
        {"beyond the curve", 6, curve, 105, 55, [](std::uint32_t c) { return c == Rgb(kBack); }},
        {"a line", 6, line, 100, 90, [](std::uint32_t c) { return c == Rgb(kBlue); }},
        {"beside the line", 6, line, 100, 80, [](std::uint32_t c) { return c == Rgb(kBack); }},
        {"cleared", 6, Square("d", kRed, 10, 10, 60, 60) + CallOn("d", "clear", {}), 35, 35,
         [](std::uint32_t c) { return c == Rgb(kBack); }},
        {"a gradient's start", 6, gradient, 3, 10, [](std::uint32_t c) { return (c >> 16) > 0xE0 && (c & 0xFF) < 0x20; }},
        {"a gradient's end", 6, gradient, 196, 10, [](std::uint32_t c) { return (c >> 16) < 0x20 && (c & 0xFF) > 0xE0; }},
        {"a Flash 5 movie", 5, Square("d", kRed, 10, 10, 60, 60), 35, 35, [](std::uint32_t c) { return c == Rgb(kBack); }},
    };
    for (const auto& c : cases) {
        // The version is part of the row: in a Flash 5 movie the same script must leave the
        // background bare.
        SwfWriter w(200, 100, 10, c.version);
        w.Background(kBack);
        w.Actions(Ended(make + c.code));
        w.ShowFrame();
        Scena s(w.Bytes());
        const std::uint32_t got = s.Pixel(c.x, c.y);
        EXPECT_TRUE(c.expect(got)) << c.what << ": " << std::hex << got;
    }
}

TEST(FlashMxTest, AClipDrawnByScriptTakesThePointerWhereItsDrawingIs) {
    const W code = CallOn("_root", "createEmptyMovieClip", {std::string("d"), 5}) + Square("d", kRed, 120, 10, 180, 60) +
                   Handler("d", "onPress", AppendTo("ordine", "press"));
    // The square covers (120, 10) to (180, 60). The first point is inside it, the second 10 pixels
    // to its left and the third 10 below, so the clip's hit area has to be what was drawn and
    // nothing wider.
    const struct {
        int x, y;
        const char* heard;
    } cases[] = {{150, 35, "press "}, {110, 35, ""}, {150, 70, ""}};
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10, 6);
        w.Background(kBack);
        w.Actions(Ended(W().Set("ordine", std::string("")) + code));
        w.ShowFrame();
        Scena s(w.Bytes());
        s.Click(c.x, c.y);
        EXPECT_EQ(s.Var("ordine"), c.heard) << c.x << ", " << c.y;
    }
}

// clip.setMask(mask)
W MaskBy(const std::string& mask) { return W().Get(mask).Push({1}).Get("clip").Push({std::string("setMask")}).Op(0x52).Op(0x17); }

// The mask's green square lies over the red clip. Once it masks, it is no longer drawn itself, so
// the point inside it turns from green to the clip's red and the point outside it to the
// background. Passing null must undo both.
TEST(FlashMxTest, SetMaskShowsTheClipOnlyWhereTheMaskIs) {
    const struct {
        const char* what;
        W code;
        std::uint32_t inside, outside;
    } cases[] = {
        {"no mask: the green square over the red", W(), kGreen, kRed},
        {"masked", MaskBy("m"), kRed, kBack},
        {"unmasked again", MaskBy("m") + CallOn("clip", "setMask", {Null{}}), kGreen, kRed},
    };
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10, 6);
        w.Background(kBack);
        w.RectShape(1, {0, 0, 200, 100}, kRed);
        w.Sprite(2, 1, 1, 0);
        w.PlaceEx(1, 2, "clip");
        // The mask covers (50, 25) to (100, 75): the probe (75, 50) is its middle, and (25, 50) is
        // on the clip but off the mask.
        const W code = CallOn("_root", "createEmptyMovieClip", {std::string("m"), 5}) + Square("m", kGreen, 50, 25, 100, 75);
        w.Actions(Ended(code + c.code));
        w.ShowFrame();
        Scena s(w.Bytes());
        EXPECT_EQ(s.Pixel(75, 50), Rgb(c.inside)) << c.what;
        EXPECT_EQ(s.Pixel(25, 50), Rgb(c.outside)) << c.what;
    }
}

// ---- HTML fields ----

enum class Via { File, Variable, HtmlText };

// An HTML field "campo" of the square font ("A", "B"), bound to "v", at (0, 0) to
// (200, 100), 20 pixels high, blue; its HTML given by the file, or set by the frame's
// script to its variable or its htmlText.
std::vector<std::uint8_t> HtmlMovie(const std::string& html, Via via, bool outlines = true) {
    SwfWriter w(200, 100, 10, 6);
    w.Background(kBack);
    if (outlines) w.SquareFont2(1, "Quadri", "AB", true);
    else w.DeviceFont(1, "Arial");
    // The file holds the HTML only for Via::File; otherwise the field starts empty and whatever
    // shows has come from the script. A device font is drawn in black, so that tests can count its
    // dark pixels.
    w.HtmlField(2, 1, {0, 0, 200, 100}, 20, outlines ? kBlue : 0xFF000000, via == Via::File ? html : "", "v", outlines);
    w.PlaceEx(1, 2, "campo");
    // The script runs in the first frame, after the field is placed, so its HTML is already in the
    // first picture.
    if (via == Via::Variable) w.Actions(Ended(W().Set("v", html)));
    if (via == Via::HtmlText) w.Actions(Ended(W().Set("campo.htmlText", html)));
    w.ShowFrame();
    return w.Bytes();
}

// The whole stage as one list, row by row, for comparing two scenes exactly. The 200 by 100 is the
// size the HTML movies are made with; a movie of another size would need other bounds here.
std::vector<std::uint32_t> Pixels(Scena& s) {
    const gfx::Bitmap bmp = s.Frame();
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 100; ++y) out.insert(out.end(), bmp.Row(y), bmp.Row(y) + 200);
    return out;
}

TEST(FlashMxTest, AnHtmlFieldNeverShowsItsMarkup) {
    // The same letters as plain text in a field of the same kind.
    SwfWriter plain(200, 100, 10, 6);
    plain.Background(kBack);
    plain.SquareFont2(1, "Quadri", "AB", true);
    plain.EditField(2, 1, {0, 0, 200, 100}, 20, kBlue, "AB", "", true);
    plain.Place(1, 2);
    plain.ShowFrame();
    Scena reference(plain.Bytes());
    // Size 20 and #0000FF repeat what the plain field has by itself, so every pixel must agree. A
    // single character of markup drawn, or a shifted letter, would break the match.
    const std::string html =
        "<P ALIGN=\"LEFT\"><FONT FACE=\"Quadri\" SIZE=\"20\" COLOR=\"#0000FF\">A<b>B</b></FONT></P>";
    for (const Via via : {Via::File, Via::Variable, Via::HtmlText}) {
        Scena s(HtmlMovie(html, via));
        EXPECT_EQ(Pixels(s), Pixels(reference)) << "given by " << static_cast<int>(via);
        EXPECT_EQ(s.Var("campo.text"), "AB");
        // `text` gives the letters without markup, while `htmlText` must return the string exactly
        // as it was given, attributes included.
        EXPECT_EQ(s.Var("campo.htmlText"), html);
        EXPECT_EQ(s.Var("campo.html"), "true");
    }
}

TEST(FlashMxTest, HtmlAsFlashReadsIt) {
    // Each character as text, then its style: b bold, i italic, u underline, and its
    // colour and height where they differ from the field's.
    auto describe = [](const std::string& html) {
        SwfTextStyle base;
        // Heights are in twentieths of a pixel, so the base is 12 pixels. A size of "+4" adds 80
        // and gives 320; a plain "30" replaces it and gives 600.
        base.height = 240;
        std::string out;
        const auto lines = SwfHtmlLines(html, base);
        for (std::size_t l = 0; l < lines.size(); ++l) {
            // The bar stands between lines only, so "<p>a</p><p>b</p>" reads "a|b" and a closing
            // paragraph at the end adds no empty line.
            if (l > 0) out += "|";
            for (const auto& run : lines[l].runs) {
                for (char32_t c : run.text) {
                    out += c < 0x80 ? static_cast<char>(c) : '?';
                    // Marks follow their letter directly, so a "b" may be a letter or a mark.
                    // "abbbic" is a bold, b bold and italic, then a plain c: closing the outer <b>
                    // also ends the <i> opened inside it. In "a#65280b" the last b is a letter,
                    // after the decimal form of #00FF00.
                    if (run.style.bold) out += "b";
                    if (run.style.italic) out += "i";
                    if (run.style.underline) out += "u";
                    if (run.style.argb != base.argb) out += "#" + std::to_string(run.style.argb & 0xFFFFFF);
                    if (run.style.height != base.height) out += "@" + std::to_string(static_cast<int>(run.style.height));
                }
            }
        }
        return out;
    };
    const struct {
        const char* html;
        const char* read;
    } cases[] = {
        {"<b>a<i>b</b>c", "abbbic"},
        {"a</b>b", "ab"},
        {"<U>a</U>", "au"},
        {"<font color='#00FF00'>a</font>b", "a#65280b"},
        {"<font size=\"+4\">a</font>", "a@320"},
        {"<font size=\"30\">a</font>", "a@600"},
        {"a &bogus; b &lt;&#65;&#x42;", "a &bogus; b <AB"},
        {"<p>a</p><p>b</p>", "a|b"},
        {"a<br/>b<BR>c", "a|b|c"},
        {"a\nb", "a|b"},
        {"a<", "a"},
        {"<a href=\"x\">a</a><textformat indent=\"3\">b</textformat>", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(c.html), c.read) << c.html;
}

// Each row probes one point where the formatting makes the difference. A letter at size 20 ends
// before x 30 and its row before y 30, so (30, 30) is blue only at size 40, (10, 35) only with a
// second row, and (10, 22), just under the letter, only with an underline. Likewise <li> must
// indent its A far enough to reach (30, 15), where an unknown tag leaves the background.
TEST(FlashMxTest, AnHtmlFieldShowsItsFormatting) {
    const struct {
        const char* html;
        int x, y;
        std::uint32_t shown;
    } cases[] = {
        {"<font color=\"#FF0000\">A</font>B", 10, 15, kRed},
        {"<font color=\"#FF0000\">A</font>B", 30, 15, kBlue},
        {"A", 30, 30, kBack},
        {"<font size=\"40\">A</font>", 30, 30, kBlue},
        {"AA", 10, 35, kBack},
        {"A<br>A", 10, 35, kBlue},
        {"<p>A</p><p>A</p>", 10, 35, kBlue},
        {"<p align=\"right\">A</p>", 190, 15, kBlue},
        {"<p align=\"center\">A</p>", 100, 15, kBlue},
        {"A", 10, 22, kBack},
        {"<u>A</u>", 10, 22, kBlue},
        {"A&amp;B", 40, 15, kBlue},
        {"A&amp;B", 80, 15, kBack},
        {"<blink>A</blink><img src=\"x.jpg\">", 30, 15, kBack},
        {"<li>A</li>", 30, 15, kBlue},
    };
    for (const auto& c : cases) {
        // The same pixels are expected whether the HTML stands in the file or arrives later
        // through the bound variable.
        for (const Via via : {Via::File, Via::Variable}) {
            Scena s(HtmlMovie(c.html, via));
            EXPECT_EQ(s.Pixel(c.x, c.y), Rgb(c.shown)) << c.html << " at " << c.x << ", " << c.y;
        }
    }
}

TEST(FlashMxTest, BoldAndItalicInADeviceFont) {
    // Counts the dark pixels of the text in black Arial, as a measure of how heavy or large it is
    // drawn.
    auto ink = [](const std::string& html) {
        Scena s(HtmlMovie(html, Via::HtmlText, false));
        return s.Count(0, 0, 200, 60, Scena::Dark);
    };
    const int regular = ink("MMMM");
    // Guards the comparisons below: if no text were drawn, they would be comparing with zero.
    EXPECT_GT(regular, 20);
    EXPECT_GT(ink("<b>MMMM</b>"), regular + regular / 10) << "bold is heavier";
    Scena plain(HtmlMovie("MMMM", Via::HtmlText, false));
    Scena italic(HtmlMovie("<i>MMMM</i>", Via::HtmlText, false));
    // The pictures are compared instead of the ink, as slanting a letter need not change how many
    // pixels it covers.
    EXPECT_NE(Pixels(italic), Pixels(plain)) << "italic slants";
    // Twice the height is about four times the area, so asking for more than double leaves room
    // for differences in rendering.
    EXPECT_GT(ink("<font size=\"40\">MMMM</font>"), regular * 2) << "a bigger size";
}

}  // namespace
}  // namespace vek::player::test
