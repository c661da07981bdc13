// The built-in objects of Flash 5 and 6 as movies use them: Date in local time and UTC,
// Color on a clip's pixels, Key with clips' key events, buttons' key presses and
// listeners, Mouse hidden and heard, Selection's focus, Sound's volume, pan, transform,
// offset, loops and end; and what a movie newer than the engine reads whole is told.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>

#include "player/flash/FlashFixture.h"
#include "player/flash/FlashScript.h"
#include "player/flash/FlashStage.h"
#include "player/SoundFixture.h"
#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfScriptFakes.h"
#include "player/flash/SwfWriter.h"
#include "platform/forms/Constants.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

// Both colours carry an opaque alpha byte on top. FlashStage's Pixel gives back just the 24 colour
// bits, so the tests compare it with kBack & 0xFFFFFF, not with the constant itself.
constexpr std::uint32_t kBack = 0xFFF0F0F0;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr double kToneAmplitude = 12000.0 / 32768.0;  // the writer's tones

// Gathers the lines the player writes to its log in `log`, where scripts' trace output also lands,
// prefixed with "trace: ". The tests count these lines instead of looking inside the player.
struct FlashOggettiTest : FlashFixture {
    std::vector<std::string> log;
    void SetUp() override {
        FlashFixture::SetUp();
        // The callback holds `this`, so it must not outlive the fixture; TearDown puts nullptr in
        // its place.
        SetFlashLog([this](const std::string& line) { log.push_back(line); });
    }
    // The order matters. The movie goes first, while the log callback still has a live vector to
    // write to, then the clock runs past a whole second so that LastSecond holds nothing of this
    // test's tones for the next one, and the callback goes last.
    void TearDown() override {
        flash->SetMovie("");
        driver.AdvanceClock(1100);
        SetFlashLog(nullptr);
    }
    // Counts lines, not occurrences: the comparison adds 0 or 1 for a line. It matches any
    // substring, so "trace: premuto" also counts a line that reads "trace: premuto 40".
    std::size_t LogLinesWith(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& line : log) n += line.find(text) != std::string::npos;
        return n;
    }
    // The peak of each channel over the last `seconds` heard.
    std::pair<float, float> Peaks(double seconds) {
        const auto all = SoundOut::Get().LastSecond();
        // The frames are cut to a whole number before they are multiplied by the channels, so the
        // window starts on a left sample; otherwise left and right would swap. When less has been
        // heard than asked for, the whole buffer is taken.
        const auto n = std::min(all.size(), static_cast<std::size_t>(seconds * kSoundRate) * kSoundChannels);
        float left = 0, right = 0;
        // Samples are interleaved, left then right, and the test on i + 1 keeps a lone last sample
        // from being read as a pair.
        for (std::size_t i = all.size() - n; i + 1 < all.size(); i += 2) {
            left = std::max(left, std::abs(all[i]));
            right = std::max(right, std::abs(all[i + 1]));
        }
        return {left, right};
    }
    // Goes in steps of 50 ms rather than in one jump, and rounds up to a whole step: 350 makes 7
    // steps, 0 makes none.
    void Run(int ms) {
        for (int t = 0; t < ms; t += 50) driver.AdvanceClock(50);
    }
};

// A machine of a given version over a stand-in root, for the objects that need no player.
std::string Evaluate(const std::function<void(W&)>& code, int version = 6) {
    FakeHost host;
    SwfActionMachine machine(host, version);
    // The clip is built on the machine, so the machine has to come first, and the host must know
    // the root before any code runs.
    auto root = std::make_shared<FakeClip>(machine, "", 1);
    host.root = root;
    W w;
    code(w);
    auto bytes = Block(w);
    machine.Run({std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))}, root);
    // The result travels through the variable "r", so `code` has to store it there; it is turned
    // to text by the machine's own conversion, which is why expected values are strings such as
    // "NaN" or "true".
    return machine.Convert().ToString(machine.Evaluate("r", root));
}

