// Input events timed on the program's clock.
#include "platform/display/EventTimes.h"

#include <algorithm>

namespace vek::display {
namespace {

// Past this distance from the link, a 32-bit server time could have wrapped: the link is
// taken afresh.
constexpr std::int64_t kLinkSpan = std::int64_t{1} << 30;

}  // namespace

std::int64_t EventTimes::FromDisplayTicks(std::uint32_t made, std::uint32_t display_now, std::int64_t program_now) {
    // Unsigned, the age survives a wrap of the ticks; a time past the read is no age.
    const std::uint32_t age = display_now - made;
    const std::int64_t kept_age = age > static_cast<std::uint32_t>(kLinkSpan) ? 0 : static_cast<std::int64_t>(age);
    return Kept(program_now - kept_age, program_now, Orders::No);
}

std::int64_t EventTimes::FromServerTime(std::uint32_t made, std::int64_t program_now) {
    std::optional<std::int64_t> on_program;
    if (m_quickest) {
        const auto since_link = static_cast<std::int32_t>(made - m_quickest->server);
        if (since_link <= kLinkSpan && since_link >= -kLinkSpan) on_program = m_quickest->program + since_link;
    }
    // The first read, or one quicker than the link's: it links the clocks from now on.
    if (!on_program || *on_program > program_now) {
        m_quickest = Link{made, program_now};
        on_program = program_now;
    }
    return Kept(*on_program, program_now);
}

std::int64_t EventTimes::FromProgramTime(std::optional<std::int64_t> made, std::int64_t program_now) {
    return Kept(made.value_or(program_now), program_now);
}

std::int64_t EventTimes::Kept(std::int64_t made, std::int64_t program_now, Orders orders) {
    std::int64_t kept = std::min(made, program_now);
    if (m_last) kept = std::max(kept, std::min(*m_last, program_now));
    if (orders == Orders::Yes) m_last = kept;
    return kept;
}

}  // namespace vek::display
