// The clipboard: the in-memory one's semantics, and the X11 owner as other programs see
// it (a second connection asks for its targets) and as it reads other programs' data.
// X11 cases run against a private Xvfb started for the test; they skip without Xvfb.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <random>
#include <thread>

#include "platform/base/VbError.h"
#include "platform/display/Clipboard.h"
#include "support/Attese.h"
#include "support/PrivateXServer.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vek::display {
namespace {

using Bytes = std::vector<std::uint8_t>;
using SteadyClock = std::chrono::steady_clock;

// The three marks use one full channel each and sit in uneven places, so swapped channels or a
// mirrored or upside-down copy fails the pixel comparison: flipped top to bottom, the red of (0,0)
// would land on (0,1), which is white here.
gfx::Bitmap SmallPicture() {
    gfx::Bitmap b(3, 2, gfx::Rgb(255, 255, 255));
    b.SetPixel(0, 0, gfx::Rgb(255, 0, 0));
    b.SetPixel(1, 0, gfx::Rgb(0, 255, 0));
    b.SetPixel(2, 1, gfx::Rgb(0, 0, 255));
    return b;
}

// Noise does not compress, so its PNG is larger than one X request step.
gfx::Bitmap NoisePicture(int w, int h) {
    gfx::Bitmap b(w, h);
    // A fixed seed repeats the same noise in each run of a build. The order in which the three
    // rng() arguments are evaluated is unspecified, so colours may differ between compilers;
    // compare with the bitmap itself, not with stored values.
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, gfx::Rgb(rng() & 0xFF, rng() & 0xFF, rng() & 0xFF));
    return b;
}

// A failed ASSERT returns from this helper alone, and the calling test goes on. Sizes are settled
// first so that the loops stay inside both bitmaps.
void ExpectSamePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
}

// ---- the in-memory clipboard ----

TEST(MemoryClipboard, FormatsAreHeldTogetherUntilClear) {
    auto clip = MakeMemoryClipboard();
    clip->Clear();
    clip->SetText("{\\rtf1 ciao}", cf::kRtf);
    clip->SetText("ciao", cf::kText);
    clip->SetPicture(SmallPicture());
    EXPECT_EQ(clip->GetText(cf::kRtf), "{\\rtf1 ciao}");
    EXPECT_EQ(clip->GetText(), "ciao");
    ASSERT_TRUE(clip->GetPicture().has_value());
    ExpectSamePixels(*clip->GetPicture(), SmallPicture());
    // One SetPicture must answer for both kBitmap and kDib, while the two texts set before it stay
    // held.
    for (int format : {cf::kText, cf::kRtf, cf::kBitmap, cf::kDib}) EXPECT_TRUE(clip->HasFormat(format)) << format;

    clip->Clear();
    for (int format : {cf::kText, cf::kRtf, cf::kBitmap, cf::kDib}) EXPECT_FALSE(clip->HasFormat(format)) << format;
    EXPECT_EQ(clip->GetText(), "");
    EXPECT_EQ(clip->GetRtf(), "");
    EXPECT_FALSE(clip->GetPicture().has_value());
}

TEST(MemoryClipboard, SettingOneFormatReplacesOnlyThatFormat) {
    auto clip = MakeMemoryClipboard();
    clip->SetText("primo");
    clip->SetRtf("{\\rtf1 r}");
    clip->SetText("secondo");
    EXPECT_EQ(clip->GetText(), "secondo");
    EXPECT_EQ(clip->GetRtf(), "{\\rtf1 r}");
    EXPECT_FALSE(clip->HasFormat(cf::kBitmap));
}

TEST(MemoryClipboard, EmptyTextIsStillAFormatHeld) {
    auto clip = MakeMemoryClipboard();
    clip->SetText("");
    // GetText gives "" for a cleared clipboard too, so HasFormat is what tells an empty text from
    // no text.
    EXPECT_TRUE(clip->HasFormat(cf::kText));
    EXPECT_FALSE(clip->HasFormat(cf::kRtf));
}

