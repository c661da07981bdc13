// The timers that are running, ordered by when they fall due.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vek::forms {
class Timer;
}

namespace vek::forms::detail {

class TimerQueue {
public:
    // (Re)starts `timer` to fall due at `due` (clock milliseconds).
    void Schedule(Timer* timer, std::int64_t due);
    void Cancel(Timer* timer);
    bool Has(const Timer* timer) const;
    std::optional<std::int64_t> DueOf(const Timer* timer) const;
    std::optional<std::int64_t> NextDue() const;
    // The earliest due time of the timers `may_fire` lets fire.
    std::optional<std::int64_t> NextDue(const std::function<bool(const Timer&)>& may_fire) const;
    struct Due {
        Timer* timer;
        std::int64_t due;
    };
    // Every timer due at or before `now`, earliest first (ties in the order they were
    // started).
    std::vector<Due> CollectDue(std::int64_t now) const;
    std::size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        Timer* timer;
        std::int64_t due;
        std::uint64_t seq;
    };
    std::vector<Entry> m_entries;
    std::uint64_t m_next_seq = 0;
};

}  // namespace vek::forms::detail
