// Movie clips, buttons, sounds and texts as a movie plays them: clips on their own
// timelines, button conditions and clip events from the pointer, sounds started and
// streamed in clips, texts in embedded and device fonts of Flash 5 and 6 movies, masks
// and morphs; read back as pixels, variables and the sound heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "player/flash/FlashFixture.h"
#include "player/flash/FlashScena.h"
#include "player/SoundFixture.h"
#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfWriter.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfRenderer.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

// Frame actions and the first-version button's actions go through here; button conditions and clip
// events are handed Bytes() as they are.
std::vector<std::uint8_t> Actions(const W& w) { return Ended(w); }

// A movie played without a window, drawn at its own size (200 x 100).
using Stage = Scena;

// Every case shares the windowed engine, which the sound and pointer cases use; the
// others play their movie without a window.
struct FlashClipTest : FlashFixture {
    // The last `seconds` of what was heard, channels interleaved; shorter when less is held, and
    // empty, not an error, when nothing is.
    std::vector<float> Tail(double seconds) {
        const auto all = SoundOut::Get().LastSecond();  // empty before any sound played
        // The cast cuts to whole sample frames before the channels are multiplied in, so the tail
        // never starts in the middle of a frame.
        const auto n = std::min(all.size(), static_cast<std::size_t>(seconds * kSoundRate) * kSoundChannels);
        return {all.end() - static_cast<std::ptrdiff_t>(n), all.end()};
    }
    // The loudest sample of either sign. No samples give 0, so a test that expects silence also
    // holds before any sound has played.
    static float Peak(const std::vector<float>& v) {
        float p = 0;
        for (float s : v) p = std::max(p, std::abs(s));
        return p;
    }
    // The engine outlives the test, so the movie is taken away and the clock run past a full
    // second: what LastSecond() then gives the next test holds none of this one's sound.
    void TearDown() override {
        flash->SetMovie("");
        driver.AdvanceClock(1100);
    }
};

// A red square (id 1, 20 pixels) and a sprite (id 2) of four frames moving it 40 pixels
// a frame.
void Walker(SwfWriter& w) {
    w.Background(kBack);
    w.RectShape(1, {0, 0, 20, 20}, kRed);
    // Placed at x = 0, the clip shows the square from 0, 40, 80 and 120 on its four frames, so a
    // pixel at x = 90 is red on the third frame alone.
    w.Sprite(2, 1, 4, 40);
}

TEST_F(FlashClipTest, AClipPlaysWhateverItsMainTimelineDoes) {
    const struct {
        const char* what;
        int main_frames;
        bool stop;
    } cases[] = {{"one frame", 1, false}, {"stopped", 3, true}, {"playing", 3, false}};
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10);
        Walker(w);
        w.Place(1, 2, 0, 40);
        // Op 0x07 is the stop action. It is written before the first ShowFrame, so it belongs to
        // the first frame and holds the main timeline there.
        if (c.stop) w.Actions(Actions(W().Op(0x07)));
        for (int f = 0; f < c.main_frames; ++f) w.ShowFrame();
        Stage s(w.Bytes());
        EXPECT_EQ(s.Pixel(10, 50), Rgb(kRed)) << c.what;
        // Two ticks take the clip from its first frame to its third: the square leaves 0 to 20 for
        // 80 to 100, whichever way the main timeline goes.
        s.Tick(2);
        EXPECT_EQ(s.Pixel(10, 50), Rgb(kBack)) << c.what;
        EXPECT_EQ(s.Pixel(90, 50), Rgb(kRed)) << c.what << ": the clip's third frame";
    }
}