TEST(MemoryClipboard, TextCallsRefuseNonTextFormats) {
    auto clip = MakeMemoryClipboard();
    for (int format : {0, cf::kBitmap, cf::kDib, 3, 0xBF00}) {
        // EXPECT_THROW could not look at the error's number, hence the try block. The ADD_FAILURE
        // after the call is needed: without it, a SetText that did not throw would pass unnoticed.
        try {
            clip->SetText("x", format);
            ADD_FAILURE() << "SetText accepted format " << format;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, kClipboardFormatMismatch);
        }
        EXPECT_THROW(clip->GetText(format), VbError) << format;
    }
    EXPECT_FALSE(clip->HasFormat(cf::kText));  // the refused call left nothing behind
}

TEST(MemoryClipboard, PictureCallsTakeBitmapFormatsOnly) {
    auto clip = MakeMemoryClipboard();
    // Stored as kDib, then asked for as kBitmap, with the default format and as kDib again: the
    // picture formats are names for one held picture.
    clip->SetData(SmallPicture(), cf::kDib);
    EXPECT_TRUE(clip->GetFormat(cf::kBitmap));
    ASSERT_TRUE(clip->GetData().has_value());
    ExpectSamePixels(*clip->GetData(cf::kDib), SmallPicture());
    for (int format : {cf::kText, cf::kRtf, 3}) {
        EXPECT_THROW(clip->SetData(SmallPicture(), format), VbError) << format;
        EXPECT_THROW(clip->GetData(format), VbError) << format;
    }
}

TEST(MemoryClipboard, UnknownFormatIsNeverHeld) {
    auto clip = MakeMemoryClipboard();
    clip->SetText("a");
    clip->SetPicture(SmallPicture());
    EXPECT_FALSE(clip->HasFormat(3));
    EXPECT_FALSE(clip->HasFormat(0));
    // There is no connection to wait on; poll() ignores a negative descriptor, so -1 can go into a
    // poll set unchanged.
    EXPECT_EQ(clip->ConnectionFd(), -1);
}

// ---- the X11 owner, under a private X server ----

class X11ClipboardTest : public ::testing::Test {
protected:
    // GTEST_SKIP and FAIL return from here and keep the test body from running, but TearDown still
    // runs, possibly before m_peer was ever opened.
    void SetUp() override {
        XInitThreads();  // the foreign owners below run on their own threads and connections
        switch (m_server.Run("320x240x24")) {
            case test::PrivateXServer::Start::Started: break;
            case test::PrivateXServer::Start::NotInstalled: GTEST_SKIP() << "Xvfb is not installed";
            case test::PrivateXServer::Start::Failed: FAIL() << "Xvfb did not start";
        }
        m_display = m_server.Name();
        m_peer = XOpenDisplay(m_display.c_str());
        ASSERT_NE(m_peer, nullptr);
        m_clipboard = XInternAtom(m_peer, "CLIPBOARD", False);
        m_property = XInternAtom(m_peer, "PEER_DATA", False);
        m_incr = XInternAtom(m_peer, "INCR", False);
        XSetWindowAttributes attributes{};
        // Request follows an INCR transfer through PropertyNotify events on this window; without
        // this mask the server would not send them and each large answer would run into the
        // deadline.
        attributes.event_mask = PropertyChangeMask;
        m_peer_window = XCreateWindow(m_peer, DefaultRootWindow(m_peer), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                                      CopyFromParent, CWEventMask, &attributes);
    }

    void TearDown() override {
        // Null when SetUp skipped or failed before connecting. Closing the connection also
        // destroys the peer window.
        if (m_peer) XCloseDisplay(m_peer);
    }

    // A function that returns a value cannot use ASSERT, so a null clipboard is recorded as a
    // failure and still returned; callers check it again before using it.
    std::unique_ptr<Clipboard> Open(int reply_timeout_ms = 1000) {
        X11ClipboardOptions options;
        options.display = m_display;
        options.reply_timeout_ms = reply_timeout_ms;
        auto clip = MakeX11Clipboard(options);
        EXPECT_NE(clip, nullptr);
        return clip;
    }

