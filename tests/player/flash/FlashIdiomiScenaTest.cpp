// Movies as authoring tools of 2000-2002 made them, on the stage side: clips inside
// button states that play, the order in which frame actions of clips and their parents
// run, and places onto depths that are already taken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player/flash/FlashScena.h"
#include "player/flash/SwfWriter.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

// Adds `mark` to the main timeline's "ordine".
W Mark(const std::string& mark) {
    return W().Push({std::string("/:ordine")}).Get("/:ordine").Push({mark}).Op(0x47).Op(0x1D);
}

TEST(FlashIdiomiTest, AClipsFirstFrameSeesWhatItsParentsFrameSet) {
    // The frame's actions written before and after the place that brings the clip: the
    // order of the tags in the file does not matter.
    for (const bool actions_first : {true, false}) {
        SwfWriter inner(200, 100, 10);
        inner.Actions(Ended(W().Push({std::string("letto")}).Get("_parent.v").Op(0x1D)));
        inner.ShowFrame();
        SwfWriter w(200, 100, 10);
        w.Sprite(2, inner);
        if (actions_first) w.Actions(Ended(W().Set("v", 7.0)));
        w.PlaceEx(1, 2, "clip");
        if (!actions_first) w.Actions(Ended(W().Set("v", 7.0)));
        w.ShowFrame();
        Scena s(w.Bytes());
        EXPECT_EQ(s.Var("clip.letto"), "7") << (actions_first ? "actions first" : "place first");
    }
}

TEST(FlashIdiomiTest, FrameActionsRunParentFirstWhenPlacedThenChildrenFirst) {
    // A grandchild "g" in a clip "c" on the main timeline, each of two frames; the main
    // timeline's second frame places a clip "d" too.
    SwfWriter grand(200, 100, 10);
    grand.Actions(Ended(Mark("g1")));
    grand.ShowFrame();
    grand.Actions(Ended(Mark("g2").Op(0x07)));
    grand.ShowFrame();
    SwfWriter child(200, 100, 10);
    child.PlaceEx(1, 3, "g");
    child.Actions(Ended(Mark("c1")));
    child.ShowFrame();
    child.Actions(Ended(Mark("c2").Op(0x07)));
    child.ShowFrame();
    SwfWriter late(200, 100, 10);
    late.Actions(Ended(Mark("d1")));
    late.ShowFrame();
    SwfWriter w(200, 100, 10);
    w.Sprite(3, grand);
    w.Sprite(2, child);
    w.Sprite(4, late);
    w.PlaceEx(1, 2, "c");
    w.Actions(Ended(W().Set("ordine", std::string("r1"))));
    w.ShowFrame();
    w.PlaceEx(2, 4, "d");
    w.Actions(Ended(Mark("r2").Op(0x07)));
    w.ShowFrame();
    Scena s(w.Bytes());
    EXPECT_EQ(s.Var("ordine"), "r1c1g1") << "the first frame: each parent before the clips it places";
    s.Tick();
    EXPECT_EQ(s.Var("ordine"), "r1c1g1g2c2r2d1")
        << "the next frame: children before parents, and a clip placed now after its parent's frame";
}

// A red square (id 1), a green one (id 3), a sprite (id 2) of two frames showing a blue
// one (id 4), each 50 pixels from the corner.
void Characters(SwfWriter& w) {
    w.Background(kBack);
    w.RectShape(1, {0, 0, 50, 50}, kRed);
    w.RectShape(3, {0, 0, 50, 50}, kGreen);
    w.RectShape(4, {0, 0, 50, 50}, kBlue);
    w.Sprite(2, 4, 2, 0);
}

