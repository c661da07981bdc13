// Double clicks on a real X display: two presses the X server timed pair by those times,
// however late the program reads them and whatever it reads between them; presses another
// program sent with no time pair by when they were read. The program is SDL's window on a
// private Xvfb, on the real clock; a second connection makes the presses (XTest, the gap made
// by the server) or sends them (XSendEvent), and the program reads nothing from the window's
// making until the case says so. Whether two presses are a double click is told by the times
// the server gave them: a busy server makes the second later than asked.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "FormOnX.h"

// Last: Xlib's macros (None, Bool, Expose...) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vek::forms {
namespace {

// Further than the double-click time from any time the presses below are made at.
constexpr unsigned long kFarAheadMs = 600000;
// A late read: longer than the double-click time and the longest gap below together.
constexpr int kLateMs = 2000;

// What the program read before the presses.
enum class Before {
    QuickRead,       // a move of the pointer and a key, read at once
    Nothing,         // nothing: the presses are the first input the program reads
    TimeAhead,       // a press another program timed far ahead: the server's time goes back after it
};
// What the server hands on between the two presses, read with them.
enum class Between { Nothing, Exposure, Motion };

struct Row {
    const char* name;
    Before before;
    Between between;
    int gap_ms;         // asked from the first press to the second, on the server's clock
    int read_after_ms;  // how long the program was busy before reading them
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const Row kRows[] = {
    {"pair_read_at_once", Before::QuickRead, Between::Nothing, 400, 0},
    {"apart_read_at_once", Before::QuickRead, Between::Nothing, 700, 0},
    {"pair_read_late", Before::QuickRead, Between::Nothing, 400, kLateMs},
    {"apart_read_late", Before::QuickRead, Between::Nothing, 700, kLateMs},
    {"pair_nothing_read_before", Before::Nothing, Between::Nothing, 400, kLateMs},
    {"apart_nothing_read_before", Before::Nothing, Between::Nothing, 700, kLateMs},
    {"pair_exposure_read_between", Before::QuickRead, Between::Exposure, 400, kLateMs},
    {"apart_exposure_read_between", Before::QuickRead, Between::Exposure, 700, kLateMs},
    {"pair_motion_read_between", Before::QuickRead, Between::Motion, 400, kLateMs},
    {"apart_motion_read_between", Before::QuickRead, Between::Motion, 700, kLateMs},
    {"pair_server_time_gone_back", Before::TimeAhead, Between::Nothing, 400, kLateMs},
    {"apart_server_time_gone_back", Before::TimeAhead, Between::Nothing, 700, kLateMs},
};

class DoubleClickOnXTest : public prova::FormOnXTest {
protected:
    // The server's time now: that of a change to a window of the peer's own.
    unsigned long ServerTimeNow() {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        const ::Window w = XCreateWindow(m_peer, DefaultRootWindow(m_peer), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                                         CopyFromParent, CWEventMask, &attributes);
        const Atom property = XInternAtom(m_peer, "VEK_TEST_TIME", False);
        const unsigned char byte = 0;
        XChangeProperty(m_peer, w, property, XA_INTEGER, 8, PropModeReplace, &byte, 1);
        XEvent e;
        do {
            XWindowEvent(m_peer, w, PropertyChangeMask, &e);
        } while (e.type != PropertyNotify);
        XDestroyWindow(m_peer, w);
        return e.xproperty.time;
    }

    void SendClick(unsigned long time) { test::SendClick(m_peer, time, 150, 120); }
};

class DoubleClickOnXRowTest : public DoubleClickOnXTest, public ::testing::WithParamInterface<Row> {};

TEST_P(DoubleClickOnXRowTest, PressesPairByTheServersTimesHoweverLateTheyAreRead) {
    const Row& row = GetParam();
    XTestFakeMotionEvent(m_peer, -1, 150, 120, 0);
    XSync(m_peer, False);
    switch (row.before) {
        case Before::QuickRead: {
            const unsigned int key = XKeysymToKeycode(m_peer, XK_a);
            XTestFakeKeyEvent(m_peer, key, True, 0);
            XTestFakeKeyEvent(m_peer, key, False, 0);
            XSync(m_peer, False);
            // Read with the key: the window's coming and the pointer's move before it.
            ASSERT_TRUE(ReadUntil([this] { return m_keys > 0; }));
            break;
        }
        case Before::Nothing: break;
        case Before::TimeAhead:
            SendClick(ServerTimeNow() + kFarAheadMs);
            ASSERT_TRUE(ReadUntil([this] { return m_releases == 1; }));
            break;
    }
    const int presses_before = m_presses;
    const int releases_before = m_releases;
    m_press_times.Made();

    // The program reads nothing from here until every press is made: the server's times of
    // them come once it has made them, the second one at least `gap_ms` after the first on its
    // own clock.
    XTestFakeButtonEvent(m_peer, kLeft, True, 0);
    XTestFakeButtonEvent(m_peer, kLeft, False, 0);
    switch (row.between) {
        case Between::Nothing: break;
        case Between::Exposure:
            // The server asks the program to draw its window again.
            XClearArea(m_peer, m_window, 0, 0, 0, 0, True);
            break;
        case Between::Motion: XTestFakeMotionEvent(m_peer, -1, 151, 120, 0); break;
    }
    XTestFakeButtonEvent(m_peer, kLeft, True, static_cast<unsigned long>(row.gap_ms));
    XTestFakeButtonEvent(m_peer, kLeft, False, 0);
    const std::vector<unsigned long> made = m_press_times.Made();
    ASSERT_EQ(made.size(), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(row.read_after_ms));

    ASSERT_TRUE(ReadUntil([&] { return m_releases - releases_before == 2; }));
    EXPECT_EQ(m_presses - presses_before, 2);
    EXPECT_EQ(m_double_clicks, PairedByTheirTimes(made[0], made[1]) ? 1 : 0)
        << "the server made the presses " << static_cast<long>(made[1] - made[0]) << " ms apart";
}

INSTANTIATE_TEST_SUITE_P(DoubleClickOnXRowTest, DoubleClickOnXRowTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// Another program's presses carry no time: a second one read a second after the first is no
// double click.
TEST_F(DoubleClickOnXTest, PressesSentWithNoTimeASecondApartDoNotPair) {
    ASSERT_TRUE(ReadAllMadeSoFar());
    SendClick(0);
    ASSERT_TRUE(ReadUntil([this] { return m_releases == 1; }));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    SendClick(0);
    ASSERT_TRUE(ReadUntil([this] { return m_releases == 2; }));
    EXPECT_EQ(m_presses, 2);
    EXPECT_EQ(m_double_clicks, 0);
}

}  // namespace
}  // namespace vek::forms
