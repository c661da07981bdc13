// The running timers.
#include "platform/forms/detail/TimerQueue.h"

#include <algorithm>

namespace vek::forms::detail {

// Keeps the running timers in an unsorted vector with at most one entry per timer, so order is
// worked out when asked for. Schedule updates a timer's entry in place or appends one, with a
// fresh sequence number either way. CollectDue removes nothing: a timer is reported again until it
// is cancelled or rescheduled past `now`. The pointers are not owned, so a timer must be cancelled
// before it is destroyed.
void TimerQueue::Schedule(Timer* timer, std::int64_t due) {
    for (Entry& e : m_entries) {
        if (e.timer == timer) {
            e.due = due;
            e.seq = m_next_seq++;
            return;
        }
    }
    m_entries.push_back({timer, due, m_next_seq++});
}

void TimerQueue::Cancel(Timer* timer) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.timer == timer; }),
                    m_entries.end());
}

bool TimerQueue::Has(const Timer* timer) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.timer == timer; });
}

std::optional<std::int64_t> TimerQueue::DueOf(const Timer* timer) const {
    for (const Entry& e : m_entries) {
        if (e.timer == timer) return e.due;
    }
    return std::nullopt;
}

std::optional<std::int64_t> TimerQueue::NextDue() const {
    return NextDue([](const Timer&) { return true; });
}

std::optional<std::int64_t> TimerQueue::NextDue(const std::function<bool(const Timer&)>& may_fire) const {
    std::optional<std::int64_t> next;
    for (const Entry& e : m_entries) {
        // The time is compared first, so may_fire is asked only about a timer that would become
        // the earliest.
        if ((!next || e.due < *next) && may_fire(*e.timer)) next = e.due;
    }
    return next;
}

std::vector<TimerQueue::Due> TimerQueue::CollectDue(std::int64_t now) const {
    std::vector<const Entry*> due;
    for (const Entry& e : m_entries) {
        if (e.due <= now) due.push_back(&e);
    }
    // Entries (due 50, seq 3), (40, 5), (50, 1) come out as seq 5, 1, 3.
    std::sort(due.begin(), due.end(), [](const Entry* a, const Entry* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    std::vector<Due> out;
    out.reserve(due.size());
    for (const Entry* e : due) out.push_back({e->timer, e->due});
    return out;
}

}  // namespace vek::forms::detail