TEST(FlashIdiomiTest, APlaceOntoATakenDepthKeepsTheObjectAsFlashDoes) {
    enum class Change { Place, MoveAs };
    const struct {
        const char* what;
        int first;
        Change change;
        int then;
        std::uint32_t shown;
        bool clip_stays;
    } cases[] = {
        {"a place onto a shape", 1, Change::Place, 3, kRed, false},
        {"a place onto a clip", 2, Change::Place, 1, kBlue, true},
        {"a move naming a shape over a shape", 1, Change::MoveAs, 3, kGreen, false},
        {"a move naming a clip over a shape", 1, Change::MoveAs, 2, kRed, false},
        {"a move naming a shape over a clip", 2, Change::MoveAs, 1, kBlue, true},
    };
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10);
        Characters(w);
        w.PlaceEx(1, c.first, "primo");
        w.ShowFrame();
        if (c.change == Change::Place) w.PlaceEx(1, c.then, "secondo", 100, 0);
        else w.MoveAs(1, c.then, 100, 0);
        w.ShowFrame();
        w.Actions(Ended(W().Op(0x07)));
        w.ShowFrame();
        Scena s(w.Bytes());
        s.Tick();
        const bool moved = c.change == Change::MoveAs;
        const int x = moved ? 125 : 25;
        EXPECT_EQ(s.Pixel(x, 25), Rgb(c.shown)) << c.what;
        EXPECT_EQ(s.Pixel(moved ? 25 : 125, 25), Rgb(kBack)) << c.what;
        EXPECT_EQ(s.Var("primo._name") == "primo", c.clip_stays) << c.what;
        EXPECT_EQ(s.Var("secondo._name"), "") << c.what;
        // Going back to the same frame rebuilds the list from the file: the same result.
        s.Tick();
        s.playback.Goto(1);
        EXPECT_EQ(s.Pixel(x, 25), Rgb(c.shown)) << c.what << ", rebuilt";
        EXPECT_EQ(s.Var("primo._name") == "primo", c.clip_stays) << c.what << ", rebuilt";
    }
}

TEST(FlashIdiomiTest, AClipInAButtonStatePlaysAndRunsItsFrameActions) {
    // The up state: a clip of three frames walking a red square 40 pixels a frame, its
    // first frame counting "giri" on the main timeline; over and down: a green square.
    SwfWriter walk(200, 100, 10);
    walk.Place(1, 1);
    walk.Actions(Ended(W().Push({std::string("/:giri")}).Get("/:giri").Op(0x50).Op(0x1D)));
    walk.ShowFrame();
    walk.Move(1, 40, 0);
    walk.ShowFrame();
    walk.Move(1, 80, 0);
    walk.ShowFrame();
    SwfWriter w(200, 100, 10);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 20, 20}, kRed);
    w.RectShape(3, {0, 0, 20, 20}, kGreen);
    w.RectShape(4, {0, 0, 120, 20}, kBlue);
    w.Sprite(2, walk);
    w.ButtonWith(5, 2, 3, 3, 4, {});
    w.Place(1, 5, 0, 40);
    w.Actions(Ended(W().Set("giri", 0.0)));
    w.ShowFrame();
    Scena s(w.Bytes());
    EXPECT_EQ(s.Pixel(10, 50), Rgb(kRed));
    EXPECT_EQ(s.Var("giri"), "1");
    s.Tick();
    EXPECT_EQ(s.Pixel(50, 50), Rgb(kRed)) << "the clip in the button went on";
    EXPECT_EQ(s.Pixel(10, 50), Rgb(kBack));
    s.Tick();
    EXPECT_EQ(s.Pixel(90, 50), Rgb(kRed));
    s.Tick();
    EXPECT_EQ(s.Pixel(10, 50), Rgb(kRed)) << "and came round";
    EXPECT_EQ(s.Var("giri"), "2") << "running its first frame's actions again";
    s.Tick();
    s.Pointer(100, 50);
    EXPECT_EQ(s.Pixel(10, 50), Rgb(kGreen)) << "over: the other state";
    EXPECT_EQ(s.Pixel(50, 50), Rgb(kBack)) << "the up state's clip went";
    s.Pointer(150, 90);
    EXPECT_EQ(s.Pixel(10, 50), Rgb(kRed)) << "up again: its clip anew, on its first frame";
    EXPECT_EQ(s.Var("giri"), "3");
}