TEST_F(FlashClipTest, AClipsFrameActionsActOnTheClip) {
    SwfWriter inner(200, 100, 10);
    inner.Place(1, 1);
    inner.ShowFrame();
    inner.Move(1, 40, 0);
    // The variable and the stop sit in the clip's second frame. Run against the wrong timeline,
    // they would set the main timeline's passo and halt it instead.
    inner.Actions(Actions(W().Set("passo", 1.0).Op(0x07)));
    inner.ShowFrame();
    inner.Move(1, 80, 0);
    inner.ShowFrame();
    SwfWriter w(200, 100, 10);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 20, 20}, kRed);
    w.Sprite(2, inner);
    w.PlaceEx(1, 2, "clip", 0, 40);
    for (int f = 0; f < 3; ++f) w.ShowFrame();
    Stage s(w.Bytes());
    // Five ticks over three main frames go 1, 2, 0, 1, 2, counted from zero as Frame() does. The
    // clip halts at its second frame, which _currentframe, counting from one, gives as 2.
    s.Tick(5);
    EXPECT_EQ(s.playback.Frame(), 2) << "the main timeline went on and round";
    EXPECT_EQ(s.Var("clip.passo"), "1");
    EXPECT_EQ(s.Var("passo"), "") << "not the main timeline's";
    EXPECT_EQ(s.Var("_root.clip._currentframe"), "2") << "the clip stopped itself";
    EXPECT_EQ(s.Pixel(50, 50), Rgb(kRed));
}

TEST_F(FlashClipTest, EachClipKeepsItsOwnTimeline) {
    SwfWriter w(200, 100, 10);
    Walker(w);
    w.PlaceEx(1, 2, "a", 0, 0);
    w.PlaceEx(2, 2, "b", 0, 60);
    // The actions are the main timeline's, but the stop falls between the two SetTarget calls and
    // so reaches b; a and the main timeline are left playing.
    w.Actions(Actions(W().SetTarget("b").Op(0x07).SetTarget("")));
    w.ShowFrame();
    Stage s(w.Bytes());
    s.Tick(2);
    EXPECT_EQ(s.Pixel(90, 10), Rgb(kRed)) << "a plays";
    EXPECT_EQ(s.Pixel(10, 70), Rgb(kRed)) << "b stopped on its first frame";
    EXPECT_EQ(s.Var("a._currentframe"), "3");
    EXPECT_EQ(s.Var("b._currentframe"), "1");
}

TEST_F(FlashClipTest, AClipPlacedOnceGoesOnWhenItsTimelineComesRound) {
    SwfWriter w(200, 100, 10);
    w.RectShape(1, {0, 0, 20, 20}, kRed);
    // Ten frames, more than the test ticks through, so the clip never wraps by itself and its
    // frame number tells how long it has lived.
    w.Sprite(2, 1, 10, 5);
    w.PlaceEx(1, 2, "clip");
    for (int f = 0; f < 3; ++f) w.ShowFrame();
    Stage s(w.Bytes());
    // The main timeline goes 1, 2, 0, 1 and meets the Place of its first frame again on the third
    // tick. A clip made anew there would stand at frame 2, not 5.
    s.Tick(4);
    EXPECT_EQ(s.playback.Frame(), 1);
    EXPECT_EQ(s.Var("clip._currentframe"), "5");
}

// A button (id 5) showing red, green, blue by state, hit where it shows, at (50, 20) to
// (100, 70), each condition setting a variable.
void ConditionButton(SwfWriter& w) {
    w.Background(kBack);
    w.RectShape(1, {50, 20, 100, 70}, kRed);
    w.RectShape(2, {50, 20, 100, 70}, kGreen);
    w.RectShape(3, {50, 20, 100, 70}, kBlue);
    // A variable for each transition, never cleared, so what is set at the end is the record of
    // every transition that ran.
    const std::pair<int, const char*> conditions[] = {
        {kSwfIdleToOverUp, "over"},       {kSwfOverUpToIdle, "out"},          {kSwfOverUpToOverDown, "press"},
        {kSwfOverDownToOverUp, "release"}, {kSwfOverDownToOutDown, "dragout"}, {kSwfOutDownToOverDown, "dragover"},
        {kSwfOutDownToIdle, "fuori"}};
    std::vector<SwfWriter::Condition> list;
    for (const auto& [bit, name] : conditions) list.push_back({bit, W().Set(name, 1.0).Bytes()});
    // The up, over and down states show shapes 1, 2 and 3; the hit area is shape 1 again, the same
    // rectangle, so changing state never moves the edge the pointer crosses.
    w.ButtonWith(5, 1, 2, 3, 1, list);
}