// The time zone of Rome (an hour east of UTC, two in summer) while a test runs.
struct RomeTime {
    RomeTime() {
        // The old value is copied into a string at once, because the pointer getenv gives may no
        // longer hold after setenv.
        if (const char* tz = std::getenv("TZ")) saved = tz;
        // POSIX counts the offset westward, so an hour east of UTC is written -1. The rules after
        // it put summer time between the last Sundays of March and October, which makes the
        // results the same on a machine in any zone.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    ~RomeTime() {
        // A TZ that was not set is removed again rather than set to an empty text, since the C
        // library treats the two differently; tzset then makes it read the variable anew.
        if (saved) setenv("TZ", saved->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved;
};

// d = new Date(args); r = d.method(margs)
std::function<void(W&)> DateCall(std::vector<PushValue> args, std::string method, std::vector<PushValue> margs = {}) {
    // Captures by copy, because the lambda runs later, inside Evaluate, when the arguments of this
    // call are gone.
    return [=](W& w) {
        New(w, "Date", args).SetTop("d");
        Call(w, "d", method, margs).SetTop("r");
    };
}

// d = new Date(args); d.setter(sargs); r = d.getter()
std::function<void(W&)> DateSet(std::vector<PushValue> args, std::string setter, std::vector<PushValue> sargs,
                                std::string getter) {
    return [=](W& w) {
        New(w, "Date", args).SetTop("d");
        // The setter leaves a result of its own on the stack; it is dropped here so that "r" holds
        // what the getter says.
        Call(w, "d", setter, sargs).Op(0x17);
        Call(w, "d", getter).SetTop("r");
    };
}

TEST_F(FlashOggettiTest, DateReadsAndSetsItsPartsInLocalTimeAndUtc) {
    // Must stay alive until the loop below ends: the table just builds the functions, and the
    // dates are computed when Evaluate runs them.
    RomeTime rome;
    // Months count from 0, so {2002, 0, 31} is 31 January and {2002, 6, 1} is 1 July. Parts past
    // their range carry over: 31 February 2002 is three days past the 28th, hence 3 March.
    // 1009843200000 is midnight UTC of 1 January 2002, so setting 25 hours gives one o'clock on
    // the 2nd. The offset is UTC minus local time in minutes, and so negative east of Greenwich.
    const struct {
        const char* what;
        std::function<void(W&)> code;
        std::string expected;
    } cases[] = {
        {"local hours", DateCall({2002, 0, 31, 10, 30, 5}, "getHours"), "10"},
        {"UTC hours, winter", DateCall({2002, 0, 31, 10, 30, 5}, "getUTCHours"), "9"},
        {"UTC hours, summer", DateCall({2002, 6, 1, 12}, "getUTCHours"), "10"},
        {"time zone offset, winter", DateCall({2002, 0, 31}, "getTimezoneOffset"), "-60"},
        {"time zone offset, summer", DateCall({2002, 6, 1}, "getTimezoneOffset"), "-120"},
        {"minutes", DateCall({2002, 0, 31, 10, 30, 5}, "getMinutes"), "30"},
        {"seconds", DateCall({2002, 0, 31, 10, 30, 5}, "getSeconds"), "5"},
        {"weekday", DateCall({2002, 0, 31}, "getDay"), "4"},
        {"the epoch's weekday", DateCall({0}, "getUTCDay"), "4"},
        {"the epoch's year", DateCall({0}, "getUTCFullYear"), "1970"},
        {"before the epoch", DateCall({-1}, "getUTCFullYear"), "1969"},
        {"milliseconds from the number", DateCall({1009843200000.0}, "getTime"), "1009843200000"},
        {"a year of two digits", DateCall({99, 0, 1}, "getFullYear"), "1999"},
        {"getYear counts from 1900", DateCall({2002, 0, 1}, "getYear"), "102"},
        {"month 12 is next January", DateCall({2002, 12, 1}, "getFullYear"), "2003"},
        {"a part that is no number", DateCall({2002, std::string("x")}, "getTime"), "NaN"},
        {"text", DateCall({2002, 0, 31, 10, 30, 5}, "toString"), "Thu Jan 31 10:30:05 GMT+0100 2002"},
        {"31 February rolls to March", DateSet({2002, 0, 31}, "setMonth", {1}, "getMonth"), "2"},
        {"... on the 3rd", DateSet({2002, 0, 31}, "setMonth", {1}, "getDate"), "3"},
        {"90 minutes roll the hour", DateSet({2002, 0, 1, 10, 0}, "setMinutes", {90}, "getHours"), "11"},
        {"25 UTC hours roll the day", DateSet({1009843200000.0}, "setUTCHours", {25}, "getUTCDate"), "2"},
        {"setFullYear with month and day", DateSet({0}, "setUTCFullYear", {2000, 1, 29}, "getTime"), "951782400000"},
        {"setTime", DateSet({0}, "setTime", {86400000.0}, "getUTCDate"), "2"},
        {"setHours keeps the date", DateSet({2002, 4, 20, 8}, "setHours", {23}, "getDate"), "20"},
        {"setYear of two digits", DateSet({2002, 4, 20}, "setYear", {95}, "getFullYear"), "1995"},
        {"Date.UTC", [](W& w) { Call(w, "Date", "UTC", {2002, 0, 1}).SetTop("r"); }, "1009843200000"},
        {"Date.UTC with hours", [](W& w) { Call(w, "Date", "UTC", {1970, 0, 1, 1}).SetTop("r"); }, "3600000"},
        {"a date as a number", [](W& w) { New(w, "Date", {1000}).Push({1}).Op(0x0B).SetTop("r"); }, "999"},
    };
    // A fresh machine runs each row, so no date or variable passes from one to the next, and a
    // failing row does not stop those after it.
    for (const auto& c : cases) EXPECT_EQ(Evaluate(c.code), c.expected) << c.what;
}

TEST_F(FlashOggettiTest, ANewDateIsNow) {
    using namespace std::chrono;
    const double before = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    // The time goes from number to text and back. Milliseconds since 1970 have 13 digits, which a
    // double holds exactly, so nothing is lost on the way.
    const double made = std::stod(Evaluate([](W& w) {
        New(w, "Date").SetTop("d");
        Call(w, "d", "getTime").SetTop("r");
    }));
    const double after = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    // The bounds are inclusive because all three readings, cut to whole milliseconds, may fall in
    // the same one.
    EXPECT_GE(made, before);
    EXPECT_LE(made, after);
}

// A 100x100 movie: a red square of 40 pixels at (10, 10), inside the clip "quadro".
std::vector<std::uint8_t> SquareMovie(const W& script, int version = 6) {
    SwfWriter w(100, 100, 10, version);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 40, 40}, kRed);
    // The shape is wrapped in a sprite because a script can name a clip, not a bare shape; placed
    // at (10, 10), it covers the pixels from 10 to 50 both ways.
    w.Sprite(2, 1, 1, 0);
    w.PlaceEx(1, 2, "quadro", 10, 10);
    // The clip is placed before the script in the same frame, so "quadro" already exists when the
    // script looks for it.
    w.Actions(Block(script));
    w.ShowFrame();
    return w.Bytes();
}

