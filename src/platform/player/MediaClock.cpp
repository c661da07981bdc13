// The media clock on the forms clock.
#include "platform/player/MediaClock.h"

#include "platform/forms/Application.h"

namespace vek::player {

namespace {

// Computes a position as the held value plus the forms time passed since the last start, so
// nothing has to tick. Start(5000) at clock time 200 reads 5750 at time 950.
class FormsMediaClock : public MediaClock {
public:
    std::int64_t PositionMs() const override {
        if (!m_running) return m_held;
        return m_held + (forms::Application::Get().NowMs() - m_started_at);
    }
    void Start(std::int64_t position_ms) override {
        // Both bases are replaced together, so a seek while running counts no earlier time twice.
        m_held = position_ms;
        m_started_at = forms::Application::Get().NowMs();
        m_running = true;
    }
    void Hold(std::int64_t position_ms) override {
        // Takes the caller's position, not the elapsed one.
        m_held = position_ms;
        m_running = false;
    }
    bool Running() const override { return m_running; }

private:
    std::int64_t m_held = 0;
    std::int64_t m_started_at = 0;
    bool m_running = false;
};

}  // namespace

std::unique_ptr<MediaClock> MakeFormsMediaClock() { return std::make_unique<FormsMediaClock>(); }

}  // namespace vek::player
