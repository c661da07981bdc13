// Input events timed on the program's clock.
#include "platform/display/EventTimes.h"

#include <algorithm>

namespace vek::display {
namespace {

// Past this distance from the link, a 32-bit server time could have wrapped: it is not
// placed by the link.
constexpr std::int64_t kLinkSpan = std::int64_t{1} << 30;

}  // namespace

std::int64_t EventTimes::FromDisplayTicks(std::uint32_t made, std::uint32_t display_now, std::int64_t program_now) {
    // Unsigned, the age survives a wrap of the ticks; a time past the read is no age.
    const std::uint32_t age = display_now - made;
    const std::int64_t kept_age = age > static_cast<std::uint32_t>(kLinkSpan) ? 0 : static_cast<std::int64_t>(age);
    return Kept(program_now - kept_age, program_now, Orders::No);
}

void EventTimes::Link(std::uint32_t server_now, std::int64_t program_now) { m_link = ClockLink{server_now, program_now}; }

bool EventTimes::NeedsLink(std::int64_t program_now) const {
    if (!m_link) return true;
    const std::int64_t age = program_now - m_link->program;
    return age > kLinkLifetimeMs || age < 0;
}

std::optional<std::int64_t> EventTimes::FromServerTime(std::uint32_t made, std::int64_t program_now) {
    if (!m_link) return std::nullopt;
    const auto since_link = static_cast<std::int32_t>(made - m_link->server);
    if (since_link > kLinkSpan || since_link < -kLinkSpan) return std::nullopt;
    return Kept(m_link->program + since_link, program_now);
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