TEST_F(FlashOggettiTest, ColorPaintsAClipAndReadsItsTransformBack) {
    const struct {
        const char* what;
        std::function<void(W&)> code;
        std::uint32_t pixel;
        std::string r;
    } cases[] = {
        {"setRGB", [](W& w) { Call(w, "c", "setRGB", {0x0000FF}).Op(0x17); Call(w, "c", "getRGB").SetTop("r"); },
         0x0000FF, "255"},
        {"setRGB keeps alpha and reads back whole",
         [](W& w) { Call(w, "c", "setRGB", {0x336699}).Op(0x17); Call(w, "c", "getRGB").SetTop("r"); }, 0x336699,
         "3368601"},
        {"setTransform of the multipliers",
         [](W& w) {
             // The multipliers are percentages: red 255 * 50 / 100 is 127.5, which may end as 0x7F
             // or 0x80. That is why the pixels below are compared with a tolerance of 1.
             Literal(w, {{"ra", 50}}).SetTop("t");
             Call(w, "c", "setTransform", {}).Op(0x17);  // no argument: nothing changes
             CallWithValueOf(w, "c", "setTransform", "t").Op(0x17);
             Call(w, "c", "getTransform").Push({std::string("ra")}).Op(0x4E).SetTop("r");
         },
         0x800000, "50"},
        {"setTransform of the offsets",
         [](W& w) {
             // The multiplier applies first and then the offset is added: red becomes 255 * 0 +
             // 255 and green 0 * 0 + 128, while blue has neither and stays 0. Together they give
             // 0xFF8000.
             Literal(w, {{"ra", 0}, {"rb", 255}, {"ga", 0}, {"gb", 128}}).SetTop("t");
             CallWithValueOf(w, "c", "setTransform", "t").Op(0x17);
             Call(w, "c", "getTransform").Push({std::string("gb")}).Op(0x4E).SetTop("r");
         },
         0xFF8000, "128"},
        {"the untouched transform", [](W& w) { Call(w, "c", "getTransform").Push({std::string("aa")}).Op(0x4E).SetTop("r"); },
         0xFF0000, "100"},
    };
    for (const auto& c : cases) {
        // A Color can be made from the clip's path as text or from the clip itself, and each row
        // has to give the same result both ways.
        for (const bool by_path : {false, true}) {
            W script;
            if (by_path) New(script, "Color", {std::string("quadro")}).SetTop("c");
            else NewWithValueOf(script, "Color", "quadro").SetTop("c");
            c.code(script);
            const auto file = dir.Path() / "colore.swf";
            Write("colore.swf", SquareMovie(script));
            FlashStage s(file, 100, 100);
            const std::uint32_t px = s.Pixel(30, 30);
            // The channels are compared one at a time, because a difference of 1 in red would be
            // 65536 in the whole number.
            for (int shift : {16, 8, 0}) {
                EXPECT_NEAR(static_cast<int>((px >> shift) & 0xFF), static_cast<int>((c.pixel >> shift) & 0xFF), 1)
                    << c.what << (by_path ? " (by path)" : "");
            }
            // This point lies outside the square, so it shows that the transform touched the clip
            // and not the stage.
            EXPECT_EQ(s.Pixel(80, 80), kBack & 0xFFFFFF) << c.what;
            EXPECT_EQ(s.Var("r"), c.r) << c.what;
        }
    }
}

// A target that does not resolve still gives a usable object: setRGB has no effect on the picture,
// and getRGB answers 0 rather than undefined.
TEST_F(FlashOggettiTest, AColorOfNoClipChangesNothing) {
    W script;
    New(script, "Color", {std::string("nessuno")}).SetTop("c");
    Call(script, "c", "setRGB", {0x0000FF}).Op(0x17);
    Call(script, "c", "getRGB").SetTop("r");
    Write("colore.swf", SquareMovie(script));
    FlashStage s(dir.Path() / "colore.swf", 100, 100);
    EXPECT_EQ(s.Pixel(30, 30), kRed & 0xFFFFFF);
    EXPECT_EQ(s.Var("r"), "0");
}

// _root.name = value of the expression `code` leaves.
W& SetRoot(W& w, const std::string& name, const std::function<void(W&)>& code) {
    // The name goes on the stack before the value. It starts with _root because the code runs in
    // clips' events and in listeners, where a plain name could land on the clip or in the function
    // instead of where the tests read it.
    w.Push({"_root." + name});
    code(w);
    return w.Op(0x1D);
}

// A movie whose clip "ascolta" hears keys down and up and the key press of "x", whose
// button hears the left arrow and "a", and whose listener hears every key down.
std::vector<std::uint8_t> KeyMovie() {
    SwfWriter w(100, 100, 10, 6);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 20, 20}, kRed);
    w.Sprite(2, 1, 1, 0);
    W down, up;
    SetRoot(down, "giu", [](W& x) { Call(x, "Key", "getCode"); });
    SetRoot(down, "car", [](W& x) { Call(x, "Key", "getAscii"); });
    SetRoot(up, "su", [](W& x) { Call(x, "Key", "getCode"); });
    W ics;
    // Counts the presses of "x": the name is pushed once as the target, then its value is read,
    // raised by one and stored. The variable does not exist at first and counts as 0, so two
    // presses leave 2.
    ics.Push({std::string("_root.ics")}).Get("_root.ics").Op(0x50).Op(0x1D);
    w.PlaceEx(1, 2, "ascolta", 0, 0, std::nullopt,
              {{kSwfEventKeyDown, down.Bytes()}, {kSwfEventKeyUp, up.Bytes()}, {kSwfEventKeyPress, ics.Bytes(), 'x'}});
    constexpr int kLeft = 1, kKeyShift = 9;
    // A button's condition keeps its key from bit 9 up, and the low bits are for pointer
    // transitions. The left arrow is 1 << 9 = 512 and "a" is 97 << 9 = 49664, which still fits in
    // 16 bits. Arrows have small codes of their own here, not the 37 that Key.getCode gives.
    w.ButtonWith(3, 1, 1, 1, 1,
                 {{kLeft << kKeyShift, W().Set("sinistra", 1).Bytes()}, {'a' << kKeyShift, W().Set("lettera", 1).Bytes()}});
    w.Place(2, 3, 50, 50);
    W script;
    New(script, "Object").SetTop("l");
    W heard;
    SetRoot(heard, "ascoltatore", [](W& x) { Call(x, "Key", "getCode"); });
    // Asks about the left arrow at every key down, whichever key caused it, so the test can tell a
    // key still held from one released.
    SetRoot(heard, "sinistraGiu", [](W& x) { Call(x, "Key", "isDown", {37}); });
    Handler(script, "l", "onKeyDown", heard);
    // Passes the object held in "l", not the text "l"; a text would have no onKeyDown to call.
    CallWithValueOf(script, "Key", "addListener", "l").Op(0x17);
    w.Actions(Block(script));
    w.ShowFrame();
    return w.Bytes();
}

