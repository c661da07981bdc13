// The media clock of a video with sound.
#include "platform/player/video/detail/AvSoundClock.h"

#include <algorithm>
#include <optional>

#include "platform/forms/Application.h"
#include "platform/player/SoundOut.h"
#include "platform/player/video/detail/AvSoundFeed.h"

namespace vek::player::detail {

namespace {

class SoundMediaClock : public MediaClock {
public:
    SoundMediaClock(std::shared_ptr<AvSoundFeed> feed, std::shared_ptr<SoundStream> stream,
                    std::function<bool()> still_wanted)
        : m_feed(std::move(feed)), m_stream(std::move(stream)), m_still_wanted(std::move(still_wanted)) {
        m_stream->SetPaused(true);
    }
    ~SoundMediaClock() override {
        m_decoder.reset();
        SoundOut::Get().Close(m_stream);
    }

    std::int64_t PositionMs() const override {
        if (!m_running) return m_held;
        const std::int64_t now = forms::Application::Get().NowMs();
        if (m_tail_from) return m_tail_at + (now - *m_tail_from);
        const std::int64_t pos = m_base + m_stream->PositionMs();
        if (m_stream->Drained() || m_stream->Failed()) {
            // No more sound to count: the picture goes on with the forms clock.
            m_tail_from = now;
            m_tail_at = pos;
        }
        return pos;
    }

    void Start(std::int64_t position_ms) override {
        position_ms = std::max<std::int64_t>(position_ms, 0);
        if (!Resumable()) {
            Silence();
            m_base = position_ms;
            m_decoder = std::make_unique<AvSoundFeedDecoder>(m_feed, m_stream, position_ms, m_still_wanted);
        } else if (m_tail_from) {
            m_tail_from = forms::Application::Get().NowMs();
            m_tail_at = position_ms;
        }
        m_running = true;
        m_stream->SetPaused(false);
    }

    void Hold(std::int64_t position_ms) override {
        if (Resumable()) {
            m_stream->SetPaused(true);  // what is queued waits there
            if (m_tail_from) m_tail_from = forms::Application::Get().NowMs();
        } else {
            Silence();
        }
        m_held = position_ms;
        m_running = false;
    }

    bool Running() const override { return m_running; }

private:
    // A decoder is under way on the feed's current reading: pausing keeps its place.
    bool Resumable() const { return m_decoder && m_decoder->Reading() == m_feed->Reading(); }

    // Stops the decoder and drops what it queued; the count starts again from zero.
    void Silence() {
        m_stream->SetPaused(true);
        m_decoder.reset();
        m_stream->Flush();
        m_stream->Reopen();
        m_tail_from.reset();
    }

    std::shared_ptr<AvSoundFeed> m_feed;
    std::shared_ptr<SoundStream> m_stream;
    std::function<bool()> m_still_wanted;
    std::unique_ptr<AvSoundFeedDecoder> m_decoder;
    std::int64_t m_base = 0;  // the position of the stream's first sample
    std::int64_t m_held = 0;  // the position while held
    bool m_running = false;
    mutable std::optional<std::int64_t> m_tail_from;  // forms clock when the sound ended, or resumed after
    mutable std::int64_t m_tail_at = 0;
};

}  // namespace

std::unique_ptr<MediaClock> MakeSoundMediaClock(std::shared_ptr<AvSoundFeed> feed,
                                                std::shared_ptr<SoundStream> stream,
                                                std::function<bool()> still_wanted) {
    return std::make_unique<SoundMediaClock>(std::move(feed), std::move(stream), std::move(still_wanted));
}

}  // namespace vek::player::detail