    // False means the atom is created when the server does not know the name yet, so a target
    // nobody has offered can still be asked for.
    Atom A(const char* name) { return XInternAtom(m_peer, name, False); }

    // For an INCR answer, type first reads INCR and is then overwritten by the type of each step,
    // so the caller sees the type of the data; incremental keeps the fact that it came in steps.
    struct Reply {
        Atom type = None;
        Bytes data;
        bool incremental = false;
    };

    // Asks the clipboard's owner for `target` from the peer connection, servicing `owner`
    // (which belongs to this thread) until the answer, INCR steps included, is complete.
    std::optional<Reply> Request(Clipboard& owner, const char* target) {
        Atom target_atom = A(target);
        // Removes whatever an earlier request left, so old data cannot be read as this answer.
        XDeleteProperty(m_peer, m_peer_window, m_property);
        XConvertSelection(m_peer, m_clipboard, target_atom, m_property, m_peer_window, CurrentTime);
        // Sends the request before the owner is first serviced; otherwise it would sit in Xlib's
        // buffer through that first ProcessEvents.
        XFlush(m_peer);
        Reply reply;
        bool notified = false;
        auto deadline = SteadyClock::now() + test::kGuardiaAttesa;
        while (SteadyClock::now() < deadline) {
            // Owner and requestor share this thread, so the owner can answer only when called
            // here. A blocking XNextEvent on the peer alone would wait forever.
            owner.ProcessEvents();
            while (XPending(m_peer) > 0) {
                XEvent e;
                XNextEvent(m_peer, &e);
                // Matching the target passes over a late answer to an earlier request for another
                // target, and notified lets just one answer start the transfer.
                if (e.type == SelectionNotify && e.xselection.target == target_atom && !notified) {
                    // A property of None is the owner's refusal. It is an ordinary result, with no
                    // test failure recorded, unlike the timeout at the end.
                    if (e.xselection.property == None) return std::nullopt;
                    notified = true;
                    Bytes data;
                    int format = 0;
                    // Reading also deletes the property. For an INCR answer that deletion is what
                    // tells the owner to write the first step.
                    if (!ReadPeerProperty(&reply.type, &format, &data)) return std::nullopt;
                    if (reply.type != m_incr) {
                        reply.data = std::move(data);
                        return reply;
                    }
                    // Set only now, after SelectionNotify: the PropertyNotify for the INCR
                    // property itself came earlier and was ignored, so it is not counted as a
                    // step.
                    reply.incremental = true;
                } else if (reply.incremental && e.type == PropertyNotify && e.xproperty.atom == m_property &&
                           e.xproperty.state == PropertyNewValue) {
                    Bytes step;
                    int format = 0;
                    // A property that is already gone reads as type None and is passed over. It
                    // must not be confused with the end mark, which is a property that exists with
                    // no bytes in it.
                    if (!ReadPeerProperty(&reply.type, &format, &step)) continue;
                    XFlush(m_peer);
                    // A step of zero length ends an INCR transfer; the reply then holds the steps
                    // joined in order of arrival.
                    if (step.empty()) return reply;
                    reply.data.insert(reply.data.end(), step.begin(), step.end());
                }
            }
            // Either side may have the next move, so both connections are watched. The 100 ms
            // limit brings the loop back to check the deadline and any events Xlib has already
            // queued.
            pollfd fds[2] = {{owner.ConnectionFd(), POLLIN, 0}, {ConnectionNumber(m_peer), POLLIN, 0}};
            poll(fds, 2, 100);
        }
        // The failure is recorded here because nullopt alone looks like a refusal, and tests that
        // expect a refusal would otherwise pass on a timeout.
        ADD_FAILURE() << "no answer for " << target;
        return std::nullopt;
    }