TEST_F(FlashOggettiTest, KeysReachClipsButtonsAndListeners) {
    // `code` names the key and `ascii` the character it makes, 0 for none. Clips' down and up
    // events and getCode follow the code, while key presses of clips and buttons follow the
    // character: "a" comes as 65 and 97, and the button waits for 97.
    struct Key {
        int code, ascii;
        bool release;
    };
    const struct {
        const char* what;
        std::vector<Key> keys;
        std::map<std::string, std::string> vars;
    } cases[] = {
        {"left arrow", {{37, 0, false}},
         {{"giu", "37"}, {"car", "0"}, {"sinistra", "1"}, {"lettera", ""}, {"ascoltatore", "37"}, {"sinistraGiu", "true"},
          {"ics", ""}, {"su", ""}}},
        {"a", {{65, 97, false}}, {{"giu", "65"}, {"car", "97"}, {"sinistra", ""}, {"lettera", "1"}, {"sinistraGiu", "false"}}},
        {"x, twice", {{88, 120, false}, {88, 120, true}, {88, 120, false}}, {{"ics", "2"}, {"su", "88"}, {"lettera", ""}}},
        {"left held while a is pressed", {{37, 0, false}, {65, 97, false}},
         {{"ascoltatore", "65"}, {"sinistraGiu", "true"}, {"lettera", "1"}}},
        {"left released first", {{37, 0, false}, {37, 0, true}, {65, 97, false}},
         {{"su", "37"}, {"sinistraGiu", "false"}}},
    };
    Write("tasti.swf", KeyMovie());
    for (const auto& c : cases) {
        // A new stage for each row starts with no key held and no variable set; one shared stage
        // would carry the left arrow of one row into the next.
        FlashStage s(dir.Path() / "tasti.swf", 100, 100);
        for (const auto& k : c.keys) {
            if (k.release) s.playback.KeyRelease(k.code);
            else s.playback.KeyPress(k.code, k.ascii);
        }
        // The variables keep the last value written, so after left and then "a" the listener's is
        // 65. One that was not set reads as empty text, which is how a row says that something was
        // not heard.
        for (const auto& [name, value] : c.vars) EXPECT_EQ(s.Var(name), value) << c.what << ": " << name;
    }
}

// trace(text + value of `code` + ...), the parts joined with Add2.
W& TraceOf(W& w, const std::vector<std::function<void(W&)>>& parts) {
    // A text goes on the stack first, so that Add2 joins its operands as text. Two numbers with no
    // text before them would be summed.
    w.Push({std::string()});
    for (const auto& part : parts) {
        part(w);
        w.Op(0x47);
    }
    return w.Op(0x26);
}
std::function<void(W&)> Text(const std::string& text) {
    return [text](W& w) { w.Push({text}); };
}
std::function<void(W&)> CallOf(const std::string& object, const std::string& method, std::vector<PushValue> args = {}) {
    return [=](W& w) { Call(w, object, method, args); };
}

TEST_F(FlashOggettiTest, TheControlsKeysReachTheMovieWithTheirCharacters) {
    SwfWriter w(100, 100, 10, 6);
    W script, heard;
    New(script, "Object").SetTop("l");
    // getCode and getAscii are traced side by side because they part ways: "a" gives 65 and 97,
    // "B" gives 66 and 66, and the left arrow gives 37 and 0.
    TraceOf(heard, {Text("tasto "), CallOf("Key", "getCode"), Text(" "), CallOf("Key", "getAscii")});
    Handler(script, "l", "onKeyDown", heard);
    W up;
    TraceOf(up, {Text("su "), CallOf("Key", "getCode"), Text(" "), CallOf("Key", "isDown", {13})});
    Handler(script, "l", "onKeyUp", up);
    CallWithValueOf(script, "Key", "addListener", "l").Op(0x17);
    w.Actions(Block(script));
    w.ShowFrame();
    Load(w.Bytes());
    flash->SetFocus();
    // An assertion that ends the test, since without the focus the keys sent below would not go to
    // this control and each row would fail for the same reason.
    ASSERT_TRUE(flash->HasFocus());
    // The rows run in order against one movie, and the log is not cleared between them. Each count
    // therefore covers all that came before, so moving a row or adding one that repeats a key can
    // change the others.
    const struct {
        std::function<void()> press;
        std::string heard;
    } cases[] = {
        {[&] { driver.Type("a"); }, "tasto 65 97"},
        {[&] { driver.Type("B"); }, "tasto 66 66"},
        {[&] { driver.PressKey(forms::vbKeyLeft); }, "tasto 37 0"},
        {[&] { driver.PressKey(forms::vbKeyReturn); }, "tasto 13 13"},
        {[&] { driver.PressKey(forms::vbKeyReturn); }, "su 13 false"},
    };
    for (const auto& c : cases) {
        c.press();
        driver.Pump();
        EXPECT_EQ(LogLinesWith("trace: " + c.heard), 1u) << c.heard;
    }
}

