// The turns in which a movie's loads make what they read: one at a time, in the order
// they were asked for, whichever read ends first. So the loads of one frame take from the
// movie's memory bound in that order (the first that would pass it is refused, whatever
// the threads' timing), and only one picture is decoded at a time. A turn given up
// before it began (its load let go, its movie gone) is passed over at once: a read
// stalled on the drive holds up no later load. Any thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

namespace vek::player::detail {

class SwfTurns {
public:
    // The next turn, in the order asked (the thread that asks the loads).
    std::uint64_t Take() {
        std::lock_guard lock(m_mutex);
        return m_taken++;
    }
    // Waits until every earlier turn is over, and begins `turn`; false, and nothing
    // begun, when it was given up meanwhile.
    bool Begin(std::uint64_t turn) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return Over(turn) || turn == m_next; });
        if (Over(turn)) return false;
        m_running = turn;
        m_begun = true;
        return true;
    }
    // `turn` is over: made, failed or given up. Once is enough; again changes nothing.
    void End(std::uint64_t turn) {
        {
            std::lock_guard lock(m_mutex);
            if (m_begun && m_running == turn) m_begun = false;
            Close(turn);
        }
        m_changed.notify_all();
    }
    // Gives `turn` up: passed over unless it has begun, in which case it ends when its
    // thread ends it.
    void GiveUp(std::uint64_t turn) {
        {
            std::lock_guard lock(m_mutex);
            if (m_begun && m_running == turn) return;
            Close(turn);
        }
        m_changed.notify_all();
    }

private:
    bool Over(std::uint64_t turn) const { return turn < m_next || m_over.count(turn) > 0; }
    void Close(std::uint64_t turn) {
        if (Over(turn)) return;
        m_over.insert(turn);
        while (m_over.erase(m_next) > 0) ++m_next;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_taken = 0;    // turns handed out
    std::uint64_t m_next = 0;     // every turn before it is over
    std::set<std::uint64_t> m_over;  // turns after m_next that are over
    std::uint64_t m_running = 0;  // the turn begun, when m_begun
    bool m_begun = false;
};

}  // namespace vek::player::detail