TEST_F(FlashClipTest, ButtonConditionsRunOnTheirTransitions) {
    enum Step { In, Out, Down, Up };
    const struct {
        const char* what;
        std::vector<Step> steps;
        // In alphabetical order, as the loop below gathers them, not in the order they run.
        std::vector<std::string> set;
        // The colour left showing after the last step. Dragged out with the button still held, it
        // shows its over state (green); the release outside brings back red.
        std::uint32_t shown;
    } cases[] = {
        {"roll over", {In}, {"over"}, kGreen},
        {"roll out", {In, Out}, {"out", "over"}, kRed},
        {"press", {In, Down}, {"over", "press"}, kBlue},
        {"release", {In, Down, Up}, {"over", "press", "release"}, kGreen},
        {"drag out", {In, Down, Out}, {"dragout", "over", "press"}, kGreen},
        {"drag over", {In, Down, Out, In}, {"dragout", "dragover", "over", "press"}, kBlue},
        {"release outside", {In, Down, Out, Up}, {"dragout", "fuori", "over", "press"}, kRed},
    };
    // A new movie for each case, since variables set by one sequence would still be set in the
    // next.
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10);
        ConditionButton(w);
        w.Place(1, 5);
        w.ShowFrame();
        Stage s(w.Bytes());
        EXPECT_EQ(s.Pixel(75, 45), Rgb(kRed)) << c.what;
        for (Step step : c.steps) {
            if (step == In) s.Pointer(75, 45);
            if (step == Out) s.Pointer(150, 45);
            // Presses and releases carry no position: they fall where the last Pointer() left it,
            // so a Down needs an In before it to land on the button.
            if (step == Down) s.playback.PointerDown();
            if (step == Up) s.playback.PointerUp();
        }
        std::vector<std::string> set;
        for (const char* name : {"dragout", "dragover", "fuori", "out", "over", "press", "release"}) {
            if (s.Var(name) == "1") set.push_back(name);
        }
        EXPECT_EQ(set, c.set) << c.what;
        EXPECT_EQ(s.Pixel(75, 45), Rgb(c.shown)) << c.what;
    }
}

TEST_F(FlashClipTest, AButtonInAClipActsOnThatClip) {
    SwfWriter inner(200, 100, 10);
    inner.Place(1, 5);
    inner.ShowFrame();
    SwfWriter w(200, 100, 10);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 40, 40}, kRed);
    // One condition, the release over the button, both sets the variable and stops, so the same
    // click shows where each of the two lands.
    w.ButtonWith(5, 1, 1, 1, 1, {{kSwfOverDownToOverUp, W().Set("premuto", 1.0).Op(0x07).Bytes()}});
    w.Sprite(6, inner);
    w.PlaceEx(1, 6, "menu", 100, 50);
    w.ShowFrame();
    // A second main frame, so that the main timeline has somewhere to go: three ticks lead to 1,
    // 0, 1, while a stop gone astray would leave it at 0.
    w.ShowFrame();
    Stage s(w.Bytes());
    s.Pointer(20, 20);  // where the button would be, had the clip not moved it
    s.playback.PointerDown();
    s.playback.PointerUp();
    EXPECT_EQ(s.Var("menu.premuto"), "");
    // The clip stands at (100, 50), so the 40 pixel button covers 100 to 140 by 50 to 90 on the
    // stage, and this point is (20, 20) within it.
    s.Pointer(120, 70);
    s.playback.PointerDown();
    s.playback.PointerUp();
    EXPECT_EQ(s.Var("menu.premuto"), "1");
    EXPECT_EQ(s.Var("premuto"), "");
    s.Tick(3);
    EXPECT_EQ(s.playback.Frame(), 1) << "its stop stopped the clip, not the main timeline";
}