TEST_F(FlashOggettiTest, MouseHidesThePointerAndTellsItsListeners) {
    for (const int version : {5, 6}) {
        SwfWriter w(100, 100, 10, version);
        w.Background(kBack);
        W script, down;
        Call(script, "Mouse", "hide").Op(0x17);
        New(script, "Object").SetTop("l");
        // The listener brings the pointer back, so the pointer's shape after the click tells
        // whether the listener ran, apart from what the log says.
        Call(down, "Mouse", "show").Op(0x17);
        TraceOf(down, {Text("premuto "), [](W& x) { x.Get("_xmouse"); }});
        Handler(script, "l", "onMouseDown", down);
        CallWithValueOf(script, "Mouse", "addListener", "l").Op(0x17);
        w.Actions(Block(script));
        w.ShowFrame();
        // The counts below are for one version, so the lines of the previous one must go before
        // the new movie loads and runs its script.
        log.clear();
        Load(w.Bytes());
        EXPECT_EQ(flash->MousePointer(), forms::vbCustom) << "hidden, Flash " << version;
        driver.Click({170, 120});  // the stage, 3 times its size, starts 50 pixels in
        driver.Pump();
        if (version >= 6) {
            // The click at 170 lies 120 pixels into the stage, and 120 / 3 = 40 in the movie's own
            // coordinates.
            EXPECT_EQ(LogLinesWith("trace: premuto 40"), 1u);
            EXPECT_EQ(flash->MousePointer(), forms::vbDefault) << "a listener showed it";
        } else {
            EXPECT_EQ(LogLinesWith("trace: premuto"), 0u) << "Flash 5 has no mouse listeners";
            // The script's call to a method Flash 5 does not have leaves one line in the log, and
            // the movie goes on: the pointer hidden earlier stays hidden.
            EXPECT_EQ(LogLinesWith("addListener"), 1u);
            EXPECT_EQ(flash->MousePointer(), forms::vbCustom);
        }
        flash->SetMovie("");
        driver.AdvanceClock(1000);  // the next click is no double click
    }
}

TEST_F(FlashOggettiTest, SelectionMovesTheFocusAmongTextFields) {
    SwfWriter w(100, 100, 10, 6);
    w.DeviceFont(1, "Arial");
    // The first field is bound to the variable "nome" and gets no instance name; the second has no
    // variable and is placed as "campo". This way a focus set by variable and one set by name
    // cannot be confused.
    w.EditField(2, 1, {0, 0, 80, 20}, 12, 0xFF000000, "ciao", "nome", false);
    w.EditField(3, 1, {0, 30, 80, 50}, 12, 0xFF000000, "salve!", "", false);
    w.Place(1, 2);
    w.PlaceEx(2, 3, "campo");
    w.ShowFrame();
    Write("campi.swf", w.Bytes());
    const struct {
        const char* what;
        std::function<void(W&)> code;
        std::string r;
    } cases[] = {
        {"no focus at first", [](W& x) { Call(x, "Selection", "getFocus").SetTop("r"); }, "null"},
        {"no caret without a focus", [](W& x) { Call(x, "Selection", "getCaretIndex").SetTop("r"); }, "-1"},
        {"by instance name", [](W& x) { Call(x, "Selection", "setFocus", {std::string("campo")}).SetTop("r"); }, "true"},
        {"by path",
         [](W& x) {
             Call(x, "Selection", "setFocus", {std::string("_root.campo")}).Op(0x17);
             Call(x, "Selection", "getFocus").SetTop("r");
         },
         "_level0.campo"},
        {"by variable",
         [](W& x) {
             Call(x, "Selection", "setFocus", {std::string("nome")}).Op(0x17);
             Call(x, "Selection", "getFocus").SetTop("r");
         },
         "_level0.instance1"},  // the field has no name of its own: it has the one Flash gives it
        {"the caret at the text's end",
         [](W& x) {
             // Setting the focus from a script puts the caret after the last character: "salve!"
             // has six, so the end index is 6.
             Call(x, "Selection", "setFocus", {std::string("campo")}).Op(0x17);
             Call(x, "Selection", "getEndIndex").SetTop("r");
         },
         "6"},
        {"a name of no field", [](W& x) { Call(x, "Selection", "setFocus", {std::string("nessuno")}).SetTop("r"); }, "false"},
        {"... keeps the focus",
         [](W& x) {
             Call(x, "Selection", "setFocus", {std::string("campo")}).Op(0x17);
             Call(x, "Selection", "setFocus", {std::string("nessuno")}).Op(0x17);
             Call(x, "Selection", "getFocus").SetTop("r");
         },
         "_level0.campo"},
        {"null takes it away",
         [](W& x) {
             Call(x, "Selection", "setFocus", {std::string("campo")}).Op(0x17);
             // Null is a request to drop the focus, unlike a name that matches no field, which
             // fails and leaves the focus where it was.
             Call(x, "Selection", "setFocus", {Null{}}).Op(0x17);
             Call(x, "Selection", "getFocus").SetTop("r");
         },
         "null"},
    };
    for (const auto& c : cases) {
        FlashStage s(dir.Path() / "campi.swf", 100, 100);
        W code;
        c.code(code);
        // The code runs once the stage is up, so the fields are already there to be found. Each
        // row has its own stage, and so starts without a focus.
        s.Run(code);
        EXPECT_EQ(s.Var("r"), c.r) << c.what;
    }
}