TEST(FlashIdiomiTest, GotoFrameAndGotoLabelStopTheClipAndGotoFrame2KeepsItsFlag) {
    // A main timeline of five frames, each tracing "frame N" (N from 1) and counting its
    // runs; the first frame jumps to the third as the authoring tool writes each go-to.
    const struct {
        const char* what;
        W jump;
        bool playing;
    } cases[] = {
        {"gotoAndStop(3): a lone GotoFrame", W().GotoFrame(2), false},
        {"gotoAndStop(\"tre\"): a lone GotoLabel", W().GotoLabel("tre"), false},
        {"gotoAndPlay(3): GotoFrame, then Play", W().GotoFrame(2).Op(0x06), true},
        {"gotoAndPlay(\"tre\"): GotoLabel, then Play", W().GotoLabel("tre").Op(0x06), true},
        {"GotoFrame2 that stops", W().Push({3}).GotoFrame2(false), false},
        {"GotoFrame2 that plays", W().Push({3}).GotoFrame2(true), true},
    };
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10, 5);
        for (int f = 1; f <= 5; ++f) {
            const std::string n = std::to_string(f);
            if (f == 3) w.Label("tre");
            W a = W().Trace("frame " + n).Push({"/:giri_" + n}).Get("/:giri_" + n).Op(0x50).Op(0x1D);
            if (f == 1) a.Append(c.jump);
            w.Actions(Ended(a));
            w.ShowFrame();
        }
        Scena s(w.Bytes());
        EXPECT_EQ(s.traces, (std::vector<std::string>{"frame 1", "frame 3"})) << c.what;
        EXPECT_EQ(s.playback.Frame(), 2) << c.what;
        EXPECT_EQ(s.playback.Playing(), c.playing) << c.what;
        s.Tick();
        EXPECT_EQ(s.playback.Frame(), c.playing ? 3 : 2) << c.what;
        if (c.playing) continue;
        s.Tick(6);
        EXPECT_EQ(s.playback.Frame(), 2) << c.what << ": it stays on the third frame";
        EXPECT_EQ(s.traces, (std::vector<std::string>{"frame 1", "frame 3"})) << c.what;
        EXPECT_EQ(s.Var("giri_3"), "1") << c.what;
        EXPECT_EQ(s.Var("giri_1"), "1") << c.what << ": it never came round";
    }
}

TEST(FlashIdiomiTest, AfterATellTargetToNoClipAPropertysNameReadsOnTheLevelsRoot) {
    // The clip "clip" tells a clip that is not there: _target read as a variable is the
    // level root's, "/" (where the variable set goes too); GetProperty of the target that
    // is not there reads undefined.
    for (const int version : {4, 5, 6}) {
        SwfWriter inner(200, 100, 10, version);
        W a;
        a.SetTarget("/nessuno");
        a.Push({std::string("per_nome")}).Get("_target").Op(0x1D);
        a.Push({std::string("per_proprieta"), std::string(""), 11}).Op(0x22).Op(0x1D);
        a.SetTarget("");
        a.Push({std::string("proprio")}).Get("_target").Op(0x1D);
        inner.Actions(Ended(a.Op(0x07)));
        inner.ShowFrame();
        SwfWriter w(200, 100, 10, version);
        w.Sprite(2, inner);
        w.PlaceEx(1, 2, "clip");
        w.Actions(Ended(W().Set("per_proprieta", std::string("prima")).Op(0x07)));
        w.ShowFrame();
        Scena s(w.Bytes());
        const std::string v = "Flash " + std::to_string(version);
        EXPECT_EQ(s.Var("per_nome"), "/") << v;
        EXPECT_EQ(s.Var("/clip:per_nome"), "") << v;
        EXPECT_TRUE(s.playback.Variable("per_proprieta").IsUndefined()) << v;
        EXPECT_EQ(s.Var("/clip:proprio"), "/clip") << v << ": its own target again";
    }
}