    bool ReadPeerProperty(Atom* type, int* format, Bytes* data) {
        unsigned long items = 0, after = 0;
        unsigned char* raw = nullptr;
        // The length counts 4-byte units, so 0x1FFFFFFF asks for nearly 2 GiB and takes the
        // property whole. That matters for the True argument: the server deletes the property only
        // when no bytes remain unread.
        if (XGetWindowProperty(m_peer, m_peer_window, m_property, 0, 0x1FFFFFFF, True, AnyPropertyType, type, format,
                               &items, &after, &raw) != Success) {
            return false;
        }
        data->clear();
        if (raw) {
            if (*format == 32) {
                // Xlib hands back format 32 items as an array of long, 8 bytes each on 64-bit
                // Linux, whatever their size on the wire. Each is cut to 32 bits and stored low
                // byte first: 0x1A4 becomes A4 01 00 00.
                auto* longs = reinterpret_cast<long*>(raw);
                for (unsigned long i = 0; i < items; ++i) {
                    auto v = static_cast<std::uint32_t>(longs[i]);
                    for (int b = 0; b < 4; ++b) data->push_back(static_cast<std::uint8_t>(v >> (8 * b)));
                }
            } else {
                data->assign(raw, raw + items * (*format / 8));
            }
            XFree(raw);
        }
        return *type != None;
    }

    // Undoes the byte order ReadPeerProperty wrote, so A4 01 00 00 is atom 0x1A4 again; a tail
    // shorter than 4 bytes is ignored. Names are sorted because the order in which an owner lists
    // its targets carries no meaning.
    std::vector<std::string> AtomNames(const Bytes& data) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
            Atom a = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16) | (static_cast<Atom>(data[i + 3]) << 24);
            char* name = XGetAtomName(m_peer, a);
            names.emplace_back(name ? name : "?");
            if (name) XFree(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

    test::PrivateXServer m_server;
    std::string m_display;
    Display* m_peer = nullptr;
    Window m_peer_window = None;
    Atom m_clipboard = None, m_property = None, m_incr = None;
};

