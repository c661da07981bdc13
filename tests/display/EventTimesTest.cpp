// Input events timed on the program's clock from the display's own time of each: SDL's ticks,
// the X server's time, or a time already on the program's clock; never after the read, never
// before an event timed before that had a time of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/EventTimes.h"

namespace vek::display {
namespace {

enum class Da { TickSdl, OraServer, OraProgramma };

// One event read: its time on the display's clock (`fatto`), SDL's ticks at the read (ticks
// only), the program's clock at the read, and the time it must be given.
struct Lettura {
    Da da;
    std::int64_t fatto;
    std::uint32_t tick_ora;
    std::int64_t programma_ora;
    std::int64_t atteso;
};

struct Riga {
    const char* nome;
    std::vector<Lettura> letture;
};
void PrintTo(const Riga& r, std::ostream* os) { *os << r.nome; }

constexpr std::optional<std::int64_t> kNessuna;
constexpr std::int64_t kOra = 5000;

const Riga kRighe[] = {
    // SDL: an event is as old on the program's clock as on SDL's ticks.
    {"ticks_age_kept", {{Da::TickSdl, 1000, 1100, kOra, kOra - 100}}},
    {"ticks_wrapped_since_made", {{Da::TickSdl, 0xFFFFFF00u, 0x64, kOra, kOra - 0x164}}},
    {"ticks_past_the_read_are_now", {{Da::TickSdl, 1200, 1100, kOra, kOra}}},
    // Two presses 450 ms apart, read together once the loop is free 100 ms after the second.
    {"ticks_pair_read_late",
     {{Da::TickSdl, 1000, 1550, 10550, 10000}, {Da::TickSdl, 1450, 1550, 10550, 10450}}},
    {"ticks_never_before_an_event_with_its_own_time",
     {{Da::OraServer, 70000, 0, kOra - 50, kOra - 50}, {Da::TickSdl, 900, 1060, kOra + 10, kOra - 50}}},
    // What SDL alone stamped (an exposure read with a batch of input) orders nothing after it.
    {"ticks_order_nothing_after_them",
     {{Da::OraServer, 70000, 0, kOra, kOra},
      {Da::TickSdl, 3000, 3000, kOra + 900, kOra + 900},
      {Da::OraServer, 70400, 0, kOra + 900, kOra + 400}}},
    // The X server's time: the first read links the clocks, later ones keep its distance.
    {"server_first_read_links",
     {{Da::OraServer, 70000, 0, kOra, kOra}, {Da::OraServer, 70450, 0, kOra + 550, kOra + 450}}},
    {"server_quicker_read_links_anew",
     {{Da::OraServer, 70000, 0, kOra + 100, kOra + 100},
      {Da::OraServer, 70200, 0, kOra + 250, kOra + 250},
      {Da::OraServer, 70500, 0, kOra + 700, kOra + 550}}},
    {"server_time_wrapped",
     {{Da::OraServer, 0xFFFFFF00u, 0, kOra, kOra}, {Da::OraServer, 0x100, 0, kOra + 600, kOra + 512}}},
    {"server_link_out_of_span_taken_afresh",
     {{Da::OraServer, 1000, 0, kOra, kOra}, {Da::OraServer, 1000 + (std::int64_t{1} << 31) + 5, 0, kOra + 10, kOra + 10}}},
    {"server_never_before_the_previous",
     {{Da::OraServer, 70000, 0, kOra, kOra}, {Da::OraServer, 69000, 0, kOra + 100, kOra}}},
    // Already on the program's clock.
    {"program_none_is_now", {{Da::OraProgramma, -1, 0, kOra, kOra}}},
    {"program_made_earlier_kept", {{Da::OraProgramma, kOra - 100, 0, kOra, kOra - 100}}},
    {"program_past_the_read_is_now", {{Da::OraProgramma, kOra + 1000, 0, kOra, kOra}}},
    {"program_never_before_the_previous",
     {{Da::OraProgramma, kOra - 100, 0, kOra, kOra - 100}, {Da::OraProgramma, kOra - 200, 0, kOra + 100, kOra - 100}}},
    // One order for every kind: a server's event does not go before SDL's.
    {"kinds_share_the_order",
     {{Da::TickSdl, 1000, 1000, kOra, kOra}, {Da::OraServer, 70000, 0, kOra + 10, kOra + 10},
      {Da::OraProgramma, kOra - 50, 0, kOra + 20, kOra + 10}}},
};

class EventTimesTest : public ::testing::TestWithParam<Riga> {};

TEST_P(EventTimesTest, EachEventIsTimedWhenItWasMadeWithinTheReadAndTheOrder) {
    EventTimes tempi;
    int n = 0;
    for (const Lettura& l : GetParam().letture) {
        std::int64_t dato = 0;
        switch (l.da) {
            case Da::TickSdl: dato = tempi.FromDisplayTicks(static_cast<std::uint32_t>(l.fatto), l.tick_ora, l.programma_ora); break;
            case Da::OraServer: dato = tempi.FromServerTime(static_cast<std::uint32_t>(l.fatto), l.programma_ora); break;
            case Da::OraProgramma:
                dato = tempi.FromProgramTime(l.fatto < 0 ? kNessuna : std::optional<std::int64_t>(l.fatto), l.programma_ora);
                break;
        }
        EXPECT_EQ(dato, l.atteso) << "read " << n;
        ++n;
    }
}

INSTANTIATE_TEST_SUITE_P(EventTimesTest, EventTimesTest, ::testing::ValuesIn(kRighe),
                         [](const ::testing::TestParamInfo<Riga>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek::display