TEST_F(FlashOggettiTest, TheFieldWithTheFocusTakesWhatIsTyped) {
    SwfWriter w(100, 100, 10, 6);
    w.DeviceFont(1, "Arial");
    // The last argument makes a field editable and gives its greatest length: 0 sets no limit, 3
    // stops "abab" at "aba". The field "fisso" leaves it out and is read-only.
    w.EditField(2, 1, {0, 0, 80, 20}, 12, 0xFF000000, "ab", "nome", false, 0);
    w.EditField(3, 1, {0, 30, 80, 50}, 12, 0xFF000000, "", "corto", false, 3);
    w.EditField(4, 1, {0, 60, 80, 80}, 12, 0xFF000000, "fisso", "fisso", false);
    w.Place(1, 2);
    w.Place(2, 3);
    w.Place(3, 4);
    w.ShowFrame();
    Write("scrivi.swf", w.Bytes());
    struct Key {
        int code, ascii;
    };
    // The accented letter comes with no key code, just the character 0xE0; the field must take it
    // from the character alone, and it reads back as the two UTF-8 bytes C3 A0.
    const Key a{65, 'a'}, b{66, 'b'}, back{8, 8}, enter{13, 13}, a_grave{0, 0xE0};
    const struct {
        const char* what;
        std::optional<std::pair<int, int>> click;  // a press of the pointer there, pixels
        std::string focus;                          // else the focus a script gives
        std::vector<Key> keys;
        std::map<std::string, std::string> vars;
    } cases[] = {
        {"typed at the end", std::nullopt, "nome", {a, b}, {{"nome", "abab"}, {"corto", ""}}},
        {"an accented letter", std::nullopt, "nome", {a_grave}, {{"nome", "ab\xC3\xA0"}}},
        {"backspace", std::nullopt, "nome", {back, back, back}, {{"nome", ""}}},
        {"enter in a field of many lines", std::nullopt, "nome", {enter}, {{"nome", "ab\r"}}},
        {"up to the field's most", std::nullopt, "corto", {a, b, a, b}, {{"corto", "aba"}}},
        {"a read-only field takes nothing", std::nullopt, "fisso", {a}, {{"fisso", "fisso"}}},
        {"no focus, no typing", std::nullopt, "", {a}, {{"nome", "ab"}, {"corto", ""}}},
        {"a press gives the focus", std::make_pair(10, 40), "", {b}, {{"corto", "b"}, {"nome", "ab"}}},
        {"a press elsewhere takes it away", std::make_pair(95, 95), "nome", {b}, {{"nome", "ab"}}},
        {"a press on a read-only field takes it away", std::make_pair(10, 70), "nome", {b},
         {{"nome", "ab"}, {"fisso", "fisso"}}},
    };
    for (const auto& c : cases) {
        FlashStage s(dir.Path() / "scrivi.swf", 100, 100);
        // The script's focus comes before the press of the pointer, so a row with both shows the
        // press taking away a focus that was there.
        if (!c.focus.empty()) {
            W code;
            Call(code, "Selection", "setFocus", {c.focus}).Op(0x17);
            s.Run(code);
        }
        if (c.click) {
            // The playback takes twips, 20 to a pixel: (10, 40) becomes (200, 800), inside the
            // second field, which spans 30 to 50 pixels down. The move must come first, because
            // PointerDown carries no position.
            s.playback.PointerMove(c.click->first * 20.0, c.click->second * 20.0);
            s.playback.PointerDown();
            s.playback.PointerUp();
        }
        for (const auto& k : c.keys) {
            s.playback.KeyPress(k.code, k.ascii);
            s.playback.KeyRelease(k.code);
        }
        for (const auto& [name, value] : c.vars) EXPECT_EQ(s.Var(name), value) << c.what << ": " << name;
    }
}

// A movie that exports a 440 Hz tone as "tono" and a 660 Hz one as "acuto", half a second
// each, holds the clips "a" and "b", and runs `script`.
std::vector<std::uint8_t> SoundMovie(const W& script) {
    SwfWriter w(100, 100, 10, 6);
    w.ToneSound(1, 440, 0.5);
    // attachSound finds a sound by its exported name, so a tone without this line could not be
    // reached from a script.
    w.Export(1, "tono");
    w.ToneSound(2, 660, 0.5);
    w.Export(2, "acuto");
    w.RectShape(3, {0, 0, 10, 10}, kRed);
    w.Sprite(4, 3, 1, 0);
    // The two clips matter as targets for Sound objects, not for their looks; they are placed
    // before the script, which may name them at once.
    w.PlaceEx(1, 4, "a");
    w.PlaceEx(2, 4, "b", 20, 0);
    w.Actions(Block(script));
    w.ShowFrame();
    return w.Bytes();
}

// s = new Sound(target); s.attachSound(name); then `setup`; s.start()
void Attach(W& w, const std::string& var, const std::string& target, const std::string& name,
            const std::function<void(W&)>& setup = {}) {
    // With no target the Sound governs the whole movie; otherwise it is made from the clip itself,
    // not from its name as text.
    if (target.empty()) New(w, "Sound").SetTop(var);
    else NewWithValueOf(w, "Sound", target).SetTop(var);
    Call(w, var, "attachSound", {name}).Op(0x17);
    // The setup runs between attachSound and start, so a volume, a pan or an onSoundComplete
    // handler is in place before the sound begins.
    if (setup) setup(w);
    Call(w, var, "start").Op(0x17);
}