TEST(FlashIdiomiTest, AClipInAButtonStateIsAnInstanceUnderTheButton) {
    // The button "bottone" shows in its up state a clip of two frames whose first frame
    // writes, on the main timeline, its _target, this as text and _name, its parent's
    // name, and counts its runs. Its path goes through the button in every version; its
    // _parent is the button's parent in a Flash 5 movie, the button in a Flash 6 one.
    for (const int version : {5, 6}) {
        SwfWriter walk(200, 100, 10, version);
        walk.Place(1, 1);
        W a;
        a.Push({std::string("/:bersaglio"), std::string(""), 11}).Op(0x22).Op(0x1D);
        a.Push({std::string("/:questo"), std::string("this")}).Op(0x1C).Op(0x4B).Op(0x1D);
        a.Push({std::string("/:nome"), std::string(""), 13}).Op(0x22).Op(0x1D);
        a.Push({std::string("/:sopra"), std::string("_parent"), 13}).Op(0x22).Op(0x1D);
        a.Push({std::string("/:giri")}).Get("/:giri").Op(0x50).Op(0x1D);
        walk.Actions(Ended(a));
        walk.ShowFrame();
        walk.ShowFrame();
        SwfWriter w(200, 100, 10, version);
        w.RectShape(1, {0, 0, 20, 20}, kRed);
        w.RectShape(3, {0, 0, 20, 20}, kGreen);
        w.Sprite(2, walk);
        w.ButtonWith(5, 2, 3, 3, 3, {});
        w.PlaceEx(1, 5, "bottone");
        w.Actions(Ended(W().Set("giri", 0.0)));
        w.ShowFrame();
        w.Actions(Ended(W().Op(0x07)));
        w.ShowFrame();
        Scena s(w.Bytes());
        const std::string v = "Flash " + std::to_string(version);
        const bool under_button = version >= 6;
        EXPECT_EQ(s.Var("bersaglio"), "/bottone/instance1") << v;
        EXPECT_EQ(s.Var("questo"), "_level0.bottone.instance1") << v;
        EXPECT_EQ(s.Var("nome"), "instance1") << v;
        EXPECT_EQ(s.Var("sopra"), under_button ? "bottone" : "") << v;
        s.Tick(4);
        EXPECT_EQ(s.Var("giri"), "3") << v << ": its first frame once each time it comes round";
        if (version >= 6) {
            EXPECT_EQ(s.Var("bottone.instance1._name"), "instance1") << v << ": reached through the button";
        }
    }
}

TEST(FlashIdiomiTest, AFlash5ClipInAButtonStateHasTheButtonsParentAsItsParent) {
    // The button "bottone", 30 pixels from the left on the main timeline, shows a clip
    // whose frame writes its _parent as text, its type and its _x.
    const struct {
        int version;
        const char* parent;
        const char* type;
        const char* x;
    } cases[] = {
        {5, "_level0", "movieclip", "0"},
        {6, "_level0.bottone", "object", "30"},
    };
    for (const auto& c : cases) {
        SwfWriter inner(200, 100, 10, c.version);
        W a;
        a.Push({std::string("/:genitore")}).Get("_parent").Op(0x4B).Op(0x1D);
        a.Push({std::string("/:tipo")}).Get("_parent").Op(0x44).Op(0x1D);
        a.Push({std::string("/:x")}).Get("_parent").Push({std::string("_x")}).Op(0x4E).Op(0x1D);
        inner.Actions(Ended(a.Op(0x07)));
        inner.ShowFrame();
        SwfWriter w(200, 100, 10, c.version);
        w.RectShape(1, {0, 0, 20, 20}, kRed);
        w.Sprite(2, inner);
        w.ButtonWith(5, 2, 2, 2, 2, {});
        w.PlaceEx(1, 5, "bottone", 30, 0);
        w.Actions(Ended(W().Op(0x07)));
        w.ShowFrame();
        Scena s(w.Bytes());
        const std::string v = "Flash " + std::to_string(c.version);
        EXPECT_EQ(s.Var("genitore"), c.parent) << v;
        EXPECT_EQ(s.Var("tipo"), c.type) << v;
        EXPECT_EQ(s.Var("x"), c.x) << v;
    }
}