TEST_F(FlashClipTest, AFirstVersionButtonRunsItsActionsOnReleaseInItsColours) {
    SwfWriter w(200, 100, 10);
    w.Background(kBack);
    w.RectShape(1, {50, 20, 100, 70}, kRed);
    // The button's id as a little-endian 16-bit word; the state records and then the actions
    // follow it directly. This tag has no conditions to choose from: its actions run on release.
    auto button = std::vector<std::uint8_t>{5, 0};
    const auto records = sample::swf::ButtonRecords(1, 1, 1, 1, false);
    button.insert(button.end(), records.begin(), records.end());
    const auto actions = Actions(W().Set("premuto", 1.0));
    button.insert(button.end(), actions.begin(), actions.end());
    w.RawTag(7, button);
    sample::swf::Packer cx;  // DefineButtonCxform: red to nothing, green added
    cx.Word(5);
    // Two flags, for added and multiplied terms, then the width in bits of each term. Ten signed
    // bits reach 511, enough for 256, which stands for one.
    cx.Put(1, 1);
    cx.Put(1, 1);
    cx.Put(10, 4);
    // Multipliers for red, green and blue, then what is added. Red (255, 0, 0) times (0, 1, 1) is
    // black, and adding (0, 255, 0) makes it green.
    for (int v : {0, 256, 256, 0, 255, 0}) cx.PutSigned(v, 10);
    cx.Pad();
    w.RawTag(23, cx.out);
    w.Place(1, 5);
    w.ShowFrame();
    Stage s(w.Bytes());
    EXPECT_EQ(s.Pixel(75, 45), Rgb(kGreen));
    s.Pointer(75, 45);
    s.playback.PointerDown();
    EXPECT_EQ(s.Var("premuto"), "");
    s.playback.PointerUp();
    EXPECT_EQ(s.Var("premuto"), "1");
}

// startDrag takes its arguments off the stack, target first, so they are pushed the other way
// round: the bounds, whether they hold, whether the centre locks, and the target last.
TEST_F(FlashClipTest, ADraggedClipFollowsThePointerWithinItsBounds) {
    SwfWriter w(200, 100, 10, 5);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 20, 20}, kRed);
    w.Sprite(2, 1, 1, 0);
    // on (press) startDrag(this, true, 0, 0, 150, 50); on (release, releaseOutside) stopDrag();
    w.PlaceEx(1, 2, "pezzo", 10, 10, std::nullopt,
              {{kSwfEventPress, W().Push({0.0, 0.0, 150.0, 50.0, 1.0, 1.0, std::string("")}).Op(0x27).Bytes()},
               {kSwfEventRelease | kSwfEventReleaseOutside, W().Op(0x28).Bytes()}});
    w.ShowFrame();
    Stage s(w.Bytes());
    s.Pointer(15, 15);
    s.playback.PointerDown();
    // With the centre locked, the clip's own origin goes to the pointer, not the point where it
    // was caught: x becomes 80, not 75, and the square covers 80 to 100 by 40 to 60.
    s.Pointer(80, 40);
    EXPECT_EQ(s.Var("pezzo._x"), "80") << "its centre locked to the pointer";
    EXPECT_EQ(s.Pixel(90, 50), Rgb(kRed));
    s.Pointer(190, 90);
    EXPECT_EQ(s.Var("pezzo._x"), "150") << "kept within its bounds";
    EXPECT_EQ(s.Var("pezzo._y"), "50");
    // Held at (150, 50), the square ends at (170, 70) while the pointer is at (190, 90), so this
    // release is outside the clip. Without the releaseOutside event the drag would go on.
    s.playback.PointerUp();
    s.Pointer(20, 20);
    EXPECT_EQ(s.Var("pezzo._x"), "150") << "dropped";
}

