// The media clock on the forms clock.
#include "platform/player/MediaClock.h"

#include <algorithm>
#include <optional>

#include "platform/forms/Application.h"
#include "platform/player/SoundDecoder.h"
#include "platform/player/SoundOut.h"

namespace vek::player {

namespace {

class FormsMediaClock : public MediaClock {
public:
    std::int64_t PositionMs() const override {
        if (!m_running) return m_held;
        return m_held + (forms::Application::Get().NowMs() - m_started_at);
    }
    void Start(std::int64_t position_ms) override {
        m_held = position_ms;
        m_started_at = forms::Application::Get().NowMs();
        m_running = true;
    }
    void Hold(std::int64_t position_ms) override {
        m_held = position_ms;
        m_running = false;
    }
    bool Running() const override { return m_running; }

private:
    std::int64_t m_held = 0;
    std::int64_t m_started_at = 0;
    bool m_running = false;
};

class SoundMediaClock : public MediaClock {
public:
    SoundMediaClock(std::shared_ptr<const SoundSource> source, std::shared_ptr<SoundStream> stream)
        : m_source(std::move(source)), m_stream(std::move(stream)) {
        m_stream->SetPaused(true);
    }
    ~SoundMediaClock() override {
        m_worker.reset();
        SoundOut::Get().Close(m_stream);
    }

    std::int64_t PositionMs() const override {
        if (!m_running) return m_held;
        const std::int64_t now = forms::Application::Get().NowMs();
        if (m_tail_from) return m_tail_at + (now - *m_tail_from);
        const std::int64_t pos = m_held + m_stream->PositionMs();
        if (m_stream->Drained() || m_stream->Failed()) {
            // No more sound to count: the picture goes on with the forms clock.
            m_tail_from = now;
            m_tail_at = pos;
        }
        return pos;
    }
    void Start(std::int64_t position_ms) override {
        Silence();
        m_held = std::max<std::int64_t>(position_ms, 0);
        m_running = true;
        m_stream->SetPaused(false);
        m_worker = std::make_unique<SoundWorker>(m_source, m_stream, PacketAt(m_held));
    }
    void Hold(std::int64_t position_ms) override {
        Silence();
        m_held = position_ms;
        m_running = false;
    }
    bool Running() const override { return m_running; }

private:
    // Stops the worker and drops what it queued; the count starts again from zero.
    void Silence() {
        m_stream->SetPaused(true);
        m_worker.reset();
        m_stream->Flush();
        m_stream->Reopen();
        m_tail_from.reset();
    }

    // The packet that plays at `ms` (its start may lie a packet's length before).
    std::size_t PacketAt(std::int64_t ms) const {
        const SoundSource& s = *m_source;
        if (s.rate <= 0) return 0;
        const std::int64_t sample = ms * s.rate / 1000;
        if (s.samples_per_packet > 0) return static_cast<std::size_t>(sample / s.samples_per_packet);
        const int bytes_per_sample = (s.codec == SoundSource::Codec::PcmS16 ? 2 : 1) * std::max(s.channels, 1);
        std::int64_t at = 0;
        for (std::size_t i = 0; i < s.packets.size(); ++i) {
            const std::int64_t next = at + static_cast<std::int64_t>(s.packets[i].size) / bytes_per_sample;
            if (next > sample) return i;
            at = next;
        }
        return s.packets.size();
    }

    std::shared_ptr<const SoundSource> m_source;
    std::shared_ptr<SoundStream> m_stream;
    std::unique_ptr<SoundWorker> m_worker;
    std::int64_t m_held = 0;  // the position at the last Start or Hold
    bool m_running = false;
    mutable std::optional<std::int64_t> m_tail_from;  // forms clock when the sound ended
    mutable std::int64_t m_tail_at = 0;
};

}  // namespace

std::unique_ptr<MediaClock> MakeFormsMediaClock() { return std::make_unique<FormsMediaClock>(); }

std::unique_ptr<MediaClock> MakeSoundMediaClock(std::shared_ptr<const SoundSource> source,
                                                std::shared_ptr<SoundStream> stream) {
    return std::make_unique<SoundMediaClock>(std::move(source), std::move(stream));
}

}  // namespace vek::player