TEST_F(FlashOggettiTest, SoundsAreHeardThroughTheirClipsVolumePanAndTransform) {
    // The tone's peak is 12000 / 32768, about 0.366, and each side gets it times 0.707, about
    // 0.259. The rows scale this figure: pan 50 halves the left and leaves the right whole.
    const double full = kToneAmplitude * M_SQRT1_2;  // a mono sound is heard on both channels
    const struct {
        const char* what;
        std::function<void(W&)> script;
        double left, right;
        double frequency;
    } cases[] = {
        {"as made", [](W& w) { Attach(w, "s", "", "tono"); }, full, full, 440},
        {"volume 50", [](W& w) { Attach(w, "s", "", "tono", [](W& x) { Call(x, "s", "setVolume", {50}).Op(0x17); }); },
         full / 2, full / 2, 440},
        {"pan left", [](W& w) { Attach(w, "s", "", "tono", [](W& x) { Call(x, "s", "setPan", {-100}).Op(0x17); }); },
         full, 0, 440},
        {"pan half right", [](W& w) { Attach(w, "s", "", "tono", [](W& x) { Call(x, "s", "setPan", {50}).Op(0x17); }); },
         full / 2, full, 440},
        {"transform to the right only",
         [](W& w) {
             Attach(w, "s", "", "tono", [](W& x) {
                 Literal(x, {{"ll", 0}, {"lr", 0}, {"rr", 100}, {"rl", 0}}).SetTop("t");
                 CallWithValueOf(x, "s", "setTransform", "t").Op(0x17);
             });
         },
         0, full, 440},
        {"a clip's volume leaves another clip's sound",
         [](W& w) {
             // Clip "a" is silenced and "b" plays the other tone, so the pitch of 660 Hz as well
             // as the level shows which one is heard.
             Attach(w, "s", "a", "tono", [](W& x) { Call(x, "s", "setVolume", {0}).Op(0x17); });
             Attach(w, "z", "b", "acuto");
         },
         full, full, 660},
        {"the movie's volume covers every clip",
         [](W& w) {
             // A Sound without a target sets the movie's volume, which multiplies the clip's own:
             // 25% of a clip at 100% leaves a quarter.
             New(w, "Sound").SetTop("g");
             Call(w, "g", "setVolume", {25}).Op(0x17);
             Attach(w, "s", "a", "acuto");
         },
         full / 4, full / 4, 660},
        {"a volume set after the start", [](W& w) {
             Attach(w, "s", "", "tono");
             Call(w, "s", "setVolume", {50}).Op(0x17);
         },
         full / 2, full / 2, 440},
        {"stopped by name",
         [](W& w) {
             Attach(w, "s", "", "tono");
             Call(w, "s", "stop", {std::string("tono")}).Op(0x17);
         },
         0, 0, 0},
    };
    for (const auto& c : cases) {
        W script;
        c.script(script);
        Load(SoundMovie(script));
        // At 300 ms the half-second tone is still playing, and the last 0.2 s are clear of its
        // start.
        Run(300);
        const auto [left, right] = Peaks(0.2);
        EXPECT_NEAR(left, c.left, 0.02) << c.what;
        EXPECT_NEAR(right, c.right, 0.02) << c.what;
        // The pitch is measured just where the left side is expected to sound. The row heard on
        // the right alone is judged by its peaks, and silence has no pitch to measure.
        if (c.frequency > 0 && c.left > 0) {
            const auto all = SoundOut::Get().LastSecond();
            const std::vector<float> tail(all.end() - static_cast<std::ptrdiff_t>(0.2 * kSoundRate) * kSoundChannels, all.end());
            // Three percent is about 13 Hz at 440 and 20 Hz at 660, far less than the 220 Hz
            // between the two tones.
            EXPECT_NEAR(ToneFrequency(tail, 0.2), c.frequency, c.frequency * 0.03) << c.what;
        }
        flash->SetMovie("");
        driver.AdvanceClock(1100);
    }
}

// s.setTransform({ll: 10}); r = s.getTransform()[member]
std::function<void(W&)> TransformRead(const std::string& member) {
    return [member](W& w) {
        // Gives "ll" and nothing else, so reading another member such as "rr" shows that what is
        // left out keeps its former value of 100.
        Literal(w, {{"ll", 10}}).SetTop("t");
        CallWithValueOf(w, "s", "setTransform", "t").Op(0x17);
        Call(w, "s", "getTransform").Push({member}).Op(0x4E).SetTop("r");
    };
}

TEST_F(FlashOggettiTest, SoundsTellTheirSettingsBack) {
    const struct {
        const char* what;
        std::function<void(W&)> code;
        std::string r;
    } cases[] = {
        {"volume", [](W& w) { Call(w, "s", "setVolume", {30}).Op(0x17); Call(w, "s", "getVolume").SetTop("r"); }, "30"},
        {"volume at first", [](W& w) { Call(w, "s", "getVolume").SetTop("r"); }, "100"},
        {"pan", [](W& w) { Call(w, "s", "setPan", {-20}).Op(0x17); Call(w, "s", "getPan").SetTop("r"); }, "-20"},
        {"pan past its end", [](W& w) { Call(w, "s", "setPan", {300}).Op(0x17); Call(w, "s", "getPan").SetTop("r"); }, "100"},
        {"transform given", TransformRead("ll"), "10"},
        {"transform kept where not given", TransformRead("rr"), "100"},
        {"a clip's Sound does not set the movie's",
         [](W& w) {
             Call(w, "s", "setVolume", {10}).Op(0x17);
             // The volume of 10 belongs to clip "a"; a Sound with no target reads the movie's own,
             // still 100.
             New(w, "Sound").SetTop("g");
             Call(w, "g", "getVolume").SetTop("r");
         },
         "100"},
        {"two Sounds of one clip share it",
         [](W& w) {
             Call(w, "s", "setVolume", {10}).Op(0x17);
             // A second object on the same clip reads the 10 set through the first: the settings
             // belong to the clip, not to the Sound object.
             NewWithValueOf(w, "Sound", "a").SetTop("t");
             Call(w, "t", "getVolume").SetTop("r");
         },
         "10"},
    };
    Write("suoni.swf", SoundMovie(W()));
    for (const auto& c : cases) {
        FlashStage s(dir.Path() / "suoni.swf", 100, 100);
        W code;
        NewWithValueOf(code, "Sound", "a").SetTop("s");
        c.code(code);
        s.Run(code);
        EXPECT_EQ(s.Var("r"), c.r) << c.what;
    }
}