TEST_F(FlashClipTest, ClipEventsAndHandlers) {
    SwfWriter w(200, 100, 10, 6);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 20, 20}, kRed);
    w.Sprite(2, 1, 2, 0);
    // name = name + 1 on the stack: the name waits below its value for the final set. A variable
    // not yet set counts as 0, so the first run leaves 1.
    auto increment = [](const std::string& name) {
        return W().Push({name}).Get(name).Op(0x50).Op(0x1D).Bytes();
    };
    w.PlaceEx(1, 2, "clip", 0, 0, std::nullopt,
              {{kSwfEventLoad, increment("caricato")},
               {kSwfEventEnterFrame, increment("giri")},
               {kSwfEventMouseDown, W().Set("premuto", 1.0).Bytes()}});
    w.PlaceEx(2, 2, "bottone", 100, 50, std::nullopt, {{kSwfEventPress, W().Set("_root.toccato", 1.0).Bytes()}});
    // bottone.onEnterFrame = function () { _root.n++; }
    W handler;
    // The object and the member's name are pushed before the function, since the member set at the
    // end takes all three.
    handler.Get("bottone").Push({std::string("onEnterFrame")});
    handler.DefineFunction("", {}, W().Push({std::string("_root.n")}).Get("_root.n").Op(0x50).Op(0x1D));
    handler.Op(0x4F);
    w.Actions(Actions(handler));
    w.ShowFrame();
    Stage s(w.Bytes());
    // The load event has run once, and each tick brings one enterFrame to the clip and one to the
    // handler, hence 1, 3 and 3.
    s.Tick(3);
    EXPECT_EQ(s.Var("clip.caricato"), "1");
    EXPECT_EQ(s.Var("clip.giri"), "3");
    EXPECT_EQ(s.Var("n"), "3");
    s.Pointer(10, 10);
    s.playback.PointerDown();
    EXPECT_EQ(s.Var("clip.premuto"), "1") << "every clip hears the mouse";
    EXPECT_EQ(s.Var("toccato"), "") << "the press was not on bottone";
    // The button must come up before the next PointerDown can count as a new press, this time on
    // bottone, which covers 100 to 120 by 50 to 70.
    s.playback.PointerUp();
    s.Pointer(110, 60);
    s.playback.PointerDown();
    EXPECT_EQ(s.Var("toccato"), "1");
}

// ---- sounds ----


TEST_F(FlashClipTest, AClipStartsItsSoundOnAStoppedMainTimeline) {
    SwfWriter inner(100, 100, 10);
    // An empty first frame: the sound starts on the second, which is reached only if the clip
    // plays on while the main timeline is stopped.
    inner.ShowFrame();
    inner.StartSound(1);
    inner.ShowFrame();
    // Ten frames in all, a second at 10 a frame rate, so the clip does not come round and start
    // the sound again while it is measured.
    for (int f = 0; f < 8; ++f) inner.ShowFrame();
    SwfWriter w(100, 100, 10);
    w.ToneSound(1, 660, 0.5);
    w.Sprite(2, inner);
    w.Place(1, 2);
    w.Actions(Actions(W().Op(0x07)));
    w.ShowFrame();
    Load(w.Bytes());
    // The half-second tone starts about 100 ms in, so at 400 ms it is still sounding and the last
    // 250 ms lie wholly within it.
    driver.AdvanceClock(400);
    EXPECT_NEAR(ToneFrequency(Tail(0.25), 0.25), 660, 660 * 0.02);
}