TEST_F(X11ClipboardTest, OwnerOffersTextRichTextAndPictureTogether) {
    auto clip = Open();
    ASSERT_NE(clip, nullptr);
    clip->Clear();
    clip->SetText("{\\rtf1\\ansi Citt\\'e0}", cf::kRtf);
    clip->SetText("Città € 1", cf::kText);
    clip->SetPicture(SmallPicture());

    auto targets = Request(*clip, "TARGETS");
    ASSERT_TRUE(targets.has_value());
    EXPECT_EQ(targets->type, XA_ATOM);
    // Text accounts for STRING, TEXT and UTF8_STRING, rich text for the two rtf names and the
    // picture for the two image names; TARGETS and TIMESTAMP come with any content.
    std::vector<std::string> expected = {"STRING", "TARGETS", "TEXT", "TIMESTAMP", "UTF8_STRING",
                                         "application/rtf", "image/bmp", "image/png", "text/rtf"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(AtomNames(targets->data), expected);

    struct Case {
        const char* target;
        const char* type;
        std::string data;
    };
    // The reply's type is checked apart from its target because they can differ: TEXT leaves the
    // encoding to the owner, which answers as UTF8_STRING. In the STRING case "à" shrinks from the
    // two UTF-8 bytes C3 A0 to the single byte E0.
    const Case cases[] = {
        {"UTF8_STRING", "UTF8_STRING", "Città € 1"},
        {"TEXT", "UTF8_STRING", "Città € 1"},
        {"STRING", "STRING", "Citt\xE0 ? 1"},  // Latin-1; the euro sign has no place there
        {"text/rtf", "text/rtf", "{\\rtf1\\ansi Citt\\'e0}"},
        {"application/rtf", "application/rtf", "{\\rtf1\\ansi Citt\\'e0}"},
    };
    for (const Case& c : cases) {
        auto reply = Request(*clip, c.target);
        ASSERT_TRUE(reply.has_value()) << c.target;
        char* type = XGetAtomName(m_peer, reply->type);
        EXPECT_STREQ(type, c.type) << c.target;
        XFree(type);
        EXPECT_EQ(AsString(reply->data), c.data) << c.target;
    }

    for (const char* picture_target : {"image/png", "image/bmp"}) {
        auto reply = Request(*clip, picture_target);
        ASSERT_TRUE(reply.has_value()) << picture_target;
        // Keeps the slices below inside the data. A PNG has its letters at bytes 1 to 3, after a
        // leading 0x89, while a BMP begins with "BM" at byte 0.
        ASSERT_GT(reply->data.size(), 8u);
        EXPECT_EQ(picture_target == std::string("image/png") ? AsString(Bytes(reply->data.begin() + 1, reply->data.begin() + 4))
                                                              : AsString(Bytes(reply->data.begin(), reply->data.begin() + 2)),
                  picture_target == std::string("image/png") ? "PNG" : "BM");
        ExpectSamePixels(gfx::DecodePicture(reply->data.data(), reply->data.size()), SmallPicture());
    }
    EXPECT_FALSE(Request(*clip, "image/jpeg").has_value());  // not offered: refused
}

TEST_F(X11ClipboardTest, OwnerOffersOnlyWhatItHolds) {
    auto clip = Open();
    ASSERT_NE(clip, nullptr);
    clip->SetText("solo testo");
    auto targets = Request(*clip, "TARGETS");
    ASSERT_TRUE(targets.has_value());
    EXPECT_EQ(AtomNames(targets->data), (std::vector<std::string>{"STRING", "TARGETS", "TEXT", "TIMESTAMP", "UTF8_STRING"}));
    EXPECT_FALSE(Request(*clip, "text/rtf").has_value());
    EXPECT_FALSE(Request(*clip, "image/png").has_value());
}

TEST_F(X11ClipboardTest, LargePictureGoesOutInSteps) {
    auto clip = Open();
    ASSERT_NE(clip, nullptr);
    // 400 x 400 pixels of 3 random bytes are about 480000 bytes that PNG cannot shrink, well over
    // the 262144 checked below.
    gfx::Bitmap big = NoisePicture(400, 400);
    clip->SetPicture(big);
    auto reply = Request(*clip, "image/png");
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->incremental);
    EXPECT_GT(reply->data.size(), 256u * 1024u);
    ExpectSamePixels(gfx::DecodePicture(reply->data.data(), reply->data.size()), big);
}