TEST_F(FlashOggettiTest, ASoundStartsInLoopsAndTellsItsEnd) {
    const struct {
        const char* what;
        std::vector<PushValue> start;
        // The windows lie around the true end. The tone lasts 500 ms, so the whole of it ends
        // between 350 and 800; from 0.3 s there are 200 ms left; twice makes 1000 ms; and twice
        // from 0.3 s makes 400 ms, because the offset holds for both passes.
        int silent_until, heard_by;  // ms: no end yet, the end told
    } cases[] = {
        {"whole", {}, 350, 800},
        {"from 0.3 s", {0.3}, 0, 400},
        {"twice", {0, 2}, 850, 1300},
        {"from 0.3 s, twice", {0.3, 2}, 250, 700},
    };
    for (const auto& c : cases) {
        W script, done;
        TraceOf(done, {Text("finito")});
        Attach(script, "s", "", "tono", [&](W& x) { Handler(x, "s", "onSoundComplete", done); });
        // Attach started it already with no arguments: stop that one, start as asked.
        Call(script, "s", "stop").Op(0x17);
        // The arguments are the start offset in seconds and the number of passes; an empty list
        // plays the sound once from its beginning.
        Call(script, "s", "start", c.start).Op(0x17);
        log.clear();
        Load(SoundMovie(script));
        Run(c.silent_until);
        EXPECT_EQ(LogLinesWith("trace: finito"), 0u) << c.what << " at " << c.silent_until << " ms";
        Run(c.heard_by - c.silent_until);
        // Exactly one line is wanted: the sound that Attach started and the script stopped must
        // not tell an end of its own.
        EXPECT_EQ(LogLinesWith("trace: finito"), 1u) << c.what << " by " << c.heard_by << " ms";
        flash->SetMovie("");
        driver.AdvanceClock(1100);
    }
}

TEST_F(FlashOggettiTest, TheObjectsOutliveWhatScriptsDoToThemAcrossACollection) {
    SwfWriter w(100, 100, 10, 6);
    W first;
    // Spoils what the built-in objects rest on: the list of listeners becomes null, Date's
    // prototype an empty object and Sound's a number. The references go before the collection, so
    // that the engine's originals are no longer reachable through these members when it runs.
    first.Push({std::string("Key._listeners"), Null{}}).Op(0x1D);
    New(first, "Object").SetTop("vuoto");
    first.Push({std::string("Date.prototype")}).Get("vuoto").Op(0x1D);
    first.Push({std::string("Sound.prototype"), 0}).Op(0x1D);
    Garbage(first);
    w.Actions(Block(first));
    w.ShowFrame();
    // The second frame uses the objects after the damage: dates and sounds must still have their
    // methods.
    W second;
    New(second, "Date", {0}).SetTop("d");
    Call(second, "d", "getUTCFullYear").SetTop("anno");
    New(second, "Object").SetTop("l");
    CallWithValueOf(second, "Key", "addListener", "l").SetTop("aggiunto");
    second.Get("Key._listeners.length").SetTop("quanti");
    New(second, "Sound").SetTop("s");
    Call(second, "s", "getVolume").SetTop("volume");
    second.Op(0x07);
    w.Actions(Block(second));
    w.ShowFrame();
    Write("raccolta.swf", w.Bytes());
    FlashStage s(dir.Path() / "raccolta.swf", 100, 100);
    s.Tick();
    EXPECT_EQ(s.Var("anno"), "1970");
    EXPECT_EQ(s.Var("aggiunto"), "true");
    // The list was null, so addListener had to make a new one, which holds just the listener added
    // here.
    EXPECT_EQ(s.Var("quanti"), "1");
    EXPECT_EQ(s.Var("volume"), "100");
}

TEST_F(FlashOggettiTest, AMovieNewerThanTheEngineIsToldEachPartLeftOut) {
    for (const int version : {6, 7}) {
        SwfWriter w(100, 100, 10, version);
        w.RawTag(200, {});
        // The unknown action 0x8E comes once and 0x2A twice, to show that a repeated action is
        // told once.
        w.Actions(Block(W().Raw(0x8E, {0}).Op(0x2A).Op(0x2A)));
        w.ShowFrame();
        w.ShowFrame();
        log.clear();
        Load(w.Bytes());
        driver.AdvanceClock(500);
        if (version == 7) {
            EXPECT_EQ(LogLinesWith("Flash 7: tag 200 non gestito"), 1u);
            EXPECT_EQ(LogLinesWith("Flash 7: azione 0x8E non gestita"), 1u);
            EXPECT_EQ(LogLinesWith("Flash 7: azione 0x2A non gestita"), 1u);
            // The total rules out further lines, such as a repeat when the movie plays its frames
            // again or the summary that version 6 gets.
            EXPECT_EQ(log.size(), 3u);
        } else {
            // A version the engine knows gets one summary line in place of one for each part, with
            // the actions in order of their codes: 0x2A stands before 0x8E, though the script has
            // them the other way round.
            EXPECT_EQ(LogLinesWith("tag non gestiti 200; azioni non gestite 0x2A 0x8E"), 1u);
            EXPECT_EQ(log.size(), 1u);
        }
        flash->SetMovie("");
    }
}

}  // namespace
}  // namespace vek::player::test