TEST_F(FlashClipTest, AClipsStreamPlaysWithTheClipAndStopsWhenItGoes) {
    SwfWriter inner(100, 100, 10);
    inner.ToneStreamHead();
    // Three seconds of stream, longer than the 1.1 seconds played here, so the silence at the end
    // cannot come from the stream running out.
    for (int f = 0; f < 30; ++f) {
        inner.ToneStreamBlock(440);
        inner.ShowFrame();
    }
    SwfWriter w(100, 100, 10);
    w.Sprite(2, inner);
    w.Place(1, 2);
    w.Actions(Actions(W().Op(0x07)));
    w.ShowFrame();
    w.Remove(1);
    w.ShowFrame();
    Load(w.Bytes());
    driver.AdvanceClock(600);
    EXPECT_NEAR(ToneFrequency(Tail(0.4), 0.4), 440, 440 * 0.02) << "the main timeline is stopped";
    // Frames count from zero: this is the second one, whose Remove takes the clip away.
    flash->GotoFrame(1);  // the clip goes
    // 200 ms more than the tail listened to, so what was already on its way out when the clip went
    // is not measured.
    driver.AdvanceClock(500);
    EXPECT_EQ(Peak(Tail(0.3)), 0.0f);
}

TEST_F(FlashClipTest, EveryFormatPlaysInAClipAndStopsWithItsMovie) {
    NullReporter reporter;
    const auto showcase = ReadSwfFile(ShowcaseMovie().string(), reporter);
    for (const auto& c : kShowcaseEventSounds) {
        SCOPED_TRACE(c.format);
        SwfWriter inner(100, 100, 10);
        inner.StartSound(1);
        // The clip stops on its only frame, so the sound is started once.
        inner.Actions(Actions(W().Op(0x07)));
        inner.ShowFrame();
        SwfWriter w(100, 100, 10);
        // The showcase's sound is written into this movie again under id 1, whatever its id there.
        // A missing id, or one that is not a sound, throws here.
        w.RawTag(14, SwfWriter::SoundTag(std::get<SwfSound>(*showcase->characters.at(c.id)), 1));
        w.Sprite(2, inner);
        w.Place(1, 2);
        w.Actions(Actions(W().Op(0x07)));
        w.ShowFrame();
        Load(w.Bytes());
        driver.AdvanceClock(150);
        const auto heard = Tail(0.1);
        EXPECT_GT(Peak(heard), 0.02f);
        EXPECT_NEAR(ToneFrequency(heard, 0.1), c.frequency, c.frequency * 0.03);
        flash->SetMovie("");
        driver.AdvanceClock(200);
        EXPECT_EQ(Peak(Tail(0.15)), 0.0f) << "the sound stops with its movie";
        // Runs the last second empty before the next format, so that its tone is not mistaken for
        // this one's.
        driver.AdvanceClock(1000);
    }
}

TEST_F(FlashClipTest, AButtonSoundsAsThePointerComesOver) {
    SwfWriter w(200, 100, 10);
    ConditionButton(w);
    w.ToneSound(7, 880, 0.3);
    // One sound id for each of four transitions, 0 for none; the second place is the pointer
    // coming over the button.
    w.ButtonSound(5, {0, 7, 0, 0});
    w.Place(1, 5);
    w.ShowFrame();
    // The stage fills the 400 x 300 control at twice its size, 50 pixels down.
    Load(w.Bytes());
    driver.AdvanceClock(200);
    EXPECT_EQ(Peak(Tail(0.2)), 0.0f);
    // In the movie this is (150 / 2, (140 - 50) / 2) = (75, 45), the middle of the button.
    driver.MoveTo({150, 140});
    driver.AdvanceClock(150);
    EXPECT_NEAR(ToneFrequency(Tail(0.12), 0.12), 880, 880 * 0.03);
}

// ---- texts ----