TEST_F(X11ClipboardTest, RequestorThatWentAwayDoesNotEndTheProgram) {
    auto clip = Open();
    ASSERT_NE(clip, nullptr);
    clip->SetText("per chi se ne va");
    // The request reaches the owner after its window is gone, so writing the answer
    // fails with BadWindow; Xlib's default handler would end the process there.
    Window gone = XCreateSimpleWindow(m_peer, DefaultRootWindow(m_peer), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(m_peer, m_clipboard, A("UTF8_STRING"), m_property, gone, CurrentTime);
    XDestroyWindow(m_peer, gone);
    // The round trip makes sure the server has handled both the request and the window's
    // destruction before the owner is serviced; otherwise the window might still exist when the
    // answer is written.
    XSync(m_peer, False);
    // Several rounds give the owner time to receive the request and then the error its answer
    // causes. The normal Request afterwards shows that it still serves.
    for (int i = 0; i < 3; ++i) {
        pollfd p{clip->ConnectionFd(), POLLIN, 0};
        poll(&p, 1, 200);
        clip->ProcessEvents();
    }
    auto reply = Request(*clip, "UTF8_STRING");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(AsString(reply->data), "per chi se ne va");
}

TEST_F(X11ClipboardTest, ClearLeavesTheClipboardWithoutOwner) {
    auto clip = Open();
    ASSERT_NE(clip, nullptr);
    clip->SetText("qualcosa");
    // Asked over the peer's connection with no ProcessEvents in between, so SetText must have got
    // its claim to the server before returning. The cast gives None, a signed 0L, the unsigned
    // type it is compared with.
    EXPECT_NE(XGetSelectionOwner(m_peer, m_clipboard), static_cast<Window>(None));
    clip->Clear();
    EXPECT_EQ(XGetSelectionOwner(m_peer, m_clipboard), static_cast<Window>(None));
    EXPECT_FALSE(clip->HasFormat(cf::kText));
    EXPECT_EQ(clip->GetText(), "");
}

TEST_F(X11ClipboardTest, OwnProcessReadsBackWhatItSet) {
    auto clip = Open();
    ASSERT_NE(clip, nullptr);
    clip->SetText("àèìòù");
    clip->SetRtf("{\\rtf1 x}");
    EXPECT_EQ(clip->GetText(), "àèìòù");
    EXPECT_EQ(clip->GetText(cf::kRtf), "{\\rtf1 x}");
    EXPECT_TRUE(clip->HasFormat(cf::kRtf));
    EXPECT_FALSE(clip->HasFormat(cf::kBitmap));
}

// Another program's selection owner, serviced on its own thread and connection, that
// offers fixed data for some targets (and TARGETS unless told not to).
class ForeignOwner {
public:
    // The map's key is the target's name; type is the property type sent back with the data, so
    // the two can be set apart.
    struct Offer {
        std::string type;
        Bytes data;
    };
    ForeignOwner(const std::string& display, std::map<std::string, Offer> offers, bool answers = true,
                 bool lists_targets = true)
        : m_offers(std::move(offers)), m_answers(answers), m_lists_targets(lists_targets) {
        m_dpy = XOpenDisplay(display.c_str());
        m_win = XCreateSimpleWindow(m_dpy, DefaultRootWindow(m_dpy), 0, 0, 1, 1, 0, 0, 0);
        Atom clipboard = XInternAtom(m_dpy, "CLIPBOARD", False);
        XSetSelectionOwner(m_dpy, clipboard, m_win, CurrentTime);
        // This query is a round trip, so ownership is settled on the server before the constructor
        // returns and a test can read at once. It also runs before the thread starts, after which
        // the connection belongs to Serve.
        m_owns = XGetSelectionOwner(m_dpy, clipboard) == m_win;
        m_thread = std::thread([this] { Serve(); });
    }
    ~ForeignOwner() {
        // The order matters: Serve uses the connection until it returns, so it is stopped and
        // joined before the display is closed. Its 20 ms poll keeps the wait short.
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_dpy);
    }
    bool Owns() const { return m_owns; }
    int Requests() const { return m_requests; }

private:
    void Serve() {
        Atom targets = XInternAtom(m_dpy, "TARGETS", False);
        while (!m_stop) {
            pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
            poll(&p, 1, 20);
            while (XPending(m_dpy) > 0) {
                XEvent e;
                XNextEvent(m_dpy, &e);
                if (e.type != SelectionRequest) continue;
                // Counted before the m_answers check, so a silent owner's requests are counted
                // too.
                ++m_requests;
                if (!m_answers) continue;
                const XSelectionRequestEvent& r = e.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = r.requestor;
                reply.selection = r.selection;
                reply.target = r.target;
                reply.time = r.time;
                reply.property = r.property;
                char* name = XGetAtomName(m_dpy, r.target);
                std::string target = name ? name : "";
                if (name) XFree(name);
                // With m_lists_targets off, TARGETS falls through to the offers, is not found
                // there and is refused like any unknown target.
                if (r.target == targets && m_lists_targets) {
                    // Format 32 data is passed to Xlib as long, so the atoms are collected as long
                    // and not as 32-bit integers.
                    std::vector<long> atoms{static_cast<long>(targets)};
                    for (auto& [t, offer] : m_offers) atoms.push_back(static_cast<long>(XInternAtom(m_dpy, t.c_str(), False)));
                    XChangeProperty(m_dpy, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
                } else if (auto it = m_offers.find(target); it != m_offers.end()) {
                    XChangeProperty(m_dpy, r.requestor, r.property, XInternAtom(m_dpy, it->second.type.c_str(), False),
                                    8, PropModeReplace, it->second.data.data(), static_cast<int>(it->second.data.size()));
                } else {
                    reply.property = None;
                }
                // Sent after the property is written, on the same connection, so the data is in
                // place when the requestor hears of it.
                XSendEvent(m_dpy, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
                XFlush(m_dpy);
            }
        }
    }

    Display* m_dpy = nullptr;
    Window m_win = None;
    std::map<std::string, Offer> m_offers;
    bool m_answers;
    bool m_lists_targets;
    bool m_owns = false;
    std::atomic<bool> m_stop{false};
    // Written by the serving thread and read by the test's, hence atomic, as is m_stop in the
    // other direction.
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

// Copies by the string's length, so a NUL inside it is kept; the "trailing nul" case below relies
// on this to send 5 bytes for "fine".
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST_F(X11ClipboardTest, ReadsAnotherProgramsText) {
    struct Case {
        const char* name;
        std::map<std::string, ForeignOwner::Offer> offers;
        bool lists_targets;
        std::string text;
    };
    // "wrong" would show up if STRING were preferred to UTF8_STRING. The Latin-1 byte E9 must come
    // back as UTF-8 "é", and one trailing NUL must be dropped.
    const Case cases[] = {
        {"utf8", {{"UTF8_STRING", {"UTF8_STRING", B("testo esterno àè")}}, {"STRING", {"STRING", B("wrong")}}}, true,
         "testo esterno àè"},
        {"latin1 only", {{"STRING", {"STRING", B("perch\xE9")}}}, true, "perché"},
        {"trailing nul", {{"UTF8_STRING", {"UTF8_STRING", B(std::string("fine\0", 5))}}}, true, "fine"},
        {"no target list", {{"UTF8_STRING", {"UTF8_STRING", B("senza elenco")}}}, false, "senza elenco"},
    };
    auto clip = Open();
    ASSERT_NE(clip, nullptr);
    for (const Case& c : cases) {
        // Lives for one turn of the loop: its destructor gives up the selection before the next
        // case claims it. The reader stays the same throughout, so text kept from an earlier case
        // would be caught.
        ForeignOwner owner(m_display, c.offers, true, c.lists_targets);
        ASSERT_TRUE(owner.Owns()) << c.name;
        EXPECT_EQ(clip->GetText(), c.text) << c.name;
        // HasFormat goes by the target list, so without one it says no, although GetText just
        // above still got the text by asking for it directly.
        EXPECT_EQ(clip->HasFormat(cf::kText), c.lists_targets) << c.name;
        EXPECT_FALSE(clip->HasFormat(cf::kRtf)) << c.name;
        EXPECT_EQ(clip->GetRtf(), "") << c.name;
    }
}

TEST_F(X11ClipboardTest, ReadsAnotherProgramsRichTextAndPicture) {
    auto clip = Open();
    ASSERT_NE(clip, nullptr);
    // Rich text is offered under application/rtf alone, so the reader must accept that name
    // without text/rtf.
    ForeignOwner owner(m_display, {{"application/rtf", {"application/rtf", B("{\\rtf1 esterno}")}},
                                   {"image/png", {"image/png", gfx::EncodePng(SmallPicture())}}});
    ASSERT_TRUE(owner.Owns());
    EXPECT_TRUE(clip->HasFormat(cf::kRtf));
    EXPECT_TRUE(clip->HasFormat(cf::kBitmap));
    EXPECT_FALSE(clip->HasFormat(cf::kText));
    EXPECT_EQ(clip->GetRtf(), "{\\rtf1 esterno}");
    auto picture = clip->GetPicture();
    ASSERT_TRUE(picture.has_value());
    ExpectSamePixels(*picture, SmallPicture());
}

TEST_F(X11ClipboardTest, DamagedForeignPictureIsNoPicture) {
    auto clip = Open();
    ASSERT_NE(clip, nullptr);
    // The data opens with the real PNG signature and then breaks off into junk, so the failure
    // comes from decoding; it must end as no picture and not as an exception.
    ForeignOwner owner(m_display, {{"image/png", {"image/png", B("\x89PNG\r\n\x1a\n not really")}}});
    EXPECT_FALSE(clip->GetPicture().has_value());
}

TEST_F(X11ClipboardTest, AnotherProgramTakingOverDropsWhatWeHeld) {
    auto clip = Open();
    ASSERT_NE(clip, nullptr);
    clip->SetText("nostro");
    clip->SetRtf("{\\rtf1 nostro}");
    ForeignOwner owner(m_display, {{"UTF8_STRING", {"UTF8_STRING", B("loro")}}});
    ASSERT_TRUE(owner.Owns());
    // No ProcessEvents call comes before this, so GetText itself has to notice that ownership was
    // lost and not return "nostro".
    EXPECT_EQ(clip->GetText(), "loro");
    EXPECT_EQ(clip->GetRtf(), "");
    // Setting a format now starts a clipboard of ours with that format alone.
    clip->SetPicture(SmallPicture());
    EXPECT_FALSE(clip->HasFormat(cf::kText));
    EXPECT_TRUE(clip->HasFormat(cf::kBitmap));
    EXPECT_EQ(XGetSelectionOwner(m_peer, m_clipboard) == None, false);
}

TEST_F(X11ClipboardTest, SilentOwnerCostsOneBoundedWait) {
    auto clip = Open(/*reply_timeout_ms=*/150);
    ASSERT_NE(clip, nullptr);
    ForeignOwner owner(m_display, {{"UTF8_STRING", {"UTF8_STRING", B("mai")}}}, /*answers=*/false);
    ASSERT_TRUE(owner.Owns());
    auto start = SteadyClock::now();
    EXPECT_EQ(clip->GetText(), "");
    EXPECT_FALSE(clip->GetPicture().has_value());
    auto elapsed = SteadyClock::now() - start;
    // Two reads with a 150 ms limit each should cost about 300 ms; 3 seconds leaves room for a
    // slow machine.
    EXPECT_LT(elapsed, std::chrono::seconds(3));
    // Only TARGETS was asked each time: a silent owner is not asked for every format.
    EXPECT_EQ(owner.Requests(), 2);
}

TEST_F(X11ClipboardTest, LargeTextFromAnotherOwnerArrivesInSteps) {
    // The owner is a second clipboard of ours on its own thread: both halves of INCR.
    std::string big;
    // Numbered lines make a lost, repeated or swapped step visible, and the two-byte letters may
    // fall across a step's edge. The text ends just past 921600 bytes.
    for (int i = 0; big.size() < 900 * 1024; ++i) big += "riga " + std::to_string(i) + " àè\n";
    std::promise<void> ready;
    std::atomic<bool> stop{false};
    // GetText blocks the test's thread until the answer is complete, so the owner must be serviced
    // on another one; the promise holds the reader back until there is an owner to ask.
    std::thread owner_thread([&] {
        auto owner = Open();
        owner->SetText(big);
        ready.set_value();
        while (!stop) {
            pollfd p{owner->ConnectionFd(), POLLIN, 0};
            poll(&p, 1, 20);
            owner->ProcessEvents();
        }
    });
    // EXPECT and not ASSERT up to the join: an early return would destroy a thread that is still
    // joinable, which ends the process. The null check on reader below avoids an ASSERT for the
    // same reason.
    EXPECT_EQ(ready.get_future().wait_for(test::kGuardiaAttesa), std::future_status::ready) << "the owner never set its text";
    auto reader = Open();
    std::string got = reader ? reader->GetText() : std::string();
    stop = true;
    owner_thread.join();
    EXPECT_EQ(got.size(), big.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of nearly a megabyte
    // each.
    EXPECT_TRUE(got == big);
}

TEST(X11Clipboard, NoDisplayGivesNoClipboard) {
    X11ClipboardOptions options;
    options.display = ":4095";  // nothing listens there
    EXPECT_EQ(MakeX11Clipboard(options), nullptr);
}

}  // namespace
}  // namespace vek::display
