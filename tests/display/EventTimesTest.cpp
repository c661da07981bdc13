// Input events timed on the program's clock from the display's own time of each: SDL's ticks,
// the X server's time placed by a link the server's answer made, or a time already on the
// program's clock; never after the read, never before an event timed before that had a time
// of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/EventTimes.h"

namespace vek::display {
namespace {

// Legame: the server answered a question for its time (`fatto`) when the program's clock read
// `programma_ora`.
enum class Da { TickSdl, OraServer, OraProgramma, Legame };

// One step: an event read (its time on the display's clock `fatto`, SDL's ticks at the read
// for ticks only, the program's clock at the read, and the time it must be given: none for a
// server's time the link cannot place), or a link made.
struct Lettura {
    Da da;
    std::int64_t fatto;
    std::uint32_t tick_ora;
    std::int64_t programma_ora;
    std::optional<std::int64_t> atteso;
};

struct Riga {
    const char* nome;
    std::vector<Lettura> letture;
};
void PrintTo(const Riga& r, std::ostream* os) { *os << r.nome; }

constexpr std::optional<std::int64_t> kNessuna;
constexpr std::int64_t kOra = 50000;
// A late read: the program was busy this long after the user made the events.
constexpr std::int64_t kTardiMs = 25000;

const Riga kRighe[] = {
    // SDL: an event is as old on the program's clock as on SDL's ticks.
    {"ticks_age_kept", {{Da::TickSdl, 1000, 1100, kOra, kOra - 100}}},
    {"ticks_wrapped_since_made", {{Da::TickSdl, 0xFFFFFF00u, 0x64, kOra, kOra - 0x164}}},
    {"ticks_past_the_read_are_now", {{Da::TickSdl, 1200, 1100, kOra, kOra}}},
    // Two presses 450 ms apart, read together once the loop is free 100 ms after the second.
    {"ticks_pair_read_late",
     {{Da::TickSdl, 1000, 1550, 10550, 10000}, {Da::TickSdl, 1450, 1550, 10550, 10450}}},
    {"ticks_never_before_an_event_with_its_own_time",
     {{Da::Legame, 70000, 0, kOra - 50, kNessuna},
      {Da::OraServer, 70000, 0, kOra - 50, kOra - 50},
      {Da::TickSdl, 900, 1060, kOra + 10, kOra - 50}}},
    // What SDL alone stamped (an exposure read with a batch of input) orders nothing after it.
    {"ticks_order_nothing_after_them",
     {{Da::Legame, 70000, 0, kOra, kNessuna},
      {Da::OraServer, 70000, 0, kOra, kOra},
      {Da::TickSdl, 3000, 3000, kOra + 900, kOra + 900},
      {Da::OraServer, 70400, 0, kOra + 900, kOra + 400}}},
    // The X server's time: placed only by a link the server's answer made.
    {"server_none_without_a_link", {{Da::OraServer, 70000, 0, kOra, kNessuna}}},
    {"server_placed_by_the_link",
     {{Da::Legame, 70000, 0, kOra, kNessuna}, {Da::OraServer, 70450, 0, kOra + 550, kOra + 450}}},
    // The first events the program reads, read late: as old as the server says, however soon
    // after the link they are read, and a pair stays a pair.
    {"server_first_events_read_late",
     {{Da::Legame, 70000, 0, kOra, kNessuna},
      {Da::OraServer, 70400, 0, kOra + kTardiMs, kOra + 400},
      {Da::OraServer, 70800, 0, kOra + kTardiMs, kOra + 800}}},
    {"server_made_before_the_link",
     {{Da::Legame, 70000, 0, kOra, kNessuna}, {Da::OraServer, 69000, 0, kOra + 10, kOra - 1000}}},
    {"server_time_wrapped",
     {{Da::Legame, 0xFFFFFF00u, 0, kOra, kNessuna}, {Da::OraServer, 0x100, 0, kOra + 600, kOra + 512}}},
    {"server_out_of_the_links_span",
     {{Da::Legame, 1000, 0, kOra, kNessuna},
      {Da::OraServer, 1000 + (std::int64_t{1} << 31) + 5, 0, kOra + 10, kNessuna}}},
    {"server_never_after_the_read",
     {{Da::Legame, 70000, 0, kOra, kNessuna}, {Da::OraServer, 71000, 0, kOra + 500, kOra + 500}}},
    {"server_never_before_the_previous",
     {{Da::Legame, 70000, 0, kOra, kNessuna},
      {Da::OraServer, 70500, 0, kOra + 600, kOra + 500},
      {Da::OraServer, 70200, 0, kOra + 700, kOra + 500}}},
    {"server_link_taken_afresh",
     {{Da::Legame, 70000, 0, kOra, kNessuna},
      {Da::Legame, 90000, 0, kOra + 1000, kNessuna},
      {Da::OraServer, 90100, 0, kOra + 1200, kOra + 1100}}},
    // Already on the program's clock.
    {"program_none_is_now", {{Da::OraProgramma, -1, 0, kOra, kOra}}},
    {"program_made_earlier_kept", {{Da::OraProgramma, kOra - 100, 0, kOra, kOra - 100}}},
    {"program_past_the_read_is_now", {{Da::OraProgramma, kOra + 1000, 0, kOra, kOra}}},
    {"program_never_before_the_previous",
     {{Da::OraProgramma, kOra - 100, 0, kOra, kOra - 100}, {Da::OraProgramma, kOra - 200, 0, kOra + 100, kOra - 100}}},
    // One order for every kind: a server's event does not go before SDL's.
    {"kinds_share_the_order",
     {{Da::Legame, 70000, 0, kOra, kNessuna},
      {Da::TickSdl, 1000, 1000, kOra, kOra},
      {Da::OraServer, 70000, 0, kOra + 10, kOra},
      {Da::OraProgramma, kOra - 50, 0, kOra + 20, kOra}}},
};

class EventTimesTest : public ::testing::TestWithParam<Riga> {};

TEST_P(EventTimesTest, EachEventIsTimedWhenItWasMadeWithinTheReadAndTheOrder) {
    EventTimes tempi;
    int n = 0;
    for (const Lettura& l : GetParam().letture) {
        std::optional<std::int64_t> dato;
        switch (l.da) {
            case Da::TickSdl: dato = tempi.FromDisplayTicks(static_cast<std::uint32_t>(l.fatto), l.tick_ora, l.programma_ora); break;
            case Da::OraServer: dato = tempi.FromServerTime(static_cast<std::uint32_t>(l.fatto), l.programma_ora); break;
            case Da::OraProgramma:
                dato = tempi.FromProgramTime(l.fatto < 0 ? kNessuna : std::optional<std::int64_t>(l.fatto), l.programma_ora);
                break;
            case Da::Legame: tempi.Link(static_cast<std::uint32_t>(l.fatto), l.programma_ora); break;
        }
        EXPECT_EQ(dato, l.atteso) << "step " << n;
        ++n;
    }
}

INSTANTIATE_TEST_SUITE_P(EventTimesTest, EventTimesTest, ::testing::ValuesIn(kRighe),
                         [](const ::testing::TestParamInfo<Riga>& info) { return std::string(info.param.nome); });

// When the server must be asked its time before an event it timed is placed: with no link, and
// once the link is older than its lifetime (or the program's clock is behind it).
struct Domanda {
    const char* nome;
    std::optional<std::int64_t> legato_a;  // the program's time of the link
    std::int64_t ora;
    bool chiede;
};
void PrintTo(const Domanda& d, std::ostream* os) { *os << d.nome; }

const Domanda kDomande[] = {
    {"no_link", kNessuna, kOra, true},
    {"fresh_link", kOra, kOra, false},
    {"link_as_old_as_its_lifetime", kOra, kOra + EventTimes::kLinkLifetimeMs, false},
    {"link_past_its_lifetime", kOra, kOra + EventTimes::kLinkLifetimeMs + 1, true},
    {"clock_behind_the_link", kOra, kOra - 1, true},
};

class EventTimesLinkTest : public ::testing::TestWithParam<Domanda> {};

TEST_P(EventTimesLinkTest, TheServerIsAskedWithNoLinkAndOnceTheLinkIsOld) {
    const Domanda& d = GetParam();
    EventTimes tempi;
    if (d.legato_a) tempi.Link(70000, *d.legato_a);
    EXPECT_EQ(tempi.NeedsLink(d.ora), d.chiede);
}

INSTANTIATE_TEST_SUITE_P(EventTimesTest, EventTimesLinkTest, ::testing::ValuesIn(kDomande),
                         [](const ::testing::TestParamInfo<Domanda>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek::display