TEST_F(FlashClipTest, TextsInEmbeddedAndDeviceFonts) {
    SwfWriter w(200, 100, 10, 6);
    w.Background(0xFFFFFF);
    w.SquareFont2(1, "Quadri", "AB", true);
    // Text colours carry their alpha in the top byte, while Pixel() gives the colour alone:
    // 0xFF0000FF is read back as 0x0000FF.
    w.EditField(2, 1, {0, 0, 100, 40}, 20, 0xFF0000FF, "AB", "", true);
    w.DeviceFont(3, "_sans");
    w.EditField(4, 3, {0, 50, 200, 100}, 30, 0xFFFF0000, "MMMM", "", false);
    w.Place(1, 2);
    w.Place(2, 4);
    w.ShowFrame();
    Stage s(w.Bytes());
    EXPECT_EQ(s.Pixel(10, 15), 0x0000FFu) << "the first glyph of the embedded font";
    EXPECT_EQ(s.Pixel(30, 15), 0x0000FFu) << "the second";
    EXPECT_EQ(s.Pixel(60, 15), 0xFFFFFFu) << "past the text";
    // The letters' shapes depend on the system's font, so the red pixels are counted, not looked
    // for at a given place.
    EXPECT_GT(s.Count(0, 50, 200, 100, [](std::uint32_t c) { return c == 0xFF0000u; }), 50) << "the device font's letters";
}

TEST_F(FlashClipTest, AccentedLettersOfFlash5AndFlash6Movies) {
    const struct {
        int version;
        std::string raw;  // the text as the file holds it
        bool wide_codes;
    } cases[] = {{5, "\xE0", false}, {6, "\xC3\xA0", true}, {5, "\xE0", true}};
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10, c.version);
        w.Background(0xFFFFFF);
        w.SquareFont2(1, "Quadri", "\xC3\xA0", c.wide_codes);  // one glyph, for "à"
        w.EditField(2, 1, {0, 0, 100, 40}, 20, 0xFF0000FF, c.raw, "", true);
        w.Place(1, 2);
        w.ShowFrame();
        Stage s(w.Bytes());
        // The font has no other glyph, so a letter decoded wrongly would find none and leave the
        // paper white here. The byte E0 in Flash 5 and the pair C3 A0 in Flash 6 must both come to
        // the same letter.
        EXPECT_EQ(s.Pixel(10, 15), 0x0000FFu) << "Flash " << c.version << (c.wide_codes ? ", wide codes" : "");
    }
}

TEST_F(FlashClipTest, AnAccentedLetterInADeviceFontNeverBlanksTheFrame) {
    for (const int version : {5, 6}) {
        SwfWriter w(200, 100, 10, version);
        w.Background(0xFFFFFF);
        w.DeviceFont(1, "Arial");
        w.EditField(2, 1, {0, 0, 200, 40}, 20, 0xFF000000, version == 5 ? "citt\xE0" : "citt\xC3\xA0", "", false);
        // At a greater depth than the text, so it is drawn later: a text that broke off the
        // drawing would take this band with it.
        w.RectShape(3, {0, 60, 200, 100}, kRed);
        w.Place(1, 2);
        w.Place(2, 3);
        w.ShowFrame();
        Stage s(w.Bytes());
        EXPECT_EQ(s.Pixel(100, 80), Rgb(kRed)) << "drawn after the text, Flash " << version;
        // Black on white with smoothed edges: a blue part below half counts as ink, and the paler
        // edge pixels do not.
        EXPECT_GT(s.Count(0, 0, 100, 40, [](std::uint32_t c) { return (c & 0xFF) < 0x80; }), 20)
            << "the text itself, Flash " << version;
    }
}

TEST_F(FlashClipTest, AFieldShowsItsVariable) {
    SwfWriter w(200, 100, 10, 5);
    w.DeviceFont(1, "_sans");
    w.EditField(2, 1, {0, 0, 200, 40}, 20, 0xFF000000, "0", "punteggio", false);
    w.Place(1, 2);
    w.ShowFrame();
    w.Actions(Actions(W().Set("punteggio", 42.0).Op(0x07)));
    w.ShowFrame();
    Stage s(w.Bytes());
    // Looks the field up afresh at each call, as the first entry of the main clip's display list,
    // which must not be empty.
    const auto field = [&] { return s.playback.MainClip()->List().begin()->second->text; };
    EXPECT_EQ(field(), "0");
    EXPECT_EQ(s.Var("punteggio"), "0") << "the field gave the variable its text";
    s.Tick();
    EXPECT_EQ(field(), "42");
}