// DefineButton2 `id` without actions: its up, over and down states show `shown` `x`
// pixels from its left, its hit area is `hit`.
std::vector<std::uint8_t> ButtonShowingAt(int id, int shown, int hit, int x) {
    namespace swf = vek::sample::swf;
    swf::Packer p;
    p.Word(id);
    p.Byte(0);  // a push button
    p.Word(0);  // no conditions
    const struct {
        int character, states, x;
    } records[] = {{shown, 0x01 | 0x02 | 0x04, x}, {hit, 0x08, 0}};
    int depth = 1;
    for (const auto& r : records) {
        p.Byte(r.states);
        p.Word(r.character);
        p.Word(depth++);
        swf::PutMatrix(p, 1, 1, r.x * 20, 0);
        p.Byte(0);  // a colour transform of nothing
    }
    p.Byte(0);
    return p.out;
}

TEST(FlashIdiomiTest, AFlash5ButtonStatesClipIsNamedThroughTheButtonThatItsParentSkips) {
    // An unnamed button on the main timeline ("instance1") shows, 71 pixels from its
    // left, a clip ("instance2") whose frame keeps on the main timeline, as riga1 to
    // riga8, in a Flash 5 movie:
    //   this; _x; _parent; _parent._x; typeof _parent; _parent.instance2;
    //   _root.instance1; _root.instance1.instance2
    const std::vector<std::function<void(W&)>> values = {
        [](W& w) { w.Get("this"); },
        [](W& w) { w.Get("_x"); },
        [](W& w) { w.Get("_parent"); },
        [](W& w) { w.Get("_parent").Push({std::string("_x")}).Op(0x4E); },
        [](W& w) { w.Get("_parent").Op(0x44); },
        [](W& w) { w.Get("_parent").Push({std::string("instance2")}).Op(0x4E); },
        [](W& w) { w.Get("_root").Push({std::string("instance1")}).Op(0x4E); },
        [](W& w) { w.Get("_root").Push({std::string("instance1")}).Op(0x4E).Push({std::string("instance2")}).Op(0x4E); },
    };
    W a;
    for (std::size_t i = 0; i < values.size(); ++i) {
        a.Push({"/:riga" + std::to_string(i + 1)});
        values[i](a);
        a.Op(0x1D);
    }
    SwfWriter inner(200, 100, 10, 5);
    inner.Actions(Ended(a.Op(0x07)));
    inner.ShowFrame();
    SwfWriter w(200, 100, 10, 5);
    w.RectShape(1, {0, 0, 20, 20}, kRed);
    w.Sprite(2, inner);
    w.RawTag(34, ButtonShowingAt(5, 2, 1, 71));
    w.Place(1, 5);
    w.Actions(Ended(W().Op(0x07)));
    w.ShowFrame();
    Scena s(w.Bytes());
    std::vector<std::string> printed;
    for (std::size_t i = 0; i < values.size(); ++i) printed.push_back(s.Printed("riga" + std::to_string(i + 1)));
    EXPECT_EQ(printed, (std::vector<std::string>{"_level0.instance1.instance2", "71", "_level0", "0", "movieclip",
                                                 "undefined", "_level0", "undefined"}));
}

TEST(FlashIdiomiTest, AClipInAButtonStateRemovesNothingOfItsParentsList) {
    // The state's clip asks to be removed; a clip the main timeline made at depth 1 (the
    // state's record depth) must stay.
    SwfWriter inner(200, 100, 10);
    inner.Actions(Ended(W().Push({0}).Get("this").Push({std::string("removeMovieClip")}).Op(0x52).Op(0x17)));
    inner.ShowFrame();
    SwfWriter w(200, 100, 10);
    w.RectShape(1, {0, 0, 20, 20}, kRed);
    w.Sprite(2, inner);
    w.ButtonWith(5, 2, 1, 1, 1, {});
    w.Actions(Ended(W().Push({1, std::string("vittima"), 2}).Get("_root").Push({std::string("createEmptyMovieClip")})
                        .Op(0x52).Op(0x17)));
    w.Place(1, 5);
    w.ShowFrame();
    Scena s(w.Bytes());
    s.Tick(2);
    EXPECT_EQ(s.Var("vittima._name"), "vittima");
}

}  // namespace
}  // namespace vek::player::test
