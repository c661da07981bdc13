// The press that gives the window the focus reaches the control under it, as every press does:
// when another client (a window manager) hands the window the focus with the press, and when
// the focus came while the program was busy, so that it reads the focus and the presses after
// it together.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "FormOnX.h"

// Last: Xlib's macros (None, Bool, Expose...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vek::forms {
namespace {

constexpr int kGapMs = 700;  // asked between the two presses: no double click

struct Row {
    const char* name;
    int focus_lead_ms;      // from the focus to the first press
    bool reads_each_press;  // the program reads each press as it comes, else both once made
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

const Row kRows[] = {
    {"focus_with_the_first_press_program_reading", 0, true},
    {"focus_a_second_before_program_busy", 1000, false},
};

class FocusClickOnXTest : public prova::FormOnXTest, public ::testing::WithParamInterface<Row> {
protected:
    // A press and release of the first button where the pointer is, the press `delay_ms`
    // after what the server did before.
    void Click(unsigned long delay_ms) {
        XTestFakeButtonEvent(m_peer, kLeft, True, delay_ms);
        XTestFakeButtonEvent(m_peer, kLeft, False, 0);
    }
};

TEST_P(FocusClickOnXTest, EveryPressReachesTheFormTheOneThatBringsTheFocusIncluded) {
    const Row& row = GetParam();
    // The reader went to another program: the focus is on no window of the program's.
    XSetInputFocus(m_peer, None, RevertToPointerRoot, CurrentTime);
    ASSERT_TRUE(ReadAllMadeSoFar());
    const int presses_before = m_presses;
    m_press_times.Made();

    // The reader comes back: the window manager gives the window the focus as it takes the
    // first press, and hands that press on.
    XSetInputFocus(m_peer, m_window, RevertToPointerRoot, CurrentTime);
    if (row.focus_lead_ms > 0) {
        XSync(m_peer, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(row.focus_lead_ms));
    }
    Click(0);
    if (row.reads_each_press) {
        ASSERT_TRUE(ReadAllMadeSoFar());
    }
    Click(kGapMs);
    const std::vector<unsigned long> made = m_press_times.Made();
    ASSERT_EQ(made.size(), 2u);
    ASSERT_TRUE(ReadAllMadeSoFar());

    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_peer, &focus, &revert);
    ASSERT_EQ(focus, m_window) << "the window never had the focus";
    EXPECT_EQ(m_presses - presses_before, 2);
    EXPECT_EQ(m_double_clicks, PairedByTheirTimes(made[0], made[1]) ? 1 : 0)
        << "the server made the presses " << static_cast<long>(made[1] - made[0]) << " ms apart";
}

INSTANTIATE_TEST_SUITE_P(FocusClickOnXTest, FocusClickOnXTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vek::forms