// ---- masks and morphs ----

TEST_F(FlashClipTest, MasksCoverTheDepthsUpToTheirs) {
    // A mask that is a clip, and a clip with a mask of its own inside.
    SwfWriter masked(200, 100, 10);
    masked.PlaceEx(1, 1, "", 0, 0, std::nullopt, {}, 2);  // its mask: the green square at (0, 0)
    masked.Place(2, 3);                                   // the red band, masked
    masked.ShowFrame();
    SwfWriter mask(200, 100, 10);
    mask.Place(1, 1);
    mask.ShowFrame();
    SwfWriter w(200, 100, 10);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 40, 40}, kGreen);
    w.RectShape(3, {0, 0, 200, 40}, kRed);
    w.RectShape(4, {0, 50, 200, 100}, kBlue);
    w.Sprite(5, masked);
    w.Sprite(6, mask);
    w.Place(1, 5);
    // The last argument makes this clip a mask up to depth 3: it cuts the blue band, and leaves
    // alone the clip at depth 1, below it.
    w.PlaceEx(2, 6, "", 100, 50, std::nullopt, {}, 3);
    w.Place(3, 4);
    w.ShowFrame();
    Stage s(w.Bytes());
    EXPECT_EQ(s.Pixel(20, 20), Rgb(kRed)) << "inside the inner mask";
    EXPECT_EQ(s.Pixel(60, 20), Rgb(kBack)) << "outside it";
    EXPECT_EQ(s.Pixel(120, 70), Rgb(kBlue)) << "inside the clip mask";
    // The blue band does reach this point; the mask, 100 to 140 by 50 to 90, does not.
    EXPECT_EQ(s.Pixel(60, 70), Rgb(kBack)) << "outside it";
}

TEST_F(FlashClipTest, MorphsAtEveryRatio) {
    for (const double ratio : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        SwfWriter w(200, 100, 10);
        w.Background(kBack);
        w.MorphRect(1, {0, 0, 40, 40}, kRed, {160, 60, 200, 100}, kBlue);
        w.Place(1, 1, 0, 0, ratio);
        w.ShowFrame();
        Stage s(w.Bytes());
        // Both ends are 40 pixel squares, so the shape moves without changing size. At 0.25 it
        // covers 40 to 80 by 15 to 55, about 191 red and 64 blue.
        const int left = static_cast<int>(160 * ratio), top = static_cast<int>(60 * ratio);
        const std::uint32_t c = s.Pixel(left + 20, top + 20);
        EXPECT_NEAR(static_cast<int>(c >> 16), 255 * (1 - ratio), 2) << ratio;
        EXPECT_NEAR(static_cast<int>(c & 0xFF), 255 * ratio, 2) << ratio;
        EXPECT_EQ(s.Pixel(left + 2, top + 2), c) << ratio;
        EXPECT_EQ(s.Pixel(left + 37, top + 37), c) << ratio;
        // At ratio 0 the square touches the stage's left edge, and three pixels further left would
        // be off the stage.
        if (left >= 4) {
            EXPECT_EQ(s.Pixel(left - 3, top + 20), Rgb(kBack)) << ratio;
        }
        // Likewise on the right: at ratio 1 the square ends at 200, the stage's width, and 160 +
        // 44 is past it.
        if (left + 44 < 200) {
            EXPECT_EQ(s.Pixel(left + 43, top + 20), Rgb(kBack)) << ratio;
        }
    }
}

}  // namespace
}  // namespace vek::player::test
